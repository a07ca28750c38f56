// The window's key translation, checked for every key of the key-name table and the
// ordinary keys, without a display.

#include <gtest/gtest.h>

#if PLOTWYN_HAVE_WINDOW

#include <string>

#include "platform/key_codes.h"
#include "platform/key_mapping.h"

namespace {

// Checks how a window's SDL events become keys, by calling two functions directly.
// TranslateKeyDown turns a key press with its modifiers into a key, a full-screen request, or
// nothing; TranslateTextInput filters the text that SDL reports separately. They are joined by
// dropText, which the first returns and the second takes, so that one key stroke isn't delivered
// twice. The tables hold a press and the key expected from it, and the tests after them cover
// modifier priority, the keypad, printable characters and Alt+Enter. Without window support the
// tests are compiled out.
struct MappedKey {
  // In kNamedKeys this must be the exact name used by key scripts, because it is looked up there.
  // In the other tables it only labels a failure.
  const char* name;
  SDL_Keycode key;
  // A set of SDL modifier bits, which may be combined, as for Ctrl+Shift+Z.
  std::uint16_t modifiers;
  // A special key, or the plain byte of an ordinary one.
  Key expected;
};

// clang-format off
// Every named special key: the keys and modifiers that give it.
const MappedKey kNamedKeys[] = {
    {"STAB",   SDLK_TAB,          KMOD_LSHIFT,  kShiftTab},
    {"ALTQ",   SDLK_q,            KMOD_LALT,    kAltQ},
    {"ALTW",   SDLK_w,            KMOD_LALT,    kAltW},
    {"ALTE",   SDLK_e,            KMOD_LALT,    kAltE},
    {"ALTR",   SDLK_r,            KMOD_LALT,    kAltR},
    {"ALTT",   SDLK_t,            KMOD_LALT,    kAltT},
    {"ALTY",   SDLK_y,            KMOD_LALT,    kAltY},
    {"ALTU",   SDLK_u,            KMOD_LALT,    kAltU},
    {"ALTI",   SDLK_i,            KMOD_LALT,    kAltI},
    {"ALTO",   SDLK_o,            KMOD_LALT,    kAltO},
    {"ALTP",   SDLK_p,            KMOD_LALT,    kAltP},
    {"ALTA",   SDLK_a,            KMOD_LALT,    kAltA},
    {"ALTS",   SDLK_s,            KMOD_LALT,    kAltS},
    {"ALTD",   SDLK_d,            KMOD_LALT,    kAltD},
    {"ALTF",   SDLK_f,            KMOD_LALT,    kAltF},
    {"ALTG",   SDLK_g,            KMOD_LALT,    kAltG},
    {"ALTH",   SDLK_h,            KMOD_LALT,    kAltH},
    {"ALTJ",   SDLK_j,            KMOD_LALT,    kAltJ},
    {"ALTK",   SDLK_k,            KMOD_LALT,    kAltK},
    {"ALTL",   SDLK_l,            KMOD_LALT,    kAltL},
    {"ALTZ",   SDLK_z,            KMOD_LALT,    kAltZ},
    {"ALTX",   SDLK_x,            KMOD_LALT,    kAltX},
    {"ALTC",   SDLK_c,            KMOD_LALT,    kAltC},
    {"ALTV",   SDLK_v,            KMOD_LALT,    kAltV},
    {"ALTB",   SDLK_b,            KMOD_LALT,    kAltB},
    {"ALTN",   SDLK_n,            KMOD_LALT,    kAltN},
    {"ALTM",   SDLK_m,            KMOD_LALT,    kAltM},
    {"F1",     SDLK_F1,           KMOD_NONE,    kF1},
    {"F2",     SDLK_F2,           KMOD_NONE,    kF2},
    {"F3",     SDLK_F3,           KMOD_NONE,    kF3},
    {"F4",     SDLK_F4,           KMOD_NONE,    kF4},
    {"F5",     SDLK_F5,           KMOD_NONE,    kF5},
    {"F6",     SDLK_F6,           KMOD_NONE,    kF6},
    {"F7",     SDLK_F7,           KMOD_NONE,    kF7},
    {"F8",     SDLK_F8,           KMOD_NONE,    kF8},
    {"F9",     SDLK_F9,           KMOD_NONE,    kF9},
    {"F10",    SDLK_F10,          KMOD_NONE,    kF10},
    {"HOME",   SDLK_HOME,         KMOD_NONE,    kHome},
    {"UP",     SDLK_UP,           KMOD_NONE,    kUp},
    {"PGUP",   SDLK_PAGEUP,       KMOD_NONE,    kPgUp},
    {"LEFT",   SDLK_LEFT,         KMOD_NONE,    kLeft},
    {"RIGHT",  SDLK_RIGHT,        KMOD_NONE,    kRight},
    {"END",    SDLK_END,          KMOD_NONE,    kEnd},
    {"DOWN",   SDLK_DOWN,         KMOD_NONE,    kDown},
    {"PGDN",   SDLK_PAGEDOWN,     KMOD_NONE,    kPgDn},
    {"INS",    SDLK_INSERT,       KMOD_NONE,    kIns},
    {"DEL",    SDLK_DELETE,       KMOD_NONE,    kDel},
    {"SF1",    SDLK_F1,           KMOD_LSHIFT,  kShiftF1},
    {"SF2",    SDLK_F2,           KMOD_LSHIFT,  kShiftF2},
    {"SF3",    SDLK_F3,           KMOD_LSHIFT,  kShiftF3},
    {"SF4",    SDLK_F4,           KMOD_LSHIFT,  kShiftF4},
    {"SF5",    SDLK_F5,           KMOD_LSHIFT,  kShiftF5},
    {"SF6",    SDLK_F6,           KMOD_LSHIFT,  kShiftF6},
    {"SF7",    SDLK_F7,           KMOD_LSHIFT,  kShiftF7},
    {"SF8",    SDLK_F8,           KMOD_LSHIFT,  kShiftF8},
    {"SF9",    SDLK_F9,           KMOD_LSHIFT,  kShiftF9},
    {"SF10",   SDLK_F10,          KMOD_LSHIFT,  kShiftF10},
    {"CF1",    SDLK_F1,           KMOD_LCTRL,   kCtrlF1},
    {"CF2",    SDLK_F2,           KMOD_LCTRL,   kCtrlF2},
    {"CF3",    SDLK_F3,           KMOD_LCTRL,   kCtrlF3},
    {"CF4",    SDLK_F4,           KMOD_LCTRL,   kCtrlF4},
    {"CF5",    SDLK_F5,           KMOD_LCTRL,   kCtrlF5},
    {"CF6",    SDLK_F6,           KMOD_LCTRL,   kCtrlF6},
    {"CF7",    SDLK_F7,           KMOD_LCTRL,  kCtrlF7},
    {"CF8",    SDLK_F8,           KMOD_LCTRL,  kCtrlF8},
    {"CF9",    SDLK_F9,           KMOD_LCTRL,  kCtrlF9},
    {"CF10",   SDLK_F10,          KMOD_LCTRL,  kCtrlF10},
    {"AF1",    SDLK_F1,           KMOD_LALT,   kAltF1},
    {"AF2",    SDLK_F2,           KMOD_LALT,   kAltF2},
    {"AF3",    SDLK_F3,           KMOD_LALT,   kAltF3},
    {"AF4",    SDLK_F4,           KMOD_LALT,   kAltF4},
    {"AF5",    SDLK_F5,           KMOD_LALT,   kAltF5},
    {"AF6",    SDLK_F6,           KMOD_LALT,   kAltF6},
    {"AF7",    SDLK_F7,           KMOD_LALT,   kAltF7},
    {"AF8",    SDLK_F8,           KMOD_LALT,   kAltF8},
    {"AF9",    SDLK_F9,           KMOD_LALT,   kAltF9},
    {"AF10",   SDLK_F10,          KMOD_LALT,   kAltF10},
    {"CPTSC",  SDLK_PRINTSCREEN,  KMOD_LCTRL,  kCtrlPrintScreen},
    {"CLEFT",  SDLK_LEFT,         KMOD_LCTRL,  kCtrlLeft},
    {"CRIGHT", SDLK_RIGHT,        KMOD_LCTRL,  kCtrlRight},
    {"CEND",   SDLK_END,          KMOD_LCTRL,  kCtrlEnd},
    {"CPGDN",  SDLK_PAGEDOWN,     KMOD_LCTRL,  kCtrlPgDn},
    {"CHOME",  SDLK_HOME,         KMOD_LCTRL,  kCtrlHome},
    {"ALT1",   SDLK_1,            KMOD_LALT,   kAlt1},
    {"ALT2",   SDLK_2,            KMOD_LALT,   kAlt2},
    {"ALT3",   SDLK_3,            KMOD_LALT,   kAlt3},
    {"ALT4",   SDLK_4,            KMOD_LALT,   kAlt4},
    {"ALT5",   SDLK_5,            KMOD_LALT,   kAlt5},
    {"ALT6",   SDLK_6,            KMOD_LALT,   kAlt6},
    {"ALT7",   SDLK_7,            KMOD_LALT,   kAlt7},
    {"ALT8",   SDLK_8,            KMOD_LALT,   kAlt8},
    {"ALT9",   SDLK_9,            KMOD_LALT,   kAlt9},
    {"ALT0",   SDLK_0,            KMOD_LALT,   kAlt0},
    {"ALT-",   SDLK_MINUS,        KMOD_LALT,   kAltMinus},
    {"ALT=",   SDLK_EQUALS,       KMOD_LALT,   kAltEquals},
    {"CPGUP",  SDLK_PAGEUP,       KMOD_LCTRL,  kCtrlPgUp},
    {"F11",    SDLK_F11,          KMOD_NONE,   kF11},
    {"F12",    SDLK_F12,          KMOD_NONE,   kF12},
    {"SF11",   SDLK_F11,          KMOD_LSHIFT, kShiftF11},
    {"SF12",   SDLK_F12,          KMOD_LSHIFT, kShiftF12},
    {"CF11",   SDLK_F11,          KMOD_LCTRL,  kCtrlF11},
    {"CF12",   SDLK_F12,          KMOD_LCTRL,  kCtrlF12},
    {"AF11",   SDLK_F11,          KMOD_LALT,   kAltF11},
    {"AF12",   SDLK_F12,          KMOD_LALT,   kAltF12},
};
// clang-format on

TEST(KeyMapping, EveryNamedSpecialKeyGivesItsKey) {
  // Compares two routes to the same key: the press in a window and the name in a script. A program
  // must not be able to tell which of them a key came from.
  for (const MappedKey& k : kNamedKeys) {
    const KeyPress got = TranslateKeyDown(k.key, k.modifiers);
    EXPECT_EQ(got.key, k.expected) << k.name;
    // Expected for every row, even for function keys that type no character, so the flag means
    // that the press is fully dealt with.
    EXPECT_TRUE(got.dropText) << k.name << " would also deliver its character";
    // The key script gives the same key under the same name.
    Key scripted = 0;
    // The name must exist before the value is compared; otherwise scripted would still be 0 and
    // the next message would mislead.
    ASSERT_TRUE(KeyFromName(k.name, scripted)) << k.name;
    EXPECT_EQ(scripted, k.expected) << k.name;
  }
}

// clang-format off
// The cursor block with Ctrl and Alt gives keys that have no name.
const MappedKey kUnnamedKeys[] = {
    {"Ctrl+Up",   SDLK_UP,       KMOD_LCTRL, kCtrlUp},   {"Ctrl+Down", SDLK_DOWN,     KMOD_LCTRL, kCtrlDown},
    {"Ctrl+Ins",  SDLK_INSERT,   KMOD_LCTRL, kCtrlIns},  {"Ctrl+Del",  SDLK_DELETE,   KMOD_LCTRL, kCtrlDel},
    {"Alt+Home",  SDLK_HOME,     KMOD_LALT,  kAltHome},  {"Alt+Up",    SDLK_UP,       KMOD_LALT,  kAltUp},
    {"Alt+PgUp",  SDLK_PAGEUP,   KMOD_LALT,  kAltPgUp},  {"Alt+Left",  SDLK_LEFT,     KMOD_LALT,  kAltLeft},
    {"Alt+Right", SDLK_RIGHT,    KMOD_LALT,  kAltRight}, {"Alt+End",   SDLK_END,      KMOD_LALT,  kAltEnd},
    {"Alt+Down",  SDLK_DOWN,     KMOD_LALT,  kAltDown},  {"Alt+PgDn",  SDLK_PAGEDOWN, KMOD_LALT,  kAltPgDn},
    {"Alt+Ins",   SDLK_INSERT,   KMOD_LALT,  kAltIns},   {"Alt+Del",   SDLK_DELETE,   KMOD_LALT,  kAltDel},
};
// clang-format on

TEST(KeyMapping, TheCursorBlockWithCtrlOrAltGivesTheEnhancedKeyboardsKeys) {
  // There is no script lookup here, as these keys have no name to look up.
  for (const MappedKey& k : kUnnamedKeys) {
    const KeyPress got = TranslateKeyDown(k.key, k.modifiers);
    EXPECT_EQ(got.key, k.expected) << k.name;
    EXPECT_TRUE(got.dropText) << k.name;
  }
}

// The tables use the left-hand modifiers for special keys; this test adds the right-hand ones, two
// modifiers at once, and the keypad with and without Num Lock.
TEST(KeyMapping, RightAltAndKeypadGiveTheSameSpecialKeys) {
  EXPECT_EQ(TranslateKeyDown(SDLK_x, KMOD_RALT).key, kAltX);
  EXPECT_EQ(TranslateKeyDown(SDLK_F3, KMOD_RSHIFT).key, kShiftF3);
  EXPECT_EQ(TranslateKeyDown(SDLK_LEFT, KMOD_RCTRL).key, kCtrlLeft);
  // Alt comes before Ctrl and Shift, as on the PC.
  EXPECT_EQ(TranslateKeyDown(SDLK_F1, KMOD_LALT | KMOD_LSHIFT).key, kAltF1);
  // Without Num Lock the keypad is the cursor block; with it, its digits come as text.
  EXPECT_EQ(TranslateKeyDown(SDLK_KP_8, KMOD_NONE).key, kUp);
  // The keypad's period shares its key with Del, so it follows the same rule as the digits.
  EXPECT_EQ(TranslateKeyDown(SDLK_KP_PERIOD, KMOD_NONE).key, kDel);
  // The keypad is mapped to the cursor block before Ctrl is applied: 7 becomes Home, and Home with
  // Ctrl becomes kCtrlHome.
  EXPECT_EQ(TranslateKeyDown(SDLK_KP_7, KMOD_LCTRL).key, kCtrlHome);
  const KeyPress digit = TranslateKeyDown(SDLK_KP_8, KMOD_NUM);
  // Key 0 together with a false dropText means that the press itself gives nothing and the digit
  // is still to come as text. Were the flag set, the keypad would type nothing with Num Lock on.
  EXPECT_EQ(digit.key, 0);
  EXPECT_FALSE(digit.dropText);
}

// clang-format off
const MappedKey kOrdinaryKeys[] = {
    {"Enter",          SDLK_RETURN,    KMOD_NONE,   kEnter},
    {"keypad Enter",   SDLK_KP_ENTER,  KMOD_NONE,   kEnter},
    {"Esc",            SDLK_ESCAPE,    KMOD_NONE,   kEsc},
    {"Backspace",      SDLK_BACKSPACE, KMOD_NONE,   kBackspace},
    {"Ctrl+Backspace", SDLK_BACKSPACE, KMOD_LCTRL,  kCtrlBackspace},
    {"Tab",            SDLK_TAB,       KMOD_NONE,   kTab},
    // Ctrl with a letter: the letter's place in the alphabet.
    {"Ctrl+A",         SDLK_a,         KMOD_LCTRL,   1},
    {"Ctrl+M",         SDLK_m,         KMOD_RCTRL,  13},
    {"Ctrl+Z",         SDLK_z,         KMOD_LCTRL,  kUndo},
    {"Ctrl+Y",         SDLK_y,         KMOD_RCTRL,  kRedo},
    // Ctrl+Shift+Z redoes too, as desktop programs have it.
    {"Ctrl+Shift+Z",   SDLK_z,         KMOD_LCTRL | KMOD_LSHIFT, kRedo},
};
// clang-format on

TEST(KeyMapping, OrdinaryKeysGiveTheirCode) {
  // The Ctrl rows follow the alphabet: A is 1 and M is 13, the same byte as Enter, so a program
  // can't tell Ctrl+M from Enter.
  for (const MappedKey& k : kOrdinaryKeys) {
    const KeyPress got = TranslateKeyDown(k.key, k.modifiers);
    EXPECT_EQ(got.key, k.expected) << k.name;
    // An ordinary key is one byte for the program, with no leading 0, so it must not carry the
    // extended mark.
    EXPECT_FALSE(IsExtended(got.key)) << k.name;
    // Enter, Tab and the Ctrl letters are complete with the press; text that follows them must not
    // add a second key.
    EXPECT_TRUE(got.dropText) << k.name;
  }
}

// A printable character comes only from text input, once: its key press queues nothing.
TEST(KeyMapping, PrintableCharactersComeFromTextInputOnly) {
  // The printable ASCII range, from the space at 32 to the tilde at 126; 127 is left out because
  // it is the code of Ctrl+Backspace.
  for (int c = 32; c < 127; ++c) {
    // The second element ends the string, since the character goes in as text of length one.
    const char text[2] = {static_cast<char>(c), '\0'};
    // The unshifted key of a character, where SDL names one (letters, digits, signs).
    const SDL_Keycode key = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    // Only capitals need Shift here: 65, the letter A, is pressed as 97 with Shift held. A sign
    // such as the exclamation mark is passed as its own key code without a modifier.
    const std::uint16_t modifiers = c >= 'A' && c <= 'Z' ? KMOD_LSHIFT : KMOD_NONE;
    // The result is carried into TranslateTextInput below, just as a press is followed by its
    // text.
    const KeyPress down = TranslateKeyDown(key, modifiers);
    EXPECT_EQ(down.key, 0) << "character " << c;
    EXPECT_FALSE(down.dropText) << "character " << c;
    // The character has to come through unchanged; together with key 0 above, it is delivered
    // exactly once.
    EXPECT_EQ(TranslateTextInput(text, down.dropText), std::string(text)) << "character " << c;
  }
  // AltGr types characters too.
  EXPECT_EQ(TranslateKeyDown(SDLK_q, KMOD_RALT | KMOD_MODE).key, 0);
  // KMOD_MODE marks AltGr. The right Alt bit alone gives an Alt key, as
  // RightAltAndKeypadGiveTheSameSpecialKeys expects, so the two can be told apart only by this
  // extra bit.
  EXPECT_FALSE(TranslateKeyDown(SDLK_q, KMOD_RALT | KMOD_MODE).dropText);
}

// Covers what must be swallowed: the letter after an Alt key, the text of a combination without a
// code, and characters outside the PC keyboard. In the last case the accented letter is two bytes
// of UTF-8, and both must go while its neighbours a and z stay.
TEST(KeyMapping, NoDoubleDelivery) {
  // Alt+letter: only 0 and the code; the letter that text input sends after it is dropped.
  const KeyPress altA = TranslateKeyDown(SDLK_a, KMOD_LALT);
  EXPECT_EQ(altA.key, kAltA);
  // The flag from the press is what empties the text; with false, the same call would return the
  // letter and the program would read two keys.
  EXPECT_EQ(TranslateTextInput("a", altA.dropText), "");
  // Alt or Ctrl with a key of no code of its own gives nothing at all.
  for (const std::uint16_t modifiers : {KMOD_LALT, KMOD_LCTRL}) {
    // Here key 0 comes with text that must vanish, unlike a plain comma, whose press also gives 0
    // but lets its text through. The key alone therefore doesn't tell the cases apart; dropText
    // does.
    const KeyPress k = TranslateKeyDown(SDLK_COMMA, modifiers);
    EXPECT_EQ(k.key, 0);
    EXPECT_EQ(TranslateTextInput(",", k.dropText), "");
  }
  // Characters that no key of the PC keyboard types are not delivered.
  EXPECT_EQ(TranslateTextInput("a\xC3\xA9z", false), "az");
}

TEST(KeyMapping, AltEnterTogglesFullScreenInsteadOfAKey) {
  // The keypad's Enter has to behave like the main one, with Alt as well as without.
  for (const SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER}) {
    const KeyPress k = TranslateKeyDown(key, KMOD_LALT);
    EXPECT_TRUE(k.toggleFullScreen);
    // The program must not see an Enter, or switching to full screen would also confirm whatever
    // it is asking.
    EXPECT_EQ(k.key, 0);
  }
  // Without Alt the request must stay off, as Enter is then an ordinary key for the program.
  EXPECT_FALSE(TranslateKeyDown(SDLK_RETURN, KMOD_NONE).toggleFullScreen);
}

}  // namespace

#endif
