#include "platform/window_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/key_mapping.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/mouse_mapping.h"
#include "platform/printer.h"
#include "platform/screenshot.h"
#include "platform/text_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A program that polls for a key in a loop (the line input's cursor blinks every 1500 empty
// polls) runs at one poll per 0.27 ms, so the cursor blinks about every 0.4 s. It sleeps
// whenever it runs 50 ms ahead of that pace: each wake-up costs far more than the polls it
// lets through, so few long sleeps keep a waiting program near 0% of a core. The sleep
// waits on the window's events, so a key ends it at once. A program busy between its polls
// never gets ahead; its events are pumped every 10 ms.
constexpr auto kPollPace = 270us;
constexpr auto kSleepAhead = 50ms;
constexpr auto kPumpInterval = 10ms;
// After a busy spell the pace starts afresh instead of letting polls run unpaced.
constexpr auto kPaceCatchUpLimit = 50ms;

constexpr auto kAudioIdleRelease = 2s;

constexpr int kRefusedCloseHertz = 220;
constexpr int kRefusedCloseMilliseconds = 200;

constexpr int kAudioRate = 44100;
constexpr Sint16 kAudioAmplitude = 3000;

std::atomic<int> toneHertz{0};
double tonePhase = 0;

// The square wave, in the audio thread.
void FillAudio(void*, Uint8* stream, int length) {
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const int count = length / static_cast<int>(sizeof(Sint16));
  const int hertz = toneHertz.load();
  for (int i = 0; i < count; ++i) {
    if (hertz <= 0) {
      samples[i] = 0;
      continue;
    }
    tonePhase += static_cast<double>(hertz) / kAudioRate;
    if (tonePhase >= 1.0) tonePhase -= 1.0;
    samples[i] = tonePhase < 0.5 ? kAudioAmplitude : static_cast<Sint16>(-kAudioAmplitude);
  }
}

// How one axis of the picture maps to the window: for each window pixel, the picture pixel
// it shows and how much (0..256) of the next one its area covers. Whole pixels stay sharp;
// only a window pixel that straddles two picture pixels mixes them, so every picture pixel
// keeps the same size at any scale.
struct Axis {
  std::vector<int> index;
  std::vector<int> weight;
};

Axis MapAxis(int source, int dest) {
  Axis axis;
  axis.index.resize(static_cast<std::size_t>(dest));
  axis.weight.resize(static_cast<std::size_t>(dest));
  for (int d = 0; d < dest; ++d) {
    const long long start = static_cast<long long>(d) * source, end = start + source;
    const long long i = std::min<long long>(start / dest, source - 1);
    const long long boundary = (i + 1) * dest;
    long long w = end > boundary && i + 1 < source ? (end - boundary) * 256 / source : 0;
    axis.index[static_cast<std::size_t>(d)] = static_cast<int>(i);
    axis.weight[static_cast<std::size_t>(d)] = static_cast<int>(std::min<long long>(w, 256));
  }
  return axis;
}

// The window pixels [first, last] whose picture pixels meet [low, high].
void DestSpan(const Axis& axis, int low, int high, int& first, int& last) {
  const int n = static_cast<int>(axis.index.size());
  first = 0;
  while (first < n && axis.index[first] + (axis.weight[first] > 0 ? 1 : 0) < low) ++first;
  last = n - 1;
  while (last >= 0 && axis.index[last] > high) --last;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int w) {
  if (w == 0 || a == b) return a;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>((ca * (256 - w) + cb * w) >> 8) << shift;
  }
  return out;
}

constexpr const char* kNoDisplay = "no display found (DISPLAY or WAYLAND_DISPLAY is not set)";

// A display named but not reached (a server gone, refused, or a stale name after ssh).
std::string DisplayNotReached() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = SDL_getenv(variable); value != nullptr)
      named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
  return "the display " + named + " cannot be reached";
}

