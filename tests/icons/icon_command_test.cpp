/*
 * Checks how the text of an icon command becomes a 16-bit code, how the code is taken apart again,
 * and how a list of codes is walked with a pen. The high byte holds the X displacement and the low
 * byte Y, each with its size in the low bits and 0x40 for a minus sign. The 0x80 bit marks a Line
 * in the high byte and a Move in the low byte; neither means Draw, both an invalid word. L20,-20
 * is thus 0x80 + 0x14 and 0x40 + 0x14, or 0x9454.
 */
#include "icons/icon_command.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Rejected texts show the order of the checks: letter, comma, X integer, Y integer, then the range
// of Y before that of X. So "D21,x" complains about the Y integer and "D21,21" about the Y range.
// Only 8 characters count: "D-20,-201" is cut to "D-20,-20" and accepted, while "D10,5abc" fits
// whole and fails.
struct ParseCase {
  const char* text;
  // Wider than the 16-bit code, so -1 cannot be mistaken for one.
  int code;             // expected code, or -1 for a rejected command
  const char* message;  // the message of a rejected command
};

// clang-format off
const ParseCase kParseCases[] = {
  // The worked codes.
  {"M0,0",      0x0080, ""},
  {"D0,0",      0x0000, ""},
  {"D3,-2",     0x0342, ""},
  {"D10,5",     0x0A05, ""},
  {"M-1,0",     0x4180, ""},
  {"L0,20",     0x8014, ""},
  {"L20,-20",   0x9454, ""},
  {"D-20,-20",  0x5454, ""},
  // Accepted forms.
  {"D 3, 4",    0x0304, ""},
  {"D-0,5",     0x0005, ""},          // a zero never carries its sign bit
  {"M+7,+1",    0x0781, ""},
  {"D-20,-201", 0x5454, ""},          // judged on its first 8 characters
  // The checks, in their order.
  {"",          -1, "Bad command"},
  {"d3,4",      -1, "Bad command"},
  {" D3,4",     -1, "Bad command"},
  {"X3,4",      -1, "Bad command"},
  {"D3",        -1, "No comma found"},
  {"D,3",       -1, "Not a valid X integer"},
  {"D3 ,4",     -1, "Not a valid X integer"},
  {"D-,4",      -1, "Not a valid X integer"},
  {"D3x,1",     -1, "Not a valid X integer"},
  {"D3,",       -1, "Not a valid Y integer"},
  {"D1,2,3",    -1, "Not a valid Y integer"},
  {"D3,4 ",     -1, "Not a valid Y integer"},
  {"D10,5abc",  -1, "Not a valid Y integer"},
  {"D21,0",     -1, "X displacement out of range"},
  {"D-21,0",    -1, "X displacement out of range"},
  {"D99999,0",  -1, "X displacement out of range"},
  {"D0,-21",    -1, "Y displacement out of range"},
  {"D21,21",    -1, "Y displacement out of range"},
  {"D21,x",     -1, "Not a valid Y integer"},
};
// clang-format on

TEST(ParseCommand, CodesAndMessages) {
  for (const ParseCase& c : kParseCases) {
    // A marker that no accepted command can produce, as it has the 0x80 bit set in both bytes.
    std::uint16_t code = 0xBEEF;
    std::string message;
    const bool accepted = ParseCommand(c.text, code, message);
    if (c.code >= 0) {
      EXPECT_TRUE(accepted) << '"' << c.text << "\" gave " << message;
      EXPECT_EQ(code, c.code) << '"' << c.text << '"';
    } else {
      EXPECT_FALSE(accepted) << '"' << c.text << '"';
      EXPECT_EQ(message, c.message) << '"' << c.text << '"';
      EXPECT_EQ(code, 0xBEEF) << "a rejected \"" << c.text << "\" must not set the code";
    }
  }
}

// The way back from code to numbers: in 0x0342 the high byte gives X = 3, and the low byte 0x42 is
// the sign bit plus 2, so Y = -2.
TEST(DecodeCommand, GivesKindAndSignedDisplacements) {
  // clang-format off
  struct { std::uint16_t code; CommandKind kind; int x, y; } cases[] = {
    {0x0080, CommandKind::Move, 0, 0},
    {0x0342, CommandKind::Draw, 3, -2},
    {0x4180, CommandKind::Move, -1, 0},
    {0x8014, CommandKind::Line, 0, 20},
    {0x9454, CommandKind::Line, 20, -20},
    {0x5454, CommandKind::Draw, -20, -20},
    {0x8080, CommandKind::Invalid, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    const DecodedCommand decoded = DecodeCommand(c.code);
    EXPECT_EQ(decoded.kind, c.kind) << std::hex << c.code;
    EXPECT_EQ(decoded.X, c.x) << std::hex << c.code;
    EXPECT_EQ(decoded.Y, c.y) << std::hex << c.code;
  }
}

// A command list held in a vector, linked as the library links it.
struct CommandList {
  // The commands point at each other inside this vector, so it is sized once and must not grow
  // afterwards. A copy of the list would still be linked to the elements of the original.
  std::vector<IconCommand> commands;
  explicit CommandList(const std::vector<const char*>& texts) : commands(texts.size()) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::string message;
      commands[i].Text = texts[i];
      // A text that does not parse becomes the invalid word, at which a walk stops.
      if (!ParseCommand(texts[i], commands[i].Code, message)) commands[i].Code = 0x8080;
      if (i > 0) {
        commands[i].Prev = &commands[i - 1];
        commands[i - 1].Next = &commands[i];
      }
    }
  }
  IconCommand* first() { return commands.empty() ? nullptr : &commands[0]; }
};

