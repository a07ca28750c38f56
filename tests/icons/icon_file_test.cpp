#include "icons/icon_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/safe_save.h"
#include "icons/icon_notation.h"
#include "support/test_support.h"

namespace {

class IconFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IOResult();
    SetHeapErrorHook(nullptr);
  }
  void TearDown() override {
    ClearIconLibrary(library);
    SetHeapBudget(kDefaultHeapBudget);
    IOResult();
  }

  // Reads Path into the library; the notices as "line text", in the order told.
  IconReadResult Read(const std::string& path) {
    notices.clear();
    return ReadIconFile(library, path, [this](const IconNotice& n) {
      notices.push_back(std::to_string(n.line) + " " + IconNoticeText(n));
    });
  }

  IconLibrary library = nullptr;
  std::vector<std::string> notices;
  TempDir dir;
};

struct ResultCase {
  const char* file;  // in icons_data/reader
  const char* initial;
  IconFileError error;
  int ioCode;
  long line;
  std::vector<std::string> notices;
  const char* library;
};

// What the reader gives for each kind of file, what it tells on the way and where. The
// messages the load shows for the same files are checked through the load's own table.
// clang-format off
const ResultCase kResultCases[] = {
  {"header_only.ico",               "", IconFileError::None, 0, 0, {}, ""},
  {"two_icons.ico",                 "", IconFileError::None, 0, 0, {},
   "HILL:M-8,-4 D4,8 D4,-8|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10"},
  {"empty_file.ico",                "", IconFileError::NotAnIconFile, 0, 1, {}, ""},
  {"header_with_blank.ico",         "Z:D1,1", IconFileError::NotAnIconFile, 0, 1, {}, "Z:D1,1"},
  {"no_such_file.ico",              "A:", IconFileError::Io, 2, 0, {}, "A:"},
  {"bad_commands.ico",              "", IconFileError::None, 0, 0,
   {"5 Error in A! Bad command", "6 Error in A! X displacement out of range"}, "A:D1,1 M0,0"},
  {"twelve_character_commands.ico", "", IconFileError::None, 0, 0,
   {"5 Error in LONG! Not a valid Y integer"}, "LONG:D-20,-20"},
  // Without its ENDICON, the next icon's ICON and name are bad commands of the first.
  {"missing_endicon.ico",           "", IconFileError::None, 0, 0,
   {"5 Error in A! Bad command", "6 Error in A! Bad command"}, "A:D1,1 D2,2"},
  // A missing ICON ends the icons, but the load is no failure.
  {"missing_icon_word.ico",         "", IconFileError::None, 0, 0,
   {"5 Missing command word \"ICON\" in file!"}, "A:"},
  {"icon_with_blank.ico",           "", IconFileError::None, 0, 0,
   {"2 Missing command word \"ICON\" in file!"}, ""},
  {"two_icons.ico",                 "HILL:D9,9|TOWN:", IconFileError::None, 0, 0,
   {"3 HILL is already in memory, skipping...", "9 TOWN is already in memory, skipping..."},
   "HILL:D9,9|TOWN:"},
};
// clang-format on

TEST_F(IconFileTest, ReaderResults) {
  for (const ResultCase& c : kResultCases) {
    SCOPED_TRACE(c.file);
    ClearIconLibrary(library);
    library = MakeLibrary(c.initial);
    const IconReadResult result = Read(std::string("icons_data/reader/") + c.file);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.ioCode, c.ioCode);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(Describe(library), c.library);
    EXPECT_EQ(IOResult(), 0) << "nothing is left pending";
  }
}

TEST_F(IconFileTest, OddContentIsReadWithinBounds) {
  // A megabyte-long name line, NUL and other binary bytes, and no final line end.
  std::string content = "ICONVER1.0\r\nICON\r\n" + std::string(1 << 20, 'N') + "\r\n";
  content += std::string("D1,\0\xff", 5) + "\r\nD2,2\r\nENDICON\r\nICON\r\n\x01\x02\r\nENDICON";
  WriteWholeFile(dir.file("odd.ico"), content);
  EXPECT_EQ(Read(dir.file("odd.ico")).error, IconFileError::None);
  EXPECT_EQ(notices, std::vector<std::string>{"4 Error in NNNNNNNN! Not a valid Y integer"});
  EXPECT_EQ(Describe(library), "\x01\x02:|NNNNNNNN:D2,2");
}

TEST_F(IconFileTest, WriterGivesTheFormatByteForByte) {
  library = MakeLibrary("HILL:M-8,-4 D4,8 D4,-8|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10");
  ASSERT_TRUE(WriteThroughSafeSave(dir.file("OUT.ICO"), [this](DosFile& file) {
                WriteIconFile(file, library);
                return true;
              }).written);
  EXPECT_EQ(ReadWholeFile(dir.file("OUT.ICO")), ReadWholeFile("icons_data/reader/two_icons.ico"));
}

TEST_F(IconFileTest, LibraryLargerThanTheHeapIsOutOfMemoryOnItsLine) {
  std::string content = "ICONVER1.0\r\n";
  for (int i = 0; i < 300; ++i)
    content += "ICON\r\nI" + std::to_string(1000 + i) + "\r\nD1,1\r\nD2,2\r\nENDICON\r\n";
  WriteWholeFile(dir.file("big.ico"), content);
  static int hookCalls;
  hookCalls = 0;
  SetHeapErrorHook([](std::uint32_t) { ++hookCalls; });
  SetHeapBudget(HeapBudget() - MemAvail() + 2000);
  const IconReadResult result = Read(dir.file("big.ico"));
  EXPECT_EQ(result.error, IconFileError::OutOfMemory);
  EXPECT_EQ(hookCalls, 1) << "the reading stops at the first record that found no room";
  // Each icon takes five lines from line 2: a name line is 3 + 5k, a command line 4 or 5.
  EXPECT_GT(result.line, 3);
  EXPECT_NE((result.line - 2) % 5, 0) << "no record is made for an ICON line";
  EXPECT_NE((result.line - 2) % 5, 4) << "nor for an ENDICON line";
  // What was read before memory ran out stays.
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->Name.str(), "I1000");
}

}  // namespace
