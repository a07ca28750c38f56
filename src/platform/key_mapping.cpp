#include "platform/key_mapping.h"

namespace {

// clang-format off
// The function keys: plain, with Shift, with Ctrl, with Alt.
struct FunctionKey { SDL_Keycode key; Key plain, shift, ctrl, alt; };
constexpr FunctionKey kFunctionKeys[] = {
    {SDLK_F1,  kF1,  kShiftF1,  kCtrlF1,  kAltF1},  {SDLK_F2,  kF2,  kShiftF2,  kCtrlF2,  kAltF2},
    {SDLK_F3,  kF3,  kShiftF3,  kCtrlF3,  kAltF3},  {SDLK_F4,  kF4,  kShiftF4,  kCtrlF4,  kAltF4},
    {SDLK_F5,  kF5,  kShiftF5,  kCtrlF5,  kAltF5},  {SDLK_F6,  kF6,  kShiftF6,  kCtrlF6,  kAltF6},
    {SDLK_F7,  kF7,  kShiftF7,  kCtrlF7,  kAltF7},  {SDLK_F8,  kF8,  kShiftF8,  kCtrlF8,  kAltF8},
    {SDLK_F9,  kF9,  kShiftF9,  kCtrlF9,  kAltF9},  {SDLK_F10, kF10, kShiftF10, kCtrlF10, kAltF10},
    {SDLK_F11, kF11, kShiftF11, kCtrlF11, kAltF11}, {SDLK_F12, kF12, kShiftF12, kCtrlF12, kAltF12},
};

// The cursor block: plain (Shift too), with Ctrl, with Alt. The keypad gives the same keys
// while Num Lock is off.
struct CursorKey { SDL_Keycode key, keypad; Key plain, ctrl, alt; };
constexpr CursorKey kCursorKeys[] = {
    {SDLK_HOME,     SDLK_KP_7,      kHome,  kCtrlHome,  kAltHome},
    {SDLK_UP,       SDLK_KP_8,      kUp,    kCtrlUp,    kAltUp},
    {SDLK_PAGEUP,   SDLK_KP_9,      kPgUp,  kCtrlPgUp,  kAltPgUp},
    {SDLK_LEFT,     SDLK_KP_4,      kLeft,  kCtrlLeft,  kAltLeft},
    {SDLK_RIGHT,    SDLK_KP_6,      kRight, kCtrlRight, kAltRight},
    {SDLK_END,      SDLK_KP_1,      kEnd,   kCtrlEnd,   kAltEnd},
    {SDLK_DOWN,     SDLK_KP_2,      kDown,  kCtrlDown,  kAltDown},
    {SDLK_PAGEDOWN, SDLK_KP_3,      kPgDn,  kCtrlPgDn,  kAltPgDn},
    {SDLK_INSERT,   SDLK_KP_0,      kIns,   kCtrlIns,   kAltIns},
    {SDLK_DELETE,   SDLK_KP_PERIOD, kDel,   kCtrlDel,   kAltDel},
};
// clang-format on

// A key press that gives Key and no text.
KeyPress Giving(Key key) {
  KeyPress k;
  k.key = key;
  k.dropText = true;
  return k;
}

}  // namespace

KeyPress TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers) {
  // AltGr (reported as Mode) types characters, it is not Alt. Ctrl with Alt is how some
  // systems report AltGr too, so that pair is left to text input.
  const bool alt = (modifiers & KMOD_ALT) && !(modifiers & KMOD_MODE);
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  if (alt && ctrl) return {};

  for (const FunctionKey& f : kFunctionKeys)
    if (key == f.key) return Giving(alt ? f.alt : ctrl ? f.ctrl : shift ? f.shift : f.plain);
  for (const CursorKey& c : kCursorKeys)
    if (key == c.key || (key == c.keypad && !numLock))
      return Giving(alt ? c.alt : ctrl ? c.ctrl : c.plain);

  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) {
        KeyPress k;
        k.toggleFullScreen = true;
        k.dropText = true;
        return k;
      }
      return Giving(kEnter);
    case SDLK_ESCAPE:
      return alt ? KeyPress{} : Giving(kEsc);
    case SDLK_BACKSPACE:
      return alt ? KeyPress{} : Giving(ctrl ? kCtrlBackspace : kBackspace);
    case SDLK_TAB:
      if (alt || ctrl) return {};
      return Giving(shift ? kShiftTab : kTab);
    case SDLK_PRINTSCREEN:
      return ctrl ? Giving(kCtrlPrintScreen) : KeyPress{};
    default:
      break;
  }

  KeyPress none;
  none.dropText = alt || ctrl;
  const Key altKey = alt && key > 0 && key < 128 ? AltKeyOf(static_cast<char>(key)) : 0;
  if (altKey != 0) return Giving(altKey);
  // Ctrl+Shift+Z redoes, as Ctrl+Y does.
  if (ctrl && shift && key == SDLK_z) return Giving(kRedo);
  // Ctrl with a letter: its place in the alphabet, 1 to 26.
  if (ctrl && key >= SDLK_a && key <= SDLK_z) return Giving(static_cast<Key>(key - SDLK_a + 1));
  return none;
}

std::string TranslateTextInput(const char* utf8, bool dropText) {
  std::string bytes;
  if (dropText || utf8 == nullptr) return bytes;
  for (const char* p = utf8; *p != '\0'; ++p)
    if (*p >= 32 && *p < 127) bytes += *p;
  return bytes;
}
