// Host ports through a real JACK server (run by tests/e2e/jack_ports.sh, which starts
// the server and a jack_midi_dump at TIMBRIX_DUMP_PORT): the cable's state as the
// host services see it, virtual ports resolved to their peers of the moment, named
// ports missing at start and taken when they appear, lost and back, and "auto" taking hardware that appears.
#include "platform/host/machine_start.h"
#include "platform/machine/cpu.h"
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class JackPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("TIMBRIX_JACK_E2E")) GTEST_SKIP() << "run by tests/e2e/jack_ports.sh";
    dump = std::getenv("TIMBRIX_DUMP_PORT");
    feed = std::string(std::getenv("TIMBRIX_BUILD_DIR")) + "/tests/jack_feed";
  }
  void TearDown() override {
    machineStop();
    unsetenv("JXP_MACHINE");
    unplug();
  }
  // The machine, and a program's first command to its card with the read after it
  // (which waits for the host's answer): the acknowledge, FFh when there is no card.
  bool start(const std::string& machine) {
    setenv("JXP_MACHINE", machine.c_str(), 1);
    std::string error;
    if (!machineStart("TEST", error)) return false;
    portOut(0x331, 0xFF);
    firstAnswer = portIn(0x330);
    return true;
  }
  static int run(const std::string& command) { return std::system(("timeout 10 " + command).c_str()); }
  // An interface's physical ports under client NAME, in the background until unplug();
  // false when they did not appear (a client's start can take seconds on a loaded
  // machine).
  bool hardware(const std::string& name) {
    unplug();
    std::string started = "timeout 120 " + feed + " " + name + " --hardware 110 >/dev/null 2>&1 & echo $! >" + pidFile;
    if (std::system(started.c_str()) != 0) return false;
    return waitFor([&] { return run("jack_lsp 2>/dev/null | grep -q '^" + name + ":playback$'") == 0; }, 30000);
  }
  void unplug() { std::system(("[ -s " + pidFile + " ] && kill $(cat " + pidFile + ") 2>/dev/null; rm -f " + pidFile).c_str()); }
  static bool waitFor(const std::function<bool()>& condition, int millis = 3000) {
    for (int waited = 0; waited < millis; waited += 20) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
  }
  static bool stateIs(MidiCableState state) { return machineMidiStatus().state == state; }
  std::string dump, feed;
  std::string pidFile = "/tmp/jack-ports-hardware-" + std::to_string(getpid());
  uint8_t firstAnswer = 0;
};

TEST_F(JackPorts, VirtualPortsShowTheirStateAndResolveToTheirPeersOfTheMoment) {
  ASSERT_TRUE(start("mpu401 midi=jack:virtual"));
  EXPECT_EQ(0xFE, firstAnswer) << "the card acknowledges";
  MidiCableStatus status = machineMidiStatus();
  EXPECT_EQ(midiCableVirtualUnconnected, status.state);
  EXPECT_EQ("JACK", status.system);
  EXPECT_EQ("TEST", status.port);
  EXPECT_EQ("mpu401 midi=jack:virtual", machineResolvedDescription());
  ASSERT_EQ(0, run("jack_connect TEST:out " + dump));
  EXPECT_EQ("mpu401 midi=jack:" + dump + "|", machineResolvedDescription())
      << "a connection made just before is passed on";
  EXPECT_TRUE(waitFor([] { return stateIs(midiCableConnected); }));
  EXPECT_EQ(dump, machineMidiStatus().port);
}

TEST_F(JackPorts, AMissingNamedPortIsNamedAndTakenTheMomentItAppears) {
  testing::internal::CaptureStdout();
  ASSERT_TRUE(start("mpu401 midi=\"jack:iface-c:playback|iface-c:capture\""));
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, said.find("MIDI: no JACK port to send to matches \"iface-c:playback\". Ports there are:\n"))
      << said;
  EXPECT_NE(std::string::npos, said.find("\n  " + dump + "\n")) << said;
  EXPECT_NE(std::string::npos, said.find("MIDI: waiting for \"iface-c:playback\"; it is taken the moment it appears.\n"))
      << said;
  EXPECT_EQ(0xFE, firstAnswer) << "the card answers with no cable plugged in";
  MidiCableStatus status = machineMidiStatus();
  EXPECT_EQ(midiCableWaitingForPort, status.state);
  EXPECT_EQ("iface-c:playback", status.port);
  EXPECT_EQ("mpu401 midi=jack:iface-c:playback|iface-c:capture", machineResolvedDescription())
      << "a child waits for the same ports";
  ASSERT_TRUE(hardware("iface-c"));
  EXPECT_TRUE(waitFor([] { return stateIs(midiCableConnected); }, 10000));
  EXPECT_EQ(0, run("jack_lsp -c TEST:out | grep -q '^   iface-c:playback$'"));
  EXPECT_EQ(0, run("jack_lsp -c TEST:in | grep -q '^   iface-c:capture$'"));
}

