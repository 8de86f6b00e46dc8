// Showing the framebuffer: an SDL2 window or nothing at all (headless), and the one
// service step that every poll and wait of the platform runs.
#pragma once

// True when a framebuffer can be shown: the headless presenter was chosen
// (JXP_VIDEO=headless) or an SDL window can be opened.
bool displayAvailable();
bool presenterOpen();    // false with a reason in presenterErrorText()
const char* presenterErrorText();
void presenterClose();
bool presenterIsHeadless();

// One service step: pump host events into the keyboard buffer and the mouse model,
// run due script steps, refresh the window (throttled to the display rate).
// With idleWait true and nothing pending, wait about a millisecond (virtual
// clock: advance it by a millisecond) so that polling loops do not spin a core.
void platformService(bool idleWait);

// True once after the user asked the window to close (its close button).
bool takeCloseRequest();
