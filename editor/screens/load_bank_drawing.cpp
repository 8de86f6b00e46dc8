// Banks on the Load Tone browser's file page: the line explaining them and the
// library's key, in the strip between the cells and the buttons, and K for a new
// bank.
#include <cstdio>

#include "editor/ui/action_trace.h"
#include "editor/tone/editor_settings.h"
#include "editor/screens/bank_page.h"
#include "editor/screens/bank_page_parts.h"
#include "editor/screens/load_bank_listing.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/screens/save_tone_dialog.h"
#include "editor/ui/colours.h"
#include "platform/video/graphics.h"

namespace {

constexpr int helpLineY = 423;   // below the last row of cells (416), above the buttons (430)
constexpr int helpLineSize = 5;

}  // namespace

void drawBankHelpLine() {
  setFillColour(colourLightGrey);
  fillBar(2, 418, 637, 428);
  if (!listingHasBank() && !loadShowToneNames) {
    const char* pieces[] = {"", "A", ": library, every tone of every file and bank"};
    drawKeyLine(pieces, "pkp", helpLineY, helpLineSize);
    return;
  }
  const char* pieces[] = {"", "cyan", ": bank  ", "B", " / right click: its tones  ", "K", ": new bank  ", "T",
                          ": tone names  ", "A", ": library"};
  drawKeyLine(pieces, "pbpkpkpkpkp", helpLineY, helpLineSize);
}

void newBankFromBrowser() {
  saveNewBankDialog();
  char path[sizeof editorSettings.sysexDir + 16];
  snprintf(path, sizeof path, "%s", savedFilePath());
  if (path[0]) {
    traceAction("load tone new bank");
    relistBrowserFiles();
    runBankPage(path);
    if (bankPageMadeFile()) relistBrowserFiles();
  }
  redrawBrowserPage();
}

void relistBrowserFiles() {
  readListingEntries(listByName);   // sorted by name as at the start
  readListingContents();
  loadBrowser.page = 0;
  loadBrowser.cursor = 0;
  traceActionNumber("load tone listing", loadBrowser.fileCount);
}
