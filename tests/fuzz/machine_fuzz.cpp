// Fuzz target: any JXP_MACHINE text, as the parser reads it. Parsing never
// crashes; a configuration it accepts, written back the way a child program gets
// it, parses again to the same cards wherever the kind and the option names are
// plain words (values may hold anything the quotes allow).
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/machine_start.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

bool plainWord(const std::string& word) { return word.find_first_of(" \t;\"") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<CardConfig> cards;
  std::string error;
  if (!parseMachine(text, cards, error)) {
    check(error.compare(0, 12, "JXP_MACHINE:") == 0);
    return 0;
  }
  std::string description;
  for (const CardConfig& card : cards) {
    if (!plainWord(card.kind)) return 0;
    for (const auto& option : card.options)
      if (!plainWord(option.first)) return 0;
    if (!description.empty()) description += "; ";
    description += describeCard(card);
  }
  std::vector<CardConfig> again;
  check(parseMachine(description, again, error));
  check(again.size() == cards.size());
  for (size_t i = 0; i < cards.size(); i++) {
    check(again[i].kind == cards[i].kind);
    check(again[i].options == cards[i].options);
  }
  return 0;
}
