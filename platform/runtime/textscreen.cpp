// The text screen is the terminal: standard output for text, the keyboard buffer
// (fed by the terminal in raw mode, the window or a script) for keys.
#include "platform/runtime/textscreen.h"
#include "platform/runtime/service.h"
#include "platform/input/open_presenter.h"
#include "platform/input/script_player.h"
#include "platform/input/terminal.h"
#include "platform/video/text_console.h"

#include <unistd.h>

#include <cstdio>

namespace {

// Some source of keys exists: a terminal, a script with steps left, or a window.
bool keysCanArrive() { return terminalIsInteractive() || scriptRunning() || openPresenterHasWindow(); }

}  // namespace

void textClear() {
  if (textConsoleShowing()) textConsoleClear();   // the console in the window, while graphics are suspended
  if (isatty(STDOUT_FILENO) == 1) {
    fputs("\033[2J\033[H", stdout);
    fflush(stdout);
  }
}

void textWriteLine(const char* line) {
  if (textConsoleShowing()) {   // the console in the window, while graphics are suspended
    textConsoleWriteText(line);
    textConsoleWriteText("\r\n");
  }
  fputs(line, stdout);
  fputc('\n', stdout);
  fflush(stdout);
}

void textWrite(const char* text) {
  if (textConsoleShowing()) textConsoleWriteText(text);   // the console in the window, as above
  fputs(text, stdout);
  fflush(stdout);
}

int textWaitKey(bool consume) {
  while (!keyWaiting()) {
    if (!keysCanArrive()) return -1;
  }
  return consume ? readKey() : peekKey();
}
