#pragma once
// Help pages (full) or the information page alone; returns when it is closed.
void showHelp(bool full);
// The keyboard shortcut card of the Edit Tone screen.
void showShortcutCard();