TEST_F(JackPorts, ANamedPortThatGoesIsLostUntilItIsBack) {
  ASSERT_TRUE(hardware("iface-a"));
  ASSERT_TRUE(start("mpu401 midi=\"jack:iface-a:playback|iface-a:capture\""));
  EXPECT_EQ(midiCableConnected, machineMidiStatus().state);
  EXPECT_EQ("iface-a:playback", machineMidiStatus().port);
  unplug();
  EXPECT_TRUE(waitFor([] { return stateIs(midiCableLost); }, 10000)) << "the interface went";
  ASSERT_TRUE(hardware("iface-a"));
  EXPECT_TRUE(waitFor([] { return stateIs(midiCableConnected); }, 10000));
  EXPECT_EQ(0, run("jack_lsp -c TEST:out | grep -q '^   iface-a:playback$'"));
  EXPECT_EQ(0, run("jack_lsp -c TEST:in | grep -q '^   iface-a:capture$'"));
  unplug();
  EXPECT_TRUE(waitFor([this] { return run("jack_lsp | grep -q '^iface-a:'") != 0; }, 10000));
}

TEST_F(JackPorts, AutoTakesAHardwarePortThatAppearsLater) {
  ASSERT_TRUE(start("mpu401 midi=jack:auto"));
  EXPECT_EQ(midiCableVirtualUnconnected, machineMidiStatus().state);
  ASSERT_TRUE(hardware("iface-b"));
  EXPECT_TRUE(waitFor([] { return stateIs(midiCableConnected); }, 10000));
  EXPECT_EQ("iface-b:playback", machineMidiStatus().port);
  EXPECT_EQ(0, run("jack_lsp -c TEST:out | grep -q '^   iface-b:playback$'"));
  EXPECT_EQ("mpu401 midi=jack:iface-b:playback|iface-b:capture", machineResolvedDescription());
}

// A note-on through the card in UART mode; true once all its bytes were written.
bool sendNoteOn() {
  for (uint8_t b : {0x90, 60, 100}) {
    for (int polls = 0; portIn(0x331) & 0x40; polls++)   // the card's transmit side is full
      if (polls > 1000000) return false;
    portOut(0x330, b);
  }
  return true;
}

TEST_F(JackPorts, MessagesCountAsDeliveredOnlyWhileThePortReachesAPeer) {
  ASSERT_TRUE(start("mpu401 midi=jack:virtual"));
  portOut(0x331, 0x3F);   // UART mode
  portIn(0x330);
  EXPECT_TRUE(machineMidiSendCounts().counted);
  ASSERT_TRUE(sendNoteOn());
  ASSERT_TRUE(waitFor([] { return machineMidiSendCounts().pending() == 0; }));
  MidiSendCounts alone = machineMidiSendCounts();
  EXPECT_EQ(1u, alone.handed);
  EXPECT_EQ(0u, alone.delivered) << "nobody is connected to our port";
  EXPECT_EQ(1u, alone.dropped);
  ASSERT_EQ(0, run("jack_connect TEST:out " + dump));
  ASSERT_TRUE(waitFor([] { return stateIs(midiCableConnected); }));
  ASSERT_TRUE(sendNoteOn());
  ASSERT_TRUE(waitFor([] { return machineMidiSendCounts().pending() == 0; }));
  MidiSendCounts connected = machineMidiSendCounts();
  EXPECT_EQ(2u, connected.handed);
  EXPECT_EQ(1u, connected.delivered);
  EXPECT_EQ(3u, connected.deliveredBytes);
  EXPECT_EQ(1u, connected.dropped);
}

TEST_F(JackPorts, WithoutACardThereIsNoMidi) {
  ASSERT_TRUE(start("none"));
  EXPECT_EQ(midiCableNone, machineMidiStatus().state);
}

}  // namespace
