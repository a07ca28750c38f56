/*
 * Checks that a save goes to a temporary file beside the target and takes the target's place only
 * at the commit, so a save that fails or is abandoned leaves the old contents readable. A save
 * runs from BeginSafeSave through WriteLine on its file to either CommitSafeSave or
 * AbandonSafeSave. Errors travel through the pending code that IOResult hands back, which is
 * shared state, so the fixture resets it around each test.
 */
#include "ui/safe_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/dos_files.h"
#include "support/test_support.h"

namespace {

class SafeSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InjectWriteFailureAfter(-1);
    // Called for its side effect: reading the code clears it, so an error left pending earlier
    // cannot show up in this test.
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

// The suffix is added to the whole name, extension included. Staying in the target's directory
// keeps both names on one file system, which a rename needs.
TEST_F(SafeSaveTest, TemporaryFileSitsBesideTheTarget) {
  EXPECT_EQ(SafeSaveTemporaryName(target), dir.file("MAP.MAP.$$$"));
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
  // The result of the write is not looked at here; the failure has to surface at the commit, which
  // then returns false with code 101 still pending.
  WriteLine(save.file, "a longer new content");
  EXPECT_FALSE(CommitSafeSave(save));
  EXPECT_EQ(IOResult(), 101);
  EXPECT_EQ(ReadWholeFile(target), "old contents\r\n");
  EXPECT_FALSE(PathExists(save.temporary));
}

TEST_F(SafeSaveTest, FailedRenameErasesTheTemporary) {
  // A directory in the target's place cannot be replaced by a file.
  const std::string folder = dir.file("FOLDER");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((folder + "/inside").c_str(), 0755), 0);
  SafeSave save;
  ASSERT_TRUE(BeginSafeSave(save, folder));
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
  // Stands in for an error raised halfway through a save. Closing and erasing the temporary must
  // not overwrite it.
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
  // The unprivileged user must be able to pass through this directory to reach the folder inside
  // it.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteWholeFile(locked, "old contents\r\n");
  // Owning the folder lets that user create and rename files in it, so a refusal can only come
  // from the target's own 0444 mode.
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(locked.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  const bool refused = AsNobody([&] {
    SafeSave save;
    const bool begun = BeginSafeSave(save, locked);
    // Read straight after the begin, before another file operation can change the code; 5 is the
    // DOS code for access denied.
    const int code = IOResult();
    if (begun) {
      WriteLine(save.file, "new");
      CommitSafeSave(save);
    }
    return !begun && code == 5 && save.file.handle == nullptr &&
           !PathExists(SafeSaveTemporaryName(locked));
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

TEST_F(SafeSaveTest, LeftoverTemporaryIsReplaced) {
  // The leftover is longer than the 7 bytes of "fresh\r\n", so any part of it that survived would
  // fail the exact comparison below.
  WriteWholeFile(SafeSaveTemporaryName(target), "stale leftover of a crashed save");
  SafeSave save;
  ASSERT_TRUE(BeginSafeSave(save, target));
  WriteLine(save.file, "fresh");
  ASSERT_TRUE(CommitSafeSave(save));
  EXPECT_EQ(ReadWholeFile(target), "fresh\r\n");
}

}  // namespace
