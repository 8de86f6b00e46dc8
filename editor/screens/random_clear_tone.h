#pragma once
// RANDOM and CLEAR of the Edit Tone screen, each behind the replace-tone prompt.
void randomToneAction();
void clearToneAction();
