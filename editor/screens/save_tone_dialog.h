#pragma once
// The Save Tone dialog. purpose: a (SAVE TONE), l (LOAD/GET warning), n (NEW), q (QUIT);
// b makes a new bank of 32 cleared tones under the name instead, touching neither the
// tone nor any flag but dialogCancelled.
void saveToneDialog(char purpose);
namespace jx8p { struct ToneBank; }
// The same dialog saving bank as a bank file under the name (proposal offered),
// touching neither the tone nor any flag but dialogCancelled.
void saveBankDialog(const jx8p::ToneBank& bank, const char* proposal);
// The file the dialog wrote last, "" when its last opening wrote none.
const char* savedFilePath();
