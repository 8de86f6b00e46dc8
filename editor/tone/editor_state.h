// The program-wide flags that go with the tone and carry the user's answers between
// the screens. Each is true (1) or false (0); screens read the fields and change
// them only through the named changes below.
#pragma once
#include <cstdint>

struct EditorState {
  uint8_t toneModified;      // the tone holds changes no file has
  uint8_t confirmLoad;       // LOAD or GET may replace the tone; QUIT needs no warning
  uint8_t confirmNew;        // NEW, RANDOM or CLEAR may replace the tone
  uint8_t confirmQuit;       // the program ends
  uint8_t dialogCancelled;   // the open dialog was left by CANCEL or Esc
};

// At start: an unmodified new tone that may be replaced without asking.
extern EditorState editorState;

// The program started (no dialog is open).
void editorStarted();
// A tone parameter or the name changed on the Edit Tone screen.
void toneEdited();
// A patch setting changed in the Patch setup dialog.
void patchEdited();
// The Tone name editor closed, with a new name or none.
void nameEditorClosed();
// The tone replaced by a random one, not yet in any file.
void toneRandomised();
// The tone replaced by the new-tone defaults.
void toneCleared();
// The Load Tone browser closed after loading or not.
void toneLoaded();
// GET TONE began; then the tone it received (no call when none arrived).
void toneFetchBegun();
void toneFetched();
// An undo or redo changed the tone. Back at the tone as last loaded, fetched or
// saved (atSavedPoint) it counts as that tone did, unsaved only when it was fetched
// (savedModified); anywhere else it is an edit.
void toneRevised(bool atSavedPoint, bool savedModified);
// Why the tone is saved: for itself (SAVE TONE), or before the action a warning
// stood in front of (LOAD or GET, NEW, QUIT), which may then go on.
enum SavePurpose { saveForItself, saveBeforeLoad, saveBeforeNew, saveBeforeQuit };
// The Save Tone dialog wrote the tone for purpose.
void toneSaved(SavePurpose purpose);

// A dialog that can save the tone opened: earlier answers to NEW and QUIT no
// longer hold.
void answersWithdrawn();
// The user's answer to a warning, or the screen's own decision, about loading,
// replacing the tone and quitting.
void loadAnswered(bool yes);
void newAnswered(bool yes);
void quitAnswered(bool yes);

// The open dialog was cancelled; then closed, whether cancelled or not.
void dialogCancel();
void dialogClosed();
