/*
 * Makes edits to a small icon library while logging them as undo steps, then checks that undo and
 * redo restore the library text, the change flag and the cursor. An edit alters the live library
 * and records itself in the log, and BeginUndoStep and EndUndoStep bracket the edits that form one
 * step. The table-driven walks compare the real library with a model kept as a list of described
 * states and a position in it. The separate tests after them cover cursor placement, steps limited
 * to one icon's commands, and an undo that runs out of memory. IconsChanged is shared by the
 * edits, the undo calls and the tests, so a new Editor resets it.
 */
#include "icons/icon_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/memory.h"
#include "icons/icon_command.h"

namespace {

// The library as the user sees it: each icon as NAME:CMD,CMD in name order.
std::string Describe(IconLibrary library) {
  std::string text;
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) {
    if (!text.empty()) text += ' ';
    text += icon->Name.str() + ':';
    for (const IconCommand* c = icon->Commands; c != nullptr; c = c->Next) {
      text += c->Text.str();
      if (c->Next != nullptr) text += ',';
    }
  }
  return text;
}

// The expectation does not stop the test: a text that fails to parse is reported along with
// itself, and the command is still returned.
IconCommand Command(const char* text) {
  IconCommand command;
  command.Text = text;
  std::string message;
  EXPECT_TRUE(ParseCommand(text, command.Code, message)) << text;
  return command;
}

// The edits, made as the Icon Editor makes them: the library and the step together.
struct Editor {
  IconLibrary library = nullptr;
  UndoLog history;
  IconDef* cursor = nullptr;

  Editor() {
    // The start: HILL with two commands, TREE with one, saved.
    Create("HILL");
    Append("HILL", "M-8,-4");
    Append("HILL", "D4,8");
    Create("TREE");
    Append("TREE", "D0,9");
    // The setup calls above record themselves too. Dropping those records makes the two-icon
    // library the oldest state, so an undo with no edit before it finds nothing. The flag is reset
    // last because Create and Append set it.
    ClearUndoLog(history);
    IconsChanged = false;
  }
  ~Editor() { ClearIconLibrary(library); }

  IconDef* Find(const char* name) { return FindIcon(library, IconName(name)); }

  void Create(const char* name) {
    ASSERT_TRUE(AddIcon(library, cursor, IconName(name)));
    RecordIconAdded(history, cursor->Name);
    IconsChanged = true;
  }
  void Duplicate(const char* source, const char* name) {
    // Found before the new icon is added, since AddIcon moves the cursor to the new icon and the
    // source must stay reachable for the copy loop.
    IconDef* from = Find(source);
    ASSERT_TRUE(AddIcon(library, cursor, IconName(name)));
    RecordIconAdded(history, cursor->Name);
    IconCommand* last = nullptr;
    for (const IconCommand* c = from->Commands; c != nullptr; c = c->Next) {
      // InsertCommandAfter moves last on to the command it has just put in. The copies therefore
      // keep the source's order, and the index and record on the next line are those of the new
      // command.
      ASSERT_TRUE(InsertCommandAfter(cursor->Commands, last, *c));
      RecordCommandInserted(history, cursor->Name, CommandIndex(cursor->Commands, last), *last);
    }
    IconsChanged = true;
  }
  void Remove(const char* name) {
    cursor = Find(name);
    // Recorded while the icon still exists, because the log needs its name and commands to bring
    // it back. DeleteIcon then moves the cursor off the deleted icon. The name must be in the
    // library, as the result of Find is dereferenced unchecked.
    RecordIconRemoved(history, *cursor);
    DeleteIcon(library, cursor);
    IconsChanged = true;
  }
  // With marks false the step is logged but does not count as a change, and IconsChanged keeps its
  // value.
  void Append(const char* name, const char* text, bool marks = true) {
    IconDef* icon = Find(name);
    // Null for an icon without commands. After the insertion it points at the new command, which
    // is what gets recorded.
    IconCommand* at = LastCommand(icon->Commands);
    ASSERT_TRUE(InsertCommandAfter(icon->Commands, at, Command(text)));
    RecordCommandInserted(history, icon->Name, CommandIndex(icon->Commands, at), *at, marks);
    if (marks) IconsChanged = true;
  }
  void InsertFirst(const char* name, const char* text, bool marks = true) {
    IconDef* icon = Find(name);
    IconCommand* at = icon->Commands;
    ASSERT_TRUE(InsertCommandBefore(icon->Commands, at, Command(text)));
    RecordCommandInserted(history, icon->Name, 0, *at, marks);
    if (marks) IconsChanged = true;
  }
  // A changed line is logged as a deletion and an insertion at the same index. The old command
  // must be recorded before its text and code are overwritten in place. Both records belong to one
  // step, so a single undo brings the old line back.
  void Change(const char* name, std::uint32_t index, const char* text) {
    IconDef* icon = Find(name);
    IconCommand* at = CommandAt(icon->Commands, index);
    RecordCommandDeleted(history, icon->Name, index, *at);
    const IconCommand changed = Command(text);
    at->Text = changed.Text;
    at->Code = changed.Code;
    RecordCommandInserted(history, icon->Name, index, *at);
    IconsChanged = true;
  }
  void Delete(const char* name, std::uint32_t index) {
    IconDef* icon = Find(name);
    IconCommand* at = CommandAt(icon->Commands, index);
    // Must come before DeleteCommand, which ends the life of the command that at points to.
    RecordCommandDeleted(history, icon->Name, index, *at);
    DeleteCommand(icon->Commands, at);
    IconsChanged = true;
  }
  void ClearCommandsOf(const char* name) {
    IconDef* icon = Find(name);
    // The whole list is handed to the log before it is emptied; afterwards there would be nothing
    // left to restore.
    RecordCommandsCleared(history, icon->Name, icon->Commands);
    ClearCommands(icon->Commands);
    IconsChanged = true;
  }
};

