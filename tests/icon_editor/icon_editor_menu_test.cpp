/*
 * Feeds scripted key presses to the icon editor's menu and its commands over a recording backend,
 * then checks what they leave behind. A test fills the fixture's library, runs the menu or one
 * command until it returns, and compares the icons, the cursor, the redraw flag and the global
 * IconsChanged. Drawn text shows which messages appeared and which icons the editor opened. Key
 * lists must match the prompts exactly, because a key left in the queue fails the test.
 */
#include "icon_editor/icon_editor_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/numbers.h"
#include "icons/icon_command.h"
#include "icons/icon_library.h"
#include "icons/icon_notation.h"
#include "support/recording_backend.h"
#include "ui/feedback.h"

namespace {

class IconEditorMenuTest : public UiTest {
 protected:
  IconLibrary library = nullptr;
  // Shared by reference with the commands, which move it; it is null once the library is empty.
  IconDef* cursor = nullptr;
  bool redraw = false;
  // Deliberately not 3.0, so the scale check passes only if the menu itself writes the value.
  double scale = 1.75;
  int hookCalls = 0;

  void SetUp() override {
    UiTest::SetUp();
    IconsChanged = false;
    // The hook lambda captures nothing and reaches the running fixture through this static, which
    // has to be pointed at the new object for each test.
    static IconEditorMenuTest* self;
    self = this;
    SetHeapErrorHook([](std::uint32_t) {
      ++self->hookCalls;
      ShowNotEnoughMemory();
    });
  }

  void TearDown() override {
    ClearIconLibrary(library);
    // IconsChanged is global and outlives the fixture, so it is reset here as well as in SetUp.
    IconsChanged = false;
    UiTest::TearDown();
  }

  // Icons as "NAME:CMD CMD" (no commands after the colon for an empty icon).
  void MakeLibrary(const std::vector<std::string>& icons) {
    AddIcons(library, icons);
    cursor = library;
  }

  std::vector<std::string> Describe() const { return DescribeIcons(library); }

  // Runs Body with Keys queued; each time the program waits with nothing queued the next
  // stage runs. A wait beyond the last stage fails the test.
  void Run(const std::vector<int>& keys, const std::function<void()>& body,
           std::vector<std::function<void()>> stages = {}) {
    Keys(keys);
    std::size_t next = 0;
    // A stage normally pushes the key that ends the wait; if it pushed none, the next empty poll
    // would already run the following stage.
    backend.onEmptyPoll = [&](long) {
      if (next < stages.size()) stages[next++]();
    };
    body();
    // The callback refers to the locals next and stages, so it must be gone before this function
    // returns.
    backend.onEmptyPoll = nullptr;
    EXPECT_EQ(next, stages.size()) << "the program ended before its last stage";
    EXPECT_TRUE(KeyQueueEmpty());
  }

  void Menu(const std::vector<int>& keys) {
    Run(keys, [&] { IconEditorMenu(library, redraw, scale); });
  }

  // Builds keys, then text, then after, and nests for several prompts: Typed({'c'}, "ab",
  // {kEnter}) gives c, a, b, Enter.
  std::vector<int> Typed(std::vector<int> keys, const std::string& text,
                         std::vector<int> after = {}) {
    // The cast keeps characters above 127 from becoming negative key codes where char is signed.
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
  }

  // The names on the title plate of the icon window, in the order the editor opened.
  std::vector<std::string> EditedIcons() const {
    // Titles are recognised by their row alone, so an icon edited twice is listed twice.
    const int titleY = 26 + WorkCenterY - Round(AspectRatio * 150.0);
    std::vector<std::string> names;
    for (const DrawnText& t : backend.texts)
      if (t.y == titleY) names.push_back(t.text);
    return names;
  }

