// The knobs' pace: each parameter at most once a knobParameterMillis, the knobs
// together at most once a knobLineGapMillis, in turns, and never a change left
// behind.
#include "editor/midi/knob_pacing.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct Sent {
  uint64_t at;
  int slot;
};

// Every millisecond from 0 to end: the slots marked then, then what the pacer lets go.
template <typename Marks>
std::vector<Sent> run(uint64_t end, Marks marks) {
  KnobPacer p;
  knobPacerReset(p);
  std::vector<Sent> sent;
  for (uint64_t now = 0; now <= end; now++) {
    marks(p, now);
    int slot;
    while (knobPacerTake(p, now, slot)) sent.push_back({now, slot});
  }
  return sent;
}

TEST(KnobPacing, ASweepGoesOutInBoundedStepsEndingAfterItsLastChange) {
  // A knob turned through 128 values in 200 ms: a change every 1.6 ms or so.
  const uint64_t lastChange = 200;
  std::vector<Sent> sent = run(400, [&](KnobPacer& p, uint64_t now) {
    if (now == 0 || (now <= lastChange && now * 127 / 200 != (now - 1) * 127 / 200)) knobPacerMark(p, 34);
  });
  ASSERT_FALSE(sent.empty());
  EXPECT_LE(sent.size(), lastChange / knobParameterMillis + 1);
  EXPECT_GE(sent.back().at, lastChange);   // the last value went after the last change
  for (size_t i = 1; i < sent.size(); i++) EXPECT_GE(sent[i].at - sent[i - 1].at, knobParameterMillis);
  EXPECT_EQ(0u, sent.front().at);          // the first goes at once
}

TEST(KnobPacing, KnobsTurnedTogetherTakeTurnsAndKeepTheLineGap) {
  const std::vector<int> slots = {14, 34, 35, 41, 45, 46, 47, 66};
  std::vector<Sent> sent = run(1000, [&](KnobPacer& p, uint64_t) {
    for (int s : slots) knobPacerMark(p, s);
  });
  std::map<int, std::vector<uint64_t>> bySlot;
  for (size_t i = 0; i < sent.size(); i++) {
    bySlot[sent[i].slot].push_back(sent[i].at);
    if (i > 0) {
      EXPECT_GE(sent[i].at - sent[i - 1].at, knobLineGapMillis);
    }
  }
  ASSERT_EQ(slots.size(), bySlot.size());
  size_t fewest = sent.size(), most = 0;
  for (auto& [slot, times] : bySlot) {
    fewest = std::min(fewest, times.size());
    most = std::max(most, times.size());
    for (size_t i = 1; i < times.size(); i++) EXPECT_GE(times[i] - times[i - 1], knobParameterMillis) << slot;
  }
  EXPECT_LE(most - fewest, 1u);                            // fair shares
  EXPECT_GE(sent.size(), 1000 / knobLineGapMillis - 1);    // and the line kept busy
}

TEST(KnobPacing, NextMomentIsWhenTheDueMessageMayGo) {
  KnobPacer p;
  knobPacerReset(p);
  EXPECT_EQ(noKnobMoment, knobPacerNextMoment(p));
  knobPacerMark(p, 34);
  EXPECT_EQ(0u, knobPacerNextMoment(p));
  int slot = -1;
  ASSERT_TRUE(knobPacerTake(p, 1000, slot));
  EXPECT_EQ(34, slot);
  EXPECT_EQ(noKnobMoment, knobPacerNextMoment(p));
  knobPacerMark(p, 34);
  EXPECT_EQ(1000 + knobParameterMillis, knobPacerNextMoment(p));
  knobPacerMark(p, 35);   // another slot waits only for the line
  EXPECT_EQ(1000 + knobLineGapMillis, knobPacerNextMoment(p));
  EXPECT_FALSE(knobPacerTake(p, 1000 + knobLineGapMillis - 1, slot));
}

TEST(KnobPacing, TakeAnyLeavesNothingBehindRegardlessOfThePace) {
  KnobPacer p;
  knobPacerReset(p);
  knobPacerMark(p, 34);
  int slot;
  ASSERT_TRUE(knobPacerTake(p, 0, slot));
  knobPacerMark(p, 34);
  knobPacerMark(p, 70);
  std::vector<int> taken;
  while (knobPacerTakeAny(p, 1, slot)) taken.push_back(slot);
  EXPECT_EQ((std::vector<int>{34, 70}), taken);
  EXPECT_FALSE(knobPacerAnyPending(p));
}

}  // namespace
