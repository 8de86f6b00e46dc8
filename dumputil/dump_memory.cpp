/*
 * Wraps malloc and free with an optional byte budget that allocation lowers and freeing raises, so
 * dumpFree must be given the size reported in got, not the size asked for.
 */
#include "dumputil/dump_memory.h"
#include <cstdlib>

long dumpMemoryBudget = -1;

void* dumpAllocate(size_t size, bool orWhatIsLeft, size_t& got) {
  got = 0;
  if (size == 0) return nullptr;
  if (dumpMemoryBudget >= 0 && size > size_t(dumpMemoryBudget)) {
    if (!orWhatIsLeft || dumpMemoryBudget == 0) return nullptr;
    size = size_t(dumpMemoryBudget);
  }
  void* memory = std::malloc(size);
  while (!memory && orWhatIsLeft && size > 1) {
    // A request for 32000 bytes goes on to try 16000, 8000 and so on.
    size /= 2;
    memory = std::malloc(size);
  }
  if (!memory) return nullptr;
  if (dumpMemoryBudget >= 0) dumpMemoryBudget -= long(size);
  got = size;
  return memory;
}

void dumpFree(void* memory, size_t size) {
  if (!memory) return;
  std::free(memory);
  if (dumpMemoryBudget >= 0) dumpMemoryBudget += long(size);
}
