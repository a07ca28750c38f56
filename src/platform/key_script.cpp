#include "platform/key_script.h"

#include <cctype>

namespace {

struct KeyName {
  const char* name;
  bool extended;
  std::uint8_t code;
};

// clang-format off
// The names of the extended codes (the key-name table), then the ordinary keys.
constexpr KeyName kKeyNames[] = {
    {"STAB", true, 15},
    {"ALTQ", true, 16}, {"ALTW", true, 17}, {"ALTE", true, 18}, {"ALTR", true, 19},
    {"ALTT", true, 20}, {"ALTY", true, 21}, {"ALTU", true, 22}, {"ALTI", true, 23},
    {"ALTO", true, 24}, {"ALTP", true, 25},
    {"ALTA", true, 30}, {"ALTS", true, 31}, {"ALTD", true, 32}, {"ALTF", true, 33},
    {"ALTG", true, 34}, {"ALTH", true, 35}, {"ALTJ", true, 36}, {"ALTK", true, 37},
    {"ALTL", true, 38},
    {"ALTZ", true, 44}, {"ALTX", true, 45}, {"ALTC", true, 46}, {"ALTV", true, 47},
    {"ALTB", true, 48}, {"ALTN", true, 49}, {"ALTM", true, 50},
    {"F1",  true, 59},  {"F2",  true, 60},  {"F3",  true, 61},  {"F4",  true, 62},
    {"F5",  true, 63},  {"F6",  true, 64},  {"F7",  true, 65},  {"F8",  true, 66},
    {"F9",  true, 67},  {"F10", true, 68},
    {"HOME", true, 71}, {"UP",   true, 72}, {"PGUP", true, 73}, {"LEFT", true, 75},
    {"RIGHT", true, 77}, {"END", true, 79}, {"DOWN", true, 80}, {"PGDN", true, 81},
    {"INS",  true, 82}, {"DEL",  true, 83},
    {"SF1", true, 84},  {"SF2", true, 85},  {"SF3", true, 86},  {"SF4", true, 87},
    {"SF5", true, 88},  {"SF6", true, 89},  {"SF7", true, 90},  {"SF8", true, 91},
    {"SF9", true, 92},  {"SF10", true, 93},
    {"CF1", true, 94},  {"CF2", true, 95},  {"CF3", true, 96},  {"CF4", true, 97},
    {"CF5", true, 98},  {"CF6", true, 99},  {"CF7", true, 100}, {"CF8", true, 101},
    {"CF9", true, 102}, {"CF10", true, 103},
    {"AF1", true, 104}, {"AF2", true, 105}, {"AF3", true, 106}, {"AF4", true, 107},
    {"AF5", true, 108}, {"AF6", true, 109}, {"AF7", true, 110}, {"AF8", true, 111},
    {"AF9", true, 112}, {"AF10", true, 113},
    {"CPTSC", true, 114}, {"CLEFT", true, 115}, {"CRIGHT", true, 116}, {"CEND", true, 117},
    {"CPGDN", true, 118}, {"CHOME", true, 119},
    {"ALT1", true, 120}, {"ALT2", true, 121}, {"ALT3", true, 122}, {"ALT4", true, 123},
    {"ALT5", true, 124}, {"ALT6", true, 125}, {"ALT7", true, 126}, {"ALT8", true, 127},
    {"ALT9", true, 128}, {"ALT0", true, 129}, {"ALT-", true, 130}, {"ALT=", true, 131},
    {"CPGUP", true, 132},
    {"F11", true, 133}, {"F12", true, 134}, {"SF11", true, 135}, {"SF12", true, 136},
    {"CF11", true, 137}, {"CF12", true, 138}, {"AF11", true, 139}, {"AF12", true, 140},

    {"ESC", false, 27}, {"TAB", false, 9}, {"ENTER", false, 13}, {"BKSP", false, 8},
    {"CBKSP", false, 127}, {"SPACE", false, ' '},
};
// clang-format on

// A repeat count beyond this is surely a typing error, and would only fill memory.
constexpr long kMaxRepeat = 100000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Where the reader stands in the script, and what it has produced.
struct Reader {
  std::string_view text;
  std::vector<ScriptItem>& items;
  ScriptError& error;
  std::size_t pos = 0;
  int line = 1;
};

// False at the end of the text.
bool SkipBlanksAndComments(Reader& r) {
  while (r.pos < r.text.size()) {
    const char c = r.text[r.pos];
    if (c == '\n') ++r.line;
    if (c == '#') {
      while (r.pos < r.text.size() && r.text[r.pos] != '\n') ++r.pos;
    } else if (IsBlank(c)) {
      ++r.pos;
    } else {
      return true;
    }
  }
  return false;
}

bool Fail(Reader& r, int line, std::string message) {
  r.error.line = line;
  r.error.message = std::move(message);
  return false;
}

std::string_view Word(Reader& r) {
  const std::size_t start = r.pos;
  while (r.pos < r.text.size() && !IsBlank(r.text[r.pos]) && r.text[r.pos] != '#') ++r.pos;
  return r.text.substr(start, r.pos - start);
}

// The "*N" after a key or a text, if any; 1 without it.
bool RepeatCount(std::string_view suffix, long& count) {
  count = 1;
  if (suffix.empty()) return true;
  if (suffix[0] != '*' || suffix.size() == 1) return false;
  count = 0;
  for (char c : suffix.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    count = count * 10 + (c - '0');
    if (count > kMaxRepeat) return false;
  }
  return count >= 1;
}

void AddKeys(Reader& r, const std::vector<ScriptKey>& keys, long count, int line) {
  for (long i = 0; i < count; ++i)
    for (const ScriptKey& key : keys) r.items.push_back({ScriptItem::Kind::Key, key, {}, line});
}

bool QuotedText(Reader& r) {
  const int line = r.line;
  std::vector<ScriptKey> keys;
  ++r.pos;
  for (;;) {
    if (r.pos >= r.text.size() || r.text[r.pos] == '\n')
      return Fail(r, line, "text without its closing quote");
    char c = r.text[r.pos++];
    if (c == '"') break;
    if (c == '\\') {
      c = r.pos < r.text.size() ? r.text[r.pos++] : '\0';
      if (c != '"' && c != '\\')
        return Fail(r, line, "only \\\" and \\\\ may follow a backslash in a text");
    }
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
      return Fail(r, line, "a text may hold only printable ASCII characters");
    keys.push_back({false, static_cast<std::uint8_t>(c)});
  }
  const std::string_view suffix = Word(r);
  long count = 1;
  if (!RepeatCount(suffix, count))
    return Fail(r, line, "bad repeat after a text: \"" + std::string(suffix) + "\"");
  AddKeys(r, keys, count, line);
  return true;
}

bool Shot(Reader& r, int line) {
  if (!SkipBlanksAndComments(r) || r.text[r.pos] == '"') return Fail(r, line, "@shot needs a name");
  const std::string_view name = Word(r);
  bool ok = name[0] != '.';
  for (char c : name)
    ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.');
  if (!ok)
    return Fail(r, r.line,
                "bad shot name \"" + std::string(name) +
                    "\": letters, digits, '_', '-' and '.' only, not first '.'");
  r.items.push_back({ScriptItem::Kind::Shot, {}, std::string(name), line});
  return true;
}

bool BareToken(Reader& r) {
  const int line = r.line;
  const std::string_view word = Word(r);
  if (word == "@shot") return Shot(r, line);
  const std::size_t star = word.find('*');
  ScriptKey key;
  if (!LookupKeyName(word.substr(0, star), key))
    return Fail(r, line, "unknown key \"" + std::string(word) + "\"");
  long count = 1;
  if (star != std::string_view::npos && !RepeatCount(word.substr(star), count))
    return Fail(r, line, "bad repeat \"" + std::string(word) + "\": KEY*N with N from 1 to 100000");
  AddKeys(r, {key}, count, line);
  return true;
}

}  // namespace

bool LookupKeyName(std::string_view name, ScriptKey& key) {
  for (const KeyName& entry : kKeyNames) {
    if (name == entry.name) {
      key = {entry.extended, entry.code};
      return true;
    }
  }
  return false;
}

bool ParseKeyScript(std::string_view text, std::vector<ScriptItem>& items, ScriptError& error) {
  items.clear();
  error = {};
  Reader reader{text, items, error};
  while (SkipBlanksAndComments(reader)) {
    const bool ok = reader.text[reader.pos] == '"' ? QuotedText(reader) : BareToken(reader);
    if (!ok) return false;
  }
  return true;
}
