#pragma once
// The Patch setup dialog over the Edit Tone screen; restores the area it covered.
void patchSetupDialog();
