#include "base/undo_log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/memory.h"

namespace {

// The document under the history: one number, which every edit replaces.
struct Change {
  int before, after;
};

// What the history should do, kept as plainly as possible: the steps kept, how many are done,
// and which of the states (0 = before the first kept step) was saved, -1 when none can be.
struct Model {
  struct Step {
    int before, after;
    bool marks;
  };
  std::vector<Step> steps;
  std::size_t done = 0;
  long saved = 0;
  int value = 0;

  void Edit(int to, bool marks) {
    steps.resize(done);
    // A save beyond done lay on the redo branch just cut off and can't be reached again: with
    // saved 3 and done 1 it becomes -1.
    if (saved > static_cast<long>(done)) saved = -1;
    steps.push_back({value, to, marks});
    ++done;
    value = to;
  }
  // The edit stands but can't be undone. The older steps go too, because their values no longer
  // lead to the current one, and with them any way back to the saved state.
  void EditWithoutStep(int to) {
    value = to;
    steps.clear();
    done = 0;
    saved = -1;
  }
  void Undo() {
    if (done > 0) value = steps[--done].before;
  }
  void Redo() {
    if (done < steps.size()) value = steps[done++].after;
  }
  void Save() { saved = static_cast<long>(done); }
  // Unlike EditWithoutStep, this sets saved to 0, so the current value counts as saved.
  void Clear() {
    steps.clear();
    done = 0;
    saved = 0;
  }
  // Dropping the oldest done step moves every state down by one: saved 2 becomes 1, while saved 0,
  // the state before that step, is lost. With nothing done, the last redo step goes instead, and a
  // save beyond the new end is lost.
  void DropOne() {
    if (done > 0) {
      steps.erase(steps.begin());
      --done;
      saved = saved > 0 ? saved - 1 : -1;
    } else if (!steps.empty()) {
      steps.pop_back();
      if (saved > static_cast<long>(steps.size())) saved = -1;
    }
  }
  // The document counts as saved when no step between the saved and the current state marks a
  // change, in either direction. For saved 1 and done 3 it looks at steps 1 and 2; when the two
  // are equal the range is empty and the answer is true.
  bool AtSaved() const {
    if (saved < 0) return false;
    const std::size_t low = std::min<std::size_t>(saved, done);
    const std::size_t high = std::max<std::size_t>(saved, done);
    for (std::size_t i = low; i < high; ++i)
      if (steps[i].marks) return false;
    return true;
  }
};

// The same document under the real history.
struct Document {
  UndoLog log;
  int value = 0;

