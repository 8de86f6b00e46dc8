/*
 * Looks up a driver by name and copies it into selectedDriver, through which readMidiByte and
 * echoInput then work, so a selection must come first.
 */
#include "dumputil/midi_drivers.h"
#include "dumputil/utility_settings.h"
#include "platform/runtime/service.h"
#include <strings.h>

const InterfaceRow interfaceTable[] = {
    {"GUS", ultraSoundDriver},
    {"SB", soundBlasterDriver},
    {"MPU", mpuDriver},
    {nullptr, {}},
};

MidiInterfaceDriver selectedDriver;

bool selectInterface(const char* name) {
  for (const InterfaceRow* row = interfaceTable; row->name; row++)
    if (strcasecmp(row->name, name) == 0) {
      selectedDriver = row->driver;
      return true;
    }
  return false;
}

int readMidiByte() {
  int b = selectedDriver.readByte();
  // To the caller a dropped real-time byte looks the same as no byte.
  if (b >= 0xF8 && !utilitySettings.realtimeData) return -1;
  return b;
}

void echoInput() {
  if (!utilitySettings.echo) return;
  // Reads the driver directly, so real-time bytes are echoed whatever RealtimeData says.
  for (int b = selectedDriver.readByte(); b != -1; b = selectedDriver.readByte()) selectedDriver.writeByte(b);
}

bool interfaceWaitStep(InterfaceWait& wait) {
  if (++wait.polls < 1000) return true;
  wait.polls = 0;
  waitMillis(1);
  return ++wait.millis < 2000;
}
