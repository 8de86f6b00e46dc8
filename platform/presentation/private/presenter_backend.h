// Internal to the platform: the presenter objects behind presenter.h, and the
// hooks the benchmarks use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One way of showing the framebuffer, driven by presenter.cpp.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual bool open(std::string& error) = 0;
  virtual bool pumpEvents() = 0;              // host input into the models; true when any came
  virtual void refresh(bool force) = 0;       // show the framebuffer when it (or the pointer) changed
  virtual void warpPointer(int x, int y) = 0; // move the host pointer to a framebuffer pixel
  virtual bool hasWindow() const = 0;
  virtual bool eventsArrived() const { return false; }   // the idle wait brought host events
  virtual bool heldBack() const { return false; }        // host events wait for the program
  // What the window shows, as 0xRRGGBB pixels (tests); false without a window.
  virtual bool readShown(std::vector<uint32_t>&, int&, int&) { return false; }
};

Presenter* makeHeadlessPresenter();
Presenter* makeWindowPresenter();
bool windowDisplayAvailable(std::string& error);   // SDL video starts and a window can be made; else why not

void presenterWarpPointer(int x, int y);  // no-op without a window
void presenterRefreshNow();               // refresh at once, past the frame limiter
void presenterRefreshChanged();           // refresh what changed, past the frame limiter
bool presenterReadShown(std::vector<uint32_t>& rgb, int& width, int& height);

// The framebuffer as ARGB8888 pixels through the palette, and the pointer drawn
// over such a picture with its hot spot at (x, y).
void convertFrameToArgb(const uint8_t* indices, uint32_t* argb);
// The same for one rectangle of the frame; both pictures are whole frames.
void convertFrameRectToArgb(const uint8_t* indices, uint32_t* argb, int x, int y, int w, int h);
void drawPointerOverlay(uint32_t* argb, int x, int y);
constexpr int pointerWidth = 11, pointerHeight = 17;   // the overlay's extent from its hot spot
