// The window presenter: an SDL2 window titled "TIMBRIX" showing the framebuffer at
// an integer scale, centred, the host's keyboard and pointer fed into the keyboard buffer
// and the mouse model, and the pointer drawn as an overlay.
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/machine/idle_wait.h"
#include "platform/presentation/private/presenter_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <deque>
#include <vector>

namespace {

// JXP_SCALE (default 2), reduced until the window fits the usable screen area.
int chooseScale() {
  int scale = 2;
  if (const char* setting = getenv("JXP_SCALE")) {
    int wanted = atoi(setting);
    if (wanted >= 1) scale = wanted;
  }
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    int fits = usable.w / screenWidth < usable.h / screenHeight ? usable.w / screenWidth
                                                                 : usable.h / screenHeight;
    if (fits < 1) fits = 1;
    if (scale > fits) scale = fits;
  }
  return scale;
}

bool hasEnvironment(const char* name) {
  const char* value = getenv(name);
  return value && *value;
}

// SDL falls back to its offscreen driver when no display answers; that counts as
// a display only when asked for by name (SDL_VIDEODRIVER).
bool startVideo(std::string& error) {
  if (!hasEnvironment("DISPLAY") && !hasEnvironment("WAYLAND_DISPLAY") && !hasEnvironment("SDL_VIDEODRIVER")) {
    error = "No display: DISPLAY is not set";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("No display: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = getenv("SDL_VIDEODRIVER");
  bool fallback = driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
  if (fallback && !(wanted && strcasecmp(wanted, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "No display answered";
    return false;
  }
  return true;
}

void prepareHints() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's surface goes straight to the display (X11: shared memory images of
  // the changed rectangles), not through a renderer, which on a machine without a
  // GPU is a software rasteriser redrawing the whole window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

struct SpecialKey {
  SDL_Keycode key;
  int code;   // a character code, or 0x100 + scan for an extended key
};

constexpr int extended = 0x100;

const SpecialKey specialKeys[] = {
  {SDLK_RETURN, charEnter},        {SDLK_KP_ENTER, charEnter},     {SDLK_ESCAPE, charEsc},
  {SDLK_BACKSPACE, charBackspace}, {SDLK_F1, extended + scanF1},   {SDLK_F2, extended + scanF2},
  {SDLK_HOME, extended + scanHome}, {SDLK_UP, extended + scanUp}, {SDLK_PAGEUP, extended + scanPgUp},
  {SDLK_LEFT, extended + scanLeft}, {SDLK_RIGHT, extended + scanRight}, {SDLK_END, extended + scanEnd},
  {SDLK_DOWN, extended + scanDown}, {SDLK_PAGEDOWN, extended + scanPgDn},
  {SDLK_INSERT, extended + scanIns}, {SDLK_DELETE, extended + scanDel},
};

// The keypad's navigation keys while Num Lock is off (with it on they type digits).
const SpecialKey keypadKeys[] = {
  {SDLK_KP_7, extended + scanHome}, {SDLK_KP_8, extended + scanUp},   {SDLK_KP_9, extended + scanPgUp},
  {SDLK_KP_4, extended + scanLeft}, {SDLK_KP_6, extended + scanRight}, {SDLK_KP_1, extended + scanEnd},
  {SDLK_KP_2, extended + scanDown}, {SDLK_KP_3, extended + scanPgDn}, {SDLK_KP_0, extended + scanIns},
  {SDLK_KP_PERIOD, extended + scanDel},
};

void pushCode(int code) {
  if (code >= extended)
    keyboardPushExtended(code - extended);
  else
    keyboardPush(code);
}

// Keys that bring no text: Enter, Esc, Tab, Backspace, the extended keys and
// Ctrl+letter. Characters come as text input, with their case.
bool translateKeyDown(const SDL_KeyboardEvent& event) {
  SDL_Keycode key = event.keysym.sym;
  Uint16 mod = event.keysym.mod;
  if (key == SDLK_TAB) {
    if (mod & KMOD_SHIFT)
      keyboardPushExtended(scanShiftTab);
    else
      keyboardPush(charTab);
    return true;
  }
  for (const SpecialKey& special : specialKeys)
    if (special.key == key) {
      pushCode(special.code);
      return true;
    }
  if (!(mod & KMOD_NUM))
    for (const SpecialKey& special : keypadKeys)
      if (special.key == key) {
        pushCode(special.code);
        return true;
      }
  if ((mod & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) {
    keyboardPush(int(key - SDLK_a) + 1);
    return true;
  }
  return false;
}

// Text input: one code per character; characters beyond Latin-1 are dropped.
bool translateText(const char* utf8) {
  bool any = false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
    unsigned c = *p;
    if (c < 0x80) {
      keyboardPush(int(c));
      any = true;
      p++;
    } else if ((c & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      unsigned codePoint = ((c & 0x1F) << 6) | (p[1] & 0x3F);
      if (codePoint <= 0xFF) {
        keyboardPush(int(codePoint));
        any = true;
      }
      p += 2;
    } else {
      p++;
      while ((*p & 0xC0) == 0x80) p++;
    }
  }
  return any;
}

int buttonBit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

class WindowPresenter : public Presenter {
 public:
  ~WindowPresenter() override {
    if (watched == this) {
      idleWatchWindow(nullptr);
      watched = nullptr;
    }
    if (staging) SDL_FreeSurface(staging);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open(std::string& error) override {
    prepareHints();
    if (!startVideo(error)) return false;
    videoStarted = true;
    int scale = chooseScale();
    window = SDL_CreateWindow("TIMBRIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              screenWidth * scale, screenHeight * scale, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface) {
      // The staging picture in the window's own format when it is one of the two
      // 32-bit layouts the palette is written in: the scaled copy is then a plain stretch.
      Uint32 format = surface->format->format;
      if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) format = SDL_PIXELFORMAT_ARGB8888;
      staging = SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, format);
    }
    if (!staging) {
      error = std::string("Cannot open the window: ") + SDL_GetError();
      return false;
    }
    SDL_SetSurfaceBlendMode(staging, SDL_BLENDMODE_NONE);
    placeFrame(surface->w, surface->h);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    shown.assign(size_t(screenWidth) * screenHeight, 0);
    dirty = true;
    watchDisplay();
    return true;
  }

  // Events the idle wait saw coming, or events waiting behind a button change.
  bool eventsArrived() const override { return watch.inputSeen || !held.empty(); }
  // While events wait behind a button change, the program is looked at again soon.
  bool heldBack() const override { return !held.empty(); }

  // Events are handled in order, but a button change waits while the program has
  // not read the mouse since the change before it (100 ms at most): a quick
  // click must show its press before its release. What waits stays queued here.
  bool pumpEvents() override {
    // One pump, then the queue as it stands (each SDL_PollEvent would pump again).
    watch.inputSeen = false;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) held.push_back(event);
    bool input = false, changedNow = false;
    while (!held.empty()) {
      const SDL_Event& next = held.front();
      int newButtons = buttonsAfter(next);
      if (newButtons != buttons) {
        if (changedNow || !previousChangeSeen()) break;
        changedNow = true;
        buttons = newButtons;
        readsAtChange = mouseReadCount();
        changeMs = SDL_GetTicks64();
      }
      input |= handle(next);
      held.pop_front();
    }
    return input;
  }

  // Only what changed goes to the window: the bands of changed rows, each as wide
  // as its changes, and where the pointer was and is. A new window size, an expose
  // or a forced refresh draws the whole window.
  void refresh(bool force) override {
    int px, py;
    bool pointer = mousePointerShown(px, py);
    const uint8_t* frame = frameBuffer();
    bool whole = force || dirty;
    std::vector<SDL_Rect> rects;
    if (whole) {
      rects.push_back({0, 0, screenWidth, screenHeight});
    } else {
      collectChangedBands(frame, rects);
      bool pointerSame = pointer == shownPointer && (!pointer || (px == shownX && py == shownY));
      if (!pointerSame) {
        if (shownPointer) addPointerRect(shownX, shownY, rects);
        if (pointer) addPointerRect(px, py, rects);
      }
      if (rects.empty()) return;
    }
    memcpy(shown.data(), frame, shown.size());
    shownPointer = pointer;
    shownX = px;
    shownY = py;
    dirty = false;

    uint32_t* pixels = static_cast<uint32_t*>(staging->pixels);
    for (const SDL_Rect& r : rects) convertFrameRectToArgb(frame, pixels, r.x, r.y, r.w, r.h);
    if (pointer) drawPointerOverlay(pixels, px, py);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    placeFrame(surface->w, surface->h);
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    std::vector<SDL_Rect> updated;
    for (SDL_Rect r : rects) {
      SDL_Rect to = {originX + r.x * scale, originY + r.y * scale, r.w * scale, r.h * scale};
      SDL_BlitScaled(staging, &r, surface, &to);
      updated.push_back(to);
    }
    if (whole)
      SDL_UpdateWindowSurface(window);
    else
      SDL_UpdateWindowSurfaceRects(window, updated.data(), int(updated.size()));
  }

  // Only while the pointer is over the window: never pull it in from elsewhere.
  void warpPointer(int x, int y) override {
    if (SDL_GetMouseFocus() != window) return;
    SDL_WarpMouseInWindow(window, originX + x * scale, originY + y * scale);
  }

  bool hasWindow() const override { return true; }

  bool readShown(std::vector<uint32_t>& rgb, int& width, int& height) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    width = surface->w;
    height = surface->h;
    rgb.resize(size_t(width) * height);
    for (int y = 0; y < height; y++) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < width; x++) {
        Uint8 r, g, b;
        SDL_GetRGB(row[x], surface->format, &r, &g, &b);
        rgb[size_t(y) * width + x] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
      }
    }
    return true;
  }

 private:
  // The idle wait of the platform watches the X11 connection: it sleeps while
  // neither the connection nor the queues of Xlib and SDL hold events.
  void watchDisplay() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display = info.info.x11.display;
    watch.fd = ConnectionNumber(display);
    watch.queued = &eventsQueued;
    watched = this;
    idleWatchWindow(&watch);
  }

  static bool eventsQueued() {
    return watched && ((watched->display && QLength(watched->display) > 0) || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT));
  }

  static WindowPresenter* watched;
  Display* display = nullptr;
  IdleWindowWatch watch;

  // The frame at the largest integer scale that fits the window, centred.
  void placeFrame(int w, int h) {
    int across = w / screenWidth, down = h / screenHeight;
    scale = across < down ? across : down;
    if (scale < 1) scale = 1;
    originX = (w - screenWidth * scale) / 2;
    originY = (h - screenHeight * scale) / 2;
  }

  // A window position as a framebuffer pixel (outside the frame it lies beyond the edges).
  int frameX(int x) const { return int(float(x - originX) / float(scale)); }
  int frameY(int y) const { return int(float(y - originY) / float(scale)); }

  // Runs of changed rows, each with the columns from its first to its last change;
  // past a few runs, one rectangle around them all.
  void collectChangedBands(const uint8_t* frame, std::vector<SDL_Rect>& rects) const {
    constexpr size_t mostBands = 16;
    int bandTop = -1, left = screenWidth, right = -1;
    for (int row = 0; row <= screenHeight; row++) {
      const uint8_t* now = frame + row * screenWidth;
      const uint8_t* was = shown.data() + row * screenWidth;
      bool changed = row < screenHeight && memcmp(now, was, screenWidth) != 0;
      if (changed) {
        int first = 0, last = screenWidth - 1;
        while (now[first] == was[first]) first++;
        while (now[last] == was[last]) last--;
        if (bandTop < 0) bandTop = row;
        if (first < left) left = first;
        if (last > right) right = last;
      } else if (bandTop >= 0) {
        rects.push_back({left, bandTop, right - left + 1, row - bandTop});
        bandTop = -1, left = screenWidth, right = -1;
      }
    }
    if (rects.size() <= mostBands) return;
    SDL_Rect all = rects.front();
    for (const SDL_Rect& r : rects) SDL_UnionRect(&all, &r, &all);
    rects.assign(1, all);
  }

  static void addPointerRect(int x, int y, std::vector<SDL_Rect>& rects) {
    SDL_Rect screen = {0, 0, screenWidth, screenHeight}, arrow = {x, y, pointerWidth, pointerHeight}, on;
    if (SDL_IntersectRect(&screen, &arrow, &on)) rects.push_back(on);
  }

  int buttonsAfter(const SDL_Event& event) const {
    if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return buttons;
    int bit = buttonBit(event.button.button);
    return event.type == SDL_MOUSEBUTTONDOWN ? (buttons | bit) : (buttons & ~bit);
  }

  bool previousChangeSeen() const {
    return mouseReadCount() != readsAtChange || SDL_GetTicks64() - changeMs >= 100;
  }

  // One event into the models; true when it was input.
  bool handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        inputRequestClose();
        return true;
      case SDL_WINDOWEVENT:
        dirty = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) placeFrame(event.window.data1, event.window.data2);
        if (event.window.event != SDL_WINDOWEVENT_CLOSE) return false;
        inputRequestClose();
        return true;
      case SDL_KEYDOWN:
        return translateKeyDown(event.key);
      case SDL_TEXTINPUT:
        return translateText(event.text.text);
      case SDL_MOUSEMOTION:
        mouseFeedPosition(frameX(event.motion.x), frameY(event.motion.y));
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (!buttonBit(event.button.button)) return false;
        mouseFeedPosition(frameX(event.button.x), frameY(event.button.y));
        mouseFeedButtons(buttons);
        return true;
      default:
        return false;
    }
  }

  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Surface* staging = nullptr;   // the frame in window colours, pointer drawn in
  int scale = 1, originX = 0, originY = 0;
  std::vector<uint8_t> shown;     // the framebuffer as last shown
  bool shownPointer = false;
  int shownX = 0, shownY = 0;
  bool dirty = true;
  int buttons = 0;                // as last given to the mouse model
  std::deque<SDL_Event> held;     // events behind a button change not yet seen
  unsigned readsAtChange = 0;
  Uint64 changeMs = 0;
};

WindowPresenter* WindowPresenter::watched = nullptr;

}  // namespace

Presenter* makeWindowPresenter() { return new WindowPresenter; }

bool windowDisplayAvailable(std::string& error) {
  prepareHints();
  if (!startVideo(error)) return false;
  SDL_Window* probe = SDL_CreateWindow("TIMBRIX", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  bool ok = probe != nullptr;
  if (probe) SDL_DestroyWindow(probe);
  else error = std::string("Cannot open a window: ") + SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}