struct Key {
  enum Kind { Edit, Undo, Redo, Save } kind;
  // Set for Edit keys alone; it stays null for Undo, Redo and Save, where the walk does not call
  // it.
  void (*edit)(Editor&) = nullptr;
};

struct Walk {
  const char* name;
  std::vector<Key> keys;
};

// clang-format off
const Key kUndo{Key::Undo}, kRedo{Key::Redo}, kSave{Key::Save};
Key Do(void (*edit)(Editor&)) { return {Key::Edit, edit}; }

void CreateRock(Editor& e)     { e.Create("ROCK"); }
void DuplicateHill(Editor& e)  { e.Duplicate("HILL", "DUNE"); }
void RemoveHill(Editor& e)     { e.Remove("HILL"); }
void RemoveTree(Editor& e)     { e.Remove("TREE"); }
void AppendToHill(Editor& e)   { e.Append("HILL", "L1,1"); }
void FirstOfTree(Editor& e)    { e.InsertFirst("TREE", "M1,1"); }
void ChangeHill(Editor& e)     { e.Change("HILL", 1, "D5,5"); }
void DeleteFirst(Editor& e)    { e.Delete("HILL", 0); }
// Index 1 is the last command while HILL has two. In the walk through each place, the append and
// the deletion of the first leave D4,8 and L1,1, so this removes L1,1.
void DeleteLast(Editor& e)     { e.Delete("HILL", 1); }
void ClearHill(Editor& e)      { e.ClearCommandsOf("HILL"); }
void Placeholder(Editor& e)    { e.Append("TREE", "M0,0", false); }
// Needs Placeholder first: TREE starts with D0,9 alone at index 0, and the placeholder M0,0 lands
// at index 1.
void ChangePlaceholder(Editor& e) { e.Change("TREE", 1, "D2,2"); }