  // What the name prompt's field showed last.
  std::string LastNameField() const {
    std::string last;
    for (const DrawnText& t : JoinFixedText(backend.texts))
      if (t.x == 2 && t.y == 11) last = t.text;
    // Drops the field's padding. For an all-blank field find_last_not_of returns npos, npos + 1
    // wraps to 0, and the whole string is erased.
    last.erase(last.find_last_not_of(' ') + 1);
    return last;
  }
};

TEST_F(IconEditorMenuTest, EnteringSetsTheScaleAndNamesTheMenuLevel) {
  // Starting from both values shows that the menu neither sets nor clears a pending redraw.
  for (bool pending : {false, true}) {
    scale = 1.75;
    redraw = pending;
    backend.texts.clear();
    Menu({kEsc});
    EXPECT_EQ(scale, 3.0);
    EXPECT_EQ(redraw, pending);  // nothing was done that changes the map's picture
    std::vector<std::string> labels;
    for (const DrawnText& t : backend.texts)
      if (t.y == ScreenMaxY - 12) labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"Icon Editor Ver 1.0", "Main Menu"}));
  }
}

TEST_F(IconEditorMenuTest, CreateUpperCasesTheNameOpensTheEditorAndRefusesItTwice) {
  // The first Enter creates TREE and Esc closes its editor. The second c offers Tree, which is
  // refused; Space dismisses the message, one Esc leaves the prompt and the last leaves the menu.
  Menu(Typed(Typed({'c'}, "tree", {kEnter, kEsc, 'c'}), "Tree", {kEnter, kSpace, kEsc, kEsc}));
  EXPECT_EQ(Describe(), std::vector<std::string>{"TREE:"});
  EXPECT_EQ(EditedIcons(), std::vector<std::string>{"TREE"});
  EXPECT_TRUE(Logged("Give the icon a name with a maximum of 8 characters.", 0, 0));
  EXPECT_TRUE(Logged("An Icon already has that name!", 0, 0));
  EXPECT_TRUE(Logged("Press any key to continue...", 0, 12));
  EXPECT_EQ(LastNameField(), "TREE");  // the prompt came back with the refused name
  EXPECT_TRUE(IconsChanged);
  // Cells of the map that named a missing TREE find it now.
  EXPECT_TRUE(redraw);
}

TEST_F(IconEditorMenuTest, CreateRefusesABlankName) {
  Run(Typed({}, "   ", {kEnter, kSpace, kEsc}), [&] { CreateIcon(library, cursor, redraw); });
  EXPECT_TRUE(Logged("Blank values are not allowed as icon names!", 0, 0));
  EXPECT_EQ(library, nullptr);
  EXPECT_EQ(cursor, nullptr);
  EXPECT_FALSE(IconsChanged);
  EXPECT_FALSE(redraw);
}

TEST_F(IconEditorMenuTest, CreateLandsTheCursorOnTheNewIcon) {
  MakeLibrary({"A:", "Z:"});
  Run(Typed({}, "m", {kEnter, kEsc}), [&] { CreateIcon(library, cursor, redraw); });
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->Name.str(), "M");
  EXPECT_EQ(Describe(), (std::vector<std::string>{"A:", "M:", "Z:"}));
}

TEST_F(IconEditorMenuTest, DuplicateCopiesEveryCommandUnderTheNewNameInItsPlace) {
  MakeLibrary({"A:D1,0", "M:M-8,-4 D4,8 L4,-8 D-3,2 M1,1", "Z:"});
  // Down moves from A to M and Enter picks it. No Esc follows the name, since no editor opens that
  // would need closing.
  Run(Typed({kDown, kEnter}, "copy", {kEnter}), [&] { DuplicateIcon(library, cursor, redraw); });
  EXPECT_TRUE(Logged("Choose the icon to duplicate!", 0, 0));
  EXPECT_TRUE(Logged("Give the NEW icon a name with a maximum of 8 characters.", 0, 0));
  EXPECT_EQ(Describe(), (std::vector<std::string>{"A:D1,0", "COPY:M-8,-4 D4,8 L4,-8 D-3,2 M1,1",
                                                  "M:M-8,-4 D4,8 L4,-8 D-3,2 M1,1", "Z:"}));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->Name.str(), "COPY");
  // Describe would look the same if both icons pointed at one command list, so the pointers are
  // compared too.
  EXPECT_NE(cursor->Commands, FindIcon(library, "M")->Commands);  // copies, not shared
  EXPECT_TRUE(IconsChanged);
  EXPECT_EQ(EditedIcons(), std::vector<std::string>{});  // the editor is not opened
}

