#pragma once
// The Edit Tone screen's event loop: runs until OK (Enter or a click on OK).
void editTone();
