// File names and paths longer than their 50-character fields, through the program: nothing
// is cut without the user seeing it, and Enter acts on the whole name.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// The 50 characters first drawn one by one into the field on the second message line
// (x = 2 + 8i, y = 11) from log entry From on.
std::string FieldText(const std::vector<LoggedText>& log, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < log.size() && text.size() < 50; ++i)
    if (log[i].y == 11 && log[i].text.size() == 1 &&
        log[i].x == 2 + 8 * static_cast<int>(text.size()))
      text += log[i].text;
  return text;
}

std::size_t IndexOf(const std::vector<LoggedText>& log, const std::string& text) {
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i].text == text) return i;
  return log.size();
}

// A directory under Base whose path is about Length characters long; created.
std::string DeepDirectory(const std::string& base, std::size_t length) {
  std::string path = base;
  while (path.size() + 1 < length) {
    path += "/" + std::string(std::min<std::size_t>(30, length - path.size() - 1), 'd');
    mkdir(path.c_str(), 0755);
  }
  return path;
}

TEST(LongNames, ConfiguredMapPathOf120CharactersSavesUnderItsWholeName) {
  TempDir dir;
  const std::string folder = DeepDirectory(dir.path(), 112);
  const std::string map = folder + "/MAP.MAP";
  ASSERT_EQ(map.size(), 120u);
  // Line feeds only: the save writes CR LF, which shows that the whole name was written.
  WriteWholeFile(map, "HEXMAPVER1.0\n10\n8\n770\nTREE\n");
  WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\n\r\n" + map + "\r\n");
  // Title; Hexmaps, Save, Map: the prompt; Enter, Y to overwrite; Esc, Quit.
  ASSERT_EQ(RunPlotwyn(dir.path(), "SPACE \"hsm\" @shot prompt ENTER \"Y\" ESC \"q\""), 0);
  EXPECT_EQ(ReadWholeFile(map), "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\nTREE\r\n");
  const auto log = ReadTextLog(dir.file("text.log"));
  const std::size_t prompt = IndexOf(
      log, "Enter the filename to SAVE the hex map to. [Esc] to exit. [F1] for a directory.");
  ASSERT_LT(prompt, log.size());
  // The field opens on the end of the name, the cursor after it in the last cell.
  EXPECT_EQ(FieldText(log, prompt), map.substr(71) + " ");
  EXPECT_LT(IndexOf(log, "File exists! Overwrite(Y)?"), log.size());
  EXPECT_EQ(IndexOf(log, "I/O Error Message"), log.size());
}

TEST(LongNames, DirectoryListingOfADirectoryDeeperThanTheField) {
  TempDir dir;
  const std::string folder = DeepDirectory(dir.path(), 80);
  WriteWholeFile(folder + "/DEEP.MAP", "HEXMAPVER1.0\r\n10\r\n8\r\n");
  // No configuration: a key for its message. Hexmaps, Load, F1: the search path is the
  // program's directory; Enter lists it, a key after the listing, Esc, Esc, Quit.
  ASSERT_EQ(RunPlotwyn(folder,
                       "SPACE SPACE \"hl\" F1 @shot path ENTER @shot listing SPACE ESC ESC \"q\""),
            0);
  const auto log = ReadTextLog(folder + "/text.log");
  const std::size_t pathPrompt = IndexOf(log, "Enter the search path. [Esc] to exit.");
  ASSERT_LT(pathPrompt, log.size());
  const std::string searchPath = folder + "/*.*";
  ASSERT_GT(searchPath.size(), 50u);
  EXPECT_EQ(FieldText(log, pathPrompt), searchPath.substr(searchPath.size() - 49) + " ");
  const std::size_t window = IndexOf(log, "Directory");
  ASSERT_LT(window, log.size());
  std::string listed;
  for (std::size_t i = window; i < log.size(); ++i) listed += log[i].text;
  EXPECT_NE(listed.find("DEEP.MAP"), std::string::npos) << listed;
  EXPECT_EQ(IndexOf(log, "No Files!"), log.size());
  EXPECT_EQ(IndexOf(log, "I/O Error Message"), log.size());
}

}  // namespace
