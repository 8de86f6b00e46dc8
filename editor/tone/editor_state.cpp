// The editor's flags and the changes that set them.
#include "editor/tone/editor_state.h"

// Records in editorState what each change to the tone and each answer to a warning means. The
// functions only assign to this one shared struct, so the latest call decides, and a flag it does
// not name keeps its earlier value. The starting values are the ones editorStarted sets again.
EditorState editorState = {0, 1, 0, 0, 0};

void toneEdited() {
  editorState.toneModified = 1;
  editorState.confirmLoad = 0;
  editorState.confirmNew = 0;
}

// confirmLoad keeps its value here, unlike in toneEdited.
void patchEdited() {
  editorState.toneModified = 1;
  editorState.confirmNew = 0;
}

void nameEditorClosed() {
  editorState.toneModified = 1;
  editorState.dialogCancelled = 0;
}

void toneRandomised() {
  editorState.confirmLoad = 0;
  editorState.toneModified = 1;
}

void toneCleared() {
  editorState.confirmLoad = 1;
  editorState.toneModified = 0;
}

void toneLoaded() {
  editorState.confirmNew = 0;
  editorState.toneModified = 0;
}

void toneFetchBegun() {
  editorState.confirmNew = 0;
  editorState.toneModified = 0;
}

void toneFetched() {
  editorState.confirmLoad = 0;
  editorState.toneModified = 1;
}

void toneRevised(bool atSavedPoint, bool savedModified) {
  if (!atSavedPoint) {
    toneEdited();
    return;
  }
  editorState.toneModified = savedModified ? 1 : 0;
  // Gives back the permission toneEdited withdrew; at the saved point of a fetched tone
  // confirmLoad stays as it was.
  if (!savedModified) editorState.confirmLoad = 1;
}

void toneSaved(SavePurpose purpose) {
  editorState.toneModified = 0;
  if (purpose == saveBeforeNew) editorState.confirmNew = 1;
  if (purpose == saveBeforeQuit) editorState.confirmQuit = 1;
  // Set for every purpose, so saveBeforeLoad needs no line of its own.
  editorState.confirmLoad = 1;
}

void answersWithdrawn() {
  editorState.confirmNew = 0;
  editorState.confirmQuit = 0;
}

void loadAnswered(bool yes) { editorState.confirmLoad = yes ? 1 : 0; }
void newAnswered(bool yes) { editorState.confirmNew = yes ? 1 : 0; }
void quitAnswered(bool yes) { editorState.confirmQuit = yes ? 1 : 0; }

void dialogCancel() { editorState.dialogCancelled = 1; }
void dialogClosed() { editorState.dialogCancelled = 0; }

void editorStarted() {
  editorState.confirmQuit = 0;
  editorState.confirmNew = 0;
  editorState.confirmLoad = 1;
  editorState.toneModified = 0;
}
