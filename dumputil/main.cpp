// SYXDUMP: moves system-exclusive data between files and a MIDI interface.
#include "dumputil/utility_main.h"

int main(int argc, char** argv) { return utilityMain(argc, argv); }
