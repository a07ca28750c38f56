/*
 * Shows the program's screen in an SDL window, feeds its key queue and sounds its tones. PollInput
 * and Delay take SDL events, HandleEvent turns them into queued keys or redraw flags, and Present
 * captures the screen, converts it to colours and draws it once something has changed and the
 * display interval has passed. All this happens inside calls from the program, so the window
 * stands still while none are made. The audio callback runs on its own thread and learns the pitch
 * through one atomic. StartWindowBackend has to succeed before the backend is used.
 */
#include "ui/platform/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ui/platform/graphics.h"
#include "ui/platform/key_mapping.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/png_writer.h"
#include "ui/platform/printer.h"
#include "ui/platform/text_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A program that polls for a key in a loop (the line input's cursor blinks every 1500 empty
// polls) runs at one poll per 0.27 ms, so the cursor blinks about every 0.4 s, and sleeps
// whenever it runs 2 ms ahead of that pace. Events are pumped every 10 ms meanwhile.
constexpr auto kPollPace = 270us;
constexpr auto kSleepAhead = 2ms;
constexpr auto kPumpInterval = 10ms;
// After a busy spell the pace starts afresh instead of letting polls run unpaced.
constexpr auto kPaceCatchUpLimit = 50ms;

constexpr int kRefusedCloseHertz = 220;
constexpr int kRefusedCloseMilliseconds = 200;

constexpr int kAudioRate = 44100;
constexpr Sint16 kAudioAmplitude = 3000;

std::atomic<int> toneHertz{0};
// Position within the current period, from 0 up to 1. Only the callback touches it, and it carries
// over from one buffer to the next so that the wave continues without a jump.
double tonePhase = 0;

// The square wave, in the audio thread.
void FillAudio(void*, Uint8* stream, int length) {
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const int count = length / static_cast<int>(sizeof(Sint16));
  // Read once per buffer, so a new pitch is heard from the next buffer on; 512 samples last about
  // 12 ms.
  const int hertz = toneHertz.load();
  for (int i = 0; i < count; ++i) {
    if (hertz <= 0) {
      samples[i] = 0;
      continue;
    }
    // At 441 Hz a sample advances the phase by 0.01, so a period takes about 100 samples, half of
    // them high and half low.
    tonePhase += static_cast<double>(hertz) / kAudioRate;
    if (tonePhase >= 1.0) tonePhase -= 1.0;
    samples[i] = tonePhase < 0.5 ? kAudioAmplitude : static_cast<Sint16>(-kAudioAmplitude);
  }
}

// The largest 4:3 rectangle centred in the output.
SDL_Rect PictureRect(int outputWidth, int outputHeight) {
  SDL_Rect r;
  // Multiplied crosswise to stay in integers: 1920 x 1080 compares 5760 with 4320, so the height
  // decides and the picture is 1440 x 1080 with 240 pixels free on either side.
  if (outputWidth * 3 > outputHeight * 4) {
    r.h = outputHeight;
    r.w = outputHeight * 4 / 3;
  } else {
    r.w = outputWidth;
    r.h = outputWidth * 3 / 4;
  }
  r.x = (outputWidth - r.w) / 2;
  r.y = (outputHeight - r.h) / 2;
  return r;
}

