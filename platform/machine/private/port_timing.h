// Time that passes while a program polls a busy device. A read of an ISA port takes
// about a microsecond; under the virtual clock, which moves only when the program
// waits, the card models count their busy status reads with this so that a
// program's counted polls also let a transmitting interface drain, as on the real
// bus. Under the real clock it does nothing: real time passes by itself.
#pragma once

void portBusyPollElapsed();   // one busy status read: 1 microsecond of virtual time
