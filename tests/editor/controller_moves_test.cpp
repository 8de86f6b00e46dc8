// Control changes read as knobs: 7-bit controllers, 14-bit pairs joined, and the
// controllers that are no knob passed over.
#include "editor/midi/controller_moves.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A plain copy of a move with an equality operator, so that whole lists can be compared in one
// expectation.
struct Move {
  int channel, controller;
  bool fine;
  int value;
  bool operator==(const Move& o) const {
    return channel == o.channel && controller == o.controller && fine == o.fine && value == o.value;
  }
};

// Two readers in a row: bytes become messages, and each complete message goes to controllerMoveOf,
// notes included, since a note on the same channel has to part a waiting pair. Both readers keep
// state, so each is reset once per stream. The default map is empty, with no controller learnt.
std::vector<Move> movesOf(const Bytes& bytes, const KnobMap& learnt = KnobMap{}) {
  IncomingReader reader;
  incomingReaderReset(reader);
  ControllerReader controllers;
  controllerReaderReset(controllers);
  std::vector<Move> moves;
  IncomingMessage m;
  ControllerMove move;
  for (uint8_t b : bytes)
    if (incomingReaderFeed(reader, b, m) && controllerMoveOf(controllers, m, move, learnt))
      moves.push_back({move.channel, move.controller, move.fine, move.value});
  return moves;
}

// A fine part is the coarse controller's number plus 32, so 16 pairs with 48. The coarse byte
// alone gives a 7-bit move at once; the fine byte then gives a second move on controller 16 with
// 64 << 7 | 5 = 8197. The highest pair, 127 and 127, gives 16383.
TEST(ControllerMoves, StreamsBecomeKnobMoves) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<Move> moves;
  } cases[] = {
      {"7-bit controller", {0xB0, 74, 100}, {{0, 74, false, 100}}},
      {"running status", {0xB3, 74, 1, 74, 2}, {{3, 74, false, 1}, {3, 74, false, 2}}},
      {"a pair joins: coarse at once, then both parts", {0xB0, 16, 64, 0xB0, 48, 5},
       {{0, 16, false, 64}, {0, 16, true, 64 << 7 | 5}}},
      {"a pair in running status", {0xB1, 16, 127, 48, 127}, {{1, 16, false, 127}, {1, 16, true, 16383}}},
      {"a note between the parts keeps them apart", {0xB0, 16, 64, 0x90, 60, 1, 0xB0, 48, 5},
       {{0, 16, false, 64}, {0, 48, false, 5}}},
      {"a fine part on another channel is a controller of its own", {0xB0, 16, 64, 0xB1, 48, 5},
       {{0, 16, false, 64}, {1, 48, false, 5}}},
      {"another channel's message between leaves the pair", {0xB0, 16, 64, 0xB1, 74, 9, 0xB0, 48, 5},
       {{0, 16, false, 64}, {1, 74, false, 9}, {0, 16, true, 64 << 7 | 5}}},
      {"no fine part above 31", {0xB0, 40, 1, 0xB0, 72, 2}, {{0, 40, false, 1}, {0, 72, false, 2}}},
      {"the JX-8P's modulation lever and its fine part", {0xB0, 1, 64, 0xB0, 33, 5}, {}},
      {"the JX-8P's hold pedal", {0xB0, 64, 127}, {}},
      {"bank select before a program change", {0xB0, 0, 1, 0xB0, 32, 0, 0xC0, 5}, {}},
      {"parameter-number selects", {0xB0, 101, 0, 0xB0, 100, 0, 0xB0, 99, 1, 0xB0, 98, 2}, {}},
      {"channel mode, the editor's all notes off among them", {0xB0, 123, 0, 0xB0, 120, 0, 0xBF, 127, 0}, {}},
      {"bender, pressure, notes", {0xE0, 0, 64, 0xD0, 10, 0x90, 60, 100}, {}},
      {"the synthesizer's parameter message", {0xF0, 0x41, 0x36, 0, 0x21, 0x20, 0x01, 34, 10, 0xF7}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.moves, movesOf(c.bytes)) << c.name;
}

// Two knobs on 16 and 48, turned together: 48 straight after 16 is its own knob.
TEST(ControllerMoves, ALearntControllerIsNoFinePart) {
  // With 48 learnt as a 7-bit knob, the bytes that would otherwise join give two separate moves.
  // In the second map 16 is learnt as a fine knob and 48 not at all, so they join as usual.
  KnobMap learnt{};
  knobLearn(learnt, 0, 0, 16, false);
  knobLearn(learnt, 1, 0, 48, false);
  EXPECT_EQ((std::vector<Move>{{0, 16, false, 64}, {0, 48, false, 5}}), movesOf({0xB0, 16, 64, 0xB0, 48, 5}, learnt));
  KnobMap pair{};
  knobLearn(pair, 0, 0, 16, true);
  EXPECT_EQ((std::vector<Move>{{0, 16, false, 64}, {0, 16, true, 64 << 7 | 5}}), movesOf({0xB0, 16, 64, 0xB0, 48, 5}, pair));
}

// The step is value times steps divided by the size of the range, rounded down; the range is 128,
// or 16384 for a fine move. For three steps, 42 gives 126 / 128 = 0 and 43 gives 129 / 128 = 1.
// The top value must give steps - 1 and never steps: 127 of 25 gives 24.
TEST(ControllerMoves, StepsTakeEqualPartsOfTheRange) {
  struct Case {
    bool fine;
    int value, steps, step;
  } cases[] = {
      {false, 0, 4, 0},    {false, 31, 4, 0},    {false, 32, 4, 1},   {false, 95, 4, 2},
      {false, 96, 4, 3},   {false, 127, 4, 3},   {false, 42, 3, 0},   {false, 43, 3, 1},
      {false, 85, 3, 1},   {false, 86, 3, 2},    {false, 63, 2, 0},   {false, 64, 2, 1},
      {false, 77, 128, 77}, {false, 127, 25, 24}, {true, 16383, 128, 127}, {true, 8191, 2, 0},
      {true, 8192, 2, 1},  {true, 0, 25, 0},
  };
  for (const Case& c : cases) {
    // The cast is needed because braces do not allow an int variable to narrow to the 16-bit
    // value.
    ControllerMove m = {0, 16, c.fine, uint16_t(c.value)};
    EXPECT_EQ(c.step, controllerStep(m, c.steps)) << c.value << (c.fine ? " fine" : "") << " of " << c.steps;
  }
}

}  // namespace