  StepRecorded Edit(int to, bool marks) {
    BeginUndoStep(log);
    AddRecordToUndoStep(log, Change{value, to}, marks);
    value = to;
    return EndUndoStep(log);
  }
  UndoOutcome Undo() {
    return UndoWith(log, [&](const UndoStep& step) {
      value = RecordAt<Change>(step, 0).before;
      return true;
    });
  }
  UndoOutcome Redo() {
    return RedoWith(log, [&](const UndoStep& step) {
      value = RecordAt<Change>(step, 0).after;
      return true;
    });
  }
  // An undo or redo that runs out of memory part-way: it has taken back what it changed, so
  // the value is as it was.
  UndoOutcome Fail(bool redo) {
    const auto apply = [](const UndoStep&) { return false; };
    return redo ? RedoWith(log, apply) : UndoWith(log, apply);
  }
};

// A heap with no room left beyond what is held now, not even what the history holds.
struct NoRoom {
  std::size_t saved = HeapBudget();
  // With a budget of 1000, 700 available and 100 held by histories, 300 are in use and the budget
  // becomes 200, so giving up every step still frees no room.
  NoRoom() { SetHeapBudget(HeapBudget() - MemAvail() - UndoBytesHeld()); }
  ~NoRoom() { SetHeapBudget(saved); }
};

struct Walk {
  const char* name;
  // E an edit, P an edit that is no change, U undo, R redo, S save, C clear (a new or
  // loaded document), D the heap takes back one step, F an edit whose step finds no memory,
  // X and Y an undo and a redo that run out of memory part-way.
  const char* actions;
};

// clang-format off
constexpr Walk kWalks[] = {
  {"undo and redo past both ends",          "EEEUUUURRRR"},
  {"back to the saved state and on",        "EESURUU"},
  {"saved state in a dropped redo branch",  "EESUUERRU"},
  {"a new step drops the redo",             "EUERU"},
  {"no-change steps keep the saved state",  "SPPUURRE"},
  {"no-change step after a change",         "ESPUPEUU"},
  {"saving after undos",                    "EEEUSRUUR"},
  {"the oldest step taken back",            "EEESDUUURR"},
  {"the saved base taken back",             "SEEDUU"},
  {"nothing done: the farthest redo goes",  "EEEUUUDRRRU"},
  {"a step without memory",                 "ESEFURE"},
  {"clear",                                 "EESECUURE"},
  {"save in the redo branch",               "EEUSUREU"},
  {"undo and redo without memory",          "EESXUYRXXUU"},
  {"nothing to fail on",                    "XYEYUXUU"},
};
// clang-format on

void PrintTo(const Walk& walk, std::ostream* os) { *os << walk.actions; }

class UndoWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(UndoWalk, FollowsTheModel) {
  Model model;
  Document doc;
  int next = 1;
  const std::string actions = GetParam().actions;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    switch (actions[i]) {
      case 'E':
      case 'P':
        model.Edit(next, actions[i] == 'E');
        EXPECT_EQ(doc.Edit(next, actions[i] == 'E'), StepRecorded::Recorded);
        ++next;
        break;
      case 'F': {
        NoRoom noRoom;
        model.EditWithoutStep(next);
        EXPECT_EQ(doc.Edit(next, true), StepRecorded::OutOfMemory);
        ++next;
        break;
      }
      case 'U': {
        const bool could = model.done > 0;
        model.Undo();
        EXPECT_EQ(doc.Undo(), could ? UndoOutcome::Done : UndoOutcome::Nothing);
        break;
      }
      case 'R': {
        const bool could = model.done < model.steps.size();
        model.Redo();
        EXPECT_EQ(doc.Redo(), could ? UndoOutcome::Done : UndoOutcome::Nothing);
        break;
      }
      case 'S':
        model.Save();
        MarkUndoSaved(doc.log);
        break;
      case 'C':
        model.Clear();
        ClearUndoLog(doc.log);
        break;
      case 'D':
        model.DropOne();
        EXPECT_TRUE(ReclaimOldestUndoStep(0));
        break;
      case 'X':
      case 'Y': {
        const bool redo = actions[i] == 'Y';
        const bool could = redo ? model.done < model.steps.size() : model.done > 0;
        EXPECT_EQ(doc.Fail(redo), could ? UndoOutcome::OutOfMemory : UndoOutcome::Nothing);
        break;
      }
    }
    const std::string where = "after " + actions.substr(0, i + 1);
    EXPECT_EQ(doc.value, model.value) << where;
    EXPECT_EQ(CanUndo(doc.log), model.done > 0) << where;
    EXPECT_EQ(CanRedo(doc.log), model.done < model.steps.size()) << where;
    EXPECT_EQ(AtSavedState(doc.log), model.AtSaved()) << where;
  }
}

