#include "ui/directory_picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_services.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "support/recording_backend.h"
#include "support/test_support.h"
#include "ui/screen_globals.h"

namespace {

constexpr char kPrompt[] = "Enter the search path. [Esc] to exit.";

// Makes Count empty files f000.dat, f001.dat, ... in Dir.
void MakeFiles(const std::string& dir, int count) {
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.dat", i);
    WriteWholeFile(dir + "/" + name, "");
  }
}

// What the picker showed at one moment it waited for a key.
struct Wait {
  std::size_t listed;  // entries written into the listing window so far
  int tones;
  bool interiorEmpty;
};

class DirectoryPickerTest : public UiTest {
 protected:
  TempDir dir;
  std::vector<std::vector<int>> script;  // the keys given at each wait, in turn
  std::vector<Wait> waits;

  // The listing window's interior, in screen coordinates.
  int InteriorX() const { return 1 + WorkCenterX - 213 + 1; }
  int InteriorY() const { return 26 + WorkCenterY - 77 + 13; }

  // Entries written with OutTextFixed inside the listing window.
  std::vector<DrawnText> Listed() const {
    std::vector<DrawnText> listed;
    for (const DrawnText& t : JoinFixedText(backend.texts)) {
      const int x = t.x - InteriorX(), y = t.y - InteriorY();
      if (t.text.size() > 0 && x >= 3 && y >= 3 && (x - 3) % 106 == 0 && (y - 3) % 12 == 0 &&
          x <= 321 && y <= 123 && t.text != "No Files!")
        listed.push_back({x, y, t.colour, t.text});
    }
    return listed;
  }

  bool InteriorEmpty() const {
    for (int y = InteriorY(); y < InteriorY() + 154 - 13; ++y)
      for (int x = InteriorX(); x < InteriorX() + 425; ++x)
        if (ScreenPixel(x, y) != BackColor) return false;
    return true;
  }

  bool Drew(const std::string& text) const {
    for (const DrawnText& t : JoinFixedText(backend.texts))
      if (t.text == text) return true;
    return false;
  }

  // Runs the picker on Path, answering each wait for a key with the next keys of the script.
  void Browse(const std::string& path) {
    SearchPath = path;
    std::size_t next = 0;
    backend.onEmptyPoll = [&, this](long) {
      waits.push_back({Listed().size(), backend.tones, InteriorEmpty()});
      if (next == script.size()) {
        ADD_FAILURE() << "the picker waits for key " << next + 1 << " of a script of " << next;
        throw NoKeyQueued("script done");
      }
      Keys(script[next++]);
    };
    BrowseDirectory();
    backend.onEmptyPoll = nullptr;
    EXPECT_EQ(next, script.size()) << "the picker ended before the script";
    EXPECT_TRUE(KeyQueueEmpty());
  }
};

TEST_F(DirectoryPickerTest, InitSearchPathIsCurrentDirectoryWithMask) {
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  InitSearchPath();
  const std::string inTemp = SearchPath;
  std::filesystem::current_path("/");
  InitSearchPath();
  const std::string inRoot = SearchPath;
  std::filesystem::current_path(saved);
  EXPECT_EQ(inTemp, std::filesystem::canonical(dir.path()).string() + "/*.*");
  EXPECT_EQ(inRoot, "/*.*");
}

// . and .. come first and count as entries, so N - 2 files make N entries.
TEST_F(DirectoryPickerTest, TwelveEntriesThenBeepAndKeyEndThePicker) {
  MakeFiles(dir.path(), 10);
  script = {{kEnter}, {'x'}};
  Browse(dir.path() + "/*.*");
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[1].listed, 12u);
  EXPECT_EQ(waits[1].tones, 1);
  EXPECT_EQ(backend.tones, 1);

  // Row by row, four columns 106 pixels apart, rows 12 apart, in the order of the search.
  SearchRec entry;
  FindFirst(dir.path() + "/*.*", 0x35, entry);
  const std::vector<DrawnText> listed = Listed();
  for (int k = 0; k < 12; ++k) {
    ASSERT_EQ(DosError, 0);
    const std::string expected = entry.Attr == Directory ? "\\" + entry.Name : entry.Name;
    EXPECT_EQ(listed[k].text, expected) << k;
    EXPECT_EQ(listed[k].x, 3 + 106 * (k % 4)) << k;
    EXPECT_EQ(listed[k].y, 3 + 12 * (k / 4)) << k;
    EXPECT_EQ(listed[k].colour, DrawColor);
    FindNext(entry);
  }
  EXPECT_EQ(listed[0].text, "\\.");
  EXPECT_EQ(listed[1].text, "\\..");
}

TEST_F(DirectoryPickerTest, NoMatchShowsNoFiles) {
  script = {{kEnter}, {kF1}};
  Browse(dir.path() + "/*.TXT");
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[1].listed, 0u);
  EXPECT_EQ(backend.tones, 1);
  bool noFiles = false;
  for (const DrawnText& t : backend.texts)
    noFiles |= t.text == "No Files!" && t.x == InteriorX() + 3 && t.y == InteriorY() + 3;
  EXPECT_TRUE(noFiles);
}

