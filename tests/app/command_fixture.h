#pragma once
// What the end-to-end tests of plotwyn export and import share: a scratch directory with a
// directory "work" in it where the program runs, its runs with standard error in a file
// beside "work" (so not a terminal, and not among the files a run leaves in "work"), and
// reading back the texts a run wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

struct CommandRun {
  int status = -1;
  std::string errors;  // what went to standard error
};

// Runs "plotwyn ARGS" in Dir with standard error in a file beside Dir, read back into the
// run and removed.
inline CommandRun RunCommand(const std::string& dir, const std::vector<std::string>& args) {
  const std::string errorsPath = dir + "/../stderr.txt";
  CommandRun run;
  run.status = RunPlotwynWithArgs(dir, args, 0, errorsPath);
  run.errors = ReadWholeFile(errorsPath);
  std::filesystem::remove(errorsPath);
  return run;
}

// A fixture with the directory "work" made for each test.
class WorkDirTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string work;  // the directory the command runs in, beside the error file

  void SetUp() override {
    work = dir.file("work");
    std::filesystem::create_directory(work);
  }
  std::string File(const std::string& name) const { return work + "/" + name; }
};

// WorkDirTest with the bundled SAMPLE.MAP, TERRAIN.ICO and PLOTWY.CFG in "work".
class ExamplesWorkDirTest : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    for (const char* name : {"SAMPLE.MAP", "TERRAIN.ICO", "PLOTWY.CFG"})
      std::filesystem::copy_file(std::string(PLOTWYN_SOURCE_DIR) + "/examples/" + name,
                                 work + "/" + name);
  }
};

// The first group of each match of Pattern in Text.
inline std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    found.insert((*it)[1]);
  return found;
}
