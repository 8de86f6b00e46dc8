// The 8259 pair: masks and commands on the port bus, delivery only at the machine's
// points and never while disabled, masked or in service; the cascade on line 2.
#include "platform/machine/cpu.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

std::vector<int> calls;
bool sendEoi = true;

void endAt(bool slave) {
  if (slave) portOut(0xA0, 0x20);
  portOut(0x20, 0x20);
}
void handler3() {
  calls.push_back(3);
  interruptLineSet(3, false);
  if (sendEoi) endAt(false);
}
void handler5() {
  calls.push_back(5);
  if (sendEoi) endAt(false);   // the line stays up: it asks again
}
void handler10() {
  calls.push_back(10);
  interruptLineSet(10, false);
  if (sendEoi) endAt(true);
}

class Controllers : public ::testing::Test {
 protected:
  void SetUp() override {
    portReleaseAll();
    interruptControllersReset();
    calls.clear();
    sendEoi = true;
  }
  void TearDown() override {
    interruptControllersReset();
    portReleaseAll();
  }
};

TEST_F(Controllers, MasksReadBackAndStartAtPowerOnValues) {
  EXPECT_EQ(0xB8, portIn(0x21));
  EXPECT_EQ(0x9D, portIn(0xA1));
  portOut(0x21, 0x12);
  portOut(0xA1, 0x34);
  EXPECT_EQ(0x12, portIn(0x21));
  EXPECT_EQ(0x34, portIn(0xA1));
}

TEST_F(Controllers, NothingIsDeliveredWhileDisabledMaskedOrUnhooked) {
  interruptLineSet(3, true);
  deliverPendingInterrupts();
  EXPECT_TRUE(calls.empty()) << "no handler";
  setInterruptVector(0x0B, handler3);
  deliverPendingInterrupts();
  EXPECT_TRUE(calls.empty()) << "line 3 is masked at power-on";
  disableInterrupts();
  portOut(0x21, 0xB0);   // unmasked, but interrupts are off: port accesses deliver nothing
  portIn(0x21);
  EXPECT_TRUE(calls.empty());
  enableInterrupts();   // a delivery point
  EXPECT_EQ(std::vector<int>{3}, calls);
}

TEST_F(Controllers, ALineInServiceWaitsForItsEndOfInterrupt) {
  setInterruptVector(0x0D, handler5);
  portOut(0x21, 0x98);
  sendEoi = false;
  interruptLineSet(5, true);
  deliverPendingInterrupts();
  deliverPendingInterrupts();
  EXPECT_EQ(1u, calls.size()) << "in service until the end of interrupt";
  portOut(0x20, 0x0B);
  EXPECT_EQ(0x20, portIn(0x20));
  portOut(0x20, 0x0A);
  portOut(0x20, 0x20);
  EXPECT_GE(calls.size(), 2u);
  interruptLineSet(5, false);
}

TEST_F(Controllers, HigherPriorityLinesComeFirstAndInServiceBlocksLowerOnes) {
  setInterruptVector(0x0B, handler3);
  setInterruptVector(0x0D, handler5);
  portOut(0x21, 0x00);
  disableInterrupts();
  interruptLineSet(5, true);
  interruptLineSet(3, true);
  sendEoi = false;
  enableInterrupts();
  EXPECT_EQ(std::vector<int>{3}, calls) << "3 is in service: 5 must wait";
  sendEoi = true;
  portOut(0x20, 0x20);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(5, calls[1]);
  interruptLineSet(5, false);
}

TEST_F(Controllers, SecondControllerLinesUseVectors70hOnAndTheCascade) {
  setInterruptVector(0x72, handler10);
  portOut(0xA1, 0xFB);
  portOut(0x21, 0xFF);
  interruptLineSet(10, true);
  deliverPendingInterrupts();
  EXPECT_TRUE(calls.empty()) << "the cascade line 2 is masked";
  portOut(0x21, 0xFB);
  EXPECT_EQ(std::vector<int>{10}, calls);
  portOut(0xA0, 0x0B);
  EXPECT_EQ(0, portIn(0xA0));
  portOut(0x20, 0x0B);
  EXPECT_EQ(0, portIn(0x20));
}

