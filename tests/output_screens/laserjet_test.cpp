// Printing by keys, in-process: the PCL stream byte for byte, parsed here into its commands
// and raster rows and compared with the reference rendering, and the printer's failures.

#include "output_screens/laserjet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/numbers.h"
#include "icons/icon_file.h"
#include "map/map_file.h"
#include "output/five_by_five.h"
#include "output/reference_picture.h"
#include "platform/printer.h"
#include "support/recording_backend.h"
#include "support/test_support.h"

namespace {

// A PCL stream taken apart: every command (the bytes after ESC up to and including its
// final capital letter) in order, with raster rows in their own list.
struct PclStream {
  std::vector<std::string> commands;  // raster rows appear as "*b<n>W"
  std::vector<Bytes> rows;
  std::vector<int> stripRows;  // the n of every "&a<n>R"
  bool wellFormed = true;
};

PclStream ParsePcl(const std::string& bytes) {
  PclStream s;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] != '\x1B') {
      s.wellFormed = false;
      return s;
    }
    std::size_t end = at + 1;
    while (end < bytes.size() && !(bytes[end] >= 'A' && bytes[end] <= 'Z')) ++end;
    if (end == bytes.size()) {
      s.wellFormed = false;
      return s;
    }
    const std::string command = bytes.substr(at + 1, end - at);
    s.commands.push_back(command);
    at = end + 1;
    if (command.rfind("*b", 0) == 0) {
      const std::size_t n = std::stoul(command.substr(2));
      if (at + n > bytes.size()) {
        s.wellFormed = false;
        return s;
      }
      s.rows.emplace_back(bytes.begin() + static_cast<long>(at),
                          bytes.begin() + static_cast<long>(at + n));
      at += n;
    } else if (command.rfind("&a", 0) == 0 && command.back() == 'R') {
      s.stripRows.push_back(std::stoi(command.substr(2)));
    }
  }
  return s;
}

class LaserJetTest : public FiveByFiveTest<UiTest> {
 protected:
  void SetUp() override {
    FiveByFiveTest::SetUp();
    printerFile = dir.file("LPT1.PRN");
    SetPrinterDestination(printerFile);
    IOResult();
  }
  void TearDown() override {
    PrinterClose();
    SetPrinterDestination("LPT1.PRN");
    IOResult();
    SetHeapBudget(kDefaultHeapBudget);
    FiveByFiveTest::TearDown();
  }

  void Print(const std::vector<int>& keys) {
    Keys(keys);
    PrintMap(Map);
    PrinterClose();
    EXPECT_TRUE(KeyQueueEmpty()) << "printing returned before every key was read";
  }

  // The rows of the whole page as the reference draws them at this resolution.
  PictureRows Reference(int line, bool grid) const {
    const LaserJetResolution& r = LaserJetResolutions[line - 1];
    return ReferencePicture(PrintPictureGeometry(Map.width, Map.length, r.MaxX, r.MaxY),
                            {grid, true});
  }

  TempDir dir;
  std::string printerFile;
};

