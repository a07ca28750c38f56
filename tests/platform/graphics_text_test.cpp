/*
 * Tests the small font and text output in two ways: by the pixels lit in the frame, taken as a
 * bounding box or a full copy, and by the strings reported to the backend. The fixture opens VGA,
 * puts a recording backend in place of the current one and selects size 4 with top-left
 * justification. Each test clears the screen between drawings whose pixels it compares. The glyph
 * table is checked on its own, without opening a mode.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/small_font.h"

namespace {

// One reported string, with x and y as the screen position of its top left corner, after viewport
// and justification have been applied.
struct TextCall {
  int x, y, colour;
  std::string text;
  bool operator==(const TextCall&) const = default;
};

// GoogleTest uses this to print both calls when a comparison fails.
std::ostream& operator<<(std::ostream& out, const TextCall& c) {
  return out << c.x << " " << c.y << " " << c.colour << " " << c.text;
}

// Keeps the strings that the graphics library reports; everything else does nothing.
class RecordingBackend : public Backend {
 public:
  void PollInput(bool) override {}
  void Present() override {}
  void ToneOn(int) override {}
  void ToneOff() override {}
  void Delay(int) override {}
  std::uint64_t NowMilliseconds() override { return 0; }
  // The view is copied into a string because the recorded call is read after the characters behind
  // the view may be gone.
  void TextDrawn(int x, int y, int colour, std::string_view text) override {
    calls.push_back({x, y, colour, std::string(text)});
  }
  std::vector<TextCall> calls;
};

// The lit pixels' bounding box on the screen; empty (x1 > x2) when nothing is lit.
struct Box {
  // The start values lie beyond any screen coordinate on the wrong side, so the first lit pixel
  // replaces all four.
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
};

// Any colour but 0 counts, so pixels left from an earlier drawing would widen the box.
Box LitBox() {
  Box b;
  for (int y = 0; y < FrameHeight(); ++y)
    for (int x = 0; x < FrameWidth(); ++x)
      if (FramePixels()[y * FrameWidth() + x] != 0) {
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
      }
  return b;
}

// The two pointers are the begin and end of a range. The result is a copy, which stays as it was
// when the screen is drawn on again.
std::vector<std::uint8_t> Screen() {
  return {FramePixels(), FramePixels() + FrameWidth() * FrameHeight()};
}

class GraphicsTextTest : public testing::Test {
 protected:
  void SetUp() override {
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    // The current backend is remembered before it is replaced, so that TearDown can put it back.
    previous_ = &CurrentBackend();
    SetBackend(&recorder_);
    SetTextStyle(SmallFont, HorizDir, 4);
    SetTextJustify(LeftText, TopText);
  }
  void TearDown() override {
    // The recorder is destroyed with the fixture; leaving it installed would leave the library
    // with a dangling pointer.
    SetBackend(previous_);
    CloseGraph();
  }
  RecordingBackend recorder_;

 private:
  Backend* previous_ = nullptr;
};

TEST_F(GraphicsTextTest, CapitalsDigitsAndDescendersSitOnTheirRows) {
  // Letters are grouped by the rows they fill. Those that fit none of the groups, such as b, t and
  // j, are left out.
  std::string capitals, xHeight = "acemnorsuvwxz", descenders = "gpqy";
  for (char c = 'A'; c <= 'Z'; ++c) capitals += c;
  for (char c = '0'; c <= '9'; ++c) capitals += c;
  struct RowCase {
    // A reference, so the string has to outlive the case; the three locals above do.
    const std::string& letters;
    int top, bottom;  // rows below the y of a top-justified text
  };
  for (const RowCase& r :
       {RowCase{capitals, 2, 8}, RowCase{xHeight, 4, 8}, RowCase{descenders, 4, 10}}) {
    for (char c : r.letters) {
      SCOPED_TRACE(std::string(1, c));
      ClearDevice();
      OutTextXY(10, 20, std::string(1, c));
      const Box b = LitBox();
      // Both rows must match exactly: with the text at y 20 a capital fills rows 22 to 28, and a g
      // reaches down to 30. Sideways it only must not start left of x.
      EXPECT_EQ(b.y1, 20 + r.top);
      EXPECT_EQ(b.y2, 20 + r.bottom);
      EXPECT_GE(b.x1, 10);
    }
  }
}

TEST_F(GraphicsTextTest, EveryCharacterFitsTheFixedPitchCell) {
  // The program writes each character at X + 2, Y - 1 into a cell of X + 1..X + 7 by
  // Y + 1..Y + 10.
  for (int c = 32; c <= 126; ++c) {
    SCOPED_TRACE(c);
    ClearDevice();
    // With X = 100 and Y = 50 the text goes to (102, 49), and its cell is x 101..107, y 51..60.
    OutTextXY(100 + 2, 50 - 1, std::string(1, static_cast<char>(c)));
    const Box b = LitBox();
    // A space lights nothing, so there is no box to check.
    if (c == ' ') continue;
    EXPECT_GE(b.x1, 101);
    EXPECT_LE(b.x2, 107);
    EXPECT_GE(b.y1, 51);
    EXPECT_LE(b.y2, 60);
  }
}

TEST_F(GraphicsTextTest, TextWidthMatchesWhatIsDrawn) {
  for (const std::string s : {"Main Menu", "Hexmaps", "WWW", "il1!", "I/O Error Message", "A"}) {
    for (int size : {4, 8, 1, 10}) {
      SCOPED_TRACE(s + " at size " + std::to_string(size));
      SetTextStyle(SmallFont, HorizDir, size);
      ClearDevice();
      OutTextXY(5, 5, s);
      const Box whole = LitBox();
      const auto drawn = Screen();
      // The width includes the gap after the last character, so the last lit column falls short of
      // it, though by a bounded amount: at size 4 it is at most 12 columns before the end.
      EXPECT_LT(whole.x2, 5 + TextWidth(s));
      EXPECT_GE(whole.x2, 5 + TextWidth(s) - 3 * size);
      // Drawn in two parts, the second placed by the width of the first: the same pixels.
      ClearDevice();
      // For "A" the head is empty, so an empty string must have width 0 and draw nothing.
      const std::string head = s.substr(0, s.size() / 2), tail = s.substr(s.size() / 2);
      OutTextXY(5, 5, head);
      OutTextXY(5 + TextWidth(head), 5, tail);
      EXPECT_EQ(Screen(), drawn);
      // This needs every character's advance to be rounded by itself. Rounding the sum for the
      // whole string could make the parts differ from it by a pixel.
      EXPECT_EQ(TextWidth(s), TextWidth(head) + TextWidth(tail));
    }
  }
}

TEST_F(GraphicsTextTest, SizesScaleTheDesign) {
  struct SizeCase {
    int size, capitalAdvance, height;
  };
  // clang-format off
  const SizeCase cases[] = {
    {1, 4, 5}, {2, 4, 6}, {3, 4, 7}, {4, 6, 9}, {5, 8, 12},
    {6, 10, 15}, {7, 12, 18}, {8, 15, 22}, {9, 18, 27}, {10, 24, 36},
  };
  // clang-format on
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.size);
    SetTextStyle(SmallFont, HorizDir, c.size);
    EXPECT_EQ(TextWidth("H"), c.capitalAdvance);
    EXPECT_EQ(TextWidth("HHHH"), 4 * c.capitalAdvance);
    EXPECT_EQ(TextHeight("H"), c.height);
  }
  // At size 8 (two and a half times) a capital stands from row 5 to row 20 of the text.
  SetTextStyle(SmallFont, HorizDir, 8);
  OutTextXY(0, 100, "H");
  const Box b = LitBox();
  EXPECT_EQ(b.y1, 105);
  EXPECT_EQ(b.y2, 120);
  // Four design columns from stem to stem, times two and a half.
  EXPECT_EQ(b.x2 - b.x1, 10);
}

TEST_F(GraphicsTextTest, UnknownFontIsRefusedAndTheOldOneKept) {
  // Size 8 differs from the 4 in the refused calls below, so an unchanged width shows that neither
  // the font nor the size was taken over.
  SetTextStyle(SmallFont, HorizDir, 8);
  const int width = TextWidth("Plotwyn");
  SetTextStyle(DefaultFont, HorizDir, 4);
  // Reading the result also clears it, so the second refusal is seen separately from the first.
  EXPECT_EQ(GraphResult(), grInvalidFont);
  SetTextStyle(TriplexFont, HorizDir, 4);
  EXPECT_EQ(GraphResult(), grInvalidFont);
  EXPECT_EQ(TextWidth("Plotwyn"), width);
  SetTextStyle(SmallFont, HorizDir, 4);
  EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(GraphicsTextTest, JustificationPlacesTheTopLeftCornerAndItIsLogged) {
  struct JustifyCase {
    int horiz, vert;
    int x, y;  // the corner relative to the point given
  };
  // Half of an odd width is rounded down: a text 33 wide would start 16 left of the point, leaving
  // 17 columns from the point on.
  const int w = TextWidth("Hexmap");
  ASSERT_EQ(w % 2, 1) << "an odd width shows how the centre halves";
  // clang-format off
  const JustifyCase cases[] = {
    {LeftText,   TopText,    0,          0},
    {CenterText, TopText,    -(w / 2),   0},
    {RightText,  TopText,    -w,         0},
    {LeftText,   BottomText, 0,          -8},
    {LeftText,   CenterText, 0,          -5},
    {CenterText, CenterText, -(w / 2),   -5},
  };
  // clang-format on
  SetViewPort(100, 50, 400, 300, true);
  for (const JustifyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horiz << "," << c.vert);
    ClearDevice();
    // Emptied for each case, so that entry 0 belongs to the text drawn next.
    recorder_.calls.clear();
    SetColor(12);
    SetTextJustify(c.horiz, c.vert);
    OutTextXY(60, 70, "Hexmap");
    ASSERT_EQ(recorder_.calls.size(), 1u);
    // The point (60, 70) in a viewport at (100, 50) is (160, 120) on the screen. The log holds the
    // justified corner, not the point the caller gave.
    EXPECT_EQ(recorder_.calls[0], (TextCall{160 + c.x, 120 + c.y, 12, "Hexmap"}));
    // The capital H stands on rows 2..8 below the logged corner, from its left edge.
    const Box b = LitBox();
    EXPECT_EQ(b.x1, 160 + c.x);
    EXPECT_EQ(b.y1, 120 + c.y + 2);
  }
}

TEST_F(GraphicsTextTest, OutTextMovesOnlyWhenLeftJustified) {
  MoveTo(10, 30);
  OutText("Icons");
  // The position advances by the full text width, so the next OutText joins on without a gap or
  // overlap.
  EXPECT_EQ(GetX(), 10 + TextWidth("Icons"));
  EXPECT_EQ(GetY(), 30);
  OutText("Quit");
  EXPECT_EQ(recorder_.calls.back(), (TextCall{10 + TextWidth("Icons"), 30, 15, "Quit"}));
  // Centred text leaves the position alone, so it stays on the point set by MoveTo.
  SetTextJustify(CenterText, CenterText);
  MoveTo(150, 14);
  OutText("Disk error!");
  EXPECT_EQ(GetX(), 150);
  EXPECT_EQ(GetY(), 14);
}

TEST_F(GraphicsTextTest, ClippedTextIsStillLoggedButDrawsNothingOutside) {
  SetViewPort(200, 200, 209, 209, true);
  // This lies wholly outside the viewport, yet it is reported at 200 - 100 = 100 in both
  // directions: clipping affects pixels, not the report.
  OutTextXY(-100, -100, "Gone");
  // Starts one row above the viewport and runs far past its right edge, so some of it may be drawn
  // and the rest must be cut.
  OutTextXY(0, -1, "Wide text across the edge");
  ASSERT_EQ(recorder_.calls.size(), 2u);
  EXPECT_EQ(recorder_.calls[0], (TextCall{100, 100, 15, "Gone"}));
  EXPECT_EQ(recorder_.calls[1], (TextCall{200, 199, 15, "Wide text across the edge"}));
  const Box b = LitBox();
  EXPECT_GE(b.x1, 200);
  EXPECT_LE(b.x2, 209);
  EXPECT_GE(b.y1, 200);
  EXPECT_LE(b.y2, 209);
}

// The glyph table is data typed by hand: every entry must be strokes the reader
// understands, inside the design grid and its own advance.
TEST(SmallFontData, EveryGlyphIsWellFormedAndInsideItsBox) {
  // The characters just outside 32..126 and one far above have no glyph and give a null pointer.
  EXPECT_EQ(SmallFontGlyph(31), nullptr);
  EXPECT_EQ(SmallFontGlyph(127), nullptr);
  EXPECT_EQ(SmallFontGlyph(200), nullptr);
  for (int c = 32; c <= 126; ++c) {
    SCOPED_TRACE(c);
    const SmallGlyph* glyph = SmallFontGlyph(static_cast<unsigned char>(c));
    ASSERT_NE(glyph, nullptr);
    const std::string s = glyph->strokes;
    EXPECT_EQ(s.empty(), c == ' ');
    // Each point is two digits, x then y, with one separator between points. Thus n points take 3n
    // - 1 characters, which leaves 2 when divided by 3: two points take five.
    EXPECT_TRUE(s.size() % 3 == 2 || s.empty()) << s;
    for (size_t i = 0; i + 1 < s.size(); i += 3) {
      ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(s[i])) &&
                  std::isdigit(static_cast<unsigned char>(s[i + 1])))
          << s;
      // Staying left of the advance keeps a glyph's points out of the next character's space.
      EXPECT_LT(s[i] - '0', glyph->advance) << s;
      EXPECT_LE(s[i + 1] - '0', kSmallFontBottom - kSmallFontCapTop) << s;
      // The last point has no separator after it.
      if (i + 2 < s.size()) {
        EXPECT_TRUE(s[i + 2] == '-' || s[i + 2] == ' ') << s;
      }
    }
    EXPECT_GE(glyph->advance, 2);
    EXPECT_LE(glyph->advance, 6);
  }
}

}  // namespace