class WindowBackend : public Backend {
 public:
  bool Open(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Failed(error);
    // Grows to the largest whole scale within nine tenths of the usable desktop: 1920 x 1080
    // allows 1728 x 972, so the window opens at scale 2, 1280 x 960. It stays 1 when the bounds
    // are unknown or too small.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
      while (640 * (scale + 1) <= usable.w * 9 / 10 && 480 * (scale + 1) <= usable.h * 9 / 10) ++scale;
    window_ = SDL_CreateWindow("Plotwyn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                               480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) return Failed(error);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return Failed(error);
    SDL_DisplayMode mode;
    // 60 Hz gives 16 ms. SDL reports an unknown rate as 0, which must not be a divisor; the
    // default interval then stays.
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
      frameInterval_ = std::chrono::milliseconds(1000 / mode.refresh_rate);
    OpenAudio();
    // The program has no mouse; ignoring its motion keeps an idle window idle.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    Present();
    return true;
  }

  // Also clears up after an Open that failed halfway, hence the checks. The textures go before the
  // renderer they belong to, and the reset members let Open start again.
  void Close() {
    ToneOff();
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    DestroyTextures();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    audio_ = 0;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

  void PollInput(bool wait) override {
    if (wait) {
      PumpEvents();
      while (KeyQueueEmpty()) {
        Present();
        SDL_Event event;
        // Wake up for a frame that the display rate held back, else only for events.
        if (SDL_WaitEventTimeout(&event, changed_ ? 5 : 500)) HandleEvent(event);
      }
      return;
    }
    PacePoll();
    const auto now = Clock::now();
    if (now >= nextPump_) {
      nextPump_ = now + kPumpInterval;
      PumpEvents();
      Present();
    }
  }

  void Present() override {
    if (renderer_ == nullptr) return;
    const bool graphics = GraphicsActive();
    const std::uint64_t generation = graphics ? FrameGeneration() : TextGeneration();
    // Graphics and text have separate generation numbers, so equal values prove nothing across a
    // switch of mode, and the mode is compared too.
    if (graphics != shownGraphics_ || generation != shownGeneration_) changed_ = true;
    if (!changed_) return;
    const auto now = Clock::now();
    // Returning before changed_ is cleared keeps the frame owed, and a later call draws it.
    if (now - lastPresent_ < frameInterval_) return;
    shownGraphics_ = graphics;
    shownGeneration_ = generation;
    changed_ = false;
    lastPresent_ = now;
    // UpdatePicture has to be the first operand: it fills argb_, which Render uploads even when
    // only the window was exposed.
    if (!UpdatePicture() && !exposed_) return;
    exposed_ = false;
    Render();
  }

  void ToneOn(int hertz) override {
    toneHertz = hertz > 0 ? hertz : 0;
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, hertz > 0 ? 0 : 1);
  }

  // The device is paused between tones so that silence costs nothing.
  void ToneOff() override {
    toneHertz = 0;
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 1);
  }

  void Delay(int milliseconds) override {
    // The end is fixed once, so events that cut a wait short don't stretch the delay. Keys pressed
    // meanwhile are queued.
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    for (;;) {
      Present();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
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

  // Sound is optional: after a failure audio_ stays 0, the tone methods leave the device alone and
  // the program runs silent. A new device starts paused, until ToneOn.
  void OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = FillAudio;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }

  void PacePoll() {
    const auto now = Clock::now();
    if (now - pollDeadline_ > kPaceCatchUpLimit) pollDeadline_ = now;
    pollDeadline_ += kPollPace;
    // Eight polls in quick succession put the deadline 2.16 ms ahead, past the limit, and the
    // thread sleeps until then. A sleep for each single poll would be too short to be kept
    // accurately.
    if (pollDeadline_ - now > kSleepAhead) std::this_thread::sleep_until(pollDeadline_);
  }

  void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
  }