TEST_F(LaserJetTest, FiveByFiveAt300DpiIsTheWholeStreamByteForByte) {
  Print({kEnter, kEnter});  // 300 DPI, grid Yes
  const std::string stream = ReadWholeFile(printerFile);
  ASSERT_EQ(stream.substr(0, 29), "\033E\033*t300R\033&l0.1600C\033&k0.4000H");
  const PclStream s = ParsePcl(stream);
  ASSERT_TRUE(s.wellFormed);
  std::vector<int> expectedStrips;
  for (int n = 0; n <= 1584; n += 99) expectedStrips.push_back(n);
  EXPECT_EQ(s.stripRows, expectedStrips);
  ASSERT_EQ(s.rows.size(), 1651u);
  // Every strip: cursor to column 0 and to its row, raster on, its rows, raster off.
  std::size_t c = 4;
  for (std::size_t k = 0; k < expectedStrips.size(); ++k) {
    ASSERT_EQ(s.commands.at(c++), "&a0C");
    ASSERT_EQ(s.commands.at(c++), "&a" + std::to_string(expectedStrips[k]) + "R");
    ASSERT_EQ(s.commands.at(c++), "*r1A");
    const std::size_t rows = k + 1 < expectedStrips.size() ? 99 : 67;
    for (std::size_t r = 0; r < rows; ++r) ASSERT_EQ(s.commands.at(c++), "*b292W");
    ASSERT_EQ(s.commands.at(c++), "*rB");
  }
  ASSERT_EQ(c + 1, s.commands.size());
  EXPECT_EQ(s.commands.back(), "E");
  EXPECT_EQ(s.rows, Reference(1, true).rows);
  EXPECT_EQ(Map.scale, 1.75) << "the map's scale is its own again";
  EXPECT_EQ(AspectRatio, 1.0);
}

TEST_F(LaserJetTest, ResolutionsAndChoicesGiveTheirStreams) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int line;  // of the resolution table
    bool grid;
    int length;  // the map's length for this case
    std::string start;
  };
  // clang-format off
  const Case cases[] = {
    {"75 DPI, a space before 75", {kDown, kDown, kDown, kEnter, kEnter}, 4, true, 5,
     "\033E\033*t 75R\033&l0.6400C\033&k1.6000H"},
    {"150 DPI, grid No",          {kDown, kEnter, kRight, kEnter},             2, false, 5,
     "\033E\033*t150R\033&l0.3200C\033&k0.8000H"},
    {"100 DPI, a tall narrow map", {kDown, kDown, kEnter, 'Y'},                3, true, 100,
     "\033E\033*t100R\033&l0.4800C\033&k1.2000H"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map.length = static_cast<std::int16_t>(c.length);
    SetPrinterDestination(printerFile);  // each case a fresh file
    Print(c.keys);
    const std::string stream = ReadWholeFile(printerFile);
    EXPECT_EQ(stream.substr(0, c.start.size()), c.start);
    const PclStream s = ParsePcl(stream);
    ASSERT_TRUE(s.wellFormed);
    const PictureRows reference = Reference(c.line, c.grid);
    EXPECT_EQ(s.rows, reference.rows);
    if (c.length == 100) {
      // The map fills the page's length; the right part of every row is blank.
      const PictureGeometry g = PrintPictureGeometry(5, 100, 775, 1025);
      const int usedBytes = Round(g.Tw * g.Scale) / 8 + 2;
      ASSERT_LT(usedBytes, g.bytesPerRow);
      for (const Bytes& row : s.rows)
        for (int b = usedBytes; b < g.bytesPerRow; ++b) ASSERT_EQ(row[b], 0);
    }
  }
}

TEST_F(LaserJetTest, AMapWithoutIconsPrintsTheGridAloneOrABlankPage) {
  ClearMap(Map.root);
  Print({kDown, kDown, kDown, kEnter, kEnter});  // 75 DPI, grid Yes
  const PclStream withGrid = ParsePcl(ReadWholeFile(printerFile));
  EXPECT_EQ(withGrid.rows, Reference(4, true).rows);
  SetPrinterDestination(printerFile);
  Print({kDown, kDown, kDown, kEnter, kRight, kEnter});  // grid No
  const PclStream blank = ParsePcl(ReadWholeFile(printerFile));
  ASSERT_EQ(blank.rows.size(), withGrid.rows.size());
  for (const Bytes& row : blank.rows) ASSERT_EQ(row, Bytes(row.size(), 0));
}

TEST_F(LaserJetTest, EscInTheListOrTheGridMenuSendsNothing) {
  for (const std::vector<int>& keys : {std::vector<int>{kEsc}, std::vector<int>{kEnter, kEsc}}) {
    Print(keys);
    EXPECT_FALSE(PathExists(printerFile));
  }
}

