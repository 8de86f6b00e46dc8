#pragma once
// The Tone name editor over the Edit Tone screen; restores the area it covered.
void toneNameEditor();
