// The knobs learnt and their file.
#include "editor/tone/knob_map.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "editor/tone/editor_places.h"
#include "editor/tone/knob_targets.h"
#include "platform/host/files.h"

// Holds the learnt knobs in a table indexed by target slot, and turns that table into text and
// back. Learning and forgetting change only the table passed in; writeKnobFile saves the whole of
// knobMap, and readKnobFile rebuilds it together with knobFileProblems. Both ways of filling a
// table keep one controller to one control: knobLearn lets the earlier mapping go, while parseLine
// refuses the later line.
KnobMap knobMap;
std::vector<std::string> knobFileProblems;

namespace {

constexpr int firstChannel = 1, lastChannel = 16;
constexpr int bankSelect = 0;
constexpr int modulationLever = 1;
constexpr int holdPedal = 64;
constexpr int firstNumberSelect = 98;   // non-registered and registered parameter numbers
constexpr int lastNumberSelect = 101;
constexpr size_t fileLimit = 1 << 20;
const char fileHeader[] = "# TIMBRIX knobs: CC controller[/fine part] ch channel -> control\n";
const char arrow[] = "->";
const char arrowSign[] = "\xE2\x86\x92";   // a typed arrow reads as "->"

// The words of a line, split at blanks; the arrow stands as a word of its own.
std::vector<std::string> wordsOf(const std::string& line) {
  std::string spaced;
  for (size_t i = 0; i < line.size(); i++) {
    if (line.compare(i, 2, arrow) == 0 || line.compare(i, 3, arrowSign) == 0) {
      spaced += " -> ";
      // One less than the arrow's length in bytes, since the loop's i++ adds the last: 1 for "->",
      // 2 for the three-byte sign.
      i += line.compare(i, 2, arrow) == 0 ? 1 : 2;
    } else {
      spaced += line[i] == '\t' ? ' ' : line[i];
    }
  }
  std::vector<std::string> words;
  size_t at = 0;
  while (at < spaced.size()) {
    size_t start = spaced.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    size_t end = spaced.find(' ', start);
    if (end == std::string::npos) end = spaced.size();
    words.push_back(spaced.substr(start, end - start));
    at = end;
  }
  return words;
}

// A whole word of digits, as a number; -1 otherwise.
int numberOf(const std::string& word) {
  // At most five digits keep atoi within int; 99999 is the largest result.
  if (word.empty() || word.size() > 5) return -1;
  for (char c : word)
    if (!isdigit(static_cast<unsigned char>(c))) return -1;
  return atoi(word.c_str());
}

// One line that is no comment: the mapping it holds, or the reason it holds none.
bool parseLine(const std::string& line, const KnobMap& map, int& slot, KnobMapping& m, std::string& why) {
  std::vector<std::string> w = wordsOf(line);
  if (w.size() < 6 || strcasecmp(w[0].c_str(), "CC") != 0 || strcasecmp(w[2].c_str(), "ch") != 0 || w[4] != "->") {
    why = "not \"CC n ch c -> control\"";
    return false;
  }
  std::string number = w[1], fine;
  size_t slash = number.find('/');
  if (slash != std::string::npos) {
    fine = number.substr(slash + 1);
    number = number.substr(0, slash);
  }
  int controller = numberOf(number);
  if (!isKnobController(controller)) {
    why = "controller " + number + " is no knob";
    return false;
  }
  // 16/48 passes because 16 + 32 = 48. 40/72 fails because 40 is not below 32, and "16/" fails
  // because an empty fine part reads as -1.
  if (slash != std::string::npos &&
      (controller >= coarseControllers || numberOf(fine) != controller + controllerFineOffset)) {
    why = "CC " + w[1] + ": a fine part is its controller + 32";
    return false;
  }
  int channel = numberOf(w[3]);
  if (channel < firstChannel || channel > lastChannel) {
    why = "no channel " + w[3];
    return false;
  }
  std::string name = w[5];
  for (size_t i = 6; i < w.size(); i++) name += " " + w[i];
  slot = knobTargetNamed(name.c_str());
  if (slot < 0) {
    why = "no control named " + name;
    return false;
  }
  // The text counts channels from 1, the mapping from 0: ch 16 is stored as 15. Later checks can
  // still refuse the line, so m counts only when the result is true.
  m = {true, uint8_t(channel - 1), uint8_t(controller), slash != std::string::npos};
  char text[knobControllerTextLength];
  // map holds the lines accepted so far, so of two lines for one controller the earlier stays.
  if (knobTargetOf(map, m.channel, controller) >= 0) {
    knobControllerText(m, text);
    why = std::string(text) + " moves another control already";
    return false;
  }
  if (map.bySlot[slot].used) {
    why = name + " has a knob already";
    return false;
  }
  return true;
}

std::string trimmed(const std::string& line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  size_t end = line.find_last_not_of(" \t\r");
  return line.substr(start, end - start + 1);
}

}  // namespace