// The keys run in order on a fresh Editor. In the placeholder walk the model's marks end as false,
// false, true; the last undo stands at state 1, and as step 1 marks no change, IconsChanged must
// be false there although the text differs from the saved one.
const std::vector<Walk> kWalks = {
  {"create",                 {Do(CreateRock), kUndo, kRedo, kUndo}},
  {"duplicate",              {Do(DuplicateHill), kUndo, kRedo}},
  {"remove gives back every command", {Do(RemoveHill), kUndo, kRedo, kUndo}},
  {"one remove per icon",    {Do(RemoveHill), Do(RemoveTree), kUndo, kUndo, kRedo, kRedo}},
  {"commands in each place", {Do(AppendToHill), Do(FirstOfTree), Do(DeleteFirst), Do(DeleteLast),
                              kUndo, kUndo, kUndo, kUndo, kRedo, kRedo, kRedo, kRedo}},
  {"a changed line",         {Do(ChangeHill), kUndo, kRedo}},
  {"clear all commands",     {Do(ClearHill), kUndo, kRedo, kUndo}},
  {"a command of a removed icon", {Do(AppendToHill), Do(RemoveHill), kUndo, kUndo, kRedo, kRedo}},
  {"a new step drops the redo",   {Do(CreateRock), kUndo, Do(AppendToHill), kRedo, kUndo}},
  {"a placeholder is no change",  {Do(Placeholder), kUndo, kRedo, Do(ChangePlaceholder), kUndo}},
  {"back to the saved state",     {Do(CreateRock), kSave, Do(RemoveTree), kUndo, kUndo, kRedo}},
};
// clang-format on

void PrintTo(const Walk& walk, std::ostream* os) { *os << walk.name; }

class IconHistoryWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(IconHistoryWalk, ComesBackToEveryStateItPassed) {
  Editor e;
  // The model: every library the walk passed, whether each counts as a change against the
  // saved one, and where the walk stands.
  std::vector<std::string> states{Describe(e.library)};
  std::vector<bool> changes{false};  // changes[i]: step i marks a change
  std::size_t at = 0, saved = 0;
  // The steps between the saved position and the current one decide, whichever lies ahead. Saved
  // at 1 and standing at 0, step 1 is looked at; standing at 1 again, the range is empty and
  // nothing has changed.
  const auto changedSinceSaved = [&] {
    for (std::size_t i = std::min(at, saved) + 1; i <= std::max(at, saved); ++i)
      if (changes[i]) return true;
    return saved == SIZE_MAX;
  };
  for (std::size_t i = 0; i < GetParam().keys.size(); ++i) {
    const Key& key = GetParam().keys[i];
    switch (key.kind) {
      case Key::Edit: {
        BeginUndoStep(e.history);
        key.edit(e);
        ASSERT_EQ(EndUndoStep(e.history), StepRecorded::Recorded);
        // Taken from the log's own newest step, so the model follows what was recorded and not
        // what the edit was meant to do.
        const bool marks = StepToUndo(e.history)->marksChange;
        // A new step drops the states that could have been redone. After one edit and its undo, at
        // is 0, so one state is kept and the new one becomes state 1; a redo then finds nothing.
        states.resize(at + 1);
        changes.resize(at + 1);
        if (saved > at) saved = SIZE_MAX;
        states.push_back(Describe(e.library));
        changes.push_back(marks);
        ++at;
        break;
      }
      case Key::Undo:
        EXPECT_EQ(UndoIconStep(e.library, e.history, e.cursor).outcome,
                  at > 0 ? UndoOutcome::Done : UndoOutcome::Nothing);
        if (at > 0) --at;
        break;
      case Key::Redo: {
        // A redo is possible while a state lies beyond the current one; otherwise the call must
        // report Nothing and the position stays.
        const bool can = at + 1 < states.size();
        EXPECT_EQ(RedoIconStep(e.library, e.history, e.cursor).outcome,
                  can ? UndoOutcome::Done : UndoOutcome::Nothing);
        if (can) ++at;
        break;
      }
      case Key::Save:
        MarkUndoSaved(e.history);
        IconsChanged = false;
        saved = at;
        break;
    }
    EXPECT_EQ(Describe(e.library), states[at]) << "after key " << i + 1;
    // After an edit or a save the test code has set the flag itself, so checking it there would
    // prove nothing about the undo code.
    if (key.kind == Key::Undo || key.kind == Key::Redo) {
      EXPECT_EQ(IconsChanged, changedSinceSaved()) << "after key " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Walks, IconHistoryWalk, ::testing::ValuesIn(kWalks));

TEST(IconHistory, TheBrowsingCursorLandsOnTheIconBroughtBack) {
  Editor e;
  BeginUndoStep(e.history);
  e.Remove("HILL");
  EndUndoStep(e.history);
  // Removing HILL left the cursor on TREE, so the undo has to move it for the next check to hold.
  EXPECT_EQ(e.cursor, e.Find("TREE"));
  const IconStepTaken taken = UndoIconStep(e.library, e.history, e.cursor);
  EXPECT_EQ(e.cursor, e.Find("HILL"));
  EXPECT_FALSE(taken.commandsOnly);
  EXPECT_EQ(taken.icon, IconName("HILL"));
}

TEST(IconHistory, TheCommandEditorTakesOnlyStepsOfItsOwnIcon) {
  Editor e;
  BeginUndoStep(e.history);
  e.Append("HILL", "L1,1");
  EndUndoStep(e.history);
  BeginUndoStep(e.history);
  e.Create("ROCK");
  EndUndoStep(e.history);
  // The newest step concerns ROCK, yet it is refused here because it adds an icon and does not
  // merely alter commands. UndoIconStep below takes it back, which uncovers the step of HILL.
  EXPECT_EQ(UndoIconCommands(e.history, "ROCK", e.Find("ROCK")->Commands).outcome,
            UndoOutcome::Nothing)
      << "creating ROCK is a step of the library";
  UndoIconStep(e.library, e.history, e.cursor);
  EXPECT_EQ(UndoIconCommands(e.history, "TREE", e.Find("TREE")->Commands).outcome,
            UndoOutcome::Nothing)
      << "a step of HILL";
  const IconStepTaken taken = UndoIconCommands(e.history, "HILL", e.Find("HILL")->Commands);
  EXPECT_EQ(taken.outcome, UndoOutcome::Done);
  EXPECT_TRUE(taken.commandsOnly);
  // HILL held M-8,-4 at 0 and D4,8 at 1, so the appended L1,1 was at 2.
  EXPECT_EQ(taken.index, 2u) << "the place of the command taken back";
  EXPECT_EQ(Describe(e.library), "HILL:M-8,-4,D4,8 TREE:D0,9");
  // The refusal must leave the step in place, since the same redo is then expected to succeed for
  // HILL.
  EXPECT_EQ(RedoIconCommands(e.history, "TREE", e.Find("TREE")->Commands).outcome,
            UndoOutcome::Nothing);
  EXPECT_EQ(RedoIconCommands(e.history, "HILL", e.Find("HILL")->Commands).outcome,
            UndoOutcome::Done);
}

// A step is taken whole or not at all: without memory for all of a removed icon's commands,
// what was brought back is taken away again, and the library, the cursor and the history
// stay as they were, so that the undo works once there is memory.
TEST(IconHistory, AnUndoWithoutMemoryPartWayChangesNothing) {
  Editor e;
  BeginUndoStep(e.history);
  e.Remove("HILL");
  EndUndoStep(e.history);
  const std::string removed = Describe(e.library);
  IconDef* const cursor = e.cursor;
  // Room for none, for the icon alone, and for the icon and one of its two commands.
  for (std::size_t room :
       {std::size_t{0}, sizeof(IconDef), sizeof(IconDef) + sizeof(IconCommand)}) {
    SCOPED_TRACE(std::to_string(room) + " bytes of room");
    const std::size_t budget = HeapBudget();
    // Budget less available memory is what is in use now, so adding room leaves exactly that many
    // bytes free. HILL needs one IconDef and two IconCommands, so even the largest room falls one
    // command short.
    SetHeapBudget(HeapBudget() - MemAvail() + room);
    const IconStepTaken taken = UndoIconStep(e.library, e.history, e.cursor);
    // Restored before the checks, so that the next round starts from the full budget and the final
    // undo has memory to succeed.
    SetHeapBudget(budget);
    EXPECT_EQ(taken.outcome, UndoOutcome::OutOfMemory);
    EXPECT_EQ(Describe(e.library), removed);
    EXPECT_EQ(e.cursor, cursor);
    EXPECT_TRUE(IconsChanged);
    EXPECT_TRUE(CanUndo(e.history));
  }
  EXPECT_EQ(UndoIconStep(e.library, e.history, e.cursor).outcome, UndoOutcome::Done);
  EXPECT_EQ(Describe(e.library), "HILL:M-8,-4,D4,8 TREE:D0,9");
  EXPECT_FALSE(IconsChanged) << "back at the saved state";
}

}  // namespace
