// The pieces of the bank page's changes: the banks of the tone folder to choose
// a target from, and what they draw (bank_page_edit_drawing.cpp).
#pragma once
#include <vector>

#include "editor/tone/bank_change.h"
#include "editor/ui/colours.h"

constexpr int pickedFrameColour = colourYellow;   // the source slot while its target is chosen

// One bank file of the tone folder.
struct BankFileChoice {
  char name[16];                 // shown: the file name up to its first ".", at most 15 characters
  char path[bankPathCapacity];   // the tone folder and the real name
};
// The bank files of the tone folder ("*.syx" that read as banks), by name.
void listBankFiles(std::vector<BankFileChoice>& banks);

// The legend line under the title, in drawKeyLine's pieces and styles.
void drawChoiceLegend(const char* const* pieces, const char* styles);
// The source slot's steady frame, where the cursor frame goes.
void drawPickedFrame(int slot);
// A cell of the page listing a bank by name (in the banks' cyan); "" an empty cell.
void drawBankChoiceCell(int cell, const char* name);

// The banks of the tone folder in the page's cells, 32 to a page (PgDn, PgUp),
// under a legend of their keys and the status line question; the page's cursor
// frames current first when it is listed. True with the path of the bank chosen
// by Enter or a click; false on Esc or OK, or with no bank in the folder. The
// caller draws the page again.
bool chooseBankFile(const char* current, const char* question, char* path, int capacity);
// Whether two paths name one file (as the file layer finds it).
bool sameBankFile(const char* a, const char* b);
