// The one rectangle type of the editor's screens and its hit test: every control,
// button, key and cell a screen draws and clicks lies in a Box.
#pragma once
#include <cstdint>

// A rectangle in screen coordinates, both corners included.
struct Box {
  int16_t left, top, right, bottom;
};

constexpr bool boxHolds(const Box& b, int x, int y) {
  return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

// The box of a hit table's entry: the entry itself, or its member box.
constexpr const Box& boxOf(const Box& b) { return b; }
template <typename Entry>
constexpr const Box& boxOf(const Entry& e) {
  return e.box;
}

// The index of the first of count entries whose box holds (x, y); none when none does.
template <typename Entry>
int hitTable(const Entry* entries, int count, int x, int y, int none) {
  for (int i = 0; i < count; i++)
    if (boxHolds(boxOf(entries[i]), x, y)) return i;
  return none;
}