// Test names may not hold spaces or punctuation, so "clear" stays and "save in the redo branch"
// becomes save_in_the_redo_branch.
INSTANTIATE_TEST_SUITE_P(Walks, UndoWalk, ::testing::ValuesIn(kWalks), [](const auto& p) {
  std::string name;
  for (const char* c = p.param.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

TEST(UndoLog, AStepOfManyRecordsComesBackWholeAndItsMemoryGoesBack) {
  const std::size_t before = MemAvail();
  {
    UndoLog log;
    BeginUndoStep(log);
    for (int i = 0; i < 1000; ++i) AddRecordToUndoStep(log, Change{i, -i}, true);
    ASSERT_EQ(EndUndoStep(log), StepRecorded::Recorded);
    std::vector<int> seen;
    EXPECT_EQ(UndoWith(log,
                       [&](const UndoStep& step) {
                         // Tests i before lowering it, so the unsigned index runs from 999 down to
                         // 0 and stops there.
                         for (std::size_t i = RecordCount<Change>(step); i-- > 0;)
                           seen.push_back(RecordAt<Change>(step, i).before);
                         return true;
                       }),
              UndoOutcome::Done);
    ASSERT_EQ(seen.size(), 1000u);
    EXPECT_EQ(seen.front(), 999);
    EXPECT_EQ(seen.back(), 0);
    EXPECT_LT(MemAvail(), before);
  }
  EXPECT_EQ(MemAvail(), before);
}

TEST(UndoLog, AKeyThatChangesNothingMakesNoStepAndKeepsTheRedo) {
  Document doc;
  doc.Edit(1, true);
  doc.Undo();
  BeginUndoStep(doc.log);
  EXPECT_EQ(EndUndoStep(doc.log), StepRecorded::Nothing);
  EXPECT_TRUE(CanRedo(doc.log));
}

// The heap gives the histories' memory to whoever needs it, the oldest step of all first.
TEST(UndoLog, TheHeapTakesBackTheOldestStepsOfEveryHistoryBeforeItFails) {
  Document a, b;
  a.Edit(1, true);  // the oldest step of all
  b.Edit(1, true);
  a.Edit(2, true);
  // The three steps hold one Change each, so a third of the total is the size of one.
  const std::size_t oneStep = UndoBytesHeld() / 3;
  const std::size_t saved = HeapBudget();
  SetHeapBudget(HeapBudget() - MemAvail());  // nothing free but what the steps hold
  void* block = HeapAlloc(oneStep);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(CanUndo(a.log)) << "only the oldest step went";
  EXPECT_TRUE(CanUndo(b.log));
  // If only the step from 0 to 1 was taken, this undoes the step from 1 to 2 and nothing remains.
  a.Undo();
  EXPECT_EQ(a.value, 1);
  EXPECT_FALSE(CanUndo(a.log)) << "a's first step was the one taken back";
  HeapFree(block);
  SetHeapBudget(saved);
}

TEST(UndoLog, ARequestThatCannotFitEvenWithoutTheHistoriesKeepsThem) {
  Document doc;
  doc.Edit(1, true);
  const std::size_t saved = HeapBudget();
  SetHeapBudget(HeapBudget() - MemAvail());
  // One byte more than all the steps could give back, so dropping them would not help.
  EXPECT_EQ(HeapTryAlloc(UndoBytesHeld() + 1), nullptr);
  EXPECT_TRUE(CanUndo(doc.log));
  SetHeapBudget(saved);
}

// While a step is applied, the heap may take every other step of its history, the oldest
// first, but never the step itself.
TEST(UndoLog, WhileAStepIsAppliedTheHeapTakesTheOtherStepsOfItsHistory) {
  {
    Document doc;
    doc.Edit(1, true);
    doc.Edit(2, true);
    doc.Edit(3, true);
    int taken = 0;
    EXPECT_EQ(UndoWith(doc.log,
                       [&](const UndoStep& step) {
                         while (ReclaimOldestUndoStep(0)) ++taken;
                         doc.value = RecordAt<Change>(step, 0).before;
                         return true;
                       }),
              UndoOutcome::Done);
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(doc.value, 2);
    EXPECT_FALSE(CanUndo(doc.log));
    EXPECT_EQ(doc.Redo(), UndoOutcome::Done) << "the step undone is still there to redo";
    EXPECT_EQ(doc.value, 3);
  }
  {
    // Nothing done: the farthest redo steps go, and the first one is applied.
    Document doc;
    doc.Edit(1, true);
    doc.Edit(2, true);
    doc.Undo();
    doc.Undo();
    int taken = 0;
    EXPECT_EQ(RedoWith(doc.log,
                       [&](const UndoStep& step) {
                         while (ReclaimOldestUndoStep(0)) ++taken;
                         doc.value = RecordAt<Change>(step, 0).after;
                         return true;
                       }),
              UndoOutcome::Done);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(doc.value, 1);
    EXPECT_TRUE(CanUndo(doc.log));
    EXPECT_FALSE(CanRedo(doc.log));
  }
}

}  // namespace
