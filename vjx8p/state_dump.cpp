// State as JSON.
#include "vjx8p/state_dump.h"
#include <cstdio>

// Builds the JSON text by plain concatenation, in a fixed field order and without line breaks.
// Byte arrays go through the hex helper, which writes two lowercase digits per byte, high half
// first, so 60 becomes "3c" and a tone of 59 values takes 118 characters.
static std::string hex(const uint8_t* bytes, int count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < count; i++) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

std::string stateJson(const Jx8pState& state, const std::string& moreFields) {
  std::string json = "{\"channel\":" + std::to_string(state.channel);
  json += ",\"sysex\":";
  json += state.systemExclusive ? "true" : "false";
  // Tones are counted from 0 inside and from 1 in the text.
  json += ",\"tone\":" + std::to_string(state.currentTone + 1);
  json += ",\"edit\":\"" + hex(state.edit.values, toneValueCount) + "\"";
  json += ",\"patch\":\"" + hex(state.patch, patchValueCount) + "\"";
  json += ",\"memory\":[";
  for (int n = 0; n < memoryToneCount; n++) {
    if (n) json += ",";
    json += "\"" + hex(state.memory[n].values, toneValueCount) + "\"";
  }
  const MessageCounters& c = state.counters;
  json += "],\"counters\":{\"received\":" + std::to_string(c.received) + ",\"wholeTones\":" + std::to_string(c.wholeTones) +
          ",\"parameters\":" + std::to_string(c.parameters) + ",\"writes\":" + std::to_string(c.writes) +
          ",\"notes\":" + std::to_string(c.notes) + ",\"ignored\":" + std::to_string(c.ignored) +
          ",\"malformed\":" + std::to_string(c.malformed) + "}";
  // Pasted in unescaped, so it must already be valid JSON pairs, without a leading comma.
  if (!moreFields.empty()) json += "," + moreFields;
  json += "}";
  return json;
}
