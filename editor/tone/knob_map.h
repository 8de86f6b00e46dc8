// Which controller moves which control: the knobs learnt, kept in the file
// KNOBS.TXT beside TIMBRIX.INI. Plain text, one line a knob, as the screens say it:
//
//   CC 74 ch 1 -> VCF CUTOFF
//   CC 16/48 ch 2 -> PORTAMENTO TIME      (a 14-bit pair, its fine part on 48)
//
// Blank lines and lines starting with "#" are passed over. The file is read at
// start; a line that cannot be read is reported and skipped, the others hold. It
// is written whole (a complete new file replaces the old) whenever a knob is learnt
// or forgotten. A controller moves one control and a control has one controller.
// Nothing of this goes into tone files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/tone/tone_record.h"

struct KnobMapping {
  bool used;
  uint8_t channel;      // 0..15
  uint8_t controller;   // 0..119; of a 14-bit pair its coarse number
  bool fine;            // the pair's fine part has been heard
};

struct KnobMap {
  KnobMapping bySlot[toneRecordSize];
};

extern KnobMap knobMap;
// What the file's last read could not take, one text a line ("line 3: ...").
extern std::vector<std::string> knobFileProblems;

// Controllers 0..119 (120..127 are channel mode messages; the editor's own all
// notes off among them). A 14-bit pair is a coarse part on 0..31 and its fine part
// on the number 32 above.
constexpr int knobControllerLimit = 120;
constexpr int controllerFineOffset = 32;
constexpr int coarseControllers = 32;
// Whether a controller can be a knob: not those the JX-8P sends itself (1, its
// modulation lever, with its fine part 33, and 64, its hold pedal), nor the bank
// select (0, 32) and parameter-number selects (98..101) that a controller sends
// before other messages.
bool isKnobController(int controller);

constexpr const char* knobFileName = "KNOBS.TXT";
constexpr int knobControllerTextLength = 24;
constexpr int knobTextLength = 72;

// The target slot of a controller on channel 0..15; -1 when it moves nothing.
int knobTargetOf(const KnobMap& map, int channel, int controller);
// Maps the controller to slot; its earlier target and the slot's earlier
// controller are let go.
void knobLearn(KnobMap& map, int slot, int channel, int controller, bool fine);
void knobForget(KnobMap& map, int slot);
int knobCount(const KnobMap& map);

// "CC 74 ch 1", "CC 16/48 ch 2"; "" for an unused mapping.
void knobControllerText(const KnobMapping& mapping, char text[knobControllerTextLength]);
// "CC 74 ch 1 -> VCF CUTOFF", as the screens and the file say it.
void knobMappingText(const KnobMap& map, int slot, char text[knobTextLength]);

// The file's text, and reading it: map is cleared first, the lines that hold go
// into it and each one that does not adds a text to problems.
std::string knobFileText(const KnobMap& map);
void knobFileParse(const std::string& text, KnobMap& map, std::vector<std::string>& problems);

// The file beside TIMBRIX.INI (editor_places.h).
std::string knobFilePath();
// Reads the file into knobMap and knobFileProblems; false when there is none.
bool readKnobFile();
// Writes knobMap as a complete new file; false with the reason in lastFileError.
bool writeKnobFile();
