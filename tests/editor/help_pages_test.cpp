// The help sequence, the information page and the shortcut card, driven by
// scripted keys and clicks under the virtual clock. What each page showed is
// observed through the script's snapshots and compared with the page drawn
// directly; a script with steps left over means a page closed too early.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "edit_screen_harness.h"
#include "editor/screens/help_page_parts.h"
#include "editor/screens/help_pages.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/input.h"
#include "platform/machine/clock.h"
#include "platform/snapshot/snapshot.h"
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/presentation/presenter.h"
#include "platform/input/script_player.h"
#include "platform/presentation/graphics_mode.h"

namespace {

using editharness::Bytes;
using editharness::fileBytes;

class HelpPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("JXP_VIDEO", "headless", 1);
    unsetenv("JXP_MOUSE");
    ASSERT_TRUE(enterGraphics()) << graphicsErrorText();
  }
  void SetUp() override {
    useVirtualClock(12, 0, 0, 0);
    keyboardClear();
    mouseModelReset();
    ASSERT_TRUE(mouseDetect());
    scriptStop();
    scriptSetIdleExit(3000);
    char pattern[] = "/tmp/help_pages_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    scriptStop();
    std::string cmd = "rm -rf " + dir;
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  // Loads a script in which every line "S" becomes a snapshot s0.png, s1.png, ...
  int load(const char* script) {
    std::istringstream in(script);
    std::string line, text;
    int snaps = 0;
    while (std::getline(in, line)) {
      if (line == "S") line = "snap " + snap(snaps++);
      text += line + "\n";
    }
    std::string error;
    EXPECT_TRUE(scriptLoadText(text.c_str(), error)) << error;
    return snaps;
  }
  std::string snap(int n) const { return dir + "/s" + std::to_string(n) + ".png"; }

  // What the screen should hold: '1'..'5' a help page with the More footer,
  // 'i' the information page with OK, 'k' the shortcut card.
  Bytes reference(char screen) {
    if (screen == 'k') {
      drawShortcutCard();
    } else if (screen == 'i') {
      drawInformationPage();
      drawOkFooter(0);
    } else {
      drawHelpPage(screen - '0');
      drawPanel(10, 444, 629, 471, 0, 7, 1);
      drawEmbossedText("More: ENTER or left mouse button. Cancel: ESC or right mouse.", 320, 456, fontSmall,
                       pageFontSize(6), 10, 8, 2, justifyCentreH);
    }
    const std::string path = dir + "/ref.png";
    EXPECT_TRUE(writeSnapshot(path.c_str()));
    return fileBytes(path);
  }

  // Each snapshot of the run against the screens expected, one letter each.
  void expectScreens(const char* screens, int snaps) {
    ASSERT_EQ(int(strlen(screens)), snaps);
    for (int i = 0; i < snaps; ++i) {
      const Bytes shot = fileBytes(snap(i));
      ASSERT_FALSE(shot.empty()) << "snapshot " << i << " was not taken";
      EXPECT_TRUE(shot == reference(screens[i])) << "snapshot " << i << " is not screen " << screens[i];
    }
  }

  std::string dir;
};

