/*
 * Registers hostMidiOpen with the MIDI link before machineBuild runs, whose result is returned
 * unchanged.
 */
#include "platform/host/machine_start.h"
#include "platform/host/host_midi.h"
#include "platform/machine/midi_link.h"

bool machineStart(const char* programName, std::string& error) {
  midiLinkUseHostPorts(&hostMidiOpen);
  return machineBuild(programName, error);
}
