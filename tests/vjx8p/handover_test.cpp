// The lock-free hand-over between the console and the JACK process thread: the
// process side never waits for a console that is slow or stalled in the middle
// of reading, and neither side ever sees half of what the other wrote.
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>
#include "vjx8p/handover.h"

static Instrument instrument;

TEST(Handover, AStalledReaderNeverHoldsUpThePublisherNorSeesItsViewChange) {
  std::unique_ptr<Handover> owned(new Handover);
  Handover& handover = *owned;
  initInstrument(instrument, 48000);
  publishView(handover, instrument);
  const InstrumentView& held = latestView(handover.views);   // the console, stalled while reading this view
  uint32_t seen = held.state.toneChanges;
  for (int period = 0; period < 1000; period++) {   // the process side goes on, period after period
    instrument.state.toneChanges++;
    publishView(handover, instrument);
    ASSERT_EQ(held.state.toneChanges, seen) << "the reader's view was written over in period " << period;
  }
  EXPECT_EQ(latestView(handover.views).state.toneChanges, instrument.state.toneChanges);
}

TEST(Handover, ActionsArriveInOrderAndAFullQueueRefusesWithoutWaiting) {
  std::unique_ptr<Handover> owned(new Handover);
  Handover& handover = *owned;
  initInstrument(instrument, 48000);
  for (uint32_t i = 0; i < panelQueueCapacity; i++)
    ASSERT_TRUE(pushPanelAction(handover.queue, {actionChannel, static_cast<int>(1 + i % 16)}));
  EXPECT_FALSE(pushPanelAction(handover.queue, {actionChannel, 3}));
  applyPanelActions(handover, instrument);
  EXPECT_EQ(instrument.state.channel, static_cast<int>(1 + (panelQueueCapacity - 1) % 16));
  EXPECT_EQ(handover.actionsTaken, panelQueueCapacity);
  EXPECT_TRUE(pushPanelAction(handover.queue, {actionNoteOn, 60}));
  applyPanelActions(handover, instrument);
  publishView(handover, instrument);
  EXPECT_EQ(latestView(handover.views).activeVoices, 1);
}

TEST(Handover, ViewsAreWholeAndActionsAllTakenWithBothSidesAtFullSpeed) {
  std::unique_ptr<Handover> owned(new Handover);
  Handover& handover = *owned;
  initInstrument(instrument, 48000);
  publishView(handover, instrument);
  const int actions = 200000;
  std::atomic<bool> done{false};
  std::thread process([&] {
    while (!done || handover.actionsTaken < static_cast<uint32_t>(actions)) {
      applyPanelActions(handover, instrument);
      instrument.state.counters.received = handover.actionsTaken;   // two places that must agree in every view
      publishView(handover, instrument);
    }
  });
  int sent = 0, torn = 0;
  uint32_t last = 0;
  while (sent < actions) {
    if (pushPanelAction(handover.queue, {actionSysex, 2})) sent++;
    const InstrumentView& v = latestView(handover.views);
    if (v.state.counters.received != v.actionsTaken) torn++;
    EXPECT_GE(v.actionsTaken, last);
    last = v.actionsTaken;
  }
  done = true;
  process.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(handover.actionsTaken, static_cast<uint32_t>(actions));
  EXPECT_TRUE(instrument.state.systemExclusive) << "an even number of toggles";
}
