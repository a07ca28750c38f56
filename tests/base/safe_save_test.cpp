#include "base/safe_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/dos_files.h"
#include "support/test_support.h"

namespace {

class SafeSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InjectWriteFailureAfter(-1);
    IOResult();
    target = dir.file("MAP.MAP");
    WriteWholeFile(target, "old contents\r\n");
  }
  void TearDown() override {
    InjectWriteFailureAfter(-1);
    IOResult();
  }
  TempDir dir;
  std::string target;
};

// Two saves of one file at once each write a temporary file of their own, created where
// nothing was: the one that commits last replaces the target with its complete file.
TEST_F(SafeSaveTest, EachSaveHasATemporaryFileOfItsOwnBesideTheTarget) {
  SafeSave first, second;
  ASSERT_TRUE(BeginSafeSave(first, target));
  ASSERT_TRUE(BeginSafeSave(second, target));
  EXPECT_EQ(first.temporary, dir.file("MAP.MAP.$$$"));
  EXPECT_EQ(second.temporary, dir.file("MAP.MAP.1.$$$"));
  WriteLine(first.file, "first");
  WriteLine(second.file, "second");
  ASSERT_TRUE(CommitSafeSave(second));
  EXPECT_EQ(ReadWholeFile(target), "second\r\n");
  ASSERT_TRUE(CommitSafeSave(first));
  EXPECT_EQ(ReadWholeFile(target), "first\r\n");
  EXPECT_TRUE(SaveLeftovers(target).empty());
}

TEST_F(SafeSaveTest, CommitReplacesTheTargetAndLeavesNoTemporary) {
  SafeSave save;
  ASSERT_TRUE(BeginSafeSave(save, target));
  WriteLine(save.file, "new");
  // Until the commit the old file is what a reader sees.
  EXPECT_EQ(ReadWholeFile(target), "old contents\r\n");
  ASSERT_TRUE(CommitSafeSave(save));
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(ReadWholeFile(target), "new\r\n");
  EXPECT_FALSE(PathExists(save.temporary));
  EXPECT_EQ(save.file.handle, nullptr);
}

TEST_F(SafeSaveTest, CommitCreatesAMissingTarget) {
  const std::string fresh = dir.file("NEW.ICO");
  SafeSave save;
  ASSERT_TRUE(BeginSafeSave(save, fresh));
  WriteLine(save.file, "ICONVER1.0");
  ASSERT_TRUE(CommitSafeSave(save));
  EXPECT_EQ(ReadWholeFile(fresh), "ICONVER1.0\r\n");
}

TEST_F(SafeSaveTest, FailedWriteKeepsTheOldFileAndItsCode) {
  SafeSave save;
  ASSERT_TRUE(BeginSafeSave(save, target));
  InjectWriteFailureAfter(3);
  WriteLine(save.file, "a longer new content");
  EXPECT_FALSE(CommitSafeSave(save));
  EXPECT_EQ(IOResult(), 101);
  EXPECT_EQ(ReadWholeFile(target), "old contents\r\n");
  EXPECT_FALSE(PathExists(save.temporary));
}

TEST_F(SafeSaveTest, FailedRenameErasesTheTemporary) {
  // A directory cannot be replaced by a file. One in the target's place from the start is
  // refused at once; this one appears while the save is under way.
  const std::string folder = dir.file("FOLDER");
  SafeSave save;
  ASSERT_TRUE(BeginSafeSave(save, folder));
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((folder + "/inside").c_str(), 0755), 0);
  WriteLine(save.file, "x");
  EXPECT_FALSE(CommitSafeSave(save));
  EXPECT_NE(IOResult(), 0);
  EXPECT_FALSE(PathExists(save.temporary));
  EXPECT_TRUE(PathExists(folder + "/inside"));
}

TEST_F(SafeSaveTest, BeginInAMissingDirectoryGivesPathNotFound) {
  SafeSave save;
  EXPECT_FALSE(BeginSafeSave(save, dir.file("nodir/MAP.MAP")));
  EXPECT_EQ(IOResult(), 3);
  EXPECT_EQ(save.file.handle, nullptr);
}

