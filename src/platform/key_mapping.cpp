#include "platform/key_mapping.h"

#include <cstring>

namespace {

// clang-format off
// Extended codes of the function keys: plain, with Shift, with Ctrl, with Alt.
struct FunctionKey { SDL_Keycode key; std::uint8_t plain, shift, ctrl, alt; };
constexpr FunctionKey kFunctionKeys[] = {
    {SDLK_F1,  59, 84,  94, 104}, {SDLK_F2,  60, 85,  95, 105}, {SDLK_F3,  61, 86,  96, 106},
    {SDLK_F4,  62, 87,  97, 107}, {SDLK_F5,  63, 88,  98, 108}, {SDLK_F6,  64, 89,  99, 109},
    {SDLK_F7,  65, 90, 100, 110}, {SDLK_F8,  66, 91, 101, 111}, {SDLK_F9,  67, 92, 102, 112},
    {SDLK_F10, 68, 93, 103, 113}, {SDLK_F11, 133, 135, 137, 139}, {SDLK_F12, 134, 136, 138, 140},
};

// Extended codes of the cursor block: plain (Shift too), with Ctrl, with Alt (the enhanced
// keyboard's codes). The keypad gives the same keys while Num Lock is off.
struct CursorKey { SDL_Keycode key, keypad; std::uint8_t plain, ctrl, alt; };
constexpr CursorKey kCursorKeys[] = {
    {SDLK_HOME,     SDLK_KP_7,      71, 119, 151},
    {SDLK_UP,       SDLK_KP_8,      72, 141, 152},
    {SDLK_PAGEUP,   SDLK_KP_9,      73, 132, 153},
    {SDLK_LEFT,     SDLK_KP_4,      75, 115, 155},
    {SDLK_RIGHT,    SDLK_KP_6,      77, 116, 157},
    {SDLK_END,      SDLK_KP_1,      79, 117, 159},
    {SDLK_DOWN,     SDLK_KP_2,      80, 145, 160},
    {SDLK_PAGEDOWN, SDLK_KP_3,      81, 118, 161},
    {SDLK_INSERT,   SDLK_KP_0,      82, 146, 162},
    {SDLK_DELETE,   SDLK_KP_PERIOD, 83, 147, 163},
};

// Alt with a letter gives the key's scan code: the rows Q to P, A to L and Z to M.
constexpr const char* kAltLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::uint8_t kAltLetterRowStart[] = {16, 30, 44};

// Alt with the top row: 1 to 9, 0, minus and equals.
constexpr const char kAltTopRow[] = "1234567890-=";
constexpr std::uint8_t kAltTopRowStart = 120;
// clang-format on

KeyBytes Ordinary(std::uint8_t code) {
  KeyBytes k;
  k.bytes[0] = code;
  k.count = 1;
  k.dropText = true;
  return k;
}

KeyBytes Extended(std::uint8_t code) {
  KeyBytes k;
  k.bytes[1] = code;
  k.count = 2;
  k.dropText = true;
  return k;
}

bool AltCode(SDL_Keycode key, std::uint8_t& code) {
  if (key > 0 && key < 128) {
    for (int row = 0; row < 3; ++row) {
      const char* at = std::strchr(kAltLetterRows[row], static_cast<char>(key));
      if (at != nullptr) {
        code = static_cast<std::uint8_t>(kAltLetterRowStart[row] + (at - kAltLetterRows[row]));
        return true;
      }
    }
    const char* at = std::strchr(kAltTopRow, static_cast<char>(key));
    if (at != nullptr) {
      code = static_cast<std::uint8_t>(kAltTopRowStart + (at - kAltTopRow));
      return true;
    }
  }
  return false;
}

}  // namespace

KeyBytes TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers) {
  // AltGr (reported as Mode) types characters, it is not Alt. Ctrl with Alt is how some
  // systems report AltGr too, so that pair is left to text input.
  const bool alt = (modifiers & KMOD_ALT) && !(modifiers & KMOD_MODE);
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  if (alt && ctrl) return {};

  for (const FunctionKey& f : kFunctionKeys)
    if (key == f.key) return Extended(alt ? f.alt : ctrl ? f.ctrl : shift ? f.shift : f.plain);
  for (const CursorKey& c : kCursorKeys)
    if (key == c.key || (key == c.keypad && !numLock))
      return Extended(alt ? c.alt : ctrl ? c.ctrl : c.plain);

  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) {
        KeyBytes k;
        k.toggleFullScreen = true;
        k.dropText = true;
        return k;
      }
      return Ordinary(13);
    case SDLK_ESCAPE:
      return alt ? KeyBytes{} : Ordinary(27);
    case SDLK_BACKSPACE:
      return alt ? KeyBytes{} : Ordinary(ctrl ? 127 : 8);
    case SDLK_TAB:
      if (alt || ctrl) return {};
      return shift ? Extended(15) : Ordinary(9);
    case SDLK_PRINTSCREEN:
      return ctrl ? Extended(114) : KeyBytes{};
    default:
      break;
  }

  KeyBytes none;
  none.dropText = alt || ctrl;
  std::uint8_t code = 0;
  if (alt && AltCode(key, code)) return Extended(code);
  if (ctrl && key >= SDLK_a && key <= SDLK_z)
    return Ordinary(static_cast<std::uint8_t>(key - SDLK_a + 1));
  return none;
}

std::string TranslateTextInput(const char* utf8, bool dropText) {
  std::string bytes;
  if (dropText || utf8 == nullptr) return bytes;
  for (const char* p = utf8; *p != '\0'; ++p)
    if (*p >= 32 && *p < 127) bytes += *p;
  return bytes;
}
