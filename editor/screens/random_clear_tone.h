#pragma once
// RANDOM and CLEAR of the Edit Tone screen, each behind the replace-tone prompt.
void randomToneAction();
void clearToneAction();
// The prompt before a replacement while the tone is unsaved: answers NEW from
// the answer (C, S then a save, N) and leaves the Edit Tone screen whole again.
void askReplaceTone(const char* title);