// While SDL probes the display and sound drivers, their libraries print complaints of their
// own on stderr (Xlib's refusals, Wayland's missing runtime folder, the sound servers); the
// program says what matters in one line of its own, so that chatter is kept off the terminal.
template <typename Step>
void WithoutLibraryChatter(Step step) {
  std::fflush(stderr);
  const int savedStderr = dup(STDERR_FILENO);
  const int devNull = open("/dev/null", O_WRONLY);
  if (savedStderr >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
  step();
  std::fflush(stderr);
  if (savedStderr >= 0) dup2(savedStderr, STDERR_FILENO);
  for (int fd : {savedStderr, devNull})
    if (fd >= 0) close(fd);
}

class WindowBackend : public Backend {
 public:
  bool Open(std::string& error) {
    // Asked to find a display where there is none, SDL's drivers complain in words of their
    // own before it fails; the program's one line says it better.
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("DISPLAY") == nullptr &&
        SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
      error = kNoDisplay;
      return false;
    }
    int started = -1;
    WithoutLibraryChatter([&started] { started = SDL_Init(SDL_INIT_VIDEO); });
    if (started != 0) return Failed(error);
    // Without a display SDL falls back to drivers that show nothing; a window nobody can
    // see would leave the program waiting for keys that cannot come. Only on request.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
      error = DisplayNotReached();
      return false;
    }
    SDL_DisplayMode desktop{};
    SDL_Rect usable{};
    const bool known = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, desktop.w, desktop.h};
    const int scale = known ? OpeningWindowScale(desktop.w, desktop.h, usable.w, usable.h) : 1;
    window_ = SDL_CreateWindow("Plotwyn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               640 * scale, 480 * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) return Failed(error);
    // Smaller than the picture at one window pixel to a screen pixel, the font's strokes
    // would merge and no text could be read.
    SDL_SetWindowMinimumSize(window_, 640, 480);
    // The system's own window buffer updates a few changed pixels cheaply; through OpenGL
    // every update redraws the whole window. Systems without one use OpenGL after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_) == nullptr) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
      if (SDL_GetWindowSurface(window_) == nullptr) return Failed(error);
    }
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
      frameInterval_ = std::chrono::milliseconds(1000 / mode.refresh_rate);
    // Motion counts only while the left button is down (a drag); ignored otherwise, it keeps
    // an idle window idle however the pointer moves.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    Present();
    return true;
  }

  void Close() {
    ToneOff();
    CloseAudio();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
  }

  // The desktop's clipboard, so that two windows exchange blocks as text.
  void SetClipboard(std::string_view text) override {
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) Backend::SetClipboard(text);
  }
  std::string Clipboard() override {
    if (SDL_HasClipboardText() != SDL_TRUE) return Backend::Clipboard();
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return Backend::Clipboard();
    std::string copy = text;
    SDL_free(text);
    return copy;
  }

  // X11 converts the title to UTF-8 through the C library's character type, which the "C"
  // locale the program runs in limits to ASCII (the title's dash would be refused and the
  // window left with its first title); a UTF-8 locale is lent for the call alone.
  void ShowTitle(std::string_view title) override {
    if (window_ == nullptr) return;
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    const bool lent = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    SDL_SetWindowTitle(window_, std::string(title).c_str());
    if (lent) std::setlocale(LC_CTYPE, previous.c_str());
  }

  void PollInput(bool wait) override {
    RefreshTitle();
    if (wait) {
      PumpEvents();
      while (!InputQueued()) {
        ReleaseIdleAudio();
        Present();
        SDL_Event event;
        // Wake up for a frame that the display rate held back, else only for events.
        if (SDL_WaitEventTimeout(&event, changed_ ? 5 : 500)) HandleEvent(event);
      }
      return;
    }
    const auto now = Clock::now();
    if (PacePoll(now)) return;
    if (now >= nextPump_) {
      nextPump_ = now + kPumpInterval;
      ReleaseIdleAudio();
      PumpEvents();
      Present();
    }
  }

  void Present() override {
    if (window_ == nullptr) return;
    const bool graphics = GraphicsActive();
    const std::uint64_t generation = graphics ? FrameGeneration() : TextGeneration();
    if (graphics != shownGraphics_ || generation != shownGeneration_) changed_ = true;
    if (!changed_) return;
    const auto now = Clock::now();
    if (now - lastPresent_ < frameInterval_) return;
    shownGraphics_ = graphics;
    shownGeneration_ = generation;
    changed_ = false;
    lastPresent_ = now;
    CaptureScreen(picture_);
    Draw();
  }

  void ToneOn(int hertz) override {
    if (hertz <= 0) return ToneOff();
    toneHertz = hertz;
    if (audio_ == 0 && !audioMissing_) OpenAudio();
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
  }

  // A paused device still plays silence and wakes its thread for every buffer, so a
  // device silent for a while is closed (ReleaseIdleAudio) and opened again for the next
  // tone.
  void ToneOff() override {
    toneHertz = 0;
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 1);
    silentSince_ = Clock::now();
  }

  // Sleeps the whole span: rounding what is left down would return at once from a short
  // rest, and a caller that rests in slices until its clock moves on would then poll in a
  // tight loop, run the key pacing ahead and oversleep by its 50 ms.
  void Delay(int milliseconds) override {
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    for (;;) {
      Present();
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(left))) HandleEvent(event);
    }
  }

  std::uint64_t NowMilliseconds() override { return SDL_GetTicks64(); }
  void TextDrawn(int, int, int, std::string_view) override {}

 private:
  static bool Failed(std::string& error) {
    error = SDL_GetError();
    return false;
  }

  // Without a sound card the program is silent, which is no error of the user's.
  void OpenAudio() {
    WithoutLibraryChatter([this] { OpenAudioDevice(); });
  }

  void OpenAudioDevice() {
    // Without a device the program stays silent; it does not look again.
    audioMissing_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = FillAudio;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    audioMissing_ = audio_ == 0;
    if (audioMissing_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The subsystem goes with the device: some drivers keep a thread looking for devices.
  void CloseAudio() {
    if (audio_ == 0) return;
    SDL_CloseAudioDevice(audio_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_ = 0;
  }

  void ReleaseIdleAudio() {
    if (audio_ != 0 && toneHertz.load() == 0 && Clock::now() - silentSince_ > kAudioIdleRelease)
      CloseAudio();
  }

  // Keeps the polls to their pace; true when it slept (and took the events meanwhile).
  bool PacePoll(Clock::time_point now) {
    if (now - pollDeadline_ > kPaceCatchUpLimit) pollDeadline_ = now;
    pollDeadline_ += kPollPace;
    if (pollDeadline_ - now <= kSleepAhead) return false;
    ReleaseIdleAudio();
    WaitForEventsUntil(pollDeadline_);
    nextPump_ = Clock::now() + kPumpInterval;
    return true;
  }

  // Sleeps until Deadline, showing frames and taking events; a key ends the sleep early.
  // Each wait for events costs several calls into the display system, so a sleep that
  // nothing interrupts is one wait.
  void WaitForEventsUntil(Clock::time_point deadline) {
    for (;;) {
      Present();
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return;
      // A frame that the display rate held back is shown as soon as it may be.
      const bool frameHeld = changed_;
      const auto timeout =
          static_cast<int>(frameHeld ? std::min<long long>(left.count(), 5) : left.count());
      SDL_Event event;
      if (!SDL_WaitEventTimeout(&event, timeout)) {
        if (frameHeld) continue;
        return;
      }
      HandleEvent(event);
      PumpEvents();
      if (InputQueued()) return;
    }
  }

  static bool InputQueued() { return !KeyQueueEmpty() || !MouseQueueEmpty(); }

  void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
  }

  void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_KEYDOWN: {
        const KeyPress k = TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod);
        dropText_ = k.dropText;
        if (k.toggleFullScreen) ToggleFullScreen();
        if (k.key != 0) PushKey(k.key);
        break;
      }
      case SDL_TEXTINPUT:
        for (char c : TranslateTextInput(event.text.text, dropText_))
          PushKey(static_cast<std::uint8_t>(c));
        dropText_ = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL:
        HandleMouse(event);
        break;
      case SDL_WINDOWEVENT:
        exposed_ = changed_ = true;
        break;
      case SDL_QUIT:
        CloseRequested();
        break;
      default:
        break;
    }
  }

  // The mouse acts on the graphics screen only.
  void HandleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT)
      SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
    if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT)
      SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!GraphicsActive() || surface == nullptr) return;
    PointerView view;
    SDL_GetWindowSize(window_, &view.windowWidth, &view.windowHeight);
    view.surfaceWidth = surface->w;
    view.surfaceHeight = surface->h;
    view.pictureWidth = GetMaxX() + 1;
    view.pictureHeight = GetMaxY() + 1;
    MouseEvent mouse;
    for (int n = TranslateMouseEvent(event, view, mouse); n > 0; --n) PushMouseEvent(mouse);
  }

  // With something unsaved the program asks its questions on the screen (a beep when it
  // has none) and the close goes ahead only when they allow it; otherwise the program ends.
  void CloseRequested() {
    const CloseAnswer answer = AnswerClose();
    if (answer == CloseAnswer::Refuse) return;
    if (answer == CloseAnswer::RefuseWithBeep) {
      const int sounding = toneHertz.load();
      ToneOn(kRefusedCloseHertz);
      SDL_Delay(kRefusedCloseMilliseconds);
      ToneOn(sounding);
      return;
    }
    PrinterClose();
    Close();
    std::exit(0);
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    exposed_ = changed_ = true;
  }

  // The part of the picture that differs from what the window shows; false when none.
  // Everything counts as changed after the window changed or the picture's form did.
  bool ChangedRect(SDL_Surface* surface, SDL_Rect& rect) {
    const bool whole = exposed_ || surface != shownSurface_ || surface->w != shownSurfaceWidth_ ||
                       surface->h != shownSurfaceHeight_ || picture_.width != shown_.width ||
                       picture_.height != shown_.height || picture_.palette != shown_.palette;
    if (whole) {
      rect = {0, 0, picture_.width, picture_.height};
      return true;
    }
    int x1 = picture_.width, y1 = picture_.height, x2 = -1, y2 = -1;
    for (int y = 0; y < picture_.height; ++y) {
      const std::uint8_t* now = &picture_.pixels[static_cast<std::size_t>(y) * picture_.width];
      const std::uint8_t* was = &shown_.pixels[static_cast<std::size_t>(y) * picture_.width];
      if (std::equal(now, now + picture_.width, was)) continue;
      int a = 0, b = picture_.width - 1;
      while (now[a] == was[a]) ++a;
      while (now[b] == was[b]) --b;
      x1 = std::min(x1, a);
      x2 = std::max(x2, b);
      y1 = std::min(y1, y);
      y2 = y;
    }
    rect = {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
    return x2 >= 0;
  }

  // Scales the changed part of the picture into the window surface and shows only that.
  void Draw() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || picture_.width <= 0) return;
    SDL_Rect changed;
    const bool whole = exposed_ || surface != shownSurface_ || surface->w != shownSurfaceWidth_ ||
                       surface->h != shownSurfaceHeight_;
    if (!ChangedRect(surface, changed)) return;
    const SDL_Rect dest = PictureRect(surface->w, surface->h);
    if (whole || dest.w != static_cast<int>(axisX_.index.size()) ||
        picture_.width != shown_.width || picture_.height != shown_.height) {
      axisX_ = MapAxis(picture_.width, dest.w);
      axisY_ = MapAxis(picture_.height, dest.h);
    }
    int dx1, dx2, dy1, dy2;
    DestSpan(axisX_, changed.x, changed.x + changed.w - 1, dx1, dx2);
    DestSpan(axisY_, changed.y, changed.y + changed.h - 1, dy1, dy2);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    for (int y = dy1; y <= dy2; ++y) DrawRow(surface, dest, y, dx1, dx2);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Rect shown = {dest.x + dx1, dest.y + dy1, dx2 - dx1 + 1, dy2 - dy1 + 1};
    if (whole)
      SDL_UpdateWindowSurface(window_);
    else
      SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
    shown_ = picture_;
    shownSurface_ = surface;
    shownSurfaceWidth_ = surface->w;
    shownSurfaceHeight_ = surface->h;
    exposed_ = false;
  }

  void DrawRow(SDL_Surface* surface, const SDL_Rect& dest, int y, int x1, int x2) {
    const int j = axisY_.index[static_cast<std::size_t>(y)],
              wy = axisY_.weight[static_cast<std::size_t>(y)];
    const std::uint8_t* row0 = &picture_.pixels[static_cast<std::size_t>(j) * picture_.width];
    const std::uint8_t* row1 = wy > 0 ? row0 + picture_.width : row0;
    const std::vector<std::uint32_t>& palette = picture_.palette;
    auto* out = static_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::size_t>(dest.y + y) * surface->pitch;
    const SDL_PixelFormat* f = surface->format;
    std::uint32_t lastRgb = 0;
    Uint32 pixel = SDL_MapRGB(f, 0, 0, 0);
    for (int x = x1; x <= x2; ++x) {
      const int i = axisX_.index[static_cast<std::size_t>(x)],
                wx = axisX_.weight[static_cast<std::size_t>(x)];
      const int i1 = wx > 0 ? i + 1 : i;
      const std::uint32_t rgb = Mix(Mix(palette[row0[i]], palette[row0[i1]], wx),
                                    Mix(palette[row1[i]], palette[row1[i1]], wx), wy);
      if (rgb != lastRgb) {
        pixel = SDL_MapRGB(f, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb));
        lastRgb = rgb;
      }
      std::memcpy(out + static_cast<std::size_t>(dest.x + x) * f->BytesPerPixel, &pixel,
                  f->BytesPerPixel);
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  bool audioMissing_ = false;
  Clock::time_point silentSince_{};

  IndexedPicture picture_, shown_;
  Axis axisX_, axisY_;
  SDL_Surface* shownSurface_ = nullptr;
  int shownSurfaceWidth_ = 0, shownSurfaceHeight_ = 0;
  bool shownGraphics_ = false;
  std::uint64_t shownGeneration_ = 0;
  bool changed_ = true;
  bool exposed_ = true;
  bool dropText_ = false;
  Clock::time_point lastPresent_{};
  Clock::duration frameInterval_ = std::chrono::milliseconds(16);
  Clock::time_point pollDeadline_{};
  Clock::time_point nextPump_{};
};

WindowBackend window;
bool opened = false;

}  // namespace

Backend* StartWindowBackend(std::string& error) {
  if (!opened && !window.Open(error)) {
    window.Close();
    return nullptr;
  }
  opened = true;
  return &window;
}

int OpeningWindowScale(int desktopWidth, int desktopHeight, int usableWidth, int usableHeight) {
  const int width = std::min(desktopWidth * 9 / 10, usableWidth);
  const int height = std::min(desktopHeight * 9 / 10, usableHeight);
  return std::max(1, std::min(width / 640, height / 480));
}

void StopWindowBackend() {
  if (!opened) return;
  window.Close();
  opened = false;
}
