/*
 * A byte ring whose power-of-two capacity lets positions wrap with a mask; push and pop each copy
 * in at most two pieces, and growth reuses pop to straighten the contents.
 */
#include "platform/machine/private/receive_queue.h"
#include <cstring>

namespace {
constexpr size_t firstCapacity = 64 * 1024;
}

void ReceiveQueue::growFor(size_t total) {
  size_t capacity = ring_.empty() ? firstCapacity : ring_.size();
  while (capacity < total) capacity *= 2;
  if (capacity == ring_.size()) return;
  std::vector<uint8_t> grown(capacity);
  // Popping everything puts the oldest byte at index 0, hence the head reset below.
  size_t got = pop(grown.data(), size_);
  ring_.swap(grown);
  head_ = 0;
  size_ = got;
}

size_t ReceiveQueue::push(const uint8_t* bytes, size_t count) {
  // Bytes beyond the limit are not stored; the caller learns this from the returned count.
  if (count > room()) count = room();
  if (count == 0) return 0;
  growFor(size_ + count);
  size_t mask = ring_.size() - 1;
  size_t tail = (head_ + size_) & mask;
  // With 65536 bytes of ring, tail 65530 and count 10, 6 bytes go to the end and 4 to the start.
  size_t first = count < ring_.size() - tail ? count : ring_.size() - tail;
  std::memcpy(ring_.data() + tail, bytes, first);
  std::memcpy(ring_.data(), bytes + first, count - first);
  size_ += count;
  return count;
}

size_t ReceiveQueue::pop(uint8_t* out, size_t max) {
  size_t count = max < size_ ? max : size_;
  if (count == 0) return 0;
  size_t first = count < ring_.size() - head_ ? count : ring_.size() - head_;
  std::memcpy(out, ring_.data() + head_, first);
  std::memcpy(out + first, ring_.data(), count - first);
  head_ = (head_ + count) & (ring_.size() - 1);
  size_ -= count;
  return count;
}
