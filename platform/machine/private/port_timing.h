// Time that passes while a program polls a busy device. A read of an ISA port takes
// about a microsecond: the card models count their busy status reads with this.
// Under the virtual clock, which moves only when the program waits, the counted
// polls let a transmitting interface drain, as on the real bus. Under the real
// clock the reads take their bus time: the host sleeps for each few milliseconds
// of them, less when input arrives or the card's state changes meanwhile.
#pragma once

void portBusyPollElapsed();   // one busy status read: 1 microsecond
