/*
 * Turns the text of a key script into a flat list of key presses, mouse events and screenshot
 * requests. A single Reader carries the position and line number through the parsing functions,
 * which append straight to the caller's list. The main loop skips blanks and comments, then hands
 * each token to the quoted-text or the bare-token parser by its first character. Repeats, drags
 * and double clicks are expanded here, so whoever plays the list sees single events only. The
 * first error stops the parse and is reported with its line.
 */
#include "platform/key_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// A repeat count beyond this is surely a typing error, and would only fill memory.
constexpr long kMaxRepeat = 100000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Where the reader stands in the script, and what it has produced.
struct Reader {
  // A view into the caller's script, which must stay alive while parsing runs.
  std::string_view text;
  // A reference to the caller's list, so items are visible there as soon as they are added, even
  // if a later token fails.
  std::vector<ScriptItem>& items;
  ScriptError& error;
  std::size_t pos = 0;
  // Counted from 1, and advanced only in SkipBlanksAndComments. The other functions must not step
  // over a newline and carry on, or later errors would name the wrong line.
  int line = 1;
};

// False at the end of the text.
bool SkipBlanksAndComments(Reader& r) {
  while (r.pos < r.text.size()) {
    const char c = r.text[r.pos];
    if (c == '\n') ++r.line;
    // The comment's newline is left unread, so that the next round counts it.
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

// Always returns false, so a parser can record the error and give up in one return statement.
bool Fail(Reader& r, int line, std::string message) {
  r.error.line = line;
  r.error.message = std::move(message);
  return false;
}

// Stops at a blank, a '#' or the end, but not at a quote. The result is empty when the reader
// already stands on one of these.
std::string_view Word(Reader& r) {
  const std::size_t start = r.pos;
  while (r.pos < r.text.size() && !IsBlank(r.text[r.pos]) && r.text[r.pos] != '#') ++r.pos;
  return r.text.substr(start, r.pos - start);
}

// The "*N" after a key or a text, if any; 1 without it.
bool RepeatCount(std::string_view suffix, long& count) {
  count = 1;
  if (suffix.empty()) return true;
  // A suffix must start with '*' and have something after it, so "x3" and a lone "*" are refused.
  if (suffix[0] != '*' || suffix.size() == 1) return false;
  count = 0;
  for (char c : suffix.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    count = count * 10 + (c - '0');
    // Checked after each digit, so count never passes 1000009 before the loop gives up, and a long
    // row of digits cannot overflow it.
    if (count > kMaxRepeat) return false;
  }
  // Refuses "*0".
  return count >= 1;
}

// Repeats the whole sequence, not each key: "ab"*2 gives a, b, a, b. Every press carries the line
// of its token.
void AddKeys(Reader& r, const std::vector<Key>& keys, long count, int line) {
  for (long i = 0; i < count; ++i)
    for (const Key key : keys) r.items.push_back({ScriptItem::Kind::Press, key, {}, line, {}});
}

bool QuotedText(Reader& r) {
  const int line = r.line;
  std::vector<Key> keys;
  // Steps over the opening quote, which the caller has seen but not consumed.
  ++r.pos;
  for (;;) {
    if (r.pos >= r.text.size() || r.text[r.pos] == '\n')
      return Fail(r, line, "text without its closing quote");
    char c = r.text[r.pos++];
    if (c == '"') break;
    if (c == '\\') {
      // At the end of the script the '\0' stands in for the absent character and fails the next
      // test.
      c = r.pos < r.text.size() ? r.text[r.pos++] : '\0';
      if (c != '"' && c != '\\')
        return Fail(r, line, "only \\\" and \\\\ may follow a backslash in a text");
    }
    // The casts matter where char is signed: a byte of 128 or more would otherwise be negative
    // when compared.
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
      return Fail(r, line, "a text may hold only printable ASCII characters");
    keys.push_back(static_cast<unsigned char>(c));
  }
  // The repeat must touch the closing quote. Anything else touching it, as in "a"ENTER, is read as
  // a bad repeat.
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
  // The name has at least one character here, because the skip above stopped on something that is
  // neither a blank nor '#'.
  bool ok = name[0] != '.';
  for (char c : name)
    ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.');
  if (!ok)
    return Fail(r, r.line,
                "bad shot name \"" + std::string(name) +
                    "\": letters, digits, '_', '-' and '.' only, not first '.'");
  // Keeps the line of @shot itself, while a bad name is reported at the line where the name
  // stands.
  r.items.push_back({ScriptItem::Kind::Shot, {}, std::string(name), line, {}});
  return true;
}

// A pixel coordinate after a mouse token, on the same line or the next.
bool Coordinate(Reader& r, int& value) {
  if (!SkipBlanksAndComments(r)) return false;
  const std::string_view word = Word(r);
  // Five digits at most keeps the value to 99999, well within an int. A minus sign fails the digit
  // test below.
  if (word.empty() || word.size() > 5) return false;
  value = 0;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

void AddMouse(Reader& r, MouseAction action, MouseButton button, int x, int y, int line,
              bool shift = false) {
  r.items.push_back({ScriptItem::Kind::Mouse, 0, {}, line, {action, button, x, y, shift}});
}

// The left button held from one point to the other, a Drag at each pixel of the line; with
// Shift held throughout when Shift is true.
void AddDrag(Reader& r, int x1, int y1, int x2, int y2, int line, bool shift = false) {
  AddMouse(r, MouseAction::Press, MouseButton::Left, x1, y1, line, shift);
  // The longer axis sets the number of steps, so neither coordinate moves more than one pixel at a
  // time. With equal end points there are no steps, and the division below is not reached.
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 1; i <= steps; ++i) {
    // Each point is computed from the start, so rounding errors do not add up. From 10,10 to 14,12
    // there are 4 steps: 11,11, 12,11, 13,12 and 14,12.
    const int x = x1 + static_cast<int>(std::lround(static_cast<double>(x2 - x1) * i / steps));
    const int y = y1 + static_cast<int>(std::lround(static_cast<double>(y2 - y1) * i / steps));
    AddMouse(r, MouseAction::Drag, MouseButton::Left, x, y, line, shift);
  }
  AddMouse(r, MouseAction::Release, MouseButton::Left, x2, y2, line, shift);
}

// A new table entry also needs its own branch in MouseItems. Without one its coordinates would be
// read and no event added.
struct MouseToken {
  std::string_view name;
  int coordinates;
};

// clang-format off
constexpr MouseToken kMouseTokens[] = {
  {"CLICK", 2}, {"RCLICK", 2}, {"SRCLICK", 2}, {"DCLICK", 2}, {"DRAG", 4}, {"SDRAG", 4},
  {"WHEELUP", 2}, {"WHEELDOWN", 2},
};
// clang-format on

bool MouseItems(Reader& r, const MouseToken& token, int line) {
  // Sized for the largest coordinate count in kMouseTokens.
  int v[4] = {};
  for (int i = 0; i < token.coordinates; ++i)
    if (!Coordinate(r, v[i]))
      return Fail(r, line,
                  std::string(token.name) + " needs " + std::to_string(token.coordinates) +
                      " pixel coordinates (whole numbers from 0)");
  const MouseButton left = MouseButton::Left;
  if (token.name == "CLICK" || token.name == "DCLICK") {
    AddMouse(r, MouseAction::Press, left, v[0], v[1], line);
    AddMouse(r, MouseAction::Release, left, v[0], v[1], line);
  }
  // Follows the press and release added above, so DCLICK gives Press, Release, DoubleClick,
  // Release.
  if (token.name == "DCLICK") {
    AddMouse(r, MouseAction::DoubleClick, left, v[0], v[1], line);
    AddMouse(r, MouseAction::Release, left, v[0], v[1], line);
  }
  if (token.name == "RCLICK" || token.name == "SRCLICK") {
    const bool shift = token.name == "SRCLICK";
    AddMouse(r, MouseAction::Press, MouseButton::Right, v[0], v[1], line, shift);
    AddMouse(r, MouseAction::Release, MouseButton::Right, v[0], v[1], line, shift);
  }
  if (token.name == "DRAG") AddDrag(r, v[0], v[1], v[2], v[3], line);
  if (token.name == "SDRAG") AddDrag(r, v[0], v[1], v[2], v[3], line, true);
  if (token.name == "WHEELUP")
    AddMouse(r, MouseAction::WheelUp, MouseButton::None, v[0], v[1], line);
  if (token.name == "WHEELDOWN")
    AddMouse(r, MouseAction::WheelDown, MouseButton::None, v[0], v[1], line);
  return true;
}

bool BareToken(Reader& r) {
  const int line = r.line;
  const std::string_view word = Word(r);
  if (word == "@shot") return Shot(r, line);
  // The whole word must match, so a mouse token takes no repeat: CLICK*2 falls through to the key
  // names and fails there.
  for (const MouseToken& token : kMouseTokens)
    if (word == token.name) return MouseItems(r, token, line);
  const std::size_t star = word.find('*');
  Key key = 0;
  // Without a '*', star is npos and substr takes the whole word. For F1*3 star is 2, which gives
  // the name F1 and the suffix "*3".
  if (!KeyFromName(word.substr(0, star), key))
    return Fail(r, line, "unknown key \"" + std::string(word) + "\"");
  long count = 1;
  if (star != std::string_view::npos && !RepeatCount(word.substr(star), count))
    return Fail(r, line, "bad repeat \"" + std::string(word) + "\": KEY*N with N from 1 to 100000");
  AddKeys(r, {key}, count, line);
  return true;
}

}  // namespace

// Old items and any old error are cleared first. On failure the items read before the bad token
// remain in the list; a script with only blanks and comments succeeds with none.
bool ParseKeyScript(std::string_view text, std::vector<ScriptItem>& items, ScriptError& error) {
  items.clear();
  error = {};
  Reader reader{text, items, error};
  while (SkipBlanksAndComments(reader)) {
    // Either parser consumes at least one character, so the loop comes to an end.
    const bool ok = reader.text[reader.pos] == '"' ? QuotedText(reader) : BareToken(reader);
    if (!ok) return false;
  }
  return true;
}
