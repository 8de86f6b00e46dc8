#pragma once
// The Load Tone browser: runs until OK or CANCEL.
void loadToneBrowser();
