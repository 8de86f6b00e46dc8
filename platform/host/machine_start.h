// Starting the emulated machine with its cards wired to the host's MIDI ports.
#pragma once
#include "platform/machine/machine.h"
#include <string>

// machineBuild with host MIDI ports reachable: as there, false with a message only
// when the JXP_MACHINE text itself is unusable.
bool machineStart(const char* programName, std::string& error);
