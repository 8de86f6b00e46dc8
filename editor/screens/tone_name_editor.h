#pragma once
// The Tone name editor over the Edit Tone screen; restores the area it covered.
void toneNameEditor();
// The same box over any screen, its proposal made of oldName's ten characters; it
// changes no tone. True after OK, with the ten characters OK stores in name; the
// caller draws again what the box covered, x 160..505, y 150..365.
bool toneNameBox(const char* oldName, char* name);

// The empty field in which the new name is shown: a white frame filled light grey.
void drawNameField();