TEST_F(SafeSaveTest, AbandonKeepsThePendingCodeAndTheTarget) {
  SafeSave save;
  ASSERT_TRUE(BeginSafeSave(save, target));
  WriteLine(save.file, "half");
  SetIOResult(152);
  AbandonSafeSave(save);
  EXPECT_EQ(IOResult(), 152);
  EXPECT_EQ(ReadWholeFile(target), "old contents\r\n");
  EXPECT_FALSE(PathExists(save.temporary));
}

// A rename replaces a file whatever its own permissions say; a file its owner made
// read-only must still refuse the save, as writing over it would.
TEST_F(SafeSaveTest, ReadOnlyTargetIsRefusedAndKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to an unprivileged user";
  const std::string folder = dir.file("OWNED");
  const std::string locked = folder + "/LOCKED.MAP";
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteWholeFile(locked, "old contents\r\n");
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(locked.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  const bool refused = AsNobody([&] {
    SafeSave save;
    const bool begun = BeginSafeSave(save, locked);
    const int code = IOResult();
    if (begun) {
      WriteLine(save.file, "new");
      CommitSafeSave(save);
    }
    return !begun && code == 5 && save.file.handle == nullptr && SaveLeftovers(locked).empty();
  });
  EXPECT_TRUE(refused);
  EXPECT_EQ(ReadWholeFile(locked), "old contents\r\n");
  // The owner's own writable file in the same place is replaced as usual.
  ASSERT_EQ(chmod(locked.c_str(), 0644), 0);
  EXPECT_TRUE(AsNobody([&] {
    SafeSave save;
    if (!BeginSafeSave(save, locked)) return false;
    WriteLine(save.file, "new");
    return CommitSafeSave(save);
  }));
  EXPECT_EQ(ReadWholeFile(locked), "new\r\n");
}

// A save under a symbolic link writes the file the link leads to, through a temporary file
// beside that file; the link stays a link. A dangling link gets its file.
TEST_F(SafeSaveTest, ThroughSymbolicLinksTheFileAtTheEndIsReplaced) {
  ASSERT_EQ(mkdir(dir.file("maps").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.file("links").c_str(), 0755), 0);
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // link, what it holds
    const char* saveAs;
    const char* file;  // where the content lands
    bool dangling;     // the file is not there before
  };
  const Case cases[] = {
      {"a link beside its file", {{"LINK.MAP", "MAP.MAP"}}, "LINK.MAP", "MAP.MAP", false},
      {"a relative link from another folder",
       {{"links/L.MAP", "../maps/A.MAP"}},
       "links/L.MAP",
       "maps/A.MAP",
       false},
      {"an absolute link",
       {{"links/ABS.MAP", "@maps/B.MAP"}},
       "links/ABS.MAP",
       "maps/B.MAP",
       false},
      {"a chain of two links",
       {{"links/FIRST", "SECOND"}, {"links/SECOND", "../MAP.MAP"}},
       "links/FIRST",
       "MAP.MAP",
       false},
      {"a dangling link",
       {{"links/GONE.MAP", "../maps/NEW.MAP"}},
       "links/GONE.MAP",
       "maps/NEW.MAP",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.file(c.saveAs), file = dir.file(c.file);
    if (!c.dangling) WriteWholeFile(file, "old contents\r\n");
    ASSERT_EQ(PathExists(file), !c.dangling);
    for (const auto& [link, to] : c.links) {
      const std::string value = to[0] == '@' ? dir.file(to + 1) : to;
      ASSERT_EQ(symlink(value.c_str(), dir.file(link).c_str()), 0);
    }
    SafeSave save;
    ASSERT_TRUE(BeginSafeSave(save, name));
    EXPECT_EQ(std::filesystem::path(save.temporary).lexically_normal(),
              std::filesystem::path(file + ".$$$"));
    EXPECT_TRUE(PathExists(file + ".$$$"));
    WriteLine(save.file, "new");
    ASSERT_TRUE(CommitSafeSave(save));
    EXPECT_EQ(ReadWholeFile(file), "new\r\n");
    EXPECT_EQ(ReadWholeFile(name), "new\r\n");
    for (const auto& [link, to] : c.links) {
      struct stat st {};
      ASSERT_EQ(lstat(dir.file(link).c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << link << " is still a link";
      std::remove(dir.file(link).c_str());
    }
    EXPECT_FALSE(PathExists(file + ".$$$"));
    EXPECT_FALSE(PathExists(name + ".$$$"));
  }
}

// What is no regular file, at the end of a link or not, is refused before anything is
// created: access denied, as a load refuses it; links in a loop: path not found.
TEST_F(SafeSaveTest, WhatIsNoFileIsRefusedAtTheEndOfALinkToo) {
  for (const SpecialKind kind : kSpecialKinds) {
    SCOPED_TRACE(SpecialKindName(kind));
    const std::string special = dir.file("SPECIAL" + std::to_string(static_cast<int>(kind)));
    const SpecialFile made(kind, special);
    ASSERT_TRUE(made.made());
    const std::string link = dir.file("LINK");
    ASSERT_EQ(symlink(special.c_str(), link.c_str()), 0);
    const AlarmWithin noBlock(kNoBlockSeconds);
    for (const std::string& name : {special, link}) {
      SafeSave save;
      EXPECT_FALSE(BeginSafeSave(save, name)) << name;
      EXPECT_EQ(IOResult(), 5) << name;
      EXPECT_EQ(save.file.handle, nullptr);
      EXPECT_FALSE(PathExists(special + ".$$$"));
      EXPECT_FALSE(PathExists(link + ".$$$"));
    }
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::remove(link.c_str());
  }
  SafeSave save;
  EXPECT_FALSE(BeginSafeSave(save, "/dev/null"));
  EXPECT_EQ(IOResult(), 5);
  const std::string loop = dir.file("LOOP");
  ASSERT_EQ(symlink("LOOP", loop.c_str()), 0);
  EXPECT_FALSE(BeginSafeSave(save, loop));
  EXPECT_EQ(IOResult(), 3);
  EXPECT_FALSE(PathExists(loop + ".$$$"));
}

// A file where a temporary file would go may be another save's, under way: it is never
// written over, and the save takes the next name.
TEST_F(SafeSaveTest, AFileUnderTheTemporaryNameIsLeftAlone) {
  WriteWholeFile(target + ".$$$", "another save's temporary");
  SafeSave save;
  ASSERT_TRUE(BeginSafeSave(save, target));
  EXPECT_EQ(save.temporary, target + ".1.$$$");
  WriteLine(save.file, "fresh");
  ASSERT_TRUE(CommitSafeSave(save));
  EXPECT_EQ(ReadWholeFile(target), "fresh\r\n");
  EXPECT_EQ(ReadWholeFile(target + ".$$$"), "another save's temporary");
}

void PauseAtEachStep(int) { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

// Two groups of the same three files committed at once, in two processes: the first pauses
// after each step of its commit, the second commits while the first is half way. The files
// are afterwards all of one group, the one that committed last, and nothing else is left.
TEST_F(SafeSaveTest, TwoGroupsOfOneSetOfFilesAtOnceLeaveAllTheFilesOfOne) {
  const std::vector<std::string> names = {dir.file("m.tmx"), dir.file("m.tsx"),
                                          dir.file("m-icons.png")};
  for (int trial = 0; trial < 3; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    for (const std::string& name : names) WriteWholeFile(name, "old");
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      children[i] = fork();
      if (children[i] == 0) {
        if (i == 0)
          SetSafeSaveStepHook(PauseAtEachStep);
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(60));
        const char* const mark = i == 0 ? "first" : "second";
        const SafeSaveResult result =
            WriteGroupThroughSafeSave(names, [mark](std::size_t, DosFile& file) {
              WriteLine(file, mark);
              return true;
            });
        _exit(result.written ? 0 : 1);
      }
      ASSERT_GT(children[i], 0);
    }
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string first = ReadWholeFile(names[0]);
    EXPECT_TRUE(first == "first\r\n" || first == "second\r\n") << first;
    for (const std::string& name : names) EXPECT_EQ(ReadWholeFile(name), first) << name;
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      entries += entry.path() != target;
    EXPECT_EQ(entries, names.size()) << "a temporary file or a second name was left";
  }
}

}  // namespace
