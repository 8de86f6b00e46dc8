// Sender for tests/e2e/jack_tone_messages.sh: through a real machine (JXP_MACHINE),
// finds the interface and sends a whole tone and two parameters. Skipped unless
// TIMBRIX_JACK_E2E is set, because the script checks what arrives.
#include "editor/tone/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "editor/midi/synth_messages.h"
#include "editor/tone/tone_record.h"
#include "platform/host/machine_start.h"
#include "platform/runtime/service.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(JackToneMessages, WholeToneAndParametersLeaveThroughTheMachine) {
  if (!std::getenv("TIMBRIX_JACK_E2E")) GTEST_SKIP() << "run by tests/e2e/jack_tone_messages.sh";
  std::string fixture = std::string(std::getenv("TIMBRIX_FIXTURES")) + "/jx8p-factory-bank-1-32.syx";
  std::ifstream file(fixture, std::ios::binary);
  std::vector<uint8_t> bank((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GE(bank.size(), 67u);

  std::string error;
  ASSERT_TRUE(machineStart("TIMBRIX", error)) << error;
  resetMidiInputQueue();
  editorSettings.mpuBase = 0x330;
  editorSettings.midiChannel = 1;
  testing::internal::CaptureStdout();
  detectMpu();
  std::string said = testing::internal::GetCapturedStdout();
  ASSERT_FALSE(mpu.noMidi) << said;

  for (int i = 0; i < 59; i++) tone.image[i] = bank[7 + i];
  sendWholeTone();
  editorSettings.midiChannel = 16;
  tone.slots[34] = 0x55;
  sendToneParameter(34);
  tone.slots[71] = 0x12;
  sendPatchParameter(6);
  waitMillis(300);   // the host port hands the last bytes on in JACK's next cycles
  machineStop();
}