// Scripts: every key or click that should close a page comes after a wait, and
// the screen is snapped once the next page has been drawn (100 ms later).
TEST_F(HelpPages, SequenceWalksAndBreaksOffByKeyAndButton) {
  struct Case {
    const char* name;
    bool full;
    const char* script;
    const char* screens;
  } cases[] = {
      {"information page alone", false, "wait 10\nS\nkey Enter\n", "i"},
      {"Enter walks all five pages", true,
       "wait 10\nS\nkey Enter\nwait 200\nS\nkey Enter\nwait 200\nS\nkey Enter\nwait 200\nS\n"
       "key Enter\nwait 200\nS\nkey Enter\nwait 200\nS\nkey Enter\n",
       "12345i"},
      {"Esc on page 2 goes to the information page", true, "wait 10\nkey Enter\nwait 200\nS\nkey Esc\nwait 200\nS\nkey Enter\n",
       "2i"},
      {"right button on page 2 goes to the information page", true,
       "wait 10\nkey Enter\nwait 200\nS\nclick 320 456 right\nwait 200\nS\nkey Enter\n", "2i"},
      {"left click beside the panel reads on", true, "wait 10\nclick 3 460\nwait 200\nS\nkey Esc\nwait 200\nkey Enter\n",
       "2"},
      {"right click beside the panel breaks off", true, "wait 10\nclick 636 475 right\nwait 200\nS\nkey Enter\n", "i"},
      {"both buttons read on", true, "wait 10\nclick 320 456 both\nwait 200\nS\nkey Esc\nwait 200\nkey Enter\n", "2"},
      {"a click at y 444 or an other key is no answer", true,
       "wait 10\nclick 320 444\nwait 200\nclick 320 300 right\nwait 200\nkey x Space F1 F2\nwait 200\nS\n"
       "key Esc\nwait 200\nkey Enter\n",
       "1"},
      {"a left click strictly inside closes the information page", false, "wait 10\nclick 11 445\n", ""},
      {"the information page ignores Esc, the right button and the panel edge", false,
       "wait 10\nkey Esc\nwait 200\nclick 320 456 right\nwait 200\nclick 10 456\nwait 200\nclick 320 471\nwait 200\n"
       "click 628 470 both\nwait 200\nS\nclick 628 470\n",
       "i"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int snaps = load(c.script);
    showHelp(c.full);
    EXPECT_EQ(scriptStepsLeft(), 0) << "closed before the script ended";
    // The sequence ends with the footer drawn pressed (a sunken panel's top edge is dark).
    EXPECT_EQ(getPixel(100, 444), 8);
    expectScreens(c.screens, snaps);
  }
}

TEST_F(HelpPages, AButtonHeldFromTheLastPageDoesNotAnswerTheNext) {
  // The button goes down on page 5's footer and is still held when the
  // information page appears; only a fresh click closes it.
  load("wait 10\nkey Enter\nwait 200\nkey Enter\nwait 200\nkey Enter\nwait 200\nkey Enter\nwait 200\n"
       "move 320 456\npress left\nwait 500\nrelease\nwait 200\nclick 320 456\n");
  showHelp(true);
  EXPECT_EQ(scriptStepsLeft(), 0);
}

TEST_F(HelpPages, ShortcutCardClosesByEscEnterOrOk) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      {"Esc", "wait 10\nS\nkey Esc\n"},
      {"Enter", "wait 10\nS\nkey Enter\n"},
      {"left click on OK, after clicks and keys that do not close it",
       "wait 10\nclick 320 456 right\nwait 200\nclick 320 456 both\nwait 200\nclick 629 456\nwait 200\n"
       "click 320 200\nwait 200\nkey x F1\nwait 200\nS\nclick 320 456\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int snaps = load(c.script);
    showShortcutCard();
    EXPECT_EQ(scriptStepsLeft(), 0) << "closed before the script ended";
    EXPECT_EQ(getPixel(100, 444), 8) << "OK is drawn pressed on the way out";
    expectScreens("k", snaps);
  }
}

TEST_F(HelpPages, ShortcutCardPutsThePointerIntoTheCardAndLeavesItHidden) {
  mouseShow();
  load("wait 10\nkey Esc\n");
  showShortcutCard();
  int x, y, buttons;
  mouseRead(x, y, buttons);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(mouseDriverVisibility(), -1);
}

TEST_F(HelpPages, ShortcutCardLayout) {
  drawShortcutCard();
  // The etched divider, with its two corner pixels.
  for (int y : {80, 255, 430}) EXPECT_EQ(getPixel(261, y), 15) << y;
  for (int y : {79, 255, 429}) EXPECT_EQ(getPixel(259, y), 8) << y;
  EXPECT_EQ(getPixel(260, 430), 15);
  EXPECT_EQ(getPixel(260, 79), 8);
  EXPECT_EQ(getPixel(260, 255), 7);
  // The logos sit in the title panel, clear of the title between them.
  auto litIn = [](int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += getPixel(x, y) == colour;
    return n;
  };
  EXPECT_GT(litIn(55, 25, 138, 37, 8), 0) << "left logo";
  EXPECT_GT(litIn(500, 25, 583, 37, 8), 0) << "right logo";
  setTextStyle(fontSmall, pageFontSize(9));
  const int titleHalf = textWidth("KEYBOARD SHORTCUTS") / 2;
  EXPECT_LT(138, 321 - titleHalf - 2);
  EXPECT_GT(500, 321 + titleHalf + 2);
  // The widest texts of each column end before the divider, the next text of their
  // row or the page frame.
  setTextStyle(fontSmall, pageFontSize(6));
  EXPECT_LT(130 + textWidth("RANDOM TONE") + 2, 259);
  EXPECT_LT(35 + textWidth("SHIFT+") + 2, 100);
  EXPECT_LT(285 + textWidth("PAGE DOWN") + 2, 400);
  EXPECT_LT(400 + textWidth("Jump to previous item") + 2, 639);
}

