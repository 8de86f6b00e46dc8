// Received bytes in arrival order, as a cable keeps them for the program: a ring
// that grows (doubling) as far as it is filled, up to a limit, and never shrinks,
// so that a steady stream of input costs two copies and no allocation. Not locked:
// its owner guards it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ReceiveQueue {
 public:
  explicit ReceiveQueue(size_t limit) : limit_(limit) {}
  size_t size() const { return size_; }
  size_t room() const { return limit_ - size_; }
  // Appends as many of the bytes as there is room for; returns how many.
  size_t push(const uint8_t* bytes, size_t count);
  // Moves up to max of the oldest bytes to out; returns how many.
  size_t pop(uint8_t* out, size_t max);

 private:
  void growFor(size_t total);

  std::vector<uint8_t> ring_;   // its size is a power of two, or 0
  size_t head_ = 0;             // where the oldest byte is
  size_t size_ = 0;
  size_t limit_;
};
