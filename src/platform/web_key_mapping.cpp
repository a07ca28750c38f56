#include "platform/web_key_mapping.h"

namespace {

// clang-format off
// The function keys: plain, with Shift, with Ctrl, with Alt.
struct FunctionKey { std::string_view name; Key plain, shift, ctrl, alt; };
constexpr FunctionKey kFunctionKeys[] = {
    {"F1",  kF1,  kShiftF1,  kCtrlF1,  kAltF1},  {"F2",  kF2,  kShiftF2,  kCtrlF2,  kAltF2},
    {"F3",  kF3,  kShiftF3,  kCtrlF3,  kAltF3},  {"F4",  kF4,  kShiftF4,  kCtrlF4,  kAltF4},
    {"F5",  kF5,  kShiftF5,  kCtrlF5,  kAltF5},  {"F6",  kF6,  kShiftF6,  kCtrlF6,  kAltF6},
    {"F7",  kF7,  kShiftF7,  kCtrlF7,  kAltF7},  {"F8",  kF8,  kShiftF8,  kCtrlF8,  kAltF8},
    {"F9",  kF9,  kShiftF9,  kCtrlF9,  kAltF9},  {"F10", kF10, kShiftF10, kCtrlF10, kAltF10},
    {"F11", kF11, kShiftF11, kCtrlF11, kAltF11}, {"F12", kF12, kShiftF12, kCtrlF12, kAltF12},
};

// The cursor block: plain (Shift too), with Ctrl, with Alt. The keypad's keys have these
// names too while Num Lock is off.
struct CursorKey { std::string_view name; Key plain, ctrl, alt; };
constexpr CursorKey kCursorKeys[] = {
    {"Home",       kHome,  kCtrlHome,  kAltHome},  {"ArrowUp",    kUp,    kCtrlUp,    kAltUp},
    {"PageUp",     kPgUp,  kCtrlPgUp,  kAltPgUp},  {"ArrowLeft",  kLeft,  kCtrlLeft,  kAltLeft},
    {"ArrowRight", kRight, kCtrlRight, kAltRight}, {"End",        kEnd,   kCtrlEnd,   kAltEnd},
    {"ArrowDown",  kDown,  kCtrlDown,  kAltDown},  {"PageDown",   kPgDn,  kCtrlPgDn,  kAltPgDn},
    {"Insert",     kIns,   kCtrlIns,   kAltIns},   {"Delete",     kDel,   kCtrlDel,   kAltDel},
};
// clang-format on

WebKeyPress Giving(Key key) {
  WebKeyPress k;
  k.key = key;
  k.held = key != 0;
  return k;
}

// The one printable ASCII character Key stands for, or 0.
char Printable(std::string_view key) {
  return key.size() == 1 && key[0] >= 32 && key[0] < 127 ? key[0] : '\0';
}

// The letter or digit that a key press means with Ctrl or Alt held: the character of the
// layout when it is one (Alt+Q on a French keyboard is Alt+A), else the place on the
// keyboard, since Alt with a letter types another character on some systems.
char BaseCharacter(std::string_view key, std::string_view code) {
  const char c = Printable(key);
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (code.size() == 4 && code.substr(0, 3) == "Key") return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.substr(0, 5) == "Digit") return code[5];
  if (code == "Minus") return '-';
  if (code == "Equal") return '=';
  return c;
}

}  // namespace

WebKeyPress TranslateWebKey(std::string_view key, std::string_view code, unsigned modifiers) {
  if (modifiers & kWebMeta) return {};
  const bool shift = (modifiers & kWebShift) != 0;
  // Ctrl with Alt is how some systems report AltGr: both then type the character.
  const bool altGraph =
      (modifiers & kWebAltGraph) || ((modifiers & kWebCtrl) && (modifiers & kWebAlt));
  const bool alt = (modifiers & kWebAlt) && !altGraph;
  const bool ctrl = (modifiers & kWebCtrl) && !altGraph;

  for (const FunctionKey& f : kFunctionKeys)
    if (key == f.name) return Giving(alt ? f.alt : ctrl ? f.ctrl : shift ? f.shift : f.plain);
  for (const CursorKey& c : kCursorKeys)
    if (key == c.name) return Giving(alt ? c.alt : ctrl ? c.ctrl : c.plain);

  if (key == "Enter") {
    if (!alt) return Giving(kEnter);
    WebKeyPress k;
    k.fullScreen = k.held = true;
    return k;
  }
  if (key == "Escape") return alt ? WebKeyPress{} : Giving(kEsc);
  if (key == "Backspace") return alt ? WebKeyPress{} : Giving(ctrl ? kCtrlBackspace : kBackspace);
  if (key == "Tab") return alt || ctrl ? WebKeyPress{} : Giving(shift ? kShiftTab : kTab);
  if (key == "PrintScreen") return ctrl ? Giving(kCtrlPrintScreen) : WebKeyPress{};

  if (alt) return Giving(AltKeyOf(BaseCharacter(key, code)));
  if (ctrl) {
    const char c = BaseCharacter(key, code);
    // Ctrl+Shift+Z redoes, as Ctrl+Y does.
    if (shift && c == 'z') return Giving(kRedo);
    // Ctrl with a letter: its place in the alphabet, 1 to 26.
    return Giving(c >= 'a' && c <= 'z' ? static_cast<Key>(c - 'a' + 1) : 0);
  }
  return Giving(static_cast<unsigned char>(Printable(key)));
}