// The pages rely on the monospaced 8x8 font: within one row, the words of the
// lines and overlays must not overlap (an overlay may repeat the very word under
// it), headings must end before the first word of the lines beside them, and the
// knob icons must sit in a gap of their lines.
TEST(HelpPageTexts, TextsFitTheirRowsAndThePage) {
  for (int p = 0; p < helpPageCount; ++p) {
    const HelpPage& page = helpPages[p];
    for (int i = 0; i < page.textCount; ++i) {
      const PageText& a = page.texts[i];
      for (int j = 0; j < page.textCount; ++j) {
        const PageText& b = page.texts[j];
        if (i == j || a.y != b.y || b.style == styleKnob) continue;
        SCOPED_TRACE(::testing::Message() << "page " << p + 1 << " y " << a.y << ": \"" << a.text << "\" / \""
                                          << b.text << "\"");
        const bool aMono = a.style == styleLine || a.style == styleOverlay;
        const bool bMono = b.style == styleLine || b.style == styleOverlay;
        if (aMono && bMono && i < j) {
          const size_t n = std::min(strlen(a.text), strlen(b.text));
          for (size_t k = 0; k < n; ++k)
            if (a.text[k] != ' ' && b.text[k] != ' ') { EXPECT_EQ(a.text[k], b.text[k]) << "column " << k; }
        }
        if (a.style == styleHeading && bMono) {  // headings are all left at x 50
          setTextStyle(fontSmall, pageFontSize(a.size));
          const int headingEnd = 50 + textWidth(a.text) + 2;  // + the emboss offsets
          const int firstWord = 50 + 8 * int(strspn(b.text, " "));
          EXPECT_LT(headingEnd, firstWord - 4);
        }
      }
    }
  }
  // Every text stays inside the page frame (x 1..638).
  for (int p = 0; p < helpPageCount; ++p) {
    for (int i = 0; i < helpPages[p].textCount; ++i) {
      const PageText& t = helpPages[p].texts[i];
      SCOPED_TRACE(t.text);
      if (t.style == styleLine || t.style == styleOverlay) { EXPECT_LE(50 + 8 * int(strlen(t.text)), 639); }
      setTextStyle(fontSmall, pageFontSize(t.size));
      if (t.style == styleHeading) { EXPECT_LE(50 + textWidth(t.text) + 2, 638); }
      if (t.style == styleCentred) { EXPECT_LE(textWidth(t.text) / 2 + 2, 318); }
    }
  }
  setTextStyle(fontSmall, pageFontSize(6));
  EXPECT_LE(textWidth("More: ENTER or left mouse button. Cancel: ESC or right mouse.") / 2 + 2, 308)
      << "the footer prompt fits its panel";
  // Knobs at x 394..410 need columns 43 and 44 (x 394..409) blank and a blank column 45.
  const HelpPage& first = helpPages[0];
  int knobs = 0;
  for (int i = 0; i < first.textCount; ++i) {
    if (first.texts[i].style != styleKnob) continue;
    ++knobs;
    const int centre = first.texts[i].y + 2 + 8;
    for (int j = 0; j < first.textCount; ++j) {
      if (first.texts[j].y != centre || first.texts[j].style != styleLine) continue;
      const char* text = first.texts[j].text;
      ASSERT_GT(strlen(text), 46u);
      EXPECT_EQ(std::string(text + 42, 4), "    ") << text;
    }
  }
  EXPECT_EQ(knobs, 2);
}

}  // namespace
