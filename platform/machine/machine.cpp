// The machine configuration (JXP_MACHINE, see docs/machine.md): which cards exist
// and where their MIDI goes.
#include "platform/machine/machine.h"
#include "platform/machine/private/machine_cards.h"
#include "platform/machine/gus_card.h"
#include "platform/machine/mpu401_card.h"
#include "platform/machine/sb_card.h"
#include "platform/machine/portbus.h"
#include "platform/machine/cpu.h"
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// Turns the text of JXP_MACHINE into a list of built cards and answers questions about their MIDI
// cables. machineBuild has parseMachine split the text into one CardConfig per card, finds each
// kind in a table, checks its option names and calls that kind's build function. Built cards go
// into the list behind machineCards, which the description, status and count functions walk and
// machineStop empties. The cardOption family reads single options from a CardConfig, with a
// fallback for absent ones.
const char* const defaultMachine = "mpu401 base=330 irq=2 midi=auto";

struct CardKind {
  const char* kind;
  CardBuilder build;
  const char* keys;   // the options it takes, each followed by a blank
};

// One line per kind of card.
const CardKind cardKinds[] = {
    {"mpu401", buildMpu401Card, "base irq midi test "},
    {"sb", buildSoundBlasterCard, "base irq dsp mpu midi test "},
    {"gus", buildUltraSoundCard, "base irq memory midi "},
};

// What the numbers of the options hold; other numbers need only fit an int.
struct NumberRange {
  const char* key;
  long lowest, highest;
};
const NumberRange numberRanges[] = {
    {"base", 0, 0xFFFF},   // the I/O address space
    {"mpu", 0, 0xFFFF},
    {"irq", -1, 15},
    {"memory", 0, 1024},
};

// False with a message naming the first option the card kind does not take.
bool checkKeys(const CardConfig& config, const char* keys, std::string& error) {
  // The blanks on both sides make whole names match: "irq" is found in " base irq midi test ",
  // while "ir" is not. With empty keys every option is refused, which parseMachine uses for
  // "none".
  std::string known = std::string(" ") + keys;
  for (const auto& option : config.options) {
    if (known.find(" " + option.first + " ") != std::string::npos) continue;
    error = "JXP_MACHINE: " + config.kind + " has no option \"" + option.first + "\"";
    return false;
  }
  return true;
}

// Within the option's range; otherwise false with a message naming it.
bool inRange(const CardConfig& config, const char* key, const std::string& text, long value, std::string& error) {
  for (const NumberRange& range : numberRanges) {
    if (std::string(key) != range.key) continue;
    if (value >= range.lowest && value <= range.highest) return true;
    error = config.kind + ": " + key + "=" + text + " is out of range (" + std::to_string(range.lowest) + ".." +
            std::to_string(range.highest) + ")";
    return false;
  }
  // Keeps the callers' conversion from long to int lossless for options without a table entry.
  if (value >= INT_MIN && value <= INT_MAX) return true;
  error = config.kind + ": " + key + "=" + text + " is out of range";
  return false;
}

std::vector<BuiltCard>& machineCards() {
  static std::vector<BuiltCard> cards;
  return cards;
}

// Splits one card's text into its kind and key=value options; a value may be
// written in double quotes to hold blanks or ';'.
bool parseCard(const std::string& text, CardConfig& card, std::string& error) {
  // Quotes may open and close anywhere in a word and are dropped: sb midi="A B;C" gives the words
  // sb and midi=A B;C.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "JXP_MACHINE: unmatched quote in \"" + text + "\"";
    return false;
  }
  if (inWord) words.push_back(word);
  // A blank part is no error; the kind stays empty and parseMachine skips it.
  if (words.empty()) return true;
  card.kind = words[0];
  for (size_t i = 1; i < words.size(); i++) {
    size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0) {
      error = "JXP_MACHINE: \"" + words[i] + "\" is not key=value";
      return false;
    }
    // Splits at the first '=', so later ones belong to the value. A key given twice keeps its last
    // value.
    card.options[words[i].substr(0, eq)] = words[i].substr(eq + 1);
  }
  return true;
}

}  // namespace

