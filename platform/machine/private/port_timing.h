// Time that passes while a program polls a busy device. A read of an ISA port takes
// about a microsecond: the card models count their busy status reads with this.
// Under the virtual clock, which moves only when the program waits, the counted
// polls let a transmitting interface drain, as on the real bus. Under the real
// clock the reads take their bus time: the host sleeps for each few milliseconds
// of them, less when input arrives or the card's state changes meanwhile.
#pragma once

namespace port_timing_detail {
extern int pollsLeft;        // polls before the batch ends; 0: no batch open
[[gnu::cold, gnu::noinline]] void batchStep();   // opens a batch, or ends the one that is full
}  // namespace port_timing_detail

// One busy status read: 1 microsecond. Counted inline: a polling program makes
// about a million of them a second.
inline void portBusyPollElapsed() {
  if (--port_timing_detail::pollsLeft > 0) return;
  port_timing_detail::batchStep();
}
