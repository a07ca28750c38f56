// The window's key translation, checked for every key of the key-name table and the
// ordinary keys, without a display.

#include <gtest/gtest.h>

#if PLOTWYN_HAVE_WINDOW

#include <string>
#include <vector>

#include "platform/key_mapping.h"
#include "platform/key_script.h"

namespace {

std::vector<int> Bytes(const KeyBytes& k) { return std::vector<int>(k.bytes, k.bytes + k.count); }

struct NamedKey {
  const char* name;
  SDL_Keycode key;
  std::uint16_t modifiers;
  int extendedCode;
};

// clang-format off
// Every named special key: the keys and modifiers that give it, and its extended code.
const NamedKey kNamedKeys[] = {
    {"STAB",   SDLK_TAB,          KMOD_LSHIFT,  15},
    {"ALTQ",   SDLK_q,            KMOD_LALT,    16},
    {"ALTW",   SDLK_w,            KMOD_LALT,    17},
    {"ALTE",   SDLK_e,            KMOD_LALT,    18},
    {"ALTR",   SDLK_r,            KMOD_LALT,    19},
    {"ALTT",   SDLK_t,            KMOD_LALT,    20},
    {"ALTY",   SDLK_y,            KMOD_LALT,    21},
    {"ALTU",   SDLK_u,            KMOD_LALT,    22},
    {"ALTI",   SDLK_i,            KMOD_LALT,    23},
    {"ALTO",   SDLK_o,            KMOD_LALT,    24},
    {"ALTP",   SDLK_p,            KMOD_LALT,    25},
    {"ALTA",   SDLK_a,            KMOD_LALT,    30},
    {"ALTS",   SDLK_s,            KMOD_LALT,    31},
    {"ALTD",   SDLK_d,            KMOD_LALT,    32},
    {"ALTF",   SDLK_f,            KMOD_LALT,    33},
    {"ALTG",   SDLK_g,            KMOD_LALT,    34},
    {"ALTH",   SDLK_h,            KMOD_LALT,    35},
    {"ALTJ",   SDLK_j,            KMOD_LALT,    36},
    {"ALTK",   SDLK_k,            KMOD_LALT,    37},
    {"ALTL",   SDLK_l,            KMOD_LALT,    38},
    {"ALTZ",   SDLK_z,            KMOD_LALT,    44},
    {"ALTX",   SDLK_x,            KMOD_LALT,    45},
    {"ALTC",   SDLK_c,            KMOD_LALT,    46},
    {"ALTV",   SDLK_v,            KMOD_LALT,    47},
    {"ALTB",   SDLK_b,            KMOD_LALT,    48},
    {"ALTN",   SDLK_n,            KMOD_LALT,    49},
    {"ALTM",   SDLK_m,            KMOD_LALT,    50},
    {"F1",     SDLK_F1,           KMOD_NONE,    59},
    {"F2",     SDLK_F2,           KMOD_NONE,    60},
    {"F3",     SDLK_F3,           KMOD_NONE,    61},
    {"F4",     SDLK_F4,           KMOD_NONE,    62},
    {"F5",     SDLK_F5,           KMOD_NONE,    63},
    {"F6",     SDLK_F6,           KMOD_NONE,    64},
    {"F7",     SDLK_F7,           KMOD_NONE,    65},
    {"F8",     SDLK_F8,           KMOD_NONE,    66},
    {"F9",     SDLK_F9,           KMOD_NONE,    67},
    {"F10",    SDLK_F10,          KMOD_NONE,    68},
    {"HOME",   SDLK_HOME,         KMOD_NONE,    71},
    {"UP",     SDLK_UP,           KMOD_NONE,    72},
    {"PGUP",   SDLK_PAGEUP,       KMOD_NONE,    73},
    {"LEFT",   SDLK_LEFT,         KMOD_NONE,    75},
    {"RIGHT",  SDLK_RIGHT,        KMOD_NONE,    77},
    {"END",    SDLK_END,          KMOD_NONE,    79},
    {"DOWN",   SDLK_DOWN,         KMOD_NONE,    80},
    {"PGDN",   SDLK_PAGEDOWN,     KMOD_NONE,    81},
    {"INS",    SDLK_INSERT,       KMOD_NONE,    82},
    {"DEL",    SDLK_DELETE,       KMOD_NONE,    83},
    {"SF1",    SDLK_F1,           KMOD_LSHIFT,  84},
    {"SF2",    SDLK_F2,           KMOD_LSHIFT,  85},
    {"SF3",    SDLK_F3,           KMOD_LSHIFT,  86},
    {"SF4",    SDLK_F4,           KMOD_LSHIFT,  87},
    {"SF5",    SDLK_F5,           KMOD_LSHIFT,  88},
    {"SF6",    SDLK_F6,           KMOD_LSHIFT,  89},
    {"SF7",    SDLK_F7,           KMOD_LSHIFT,  90},
    {"SF8",    SDLK_F8,           KMOD_LSHIFT,  91},
    {"SF9",    SDLK_F9,           KMOD_LSHIFT,  92},
    {"SF10",   SDLK_F10,          KMOD_LSHIFT,  93},
    {"CF1",    SDLK_F1,           KMOD_LCTRL,   94},
    {"CF2",    SDLK_F2,           KMOD_LCTRL,   95},
    {"CF3",    SDLK_F3,           KMOD_LCTRL,   96},
    {"CF4",    SDLK_F4,           KMOD_LCTRL,   97},
    {"CF5",    SDLK_F5,           KMOD_LCTRL,   98},
    {"CF6",    SDLK_F6,           KMOD_LCTRL,   99},
    {"CF7",    SDLK_F7,           KMOD_LCTRL,  100},
    {"CF8",    SDLK_F8,           KMOD_LCTRL,  101},
    {"CF9",    SDLK_F9,           KMOD_LCTRL,  102},
    {"CF10",   SDLK_F10,          KMOD_LCTRL,  103},
    {"AF1",    SDLK_F1,           KMOD_LALT,   104},
    {"AF2",    SDLK_F2,           KMOD_LALT,   105},
    {"AF3",    SDLK_F3,           KMOD_LALT,   106},
    {"AF4",    SDLK_F4,           KMOD_LALT,   107},
    {"AF5",    SDLK_F5,           KMOD_LALT,   108},
    {"AF6",    SDLK_F6,           KMOD_LALT,   109},
    {"AF7",    SDLK_F7,           KMOD_LALT,   110},
    {"AF8",    SDLK_F8,           KMOD_LALT,   111},
    {"AF9",    SDLK_F9,           KMOD_LALT,   112},
    {"AF10",   SDLK_F10,          KMOD_LALT,   113},
    {"CPTSC",  SDLK_PRINTSCREEN,  KMOD_LCTRL,  114},
    {"CLEFT",  SDLK_LEFT,         KMOD_LCTRL,  115},
    {"CRIGHT", SDLK_RIGHT,        KMOD_LCTRL,  116},
    {"CEND",   SDLK_END,          KMOD_LCTRL,  117},
    {"CPGDN",  SDLK_PAGEDOWN,     KMOD_LCTRL,  118},
    {"CHOME",  SDLK_HOME,         KMOD_LCTRL,  119},
    {"ALT1",   SDLK_1,            KMOD_LALT,   120},
    {"ALT2",   SDLK_2,            KMOD_LALT,   121},
    {"ALT3",   SDLK_3,            KMOD_LALT,   122},
    {"ALT4",   SDLK_4,            KMOD_LALT,   123},
    {"ALT5",   SDLK_5,            KMOD_LALT,   124},
    {"ALT6",   SDLK_6,            KMOD_LALT,   125},
    {"ALT7",   SDLK_7,            KMOD_LALT,   126},
    {"ALT8",   SDLK_8,            KMOD_LALT,   127},
    {"ALT9",   SDLK_9,            KMOD_LALT,   128},
    {"ALT0",   SDLK_0,            KMOD_LALT,   129},
    {"ALT-",   SDLK_MINUS,        KMOD_LALT,   130},
    {"ALT=",   SDLK_EQUALS,       KMOD_LALT,   131},
    {"CPGUP",  SDLK_PAGEUP,       KMOD_LCTRL,  132},
    {"F11",    SDLK_F11,          KMOD_NONE,   133},
    {"F12",    SDLK_F12,          KMOD_NONE,   134},
    {"SF11",   SDLK_F11,          KMOD_LSHIFT, 135},
    {"SF12",   SDLK_F12,          KMOD_LSHIFT, 136},
    {"CF11",   SDLK_F11,          KMOD_LCTRL,  137},
    {"CF12",   SDLK_F12,          KMOD_LCTRL,  138},
    {"AF11",   SDLK_F11,          KMOD_LALT,   139},
    {"AF12",   SDLK_F12,          KMOD_LALT,   140},
};
// clang-format on

TEST(KeyMapping, EveryNamedSpecialKeyGivesZeroAndItsCode) {
  for (const NamedKey& k : kNamedKeys) {
    const KeyBytes got = TranslateKeyDown(k.key, k.modifiers);
    EXPECT_EQ(Bytes(got), (std::vector<int>{0, k.extendedCode})) << k.name;
    EXPECT_TRUE(got.dropText) << k.name << " would also deliver its character";
    // The key script gives the same key under the same name.
    ScriptKey scripted;
    ASSERT_TRUE(LookupKeyName(k.name, scripted)) << k.name;
    EXPECT_TRUE(scripted.extended) << k.name;
    EXPECT_EQ(scripted.code, k.extendedCode) << k.name;
  }
}

TEST(KeyMapping, RightAltAndKeypadGiveTheSameSpecialKeys) {
  EXPECT_EQ(Bytes(TranslateKeyDown(SDLK_x, KMOD_RALT)), (std::vector<int>{0, 45}));
  EXPECT_EQ(Bytes(TranslateKeyDown(SDLK_F3, KMOD_RSHIFT)), (std::vector<int>{0, 86}));
  EXPECT_EQ(Bytes(TranslateKeyDown(SDLK_LEFT, KMOD_RCTRL)), (std::vector<int>{0, 115}));
  // Alt comes before Ctrl and Shift, as on the PC.
  EXPECT_EQ(Bytes(TranslateKeyDown(SDLK_F1, KMOD_LALT | KMOD_LSHIFT)), (std::vector<int>{0, 104}));
  // Without Num Lock the keypad is the cursor block; with it, its digits come as text.
  EXPECT_EQ(Bytes(TranslateKeyDown(SDLK_KP_8, KMOD_NONE)), (std::vector<int>{0, 72}));
  EXPECT_EQ(Bytes(TranslateKeyDown(SDLK_KP_PERIOD, KMOD_NONE)), (std::vector<int>{0, 83}));
  EXPECT_EQ(Bytes(TranslateKeyDown(SDLK_KP_7, KMOD_LCTRL)), (std::vector<int>{0, 119}));
  const KeyBytes digit = TranslateKeyDown(SDLK_KP_8, KMOD_NUM);
  EXPECT_EQ(digit.count, 0);
  EXPECT_FALSE(digit.dropText);
}

struct OrdinaryKey {
  const char* what;
  SDL_Keycode key;
  std::uint16_t modifiers;
  int code;
};

// clang-format off
const OrdinaryKey kOrdinaryKeys[] = {
    {"Enter",          SDLK_RETURN,    KMOD_NONE,   13},
    {"keypad Enter",   SDLK_KP_ENTER,  KMOD_NONE,   13},
    {"Esc",            SDLK_ESCAPE,    KMOD_NONE,   27},
    {"Backspace",      SDLK_BACKSPACE, KMOD_NONE,    8},
    {"Ctrl+Backspace", SDLK_BACKSPACE, KMOD_LCTRL, 127},
    {"Tab",            SDLK_TAB,       KMOD_NONE,    9},
    {"Ctrl+A",         SDLK_a,         KMOD_LCTRL,   1},
    {"Ctrl+M",         SDLK_m,         KMOD_RCTRL,  13},
    {"Ctrl+Shift+Z",   SDLK_z,         KMOD_LCTRL | KMOD_LSHIFT, 26},
};
// clang-format on

TEST(KeyMapping, OrdinaryKeysGiveTheirCode) {
  for (const OrdinaryKey& k : kOrdinaryKeys) {
    const KeyBytes got = TranslateKeyDown(k.key, k.modifiers);
    EXPECT_EQ(Bytes(got), std::vector<int>{k.code}) << k.what;
    EXPECT_TRUE(got.dropText) << k.what;
  }
  ScriptKey esc, tab;
  ASSERT_TRUE(LookupKeyName("ESC", esc) && LookupKeyName("TAB", tab));
  EXPECT_FALSE(esc.extended || tab.extended);
  EXPECT_EQ(esc.code, 27);
  EXPECT_EQ(tab.code, 9);
}

// A printable character comes only from text input, once: its key press queues nothing.
TEST(KeyMapping, PrintableCharactersComeFromTextInputOnly) {
  for (int c = 32; c < 127; ++c) {
    const char text[2] = {static_cast<char>(c), '\0'};
    // The unshifted key of a character, where SDL names one (letters, digits, signs).
    const SDL_Keycode key = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    const std::uint16_t modifiers = c >= 'A' && c <= 'Z' ? KMOD_LSHIFT : KMOD_NONE;
    const KeyBytes down = TranslateKeyDown(key, modifiers);
    EXPECT_EQ(down.count, 0) << "character " << c;
    EXPECT_FALSE(down.dropText) << "character " << c;
    EXPECT_EQ(TranslateTextInput(text, down.dropText), std::string(text)) << "character " << c;
  }
  // AltGr types characters too.
  EXPECT_EQ(TranslateKeyDown(SDLK_q, KMOD_RALT | KMOD_MODE).count, 0);
  EXPECT_FALSE(TranslateKeyDown(SDLK_q, KMOD_RALT | KMOD_MODE).dropText);
}

TEST(KeyMapping, NoDoubleDelivery) {
  // Alt+letter: only 0 and the code; the letter that text input sends after it is dropped.
  const KeyBytes altA = TranslateKeyDown(SDLK_a, KMOD_LALT);
  EXPECT_EQ(Bytes(altA), (std::vector<int>{0, 30}));
  EXPECT_EQ(TranslateTextInput("a", altA.dropText), "");
  // Alt or Ctrl with a key of no code of its own gives nothing at all.
  for (const std::uint16_t modifiers : {KMOD_LALT, KMOD_LCTRL}) {
    const KeyBytes k = TranslateKeyDown(SDLK_COMMA, modifiers);
    EXPECT_EQ(k.count, 0);
    EXPECT_EQ(TranslateTextInput(",", k.dropText), "");
  }
  // Characters that no key of the PC keyboard types are not delivered.
  EXPECT_EQ(TranslateTextInput("a\xC3\xA9z", false), "az");
}

TEST(KeyMapping, AltEnterTogglesFullScreenInsteadOfAKey) {
  for (const SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER}) {
    const KeyBytes k = TranslateKeyDown(key, KMOD_LALT);
    EXPECT_TRUE(k.toggleFullScreen);
    EXPECT_EQ(k.count, 0);
  }
  EXPECT_FALSE(TranslateKeyDown(SDLK_RETURN, KMOD_NONE).toggleFullScreen);
}

}  // namespace

#endif
