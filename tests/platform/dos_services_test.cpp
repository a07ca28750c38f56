/*
 * Exercises DOS-style file searching, mask matching, program parameters and the equipment word
 * against real files and the process environment. The directory tests build a small tree in a
 * temporary directory, run a search through one helper that drains FindFirst and FindNext, and
 * compare the names, attributes and sizes it gathers along with the final DosError. DosError, the
 * current directory, the program arguments and NO_COLOR belong to the whole process, so tests that
 * change the directory or the variable put them back.
 */
#include "platform/dos_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// The defaulted comparison covers name, attribute and size, in order, so whole result vectors can
// be compared in one expectation.
struct Found {
  std::string name;
  int attr;
  std::int32_t size;
  bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Found. The switch back to decimal matters because std::hex sticks to the stream and would garble
// the size.
void PrintTo(const Found& f, std::ostream* os) {
  *os << f.name << " 0x" << std::hex << f.attr << std::dec << " " << f.size;
}

// Everything FindFirst/FindNext deliver for Path, and the DosError that ended the search.
std::vector<Found> Search(const std::string& path, std::uint8_t attributes, int& endError) {
  std::vector<Found> found;
  SearchRec entry;
  FindFirst(path, attributes, entry);
  // DosError is the only sign that entry holds a result, so it is tested before each push. A
  // FindFirst that fails at once gives an empty vector.
  while (DosError == 0) {
    found.push_back({entry.Name, entry.Attr, entry.Size});
    FindNext(entry);
  }
  // Keeps the ending code, since the next search overwrites DosError: 18 when the entries run out,
  // 3 when the directory can't be searched.
  endError = DosError;
  return found;
}

class DosFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The contents fix the sizes expected later: 5 bytes here, 2 for noext, 0 for the rest.
    WriteWholeFile(dir.file("alpha.txt"), "12345");
    WriteWholeFile(dir.file("Beta.TXT"), "");
    WriteWholeFile(dir.file("noext"), "ab");
    WriteWholeFile(dir.file(".hidden"), "");
    WriteWholeFile(dir.file("ro.txt"), "");
    // The modes come back as attribute bits: without write permission ro.txt reads as 0x21 rather
    // than 0x20, and locked as 0x11 rather than 0x10.
    chmod(dir.file("ro.txt").c_str(), 0444);
    mkdir(dir.file("sub").c_str(), 0755);
    mkdir(dir.file("locked").c_str(), 0555);
    // The directory itself is listed as ".", so its mode is fixed too; the test expects 0x10 for
    // it, without the read-only bit.
    chmod(dir.path().c_str(), 0755);
  }
  TempDir dir;
};

TEST_F(DosFindTest, StarDotStarWithTheListingMaskFindsFilesAndDirectoriesButNotHidden) {
  int end = 0;
  // Upper case sorts before lower case, so Beta.TXT precedes alpha.txt. Mask 0x35 lacks the hidden
  // bit 0x02, which keeps .hidden out, yet "." and ".." still appear.
  const std::vector<Found> expected = {
      {".", 0x10, 0},      {"..", 0x10, 0},    {"Beta.TXT", 0x20, 0}, {"alpha.txt", 0x20, 5},
      {"locked", 0x11, 0}, {"noext", 0x20, 2}, {"ro.txt", 0x21, 0},   {"sub", 0x10, 0},
  };
  EXPECT_EQ(Search(dir.path() + "/*.*", 0x35, end), expected);
  EXPECT_EQ(end, 18);
}

// Hidden entries and directories need their bit in the mask, while read-only files are delivered
// even with mask 0.
TEST_F(DosFindTest, AttributeMaskSelectsAsDos) {
  struct Case {
    const char* what;
    std::uint8_t attributes;
    std::vector<std::string> names;
  };
  // clang-format off
  const Case cases[] = {
    {"plain files only",          0x00,    {"Beta.TXT", "alpha.txt", "noext", "ro.txt"}},
    {"read-only adds nothing",    ReadOnly, {"Beta.TXT", "alpha.txt", "noext", "ro.txt"}},
    {"hidden too",                Hidden,  {".hidden", "Beta.TXT", "alpha.txt", "noext", "ro.txt"}},
    {"everything",                AnyFile, {".", "..", ".hidden", "Beta.TXT", "alpha.txt",
                                            "locked", "noext", "ro.txt", "sub"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    int end = 0;
    std::vector<std::string> names;
    for (const Found& f : Search(dir.path() + "/*.*", c.attributes, end)) names.push_back(f.name);
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(end, 18) << c.what;
  }
  int end = 0;
  // A hidden file named outright still needs the Hidden bit, and its leading dot adds that
  // attribute to the archive one.
  const auto hidden = Search(dir.path() + "/.hidden", Hidden, end);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0].attr, Hidden | Archive);
}

