// The text screen (cursor, wrap, scroll, line ends, bell) and the font it is shown with.

#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/text_font.h"

namespace {

// Exercises the text screen through its public calls and reads the result back cell by cell, then
// checks the font and the picture drawn from both. Screen state is shared by the whole program, so
// the fixture sets colours, clears the screen and installs a recording backend before each of its
// tests. That backend keeps its own clock, which moves on by the delays asked for, so the length
// of a bell can be checked without waiting. The font tests need no screen and look at glyph rows
// bit by bit, and the last test ties cells, glyphs and colours together in rendered pixels.
struct Tone {
  int hertz;
  int milliseconds;
  bool operator==(const Tone&) const = default;
};

// Records tones with the virtual time they sounded.
struct ToneBackend : Backend {
  std::vector<Tone> tones;
  // A hertz of 0 means silence. The started and now values are virtual milliseconds.
  int hertz = 0, started = 0, now = 0;
  void PollInput(bool) override {}
  void Present() override {}
  void ToneOn(int h) override {
    // A tone that is still sounding is closed and recorded first; otherwise the new pitch would
    // overwrite it and its length would be lost.
    ToneOff();
    hertz = h;
    started = now;
  }
  void ToneOff() override {
    // The length is known when the tone stops, so it is recorded here. Stopping while silent
    // records nothing, which makes the call from ToneOn harmless.
    if (hertz != 0) tones.push_back({hertz, now - started});
    hertz = 0;
  }
  void Delay(int ms) override { now += ms; }
  std::uint64_t NowMilliseconds() override { return static_cast<std::uint64_t>(now); }
  void TextDrawn(int, int, int, std::string_view) override {}
};

// Screen columns count from 1 and string positions from 0, so column 79 is at index 78 of the
// result.
std::string Row(int row) {
  std::string text;
  for (int column = 1; column <= kTextColumns; ++column)
    text += static_cast<char>(TextCellAt(column, row).character);
  return text;
}

// Row returns all 80 columns, so an expected text needs its trailing blanks to compare equal. A
// longer text would be cut.
std::string Padded(std::string text) {
  text.resize(kTextColumns, ' ');
  return text;
}

class TextScreenTest : public ::testing::Test {
 protected:
  ToneBackend backend;
  void SetUp() override {
    SetBackend(&backend);
    // The colours must be set before ClrScr, which fills the cells with the current attribute.
    // After this each test starts with blanks in 0x07 and the cursor at 1, 1.
    TextColor(7);
    TextBackground(0);
    ClrScr();
  }
  void TearDown() override { SetBackend(nullptr); }
};

TEST_F(TextScreenTest, WritesAtTheCursorInTheCurrentColours) {
  TextColor(15);
  TextBackground(1);
  GotoXY(27, 10);
  TextWrite("Plotwyn");
  EXPECT_EQ(TextCellAt(27, 10).character, 'P');
  EXPECT_EQ(TextCellAt(33, 10).character, 'n');
  // The attribute holds the background in the high four bits and the text colour in the low four:
  // 1 * 16 + 15 = 0x1F.
  EXPECT_EQ(TextCellAt(27, 10).attribute, 0x1F);
  EXPECT_EQ(TextCellAt(26, 10).attribute, 0x07) << "cells not written keep their colours";
  EXPECT_EQ(WhereX(), 34);
  EXPECT_EQ(WhereY(), 10);
}

TEST_F(TextScreenTest, ClrScrFillsWithTheCurrentAttributeAndHomesTheCursor) {
  GotoXY(5, 5);
  TextWrite("x");
  TextBackground(1);
  ClrScr();
  EXPECT_EQ(TextCellAt(5, 5).character, ' ');
  EXPECT_EQ(TextCellAt(80, 25).attribute, 0x17);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST_F(TextScreenTest, PositionsOffTheScreenAreIgnored) {
  GotoXY(10, 3);
  // One position just beyond each of the four edges. The cursor has to stay at 10, 3; moving it to
  // the nearest valid cell would be wrong too.
  for (auto [column, row] : std::vector<std::pair<int, int>>{{0, 1}, {81, 1}, {1, 0}, {1, 26}}) {
    GotoXY(column, row);
    EXPECT_EQ(WhereX(), 10);
    EXPECT_EQ(WhereY(), 3);
  }
}

TEST_F(TextScreenTest, LongTextWrapsToTheNextLine) {
  GotoXY(79, 1);
  // The a and b fill columns 79 and 80, c goes to column 1 of row 2, and the cursor ends behind it
  // in column 2.
  TextWrite("abc");
  EXPECT_EQ(Row(1).substr(78), "ab");
  EXPECT_EQ(TextCellAt(1, 2).character, 'c');
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(TextScreenTest, CarriageReturnAndLineFeedMoveTheCursor) {
  GotoXY(10, 4);
  // The a and b land in columns 10 and 11. CR returns to column 1, X moves the cursor to column 2,
  // and LF keeps that column, so Y is written at 2, 5.
  TextWrite("ab\rX\nY");
  EXPECT_EQ(Row(4), Padded("X        ab")) << "CR goes back to column 1";
  EXPECT_EQ(Row(5), Padded(" Y")) << "LF goes down and keeps the column";
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 5);
}

TEST_F(TextScreenTest, GoingPastTheLastLineScrollsUp) {
  GotoXY(1, 1);
  TextWrite("top");
  GotoXY(1, 25);
  TextWrite("bottom");
  // Set before the line feed that scrolls, so the row that comes in at the bottom is blue while
  // the rows moved up keep their colours.
  TextBackground(1);
  TextWrite("\r\nnew");
  EXPECT_EQ(Row(1), Padded("")) << "the top line scrolled away";
  EXPECT_EQ(Row(24), Padded("bottom"));
  EXPECT_EQ(Row(25), Padded("new"));
  EXPECT_EQ(TextCellAt(80, 25).attribute, 0x17) << "the new line is blank in the current attribute";
  EXPECT_EQ(WhereY(), 25);
}

TEST_F(TextScreenTest, TheLastCellScrollsAsSoonAsItIsWritten) {
  GotoXY(80, 25);
  TextWrite("z");
  // Writing column 80 wraps at once, and on row 25 the wrap scrolls, so the z is found one row
  // higher before anything else is written.
  EXPECT_EQ(TextCellAt(80, 24).character, 'z');
  EXPECT_EQ(Row(25), Padded(""));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);
}

TEST_F(TextScreenTest, TheBellSoundsInsteadOfShowing) {
  GotoXY(24, 13);
  TextWrite("\aPLOTWY\a");
  EXPECT_EQ(Row(13).substr(23, 7), "PLOTWY ");
  // Six letters from column 24 end at column 29. The two bells take no cell, so the cursor stands
  // at 30.
  EXPECT_EQ(WhereX(), 30);
  // Our bell: 800 Hz for 250 ms.
  EXPECT_EQ(backend.tones, (std::vector<Tone>{{800, 250}, {800, 250}}));
}

TEST_F(TextScreenTest, EveryVisibleChangeBumpsTheGeneration) {
  std::uint64_t seen = TextGeneration();
  // Each call compares with the value seen at the call before and then keeps the new one, so a
  // check covers just the steps since the last check. It asks for a difference, not for a certain
  // increase.
  const auto changed = [&seen] {
    const bool bumped = TextGeneration() != seen;
    seen = TextGeneration();
    return bumped;
  };
  TextWrite("a");
  EXPECT_TRUE(changed());
  GotoXY(3, 3);
  EXPECT_TRUE(changed()) << "the cursor moved";
  ClrScr();
  EXPECT_TRUE(changed());
  TextColor(4);
  EXPECT_FALSE(changed()) << "a colour shows only with the next text";
}

TEST(TextFont, EveryCharacterWeShowHasItsOwnGlyph) {
  // The 95 printable ASCII characters and the 12 single and double box pieces, 107 in all.
  std::vector<std::uint8_t> shown;
  for (int c = 32; c < 127; ++c) shown.push_back(static_cast<std::uint8_t>(c));
  for (int c : {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9})
    shown.push_back(static_cast<std::uint8_t>(c));
  std::set<std::vector<std::uint8_t>> glyphs;
  for (std::uint8_t c : shown) {
    EXPECT_TRUE(HasGlyph(c)) << int(c);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < kGlyphHeight; ++y) rows.push_back(GlyphRow(c, y));
    // The set takes a list of rows once, so second is false when an earlier character has the same
    // picture.
    EXPECT_TRUE(glyphs.insert(rows).second) << "character " << int(c) << " looks like another";
  }
  EXPECT_FALSE(HasGlyph(0x07));
  EXPECT_FALSE(HasGlyph(0xB0));
}