TEST_F(IconEditorMenuTest, DuplicateOfAnExistingNameAsksAgain) {
  MakeLibrary({"A:D1,0", "B:"});
  Run(Typed({kEnter}, "b", {kEnter, kSpace, kEsc}),
      [&] { DuplicateIcon(library, cursor, redraw); });
  EXPECT_TRUE(Logged("An Icon already has that name!", 0, 0));
  EXPECT_EQ(Describe(), (std::vector<std::string>{"A:D1,0", "B:"}));
  EXPECT_FALSE(IconsChanged);
}

TEST_F(IconEditorMenuTest, DuplicateWithoutMemoryForEveryCommandMakesNoCopy) {
  MakeLibrary({"A:", "M:D1,0 D2,0 D3,0 D4,0", "Z:"});
  IconDef* source = FindIcon(library, "M");
  cursor = source;
  // The name field still holds these two images when the budget is set, but they are freed before
  // the copy is made.
  const std::size_t lineInputImages = ImageSize(0, 0, 64, 11) + ImageSize(0, 0, 6, 9);
  // Enter is left out of the typed keys so that the program waits with the name field open, which
  // lets the first stage measure the heap at that moment.
  Run(Typed({kEnter}, "copy"), [&] { DuplicateIcon(library, cursor, redraw); },
      {[&] {
         // Room for the icon and two of its four commands once the name field is gone.
         SetHeapBudget(HeapBudget() - MemAvail() - lineInputImages + sizeof(IconDef) +
                       3 * sizeof(IconCommand) - 1);
         PushKey(kEnter);
       },
       [&] {
         // Memory is restored only after the failure, while the message is waiting for its key.
         SetHeapBudget(kDefaultHeapBudget);
         PushKey(kSpace);  // the memory message
       }});
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(Describe(), (std::vector<std::string>{"A:", "M:D1,0 D2,0 D3,0 D4,0", "Z:"}));
  // The cursor still points at the very icon it was on, not merely at one with the same name.
  EXPECT_EQ(cursor, source);
  EXPECT_FALSE(IconsChanged);
  EXPECT_FALSE(redraw);
}

TEST_F(IconEditorMenuTest, RemoveTakesEachPickedIconAtOnceDownToAnEmptyLibrary) {
  MakeLibrary({"A:D1,0", "B:", "C:", "D:"});
  // Enter removes A, End jumps to D, Enter removes it, and Esc leaves B and C.
  Run({kEnter, kEnd, kEnter, kEsc}, [&] { RemoveIcons(library, cursor, redraw); });
  EXPECT_TRUE(Logged("Choose icon to remove. [Esc] to abort.", 0, 0));
  EXPECT_EQ(Describe(), (std::vector<std::string>{"B:", "C:"}));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->Name.str(), "C");  // the last was removed: the one before it
  EXPECT_TRUE(redraw);
  EXPECT_TRUE(IconsChanged);

  backend.texts.clear();
  // The cursor starts on C, so the two Enters remove C and then B; Space answers the message about
  // the empty library.
  Run({kEnter, kEnter, kSpace}, [&] { RemoveIcons(library, cursor, redraw); });
  EXPECT_EQ(library, nullptr);
  EXPECT_EQ(cursor, nullptr);
  EXPECT_TRUE(Logged("There are no icons in memory! ", 0, 0));
}

struct NewCase {
  const char* name;
  std::vector<int> keys;  // after N in the menu
  bool cleared;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const NewCase& c, std::ostream* os) { *os << c.name; }

class NewAnswers : public IconEditorMenuTest, public ::testing::WithParamInterface<NewCase> {};

