// Memory for received dumps and send buffers. A request that cannot be met whole
// may take all that is left, as the transfers ask for; tests set a budget to show
// what happens when memory runs out.
#pragma once
#include <cstddef>

extern long dumpMemoryBudget;   // bytes that may still be taken; -1: what the system gives

// size bytes, or with orWhatIsLeft the largest smaller amount there is; got tells
// how much. nullptr when nothing at all could be had.
void* dumpAllocate(size_t size, bool orWhatIsLeft, size_t& got);
void dumpFree(void* memory, size_t size);