// Letters must not touch: the right column stays clear but for lines that join.
TEST(TextFont, PrintableGlyphsKeepTheirRightColumnClear) {
  // Bit 0 of a row is its rightmost pixel. The underscore is left out because a run of them may
  // join into one line.
  for (int c = 33; c < 127; ++c) {
    if (c == '_') continue;
    for (int y = 0; y < kGlyphHeight; ++y)
      EXPECT_EQ(GlyphRow(static_cast<std::uint8_t>(c), y) & 1, 0)
          << "'" << char(c) << "' row " << y;
  }
}

// The banner's box: a corner's lines run on into the edge pieces beside and below it.
TEST(TextFont, BoxLinesJoinAcrossCells) {
  // Bit 7 is the leftmost pixel, so x 0 shifts by 7 and x 7 by 0. The result is 1 for ink and 0
  // for paper.
  const auto ink = [](int c, int x, int y) {
    return (GlyphRow(static_cast<std::uint8_t>(c), y) >> (7 - x)) & 1;
  };
  for (int y = 0; y < kGlyphHeight; ++y) {
    // Where a horizontal line leaves one cell on the right it enters the next on the left.
    EXPECT_EQ(ink(0xC9, 7, y), ink(0xCD, 0, y)) << y;
    EXPECT_EQ(ink(0xCD, 7, y), ink(0xBB, 0, y)) << y;
    EXPECT_EQ(ink(0xC8, 7, y), ink(0xCD, 0, y)) << y;
    EXPECT_EQ(ink(0xCD, 7, y), ink(0xBC, 0, y)) << y;
    EXPECT_EQ(ink(0xDA, 7, y), ink(0xC4, 0, y)) << y;
    EXPECT_EQ(ink(0xC4, 7, y), ink(0xBF, 0, y)) << y;
  }
  // Row 15 is the bottom of a glyph and row 0 its top. The comparison goes column by column, so
  // both strokes of a double line have to meet.
  for (int x = 0; x < kGlyphWidth; ++x) {
    // Where a vertical line leaves a cell at the bottom it enters the one below at the top.
    EXPECT_EQ(ink(0xC9, x, 15), ink(0xBA, x, 0)) << x;
    EXPECT_EQ(ink(0xBA, x, 15), ink(0xC8, x, 0)) << x;
    EXPECT_EQ(ink(0xBB, x, 15), ink(0xBA, x, 0)) << x;
    EXPECT_EQ(ink(0xBA, x, 15), ink(0xBC, x, 0)) << x;
    EXPECT_EQ(ink(0xDA, x, 15), ink(0xB3, x, 0)) << x;
    EXPECT_EQ(ink(0xB3, x, 15), ink(0xC0, x, 0)) << x;
  }
  // The two strokes of 0xCD lie in rows 6 and 8. Eight pixels in each give 16; one gap would make
  // it less.
  int across = 0;
  for (int x = 0; x < kGlyphWidth; ++x) across += ink(0xCD, x, 6) + ink(0xCD, x, 8);
  EXPECT_EQ(across, 16) << "the double line runs the whole width";
}

