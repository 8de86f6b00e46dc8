#pragma once
// The Save Tone dialog. purpose: a (SAVE TONE), l (LOAD/GET warning), n (NEW), q (QUIT).
void saveToneDialog(char purpose);