// Exactly one page: a pause after it, then an empty window, a beep and the last key.
TEST_F(DirectoryPickerTest, FortyFourEntriesPauseThenEmptyWindow) {
  MakeFiles(dir.path(), 42);
  script = {{kEnter}, {' '}, {'x'}};
  Browse(dir.path() + "/*.*");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[1].listed, 44u);
  EXPECT_EQ(waits[1].tones, 0);
  EXPECT_EQ(waits[2].listed, 44u);
  EXPECT_EQ(waits[2].tones, 1);
  EXPECT_TRUE(waits[2].interiorEmpty);
}

TEST_F(DirectoryPickerTest, HundredEntriesTwoPagesThenTwelve) {
  MakeFiles(dir.path(), 98);
  script = {{kEnter}, {kPgDn}, {'a'}, {'b'}};
  Browse(dir.path() + "/*.*");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(waits[1].listed, 44u);
  EXPECT_EQ(waits[2].listed, 88u);
  EXPECT_EQ(waits[2].tones, 0);
  EXPECT_EQ(waits[3].listed, 100u);
  EXPECT_EQ(waits[3].tones, 1);
  // The last page starts again at the top left.
  const std::vector<DrawnText> listed = Listed();
  EXPECT_EQ(listed[88].x, 3);
  EXPECT_EQ(listed[88].y, 3);
  EXPECT_EQ(listed[99].y, 3 + 12 * 2);
}

TEST_F(DirectoryPickerTest, EscAtPauseGoesBackToThePrompt) {
  MakeFiles(dir.path(), 98);
  script = {{kEnter}, {kEsc}, {kEsc}};
  Browse(dir.path() + "/*.*");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[2].listed, 44u) << "nothing more is listed after Esc";
  EXPECT_EQ(backend.tones, 0);
  EXPECT_EQ(CountDrawn(kPrompt), 2);
}

TEST_F(DirectoryPickerTest, ListingAfterEscStillEndsWithBeepAndKey) {
  const std::string big = dir.file("big"), small = dir.file("small");
  std::filesystem::create_directory(big);
  std::filesystem::create_directory(small);
  MakeFiles(big, 50);
  MakeFiles(small, 1);
  std::vector<int> retype = {kCtrlBackspace};
  for (char c : small + "/*.*") retype.push_back(c);
  retype.push_back(kEnter);
  script = {{kEnter}, {kEsc}, retype, {'x'}};
  Browse(big + "/*.*");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(waits[3].listed, 44u + 3u);
  EXPECT_EQ(waits[3].tones, 1);
  EXPECT_EQ(SearchPath, small + "/*.*");
}

TEST_F(DirectoryPickerTest, MissingDirectoryShowsErrorThreeAndThePromptAgain) {
  script = {{kEnter}, {'x'}, {kEsc}};
  Browse(dir.path() + "/missing/*.*");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_TRUE(Drew("Error #3 - Path not found."));
  EXPECT_EQ(waits[1].tones, 2) << "the I/O error window beeps twice";
  EXPECT_EQ(backend.tones, 2);
  EXPECT_EQ(CountDrawn(kPrompt), 2);
}

// The path is completed, shown over the field and kept for the next call; the full
// screen is current afterwards.
TEST_F(DirectoryPickerTest, PathEndingInSeparatorGetsTheMask) {
  script = {{kEnter}, {'x'}};
  Browse(dir.path() + "/");
  EXPECT_EQ(SearchPath, dir.path() + "/*.*");
  bool shown = false;
  for (const DrawnText& t : JoinFixedText(backend.texts))
    shown |= t.x == 2 && t.y == 11 && t.text == SearchPath && t.colour == DrawColor;
  EXPECT_TRUE(shown);
  EXPECT_EQ(waits.back().listed, 2u);  // . and ..
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 0);
  EXPECT_EQ(view.y1, 0);
  EXPECT_EQ(view.x2, ScreenMaxX);
  EXPECT_EQ(view.y2, ScreenMaxY);
}

TEST_F(DirectoryPickerTest, EntryTexts) {
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::create_directory(dir.file("abcdefghijkl"));
  std::filesystem::create_directory(dir.file("ro"));
  ASSERT_EQ(chmod(dir.file("ro").c_str(), 0555), 0);
  WriteWholeFile(dir.file("a.txt"), "");
  WriteWholeFile(dir.file(".hidden"), "");
  script = {{kEnter}, {'x'}};
  Browse(dir.path() + "/*.*");
  std::vector<std::string> names;
  for (const DrawnText& t : Listed()) names.push_back(t.text);
  // A plain directory gets a backslash (cut to 12); a read-only one (attribute 0x11) does
  // not; hidden entries are not listed.
  EXPECT_EQ(names,
            (std::vector<std::string>{"\\.", "\\..", "a.txt", "\\abcdefghijk", "ro", "\\sub"}));
}

TEST_F(DirectoryPickerTest, EscAtThePromptEnds) {
  script = {{kEsc}};
  Browse(dir.path() + "/*.*");
  EXPECT_EQ(waits.size(), 1u);
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(backend.tones, 0);
}

}  // namespace