TEST(TextFont, BoxCharactersBecomeTheirUnicodeForms) {
  // The input has one byte per character, while each box piece takes three bytes in UTF-8, so the
  // output is longer than the input.
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xBA\xC8\xBC"), "╔═╗║╚╝");
  EXPECT_EQ(Cp437ToUtf8("\xDA\xC4\xBF\xB3\xC0\xD9"), "┌─┐│└┘");
  EXPECT_EQ(Cp437ToUtf8("Plotwyn 1.0 ~"), "Plotwyn 1.0 ~");
  // The length is given because the text starts with a zero byte; without it the string would be
  // empty.
  EXPECT_EQ(Cp437ToUtf8(std::string("\0\x07\xB0", 3)), "   ") << "no glyph of ours: a blank";
}

TEST_F(TextScreenTest, TheRenderedScreenShowsEachCellInItsColours) {
  TextColor(14);
  TextBackground(1);
  GotoXY(2, 3);
  TextWrite("H");
  // One byte per pixel, holding a colour number from 0 to 15 and not an RGB value.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kTextPixelWidth) * kTextPixelHeight);
  RenderTextScreen(pixels.data());
  std::set<int> inCell, aroundCell;
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      // Column 2 starts at pixel x 8 and row 3 at pixel y 2 * 16 = 32. The next line reads the
      // cell to the right, which starts at x 16.
      inCell.insert(pixels[static_cast<std::size_t>(32 + y) * kTextPixelWidth + 8 + x]);
      aroundCell.insert(pixels[static_cast<std::size_t>(32 + y) * kTextPixelWidth + 16 + x]);
    }
  }
  // Sets drop repeats, so this says that the cell has both colours and no third one, wherever the
  // ink lies.
  EXPECT_EQ(inCell, (std::set<int>{1, 14})) << "ink and paper of the H";
  EXPECT_EQ(aroundCell, (std::set<int>{0})) << "the blank beside it";
  // The H's left stem, the same in every row of its height.
  for (int y = 2; y <= 11; ++y)
    EXPECT_EQ(pixels[static_cast<std::size_t>(32 + y) * kTextPixelWidth + 8], 14) << y;
  // The colour numbers found above turn into RGB here, with red in the highest byte: 1 is blue and
  // 14 is yellow.
  EXPECT_EQ(TextPaletteColour(1), 0x0000AAu);
  EXPECT_EQ(TextPaletteColour(14), 0xFFFF55u);
}

}  // namespace
