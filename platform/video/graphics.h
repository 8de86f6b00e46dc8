// The 640x480, 16-colour graphics screen: drawing state, drawing operations, text
// in the 8x8 bitmap font and the four stroked fonts, and the graphics lifecycle.
// All drawing goes into a framebuffer of colour indices; the presenter shows it.
#pragma once
#include <cstdint>

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

// Default palette as 0xRRGGBB, index 0..15; never changed.
extern const uint32_t screenPalette[16];

// Fonts and justification codes.
enum ScreenFont { fontBitmap8x8 = 0, fontTriplex = 1, fontSmall = 2, fontSansSerif = 3, fontGothic = 4 };
enum HorizontalJustify { justifyLeft = 0, justifyCentreH = 1, justifyRight = 2 };
enum VerticalJustify { justifyBottom = 0, justifyCentreV = 1, justifyTop = 2 };

// Drawing state.
void setColour(int colour);
int getColour();
void setFillColour(int colour);
void setBackgroundColour(int colour);

// Drawing operations. Corners and end points are included; pixels outside the
// screen are clipped. Only the low four bits of a colour count.
void clearScreen();                                // to the background colour
void fillBar(int x1, int y1, int x2, int y2);       // fill colour, no outline
void drawRectangle(int x1, int y1, int x2, int y2); // current colour, one pixel
void drawLine(int x1, int y1, int x2, int y2);      // current colour, one pixel
void putPixel(int x, int y, int colour);
int getPixel(int x, int y);
void floodFill(int x, int y, int borderColour);     // 4-connected, fill colour

// Text: drawn in the current colour, placed against (x, y) by the justification;
// no position moves.
void setTextStyle(int font, int size);
void setTextJustify(int horizontal, int vertical);
void drawText(int x, int y, const char* text);
int textWidth(const char* text);
int textHeight(const char* text);

// Lifecycle. Each step reports success; graphicsErrorText() describes the last failure.
enum DisplayDriver { driverCga = 0, driverEgaVga = 1 };
enum GraphicsAdapter { adapterNone = 0, adapterVga = 1, adapterMcga = 2, adapter8514 = 3 };
bool registerDisplayDriver(int driver);
bool registerStrokeFont(int font);  // fontTriplex .. fontGothic
// detectAdapter, enterGraphics and closeGraphics need the presenter:
// platform/presentation/graphics_mode.h.
const char* graphicsErrorText();
bool graphicsActive();
int currentGraphicsMode();          // mode to hand to reenterGraphics
void suspendGraphics();             // back to the text screen
void reenterGraphics(int mode);     // screen cleared, drawing state back to its defaults
// The session steps the presenter's graphics mode is built from: active with the
// screen cleared and the drawing state at its defaults, and inactive again.
void graphicsSessionBegin();
void graphicsSessionEnd();
// Sets the text graphicsErrorText() reports.
void setGraphicsError(const char* text);
// Whether a presenter (window or headless) shows the framebuffer; set by the presenter.
void setFrameShown(bool shown);

// The framebuffer itself, row-major, one colour index (0..15) per pixel; its PNG
// snapshots are platform/snapshot/snapshot.h.
const uint8_t* frameBuffer();
