// Mouse and keyboard input of the editor. The mouse goes through the mouse driver;
// screens poll through editor/ui/events.h, there is no event queue. Without a
// mouse the guarded operations do nothing and reads report no button at (0, 0), so
// every wait ends by key.
#pragma once

// Whether a mouse driver answered at start-up; set by mouseDetect.
extern bool mousePresent;

// Resets the driver; true when it reports a non-zero number of buttons. Sets
// mousePresent and returns it.
bool mouseDetect();

// Pointer visibility is the driver's counter: shown at 0, hide lowers it without
// limit, show raises it but never above 0.
void mouseShow();
void mouseHide();
// Position (0..639, 0..479) and buttons: 1 left, 2 right, 3 both, 0 none.
void mouseRead(int& x, int& y, int& buttons);
// Signed mickeys since the previous call; positive is right and down.
void mouseMotion(int& dx, int& dy);
void mouseSetPos(int x, int y);
void mouseSetXRange(int min, int max);
void mouseSetYRange(int min, int max);

// Keys as the keyboard delivers them.
constexpr int keyBackspace = 8;
constexpr int keyTab = 9;
constexpr int keyEnter = 13;
constexpr int keyEsc = 27;

// One-letter codes of the navigation keys, as translateKey returns them.
constexpr int keyCodeF1 = '1';
constexpr int keyCodeHome = 'h';
constexpr int keyCodeUp = 'U';
constexpr int keyCodePageUp = 'u';
constexpr int keyCodeLeft = 'L';
constexpr int keyCodeRight = 'R';
constexpr int keyCodeEnd = 'l';
constexpr int keyCodeDown = 'D';
constexpr int keyCodePageDown = 'd';

// ch is the key just read. 0 (an extended key): reads its scan code and gives the
// navigation code, or a space for any other extended key. Otherwise "+" and "-"
// come back as themselves and anything else as a space.
int translateKey(int ch);