using Stroke = std::pair<std::pair<int, int>, std::pair<int, int>>;

// Collects the strokes with their points unmapped. When complete is given, it receives the walk's
// own result: false if an invalid word ended it early.
std::vector<Stroke> Strokes(CommandList& list, PenPoint start, int yDirection,
                            bool* complete = nullptr) {
  std::vector<Stroke> strokes;
  const bool walked = DrawCommandList(
      list.first(), start, yDirection,
      [](PenPoint p) {
        return std::pair<int, int>{p.x, p.y};
      },
      [&](std::pair<int, int> from, std::pair<int, int> to) {
        strokes.push_back({from, to});
      });
  if (complete != nullptr) *complete = walked;
  return strokes;
}

TEST(DrawCommandList, DrawMovesAndLineStaysOnTheMap) {
  // From (10, 20), the Move goes to (13, 20) without a stroke. The Line draws to (13, 24) but the
  // pen stays, so the next Draw starts at (13, 20) again.
  CommandList list({"M3,0", "L0,4", "D-3,0", "D0,-5"});
  const std::vector<Stroke> expected = {
      {{13, 20}, {13, 24}},  // the Line leaves the pen at (13, 20)
      {{13, 20}, {10, 20}},
      {{10, 20}, {10, 15}},
  };
  EXPECT_EQ(Strokes(list, {10, 20}, +1), expected);
}

TEST(DrawCommandList, OnTheEditingGridYGrowsDownwards) {
  // With direction -1 the Y displacement is subtracted: D3,2 takes (10, 10) to (13, 8).
  CommandList list({"D3,2", "L2,0"});
  const std::vector<Stroke> expected = {{{10, 10}, {13, 8}}, {{13, 8}, {15, 8}}};
  EXPECT_EQ(Strokes(list, {10, 10}, -1), expected);
}

TEST(DrawCommandList, MapsEveryStrokeThroughTheCallersMapping) {
  CommandList list({"D5,0", "D0,5"});
  // Map units to pixels as on a screen with origin (0, 210) at scale 1: y turns over.
  std::vector<Stroke> strokes;
  // Only the ends of a stroke are mapped; the pen goes on in map units. After D0,5 it is at (15,
  // 15), which maps to y = 210 - 15 = 195.
  DrawCommandList(
      list.first(), PenPoint{10, 10}, +1,
      [](PenPoint p) {
        return std::pair<int, int>{p.x, 210 - p.y};
      },
      [&](std::pair<int, int> from, std::pair<int, int> to) {
        strokes.push_back({from, to});
      });
  const std::vector<Stroke> expected = {{{10, 200}, {15, 200}}, {{15, 200}, {15, 195}}};
  EXPECT_EQ(strokes, expected);
}

TEST(DrawCommandList, StopsAtAnInvalidWordAndSaysSo) {
  CommandList list({"D1,0", "D1,0", "D1,0"});
  // Damaged after parsing, so the first command still draws and the third, though valid, is not
  // reached.
  list.commands[1].Code = 0x8080;
  bool complete = true;
  const std::vector<Stroke> strokes = Strokes(list, {0, 0}, +1, &complete);
  EXPECT_FALSE(complete);
  EXPECT_EQ(strokes, (std::vector<Stroke>{{{0, 0}, {1, 0}}}));

  CommandList empty({});
  // An empty list counts as walked to its end. The flag is still false from the walk above, so the
  // true must come from this one.
  EXPECT_TRUE(Strokes(empty, {0, 0}, +1, &complete).empty());
  EXPECT_TRUE(complete);
}

TEST(WalkPen, LetsTheEditorStoreThePenAfterEachCommand) {
  CommandList list({"D3,2", "L2,0", "M-13,-12", "D20,0"});
  // The pen stored is the one after the command. The Line leaves it at (13, 8), then M-13,-12
  // gives x = 13 - 13 = 0 and y = 8 + 12 = 20.
  WalkPen(list.first(), PenPoint{10, 10}, -1, [](IconCommand& command, const PenStep& step) {
    command.PenX = step.pen.x;
    command.PenY = step.pen.y;
  });
  // clang-format off
  const std::vector<std::pair<int, int>> pens = {{13, 8}, {13, 8}, {0, 20}, {20, 20}};
  // clang-format on
  for (std::size_t i = 0; i < pens.size(); ++i) {
    EXPECT_EQ(list.commands[i].PenX, pens[i].first) << i;
    EXPECT_EQ(list.commands[i].PenY, pens[i].second) << i;
  }
}

}  // namespace