TEST_F(DosFindTest, MasksPathsAndErrors) {
  struct Case {
    const char* what;
    std::string path;
    std::vector<std::string> names;
    int end;
  };
  // clang-format off
  const Case cases[] = {
    {"extension without regard to case", dir.path() + "/*.txt",   {"Beta.TXT", "alpha.txt", "ro.txt"}, 18},
    {"no extension",                     dir.path() + "/*",       {".", "..", "locked", "noext", "sub"}, 18},
    {"a directory named without mask",   dir.path() + "/sub",     {"sub"},    18},
    {"a file named without mask",        dir.path() + "/ALPHA.TXT", {"alpha.txt"}, 18},
    {"no match",                         dir.path() + "/*.xyz",   {},         18},
    {"missing directory",                dir.path() + "/nodir/*.*", {},       3},
    {"a file as the directory",          dir.path() + "/noext/*.*", {},       3},
  };
  // clang-format on
  for (const Case& c : cases) {
    int end = 0;
    std::vector<std::string> names;
    for (const Found& f : Search(c.path, 0x35, end)) names.push_back(f.name);
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(end, c.end) << c.what;
  }
}

TEST_F(DosFindTest, BareMaskSearchesTheCurrentDirectoryAndGetDirNamesIt) {
  std::string before;
  GetDir(0, before);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  std::string current;
  GetDir(0, current);
  int end = 0;
  const auto found = Search("*.txt", 0x35, end);
  // Goes back before the results are checked, because a failed assertion returns early and would
  // leave later tests in the temporary directory.
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(current, dir.path());
  ASSERT_EQ(found.size(), 3u);
  // Second in order, after Beta.TXT.
  EXPECT_EQ(found[1].name, "alpha.txt");
  EXPECT_EQ(found[1].size, 5);
}

TEST(DosMask, MatchesAsDosDoesWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  // clang-format off
  const Case cases[] = {
    {"a.txt",          "*.*",        true},
    {"noext",          "*.*",        true},
    {".",              "*.*",        true},
    {"..",             "*.*",        true},
    {"noext",          "*",          true},   // "*" is "*.": names without an extension
    {"a.txt",          "*",          false},
    {"readme",         "readme.",    true},
    {"readme.txt",     "readme.",    false},
    {"A.TXT",          "*.txt",      true},
    {"map.hex",        "MAP.HEX",    true},
    {"map.hexx",       "map.hex",    false},
    {"file.txt",       "file?.txt",  true},   // '?' may match nothing at the end of a part
    {"file1.txt",      "file?.txt",  true},
    {"file12.txt",     "file?.txt",  false},
    {"abc",            "a?c",        true},
    {"ac",             "a?c",        false},  // but not in the middle
    {"x",              "?.?",        true},
    {"anything.txt",   "*x.txt",     true},   // what follows '*' in its part is ignored
    {"a.tx",           "*.t*z",      true},
    {"archive.tar.gz", "*.gz",       true},   // split at the last dot
    {"archive.tar.gz", "archive.*",  false},
    {".profile",       "*.profile",  true},
    {"sub",            "sub",        true},
    {"sub",            "",           false},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(MatchesDosMask(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
}

TEST(DosServices, ParamStrCountsAfterTheProgramPath) {
  const char* const arguments[] = {"/usr/bin/plotwyn", "B", "extra"};
  SetProgramArguments(3, arguments);
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(0), "/usr/bin/plotwyn");
  EXPECT_EQ(ParamStr(1), "B");
  EXPECT_EQ(ParamStr(2), "extra");
  EXPECT_EQ(ParamStr(3), "");
  EXPECT_EQ(ParamStr(-1), "");
  // The same array with a smaller count: "B" is still in it, but the count sets the limit, so
  // ParamStr(1) is empty.
  SetProgramArguments(1, arguments);
  EXPECT_EQ(ParamCount(), 0);
  EXPECT_EQ(ParamStr(1), "");
}

TEST(DosServices, EquipmentWordShowsMonochromeWhenNoColorIsSetAndNotEmpty) {
  struct Case {
    const char* noColor;  // null: not in the environment
    int videoBits;
  };
  // An empty NO_COLOR counts as unset. The differing results within one process also require
  // EquipmentWord to look at the environment on each call.
  const Case cases[] = {{nullptr, 0x20}, {"", 0x20}, {"1", 0x30}};
  const char* saved = std::getenv("NO_COLOR");
  // Copied because setenv and unsetenv may invalidate the pointer from getenv. Afterwards saved
  // serves only to tell an unset variable from an empty one, which keep alone can't.
  const std::string keep = saved ? saved : "";
  for (const Case& c : cases) {
    if (c.noColor)
      setenv("NO_COLOR", c.noColor, 1);
    else
      unsetenv("NO_COLOR");
    const std::uint16_t word = EquipmentWord();
    EXPECT_EQ(word & 0x30, c.videoBits) << (c.noColor ? c.noColor : "(unset)");
    EXPECT_EQ(word & 0x01, 0x01) << "disk drives present";
  }
  if (saved)
    setenv("NO_COLOR", keep.c_str(), 1);
  else
    unsetenv("NO_COLOR");
}

}  // namespace