TEST_F(Controllers, WithoutTheFirstControllersEndOfInterruptTheCascadeStaysBusy) {
  setInterruptVector(0x72, [] {
    calls.push_back(10);
    interruptLineSet(10, false);
    portOut(0xA0, 0x20);   // the second controller only
  });
  portOut(0xA1, 0xFB);
  interruptLineSet(10, true);
  deliverPendingInterrupts();
  interruptLineSet(10, true);
  deliverPendingInterrupts();
  EXPECT_EQ(std::vector<int>{10}, calls);
  portOut(0x20, 0x20);
  EXPECT_EQ((std::vector<int>{10, 10}), calls);
}

TEST_F(Controllers, VectorsCanBeReadAndReplaced) {
  EXPECT_EQ(nullptr, getInterruptVector(0x0A));
  setInterruptVector(0x0A, handler3);
  EXPECT_EQ(&handler3, getInterruptVector(0x0A));
  setInterruptVector(0x0A, nullptr);
  EXPECT_EQ(nullptr, getInterruptVector(0x0A));
}

}  // namespace

// A handler that leaves its input waiting (the program's buffer full) runs once per
// delivery point, not in a burst: the program goes on between two runs.
TEST_F(Controllers, ALineLeftRaisedIsTakenOncePerDeliveryPoint) {
  setInterruptVector(0x0D, handler5);
  portOut(0x21, 0x98);
  calls.clear();
  interruptLineSet(5, true);
  for (int point = 0; point < 3; point++) deliverPendingInterrupts();
  EXPECT_EQ((std::vector<int>{5, 5, 5}), calls);
  interruptLineSet(5, false);
}

// Enabling interrupts again is no point to take a line that stayed raised all
// through its handler: a program that takes a byte at a time from a full buffer,
// with interrupts disabled around it, would run the handler for every byte. Its
// next port access takes it. A line that fell and rose again asks anew.
void handler5FallsAndRises() {
  calls.push_back(5);
  interruptLineSet(5, false);   // the card emptied, and a byte came meanwhile
  interruptLineSet(5, true);
  endAt(false);
}

TEST_F(Controllers, ALineRaisedAllThroughItsHandlerWaitsForAPortAccessNotForEnabling) {
  setInterruptVector(0x0D, handler5);
  portOut(0x21, 0x98);
  calls.clear();
  interruptLineSet(5, true);
  deliverPendingInterrupts();
  for (int take = 0; take < 3; take++) {
    disableInterrupts();
    enableInterrupts();
  }
  EXPECT_EQ(std::vector<int>{5}, calls) << "taken again where interrupts were enabled";
  portIn(0x21);
  EXPECT_EQ((std::vector<int>{5, 5}), calls);

  interruptLineSet(5, false);   // falls after the handler, rises again: new
  interruptLineSet(5, true);
  disableInterrupts();
  enableInterrupts();
  EXPECT_EQ((std::vector<int>{5, 5, 5}), calls);

  setInterruptVector(0x0D, handler5FallsAndRises);
  portIn(0x21);
  disableInterrupts();
  enableInterrupts();
  EXPECT_EQ((std::vector<int>{5, 5, 5, 5, 5}), calls) << "a line that fell in its handler asks anew";
  interruptLineSet(5, false);
}

// A device whose input arrives on another thread, as a host MIDI port's does.
std::atomic<bool> deviceActive{false};
std::atomic<bool> deviceInput{false};
int devicePolls = 0;
void devicePoll() {
  if (!deviceActive) return;
  devicePolls++;
  interruptLineSet(6, deviceInput);
}
void handler6() {
  calls.push_back(6);
  deviceInput = false;
  interruptLineSet(6, false);
  endAt(false);
}

TEST_F(Controllers, DevicesArePolledOnlyAfterAskingAndMayAskFromAnyThread) {
  deviceActive = true;
  interruptPollAdd(devicePoll);
  setInterruptVector(0x0E, handler6);   // line 6 is open at power-on
  deliverPendingInterrupts();
  int polls = devicePolls;
  EXPECT_GE(polls, 1);   // registering and hooking ask for a look
  for (int point = 0; point < 5; point++) deliverPendingInterrupts();
  EXPECT_EQ(polls, devicePolls);
  EXPECT_TRUE(calls.empty());

  std::thread host([] {
    deviceInput = true;
    interruptPollRequest();
  });
  host.join();
  deliverPendingInterrupts();
  EXPECT_EQ(polls + 1, devicePolls);
  EXPECT_EQ((std::vector<int>{6}), calls);
  deviceActive = false;
}
