// The text screen that programs write to before graphics start and after they end.
// On Linux it is the terminal (standard output); keys come through keyboard.h,
// which reads the terminal in raw mode while the text screen is active.
#pragma once

void textClear();
void textWriteLine(const char* line);   // line plus newline
void textWrite(const char* text);       // no newline
// Waits until a key is waiting (consume=false leaves it in the buffer) and returns
// it. Does not wait when no key can ever come: standard input is no terminal and
// no script is running; then returns -1.
int textWaitKey(bool consume);