TEST_F(LaserJetTest, AKeyDuringPrintingAsksAndNGoesOnWhileYStops) {
  // The key arrives when the program has polled a while into the first strip.
  backend.onEmptyPoll = [](long polls) {
    if (polls == 10) Keys({' ', 'n'});
    if (polls == 500) Keys({' ', 'y'});
  };
  Print({kEnter, kEnter});
  EXPECT_EQ(CountDrawn("Abort printing the current map?"), 2);
  const PclStream s = ParsePcl(ReadWholeFile(printerFile));
  ASSERT_TRUE(s.wellFormed);
  EXPECT_GT(s.rows.size(), 400u);
  EXPECT_LT(s.rows.size(), 600u);
  EXPECT_EQ(s.commands.back(), "E") << "the cancel resets the printer";
  EXPECT_NE(s.commands.at(s.commands.size() - 2), "*rB") << "sent in the middle of a strip";
}

TEST_F(LaserJetTest, APrinterThatFailsAtTheStartAsksRetryOrCancel) {
  SetPrinterDestination(dir.file("missing/LPT1.PRN"));
  Print({kEnter, kEnter, 'r', 'c'});
  // Retry goes on to the first strip, whose writes fail again; Cancel ends the print.
  EXPECT_EQ(CountDrawn("Error #3 - Path not found."), 2);
  EXPECT_EQ(CountDrawn("(R)etry or (C)ancel?"), 2);
  EXPECT_EQ(Map.scale, 1.75);
}

TEST_F(LaserJetTest, ACommandThatStopsReadingPartWayAsksAndCancelStops) {
  const std::string got = dir.file("got.prn");
  // Each start of the command takes 100,000 bytes and goes away.
  SetPrinterDestination("|head -c 100000 >> '" + got + "'");
  // A key waiting during printing asks whether to cancel, so each answer is typed only
  // once its question is on the screen.
  const std::vector<int> answers = {'r', 'c'};
  std::size_t answered = 0;
  backend.onEmptyPoll = [&](long) {
    if (answered < answers.size() &&
        CountDrawn("(R)etry or (C)ancel?") > static_cast<int>(answered))
      Keys({answers[answered++]});
  };
  Print({kEnter, kEnter});
  backend.onEmptyPoll = nullptr;
  EXPECT_EQ(CountDrawn("Error #159 - Printer out of paper."), 2);
  const std::string taken = ReadWholeFile(got);
  ASSERT_EQ(taken.size(), 200000u) << "Retry started the command again, Cancel did not";
  SetPrinterDestination(printerFile);
  Print({kEnter, kEnter});
  const std::string whole = ReadWholeFile(printerFile);
  EXPECT_EQ(taken.substr(0, 100000), whole.substr(0, 100000));
}

TEST_F(LaserJetTest, ACommandGetsTheSameStreamAsAFile) {
  const std::string piped = dir.file("piped.prn");
  SetPrinterDestination("|cat > '" + piped + "'");
  Print({kEnter, kEnter});
  SetPrinterDestination(printerFile);
  Print({kEnter, kEnter});
  const std::string stream = ReadWholeFile(printerFile);
  EXPECT_GT(stream.size(), 490000u);
  EXPECT_EQ(ReadWholeFile(piped), stream);
}

TEST_F(LaserJetTest, NoMemoryForTheStripLeavesOnlyTheStartWrites) {
  // Room for the windows, not for the strip of 100 x 292 bytes.
  SetHeapBudget(HeapBudget() - MemAvail() + 20000);
  Print({kEnter, kEnter, ' '});
  int shown = 0;
  for (const DrawnText& t : JoinFixedText(backend.texts))
    shown += t.text == "Not enough memory to perform this function!";
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ReadWholeFile(printerFile), "\033E\033*t300R\033&l0.1600C\033&k0.4000H");
  EXPECT_EQ(Map.scale, 1.75);
}

}  // namespace
