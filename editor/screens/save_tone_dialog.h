#pragma once
#include "editor/tone/editor_state.h"

// The Save Tone dialog saving the tone; a save sets the flags purpose asks for.
void saveToneDialog(SavePurpose purpose);
// The same dialog making a new bank of 32 cleared tones under the name instead,
// touching neither the tone nor any flag but dialogCancelled.
void saveNewBankDialog();
namespace jx8p { struct ToneBank; }
// The same dialog saving bank as a bank file under the name (proposal offered),
// touching neither the tone nor any flag but dialogCancelled.
void saveBankDialog(const jx8p::ToneBank& bank, const char* proposal);
// The file the dialog wrote last, "" when its last opening wrote none.
const char* savedFilePath();
