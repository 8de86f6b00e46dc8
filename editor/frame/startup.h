// The editor's way up after the settings and the MIDI interface are in place, and
// its way down after QUIT.
#pragma once

// The shared flags' start values and a cleared tone.
void initEditorState();
// Detects the mouse; without one, says so and waits until a key is waiting. That
// key stays in the buffer: the main menu takes it as its first command.
void checkMouse();
// Registers the display drivers and stroked fonts, checks the display and enters
// graphics. Ends the program on failure: exit code 1 for a graphics library
// failure, 0 for a display that is not VGA compatible.
void startGraphics();
// The first main menu: drawn, with the pointer range and position set.
void openMainMenu();
// After QUIT: settings written, graphics closed, the farewell line. Returns the
// program's exit code (0).
int shutDownEditor();
// Releases the machine and ends the program with the code.
[[noreturn]] void leaveProgram(int code);