TEST_P(NewAnswers, ClearTheLibraryOnlyOnYesAndAnAnswerThatAllowsIt) {
  const NewCase& c = GetParam();
  MakeLibrary({"A:D1,0", "B:"});
  // Set by hand so that a yes is followed by the second question; there Esc cancels everything,
  // while n goes on to clear the library.
  IconsChanged = true;
  std::vector<int> keys = {'n'};
  keys.insert(keys.end(), c.keys.begin(), c.keys.end());
  keys.push_back(kEsc);
  Menu(keys);
  if (c.cleared) {
    EXPECT_EQ(library, nullptr);
    EXPECT_FALSE(IconsChanged);
    EXPECT_TRUE(redraw);
  } else {
    EXPECT_EQ(Describe(), (std::vector<std::string>{"A:D1,0", "B:"}));
    EXPECT_TRUE(IconsChanged);
    EXPECT_FALSE(redraw);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, NewAnswers, ::testing::Values(
  NewCase{"No",            {'n'},            false},
  NewCase{"Esc",           {kEsc},           false},
  NewCase{"YesThenEsc",    {'y', kEsc},      false},
  NewCase{"YesThenNo",     {'y', 'n'},       true},
  NewCase{"YesThenLowerN", {'y', 'N'},       true}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(IconEditorMenuTest, NewWithoutChangesAsksNothingMore) {
  MakeLibrary({"A:"});
  // With nothing changed, y clears at once and Esc leaves the menu. Had a second question come up,
  // Esc would have cancelled it and the library would remain.
  Menu({'n', 'y', kEsc});
  EXPECT_EQ(library, nullptr);
  EXPECT_TRUE(redraw);
}

struct EditCase {
  const char* name;
  std::vector<int> keys;
  // Expected title plates in opening order, with repeats.
  std::vector<std::string> edited;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditChooser : public IconEditorMenuTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditChooser, StartsWhereTheCursorWasLeft) {
  const EditCase& c = GetParam();
  MakeLibrary({"ALPHA:", "BRAVO:D1,1", "CHARLIE:"});
  std::vector<int> keys = c.keys;
  // Each case's own keys end with the chooser closed, so this Esc leaves the menu.
  keys.push_back(kEsc);
  Menu(keys);
  EXPECT_EQ(EditedIcons(), c.edited);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, EditChooser, ::testing::Values(
  // The chooser opens on the first icon at the start of a visit.
  EditCase{"FirstIcon",       {'e', kEnter, kEsc, kEsc},                              {"ALPHA"}},
  // Esc after moving leaves the cursor on the highlighted icon for the next Edit.
  EditCase{"AfterEsc",        {'e', kDown, kDown, kEsc, 'e', kEnter, kEsc, kEsc},     {"CHARLIE"}},
  // After an edit the chooser opens again on the icon just edited.
  EditCase{"AfterAnEdit",     {'e', kDown, kEnter, kEsc, kEnter, kEsc, kEsc},         {"BRAVO", "BRAVO"}},
  // A cancelled Load still puts the cursor back on the first icon.
  EditCase{"AfterACancelledLoad", {'e', kDown, kDown, kEsc, 'l', kEsc, 'e', kEnter, kEsc, kEsc}, {"ALPHA"}}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(IconEditorMenuTest, LoadMarksTheMapForRedrawingWhateverTheDialogDid) {
  MakeLibrary({"A:"});
  // The first Esc cancels the dialog, the second leaves the menu.
  Menu({'l', kEsc, kEsc});
  EXPECT_TRUE(redraw);
}

TEST_F(IconEditorMenuTest, EditOnAnEmptyLibraryShowsTheChoosersMessage) {
  // Edit, duplicate and remove each sound one tone and wait for a key, which Space supplies,
  // giving three tones in all.
  Menu({'e', kSpace, 'd', kSpace, 'r', kSpace, kEsc});
  EXPECT_EQ(backend.tones, 3);
  EXPECT_FALSE(redraw);
  EXPECT_FALSE(IconsChanged);
}

}  // namespace
