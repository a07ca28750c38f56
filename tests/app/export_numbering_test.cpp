// Numbering schemes in every export: the same labels in the raster, as text in SVG and
// PDF (found by pdftotext), and in the Tiled map's numbers layer; bad schemes refused.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/command_fixture.h"
#include "support/test_support.h"

namespace {

// Runs the export command on one small map and checks how numbering options come out in the files.
// The fixture writes the map before each test, and the tests pass only the options and file names.
// One test compares the label sets found in SVG, TMX and PDF output, the next compares whole PNG
// files with one another, and the last checks status, message and absent output for schemes that
// are refused.
class ExportNumberingTest : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    // A 5 x 5 map with one cell, so that the picture is small.
    WriteWholeFile(File("five.map"), "HEXMAPVER1.0\r\n5\r\n5\r\n770\r\nTREE\r\n");
  }
  // The vector is taken by value, so putting the subcommand in front leaves the caller's list as
  // it was.
  CommandRun Export(std::vector<std::string> args) {
    args.insert(args.begin(), "export");
    return RunCommand(work, args);
  }
};

// A1 at the top left: columns as letters, rows from the top without leading zeros.
std::set<std::string> LettersFromTheTop() {
  std::set<std::string> labels;
  // A map of width 5 has ten columns, A to J, so with five rows the set holds 50 labels, A1 to J5.
  for (char column = 'A'; column <= 'J'; ++column)
    for (int row = 1; row <= 5; ++row) labels.insert(std::string(1, column) + std::to_string(row));
  return labels;
}

TEST_F(ExportNumberingTest, OneSchemeGivesTheSameLabelsInEveryFormat) {
  const std::vector<std::string> scheme = {"--number-format", "%C%1r", "--rows-from", "top"};
  for (const char* output : {"n.svg", "n.pdf", "n.tmx"}) {
    std::vector<std::string> args = scheme;
    args.insert(args.end(), {"--no-icons", "five.map", output});
    ASSERT_EQ(Export(args).status, 0) << output;
  }
  const std::regex text("<text[^>]*>([^<]*)</text>");
  const std::string svg = ReadWholeFile(File("n.svg"));
  EXPECT_EQ(Matches(svg, text), LettersFromTheTop());
  EXPECT_EQ(Matches(ReadWholeFile(File("n.tmx")), text), LettersFromTheTop());
  // Needs pdftotext on the path; a nonzero exit ends the test here.
  ASSERT_EQ(std::system(("pdftotext " + File("n.pdf") + " " + File("n.txt")).c_str()), 0);
  EXPECT_EQ(Matches(ReadWholeFile(File("n.txt")), std::regex("([A-Z]+[0-9]+)")),
            LettersFromTheTop());
  // A1 is the highest label of column A in the SVG (y grows downwards there).
  const std::regex columnA("<text x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]*>A([0-9])</text>");
  // The sets above would be equal even if rows counted from the bottom, so only a label's position
  // shows that the top was used. The start value lies below any label on the page, so the first
  // match replaces it; with no match the string stays empty and the check fails.
  double highestY = 1e9;
  std::string highest;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), columnA);
       it != std::sregex_iterator(); ++it)
    if (std::stod((*it)[2]) < highestY) {
      highestY = std::stod((*it)[2]);
      highest = (*it)[3];
    }
  EXPECT_EQ(highest, "1");
}

TEST_F(ExportNumberingTest, TheRasterDrawsTheSchemeAndTheDefaultSpelledOutIsTheDefault) {
  // The order matters: entry 1 spells out the defaults of entry 0, and each later entry must
  // change the picture.
  const std::vector<std::vector<std::string>> schemes = {
      {"--numbers"},
      {"--number-format", "%c%r", "--first-column", "1", "--first-row", "1", "--rows-from",
       "bottom", "--number-position", "top"},
      {"--number-format", "%C%1r"},
      {"--number-position", "bottom"},
      {"--first-row", "0"},
  };
  std::vector<std::string> pictures;
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    std::vector<std::string> args = schemes[i];
    const std::string name = "n" + std::to_string(i) + ".png";
    args.insert(args.end(), {"five.map", name});
    ASSERT_EQ(Export(args).status, 0);
    pictures.push_back(ReadWholeFile(File(name)));
  }
  ASSERT_EQ(Export({"five.map", "plain.png"}).status, 0);
  EXPECT_EQ(pictures[0], pictures[1]);
  for (std::size_t i = 2; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[0]) << i;
  // Without this, the first two pictures would also be equal if neither had any labels drawn.
  for (const std::string& picture : pictures) EXPECT_NE(picture, ReadWholeFile(File("plain.png")));
}

TEST_F(ExportNumberingTest, ASchemeThatCannotBeDrawnIsRefusedWithOneLine) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--number-format", "%x%r"},
       "plotwyn export: the numbering scheme cannot be drawn: unknown %x in \"%x%r\"\n"},
      {{"--number-format", "Hex"},
       "plotwyn export: the numbering scheme cannot be drawn: no number (%c, %r, %C or %R) in "
       "\"Hex\"\n"},
      {{"--first-column", "0", "--number-format", "%C%r"},
       "plotwyn export: the numbering scheme cannot be drawn: %C counts from A, which is "
       "column 1, not 0\n"},
      {{"--first-row", "1.5"}, "plotwyn export: --first-row: 1.5 is not a whole number\n"},
      {{"--rows-from", "left"}, "plotwyn export: --rows-from: unknown side left (top or bottom)\n"},
  };
  for (const auto& c : cases)
    for (const char* output : {"bad.png", "bad.tmx"}) {
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"five.map", output});
      const CommandRun run = Export(args);
      EXPECT_EQ(run.status, 2);
      // The whole text is compared, so a second line of errors would fail too.
      EXPECT_EQ(run.errors, c.message);
      EXPECT_FALSE(PathExists(File(output)));
    }
}

}  // namespace
