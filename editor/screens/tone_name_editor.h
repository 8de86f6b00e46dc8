#pragma once
// The Tone name editor over the Edit Tone screen; restores the area it covered.
void toneNameEditor();

// The empty field in which the new name is shown: a white frame filled light grey.
void drawNameField();