// Numbers 32..63 are folded onto 0..31 first, so a fine part is refused with its coarse part: 33
// becomes 1, the modulation lever. The hold pedal and the number selects are compared unfolded. A
// negative number, as numberOf gives for a word that is none, is refused too.
bool isKnobController(int controller) {
  if (controller < 0 || controller >= knobControllerLimit) return false;
  const bool finePart = controller >= controllerFineOffset && controller < controllerFineOffset + coarseControllers;
  const int coarse = finePart ? controller - controllerFineOffset : controller;
  if (coarse == bankSelect || coarse == modulationLever || controller == holdPedal) return false;
  return controller < firstNumberSelect || controller > lastNumberSelect;
}

// Compares the stored coarse number only, so a search for 48 does not find the pair 16/48.
int knobTargetOf(const KnobMap& map, int channel, int controller) {
  for (int s = 0; s < toneRecordSize; s++) {
    const KnobMapping& m = map.bySlot[s];
    if (m.used && m.channel == channel && m.controller == controller) return s;
  }
  return -1;
}

void knobLearn(KnobMap& map, int slot, int channel, int controller, bool fine) {
  if (slot < 0 || slot >= toneRecordSize) return;
  int before = knobTargetOf(map, channel, controller);
  // Cleared before the new mapping is stored: when the controller already belongs to this same
  // slot, clearing afterwards would erase what was just learnt.
  if (before >= 0) map.bySlot[before] = KnobMapping{};
  map.bySlot[slot] = {true, uint8_t(channel), uint8_t(controller), fine};
}

void knobForget(KnobMap& map, int slot) {
  if (slot >= 0 && slot < toneRecordSize) map.bySlot[slot] = KnobMapping{};
}

int knobCount(const KnobMap& map) {
  int n = 0;
  for (const KnobMapping& m : map.bySlot) n += m.used;
  return n;
}

void knobControllerText(const KnobMapping& m, char text[knobControllerTextLength]) {
  text[0] = 0;
  if (!m.used) return;
  if (m.fine)
    snprintf(text, knobControllerTextLength, "CC %d/%d ch %d", m.controller, m.controller + controllerFineOffset, m.channel + 1);
  else
    snprintf(text, knobControllerTextLength, "CC %d ch %d", m.controller, m.channel + 1);
}

void knobMappingText(const KnobMap& map, int slot, char text[knobTextLength]) {
  text[0] = 0;
  if (slot < 0 || slot >= toneRecordSize || !map.bySlot[slot].used) return;
  char controller[knobControllerTextLength];
  knobControllerText(map.bySlot[slot], controller);
  snprintf(text, knobTextLength, "%s -> %s", controller, knobTargetName(slot));
}

// Lines come in slot order and from the map alone, so comments and refused lines of an earlier
// file are not carried over.
std::string knobFileText(const KnobMap& map) {
  std::string text = fileHeader;
  char line[knobTextLength];
  for (int s = 0; s < toneRecordSize; s++) {
    if (!map.bySlot[s].used) continue;
    knobMappingText(map, s, line);
    text += std::string(line) + "\n";
  }
  return text;
}

void knobFileParse(const std::string& text, KnobMap& map, std::vector<std::string>& problems) {
  map = KnobMap{};
  problems.clear();
  size_t at = 0;
  // Blank and comment lines are counted too, so the number in a problem text is the line's place
  // in the file.
  for (int number = 1; at < text.size(); number++) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = trimmed(text.substr(at, end - at));
    // Moved on before the continue below can skip the rest. After a last line without a newline,
    // at lies beyond the size, which ends the loop.
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    int slot = -1;
    KnobMapping m{};
    std::string why;
    if (parseLine(line, map, slot, m, why))
      map.bySlot[slot] = m;
    else
      problems.push_back("line " + std::to_string(number) + ": " + why);
  }
}

// Keeps the folder with its slash, of either kind; a settings path without one gives the bare file
// name.
std::string knobFilePath() {
  const std::string& settings = editorPlaces.settingsFile;
  size_t slash = settings.find_last_of("/\\");
  return (slash == std::string::npos ? std::string() : settings.substr(0, slash + 1)) + knobFileName;
}

bool readKnobFile() {
  // Cleared before the file is looked for, so a false result leaves no knobs and no problems from
  // an earlier read.
  knobMap = KnobMap{};
  knobFileProblems.clear();
  std::string path = knobFilePath();
  std::vector<uint8_t> bytes;
  if (!fileExists(path.c_str()) || !readWholeFile(path.c_str(), bytes, fileLimit)) return false;
  knobFileParse(std::string(bytes.begin(), bytes.end()), knobMap, knobFileProblems);
  return true;
}

bool writeKnobFile() {
  std::string text = knobFileText(knobMap);
  return replaceFile(knobFilePath().c_str(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