  void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_KEYDOWN: {
        const KeyBytes k = TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod);
        // SDL reports a printable key twice, as a press and as text. The press settles whether the
        // text after it is dropped, and that text resets the flag.
        dropText_ = k.dropText;
        if (k.toggleFullScreen) ToggleFullScreen();
        if (k.count == 1) PushKey(k.bytes[0]);
        if (k.count == 2) PushExtendedKey(k.bytes[1]);
        break;
      }
      case SDL_TEXTINPUT:
        for (char c : TranslateTextInput(event.text.text, dropText_)) PushKey(static_cast<std::uint8_t>(c));
        dropText_ = false;
        break;
      case SDL_WINDOWEVENT:
        exposed_ = changed_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // A reset loses what the textures held. With their sizes zeroed, UpdatePicture reports a
        // change and Render creates them anew.
        DestroyTextures();
        exposed_ = changed_ = true;
        break;
      case SDL_QUIT:
        CloseRequested();
        break;
      default:
        break;
    }
  }

  // With something unsaved the close is refused with a beep; otherwise the program ends.
  void CloseRequested() {
    if (HasUnsavedChanges()) {
      // The interrupted tone is put back after the beep; 0 pauses the device again.
      const int sounding = toneHertz.load();
      ToneOn(kRefusedCloseHertz);
      SDL_Delay(kRefusedCloseMilliseconds);
      ToneOn(sounding);
      return;
    }
    // The printer's output is flushed first. Since exit doesn't return, no loop further up goes on
    // with the destroyed window.
    PrinterClose();
    Close();
    std::exit(0);
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    exposed_ = changed_ = true;
  }

  // Converts the screen to colours; false when it looks as it did the last time.
  bool UpdatePicture() {
    CaptureScreen(picture_);
    argb_.resize(picture_.pixels.size());
    for (std::size_t i = 0; i < argb_.size(); ++i) argb_[i] = 0xFF000000u | picture_.palette[picture_.pixels[i]];
    // Colours are compared, not indices, so a new palette alone counts as a change.
    if (argb_ == shownArgb_ && picture_.width == textureWidth_ && picture_.height == textureHeight_) return false;
    shownArgb_ = argb_;
    return true;
  }

  void DestroyTextures() {
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    frame_ = scaled_ = nullptr;
    textureWidth_ = textureHeight_ = scaledWidth_ = scaledHeight_ = 0;
  }

  // Nearest-neighbour to a whole multiple of the picture at least as large as the window's
  // picture, then smoothly down to it: every pixel keeps the same size and edges stay sharp.
  void Render() {
    const int w = picture_.width, h = picture_.height;
    if (frame_ == nullptr || textureWidth_ != w || textureHeight_ != h) {
      DestroyTextures();
      frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (frame_ == nullptr) return;
      SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
      textureWidth_ = w;
      textureHeight_ = h;
    }
    SDL_UpdateTexture(frame_, nullptr, argb_.data(), w * 4);
    int outW = 0, outH = 0;
    // The size in pixels, which can exceed the window's own units on a high-density display.
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect dest = PictureRect(outW, outH);
    SDL_Texture* source = ScaledFrame(dest);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, &dest);
    SDL_RenderPresent(renderer_);
  }

  SDL_Texture* ScaledFrame(const SDL_Rect& dest) {
    // Rounded up per axis: 640 x 480 shown at 1440 x 1080 gives 3 and 3, so the frame is enlarged
    // to 1920 x 1440 and then reduced. At 1280 x 960 the factor 2 fits exactly and the frame is
    // used directly.
    const int kx = std::clamp((dest.w + textureWidth_ - 1) / textureWidth_, 1, 8);
    const int ky = std::clamp((dest.h + textureHeight_ - 1) / textureHeight_, 1, 8);
    const bool exact = kx * textureWidth_ == dest.w && ky * textureHeight_ == dest.h;
    if (exact || !SDL_RenderTargetSupported(renderer_)) return frame_;
    const int sw = kx * textureWidth_, sh = ky * textureHeight_;
    if (scaled_ == nullptr || scaledWidth_ != sw || scaledHeight_ != sh) {
      if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
      scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
      if (scaled_ == nullptr) return frame_;
      SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
      scaledWidth_ = sw;
      scaledHeight_ = sh;
    }
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    // Without this, Render's clear and copy would go into the texture instead of the window.
    SDL_SetRenderTarget(renderer_, nullptr);
    return scaled_;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* scaled_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0, scaledWidth_ = 0, scaledHeight_ = 0;
  SDL_AudioDeviceID audio_ = 0;

  IndexedPicture picture_;
  std::vector<std::uint32_t> argb_, shownArgb_;
  bool shownGraphics_ = false;
  std::uint64_t shownGeneration_ = 0;
  // Something may need drawing; Present clears it once the frame interval allows a look.
  bool changed_ = true;
  // The window must be redrawn even if the picture is the same as before.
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

// A second call returns the window already open. After a failure Close undoes the partial start,
// while error keeps its own copy of SDL's message.
Backend* StartWindowBackend(std::string& error) {
  if (!opened && !window.Open(error)) {
    window.Close();
    return nullptr;
  }
  opened = true;
  return &window;
}

void StopWindowBackend() {
  if (!opened) return;
  window.Close();
  opened = false;
}