bool parseMachine(const std::string& text, std::vector<CardConfig>& cards, std::string& error) {
  std::string part;
  bool quoted = false;
  std::vector<std::string> parts;
  for (char c : text) {
    // The quote stays in the part, because parseCard needs it to find the words. An unmatched one
    // draws the rest of the text into this part, and parseCard then reports it.
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  for (const std::string& p : parts) {
    CardConfig card;
    if (!parseCard(p, card, error)) return false;
    if ((card.kind.empty() || card.kind == "none") && !checkKeys(card, "", error)) return false;
    if (card.kind.empty() || card.kind == "none") continue;
    cards.push_back(card);
  }
  return true;
}

std::string describeCard(const CardConfig& card) {
  std::string text = card.kind;
  // The map yields the options sorted by key, not in the order they were written.
  for (const auto& option : card.options) {
    text += " " + option.first + "=";
    bool plain = option.second.find_first_of(" \t;\"") == std::string::npos && !option.second.empty();
    text += plain ? option.second : "\"" + option.second + "\"";
  }
  return text;
}

namespace {

// A number of the base, all of the text; beyond a long it is LONG_MAX or LONG_MIN,
// which no range takes.
bool parseNumber(const std::string& text, int base, long& value) {
  // For an empty text strtol would stop at the terminator at once, and the check below would
  // accept it as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, base);
  return *end == 0;
}

}  // namespace

// An option written with an empty value returns that empty text, not the fallback.
std::string cardOption(const CardConfig& config, const char* key, const char* fallback) {
  auto it = config.options.find(key);
  return it == config.options.end() ? std::string(fallback) : it->second;
}

bool cardHexOption(const CardConfig& config, const char* key, int fallback, int& value, std::string& error) {
  auto it = config.options.find(key);
  if (it == config.options.end()) {
    // The fallback is taken as it is, without the range check.
    value = fallback;
    return true;
  }
  std::string text = it->second;
  // 0x330, 330h and 330 all give 816. A bare "0x" is left whole and fails in parseNumber, which
  // stops at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = text.substr(2);
  if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) text.pop_back();
  long number;
  if (!parseNumber(text, 16, number)) {
    error = config.kind + ": " + key + "=" + it->second + " is not a hexadecimal number";
    return false;
  }
  if (!inRange(config, key, it->second, number, error)) return false;
  value = int(number);
  return true;
}

bool cardDecimalOption(const CardConfig& config, const char* key, int fallback, int& value, std::string& error) {
  auto it = config.options.find(key);
  if (it == config.options.end()) {
    value = fallback;
    return true;
  }
  long number;
  if (!parseNumber(it->second, 10, number)) {
    error = config.kind + ": " + key + "=" + it->second + " is not a number";
    return false;
  }
  if (!inRange(config, key, it->second, number, error)) return false;
  value = int(number);
  return true;
}

bool machineBuild(const char* programName, std::string& error) {
  // The old cards give up their port claims before new ones are built. It also means that a
  // failure below leaves no cards at all.
  machineStop();
  const char* text = std::getenv("JXP_MACHINE");
  std::vector<CardConfig> configs;
  // Only an unset variable selects the default; one set to an empty text builds a machine without
  // cards.
  if (!parseMachine(text ? text : defaultMachine, configs, error)) return false;
  for (const CardConfig& config : configs) {
    const CardKind* kind = nullptr;
    for (const CardKind& k : cardKinds)
      if (config.kind == k.kind) kind = &k;
    if (!kind) {
      error = "JXP_MACHINE: unknown card kind \"" + config.kind + "\"";
      machineStop();
      return false;
    }
    if (!checkKeys(config, kind->keys, error)) {
      machineStop();
      return false;
    }
    BuiltCard card;
    if (!kind->build(config, programName, card, error)) {
      machineStop();
      return false;
    }
    // A builder may succeed without a device; that card is dropped and the following ones are
    // still built.
    if (card.device) machineCards().push_back(std::move(card));
  }
  return true;
}

std::string machineResolvedDescription() {
  std::string text;
  for (const BuiltCard& card : machineCards()) {
    // Settled before portName is read, so that the name reflects the host port's answer if it
    // comes within the wait.
    if (card.link) card.link->settle(HostGate::answerWaitMillis);
    if (!text.empty()) text += "; ";
    CardConfig now = card.resolved;
    // Changes only the copy, and only where a midi option exists, so the description gains no new
    // key.
    if (card.link && now.options.count("midi")) now.options["midi"] = card.link->portName();
    text += describeCard(now);
  }
  return text.empty() ? "none" : text;
}

MidiCableStatus machineMidiStatus() {
  for (const BuiltCard& card : machineCards())
    if (card.link) return card.link->status();
  return MidiCableStatus();
}

MidiSendCounts machineMidiSendCounts() {
  MidiSendCounts sum;
  for (const BuiltCard& card : machineCards()) {
    if (!card.link) continue;
    MidiSendCounts counts = card.link->sendCounts();
    // Message and byte counts add up, but the two times below are moments or delays, so the
    // largest one stands for all cards.
    sum.counted = sum.counted || counts.counted;
    sum.handed += counts.handed;
    sum.delivered += counts.delivered;
    sum.dropped += counts.dropped;
    sum.deliveredBytes += counts.deliveredBytes;
    if (counts.lineFreeAtMicros > sum.lineFreeAtMicros) sum.lineFreeAtMicros = counts.lineFreeAtMicros;
    if (counts.spacedDelayMicros > sum.spacedDelayMicros) sum.spacedDelayMicros = counts.spacedDelayMicros;
  }
  return sum;
}

void machineMidiSpaceNextMessage() {
  // Every link is marked, and a PacedLink clears its mark when it next hands over a message; one
  // that sends nothing stays marked.
  for (const BuiltCard& card : machineCards())
    if (card.link) card.link->spaceNextMessage();
}

uint64_t machineMidiBytesLost() {
  // The links hold the counters, so rebuilding the cards starts again from zero.
  uint64_t lost = 0;
  for (const BuiltCard& card : machineCards())
    if (card.link) lost += card.link->bytesLost();
  return lost;
}

void machineStop() { machineCards().clear(); }
