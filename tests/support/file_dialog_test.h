#pragma once
// A fixture for the file dialogs (load and save of maps and icons): the messages they drew,
// a scratch directory, and no write failure or pending file result left over from a test.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/safe_save.h"
#include "platform/key_codes.h"
#include "support/recording_backend.h"
#include "support/test_support.h"

// The save dialog's keys and what they lead to, the same for the map and the icon library:
// the content of the file before (or none), the keys, whether the work was saved, and how
// often the file-name prompt was shown.
struct SaveDialogCase {
  const char* what;
  const char* existing;
  std::vector<int> keys;
  bool saved;
  int prompts;
};
// clang-format off
inline const SaveDialogCase kSaveDialogCases[] = {
  {"Esc",          nullptr, {kEsc}, false, 1},
  {"Enter",        nullptr, {kEnter}, true, 1},
  {"F1 and back",  nullptr, {kF1, kEsc, kEnter}, true, 2},
  {"empty name",   nullptr, {kCtrlBackspace, kEnter, kEsc}, false, 2},
  {"overwrite n",  "old",   {kEnter, 'n', kEsc}, false, 2},
  {"overwrite Y",  "old",   {kEnter, 'Y'}, true, 1},
  {"overwrite y",  "old",   {kEnter, 'y'}, true, 1},
};
// clang-format on

class FileDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InjectWriteFailureAfter(-1);
    IOResult();
  }
  void TearDown() override {
    InjectWriteFailureAfter(-1);
    IOResult();
    UiTest::TearDown();
  }

  // The whole strings drawn since the last call (the one-character pieces of fixed-pitch
  // text, such as the file name under the loading message, left out).
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const DrawnText& t : backend.texts)
      if (t.text.size() > 1) out.push_back(t.text);
    backend.texts.clear();
    return out;
  }
  bool Shown(const std::string& text) {
    const std::vector<std::string> all = Messages();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  long Count(const std::vector<std::string>& list, const std::string& text) {
    return std::count(list.begin(), list.end(), text);
  }

  // A name that is no file (one that would block or never end, or a directory) is refused
  // by both dialogs with access denied, at once; the prompt comes back and nothing is
  // written in its place. Save(path) readies what it saves, runs the save dialog on Path
  // and checks that the work is still unsaved; Load marks the work saved, runs the load
  // dialog and checks what it left. Each dialog gets Enter, Space and Esc.
  void ExpectDialogsRefuseWhatIsNoFile(const std::string& savePrompt, const std::string& loadPrompt,
                                       const std::function<void(const std::string&)>& save,
                                       const std::function<void()>& load) {
    for (const SpecialKind kind : kSpecialKinds) {
      SCOPED_TRACE(SpecialKindName(kind));
      const std::string path = dir.file(std::string("SPECIAL") + std::to_string(int(kind)));
      const SpecialFile special(kind, path);
      ASSERT_TRUE(special.made());
      const AlarmWithin noBlock(kNoBlockSeconds);
      Keys({kEnter, ' ', kEsc});
      backend.texts.clear();
      save(path);
      EXPECT_TRUE(KeyQueueEmpty());
      std::vector<std::string> messages = Messages();
      EXPECT_EQ(Count(messages, "Error #5 - File access denied."), 1);
      EXPECT_EQ(Count(messages, "File exists! Overwrite(Y)?"), 0);
      EXPECT_EQ(Count(messages, savePrompt), 2);
      struct stat st {};
      ASSERT_EQ(lstat(path.c_str(), &st), 0);
      EXPECT_FALSE(S_ISREG(st.st_mode));
      EXPECT_TRUE(SaveLeftovers(path).empty());

      Keys({kEnter, ' ', kEsc});
      load();
      EXPECT_TRUE(KeyQueueEmpty());
      messages = Messages();
      EXPECT_EQ(Count(messages, "Error #5 - File access denied."), 1);
      EXPECT_EQ(Count(messages, loadPrompt), 2);
    }
  }

  TempDir dir;
};
