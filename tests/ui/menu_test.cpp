// Menus as tables: the menu bar built from the table, and the action of the item chosen.

#include "ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "support/recording_backend.h"

namespace {

// What the actions did, in order.
struct Log {
  std::string runs;
};

void Open(Log& log) { log.runs += "O"; }
void Close(Log& log) { log.runs += "C"; }

// clang-format off
constexpr MenuItem<Log> kMenu[] = {
  {"Open",  "Open it, now, at once.", Open},
  {"Skip",  "Do nothing.",            nullptr},
  {"Close", "Close it.",              Close},
};
// clang-format on

class MenuTest : public UiTest {};

TEST(MenuSpec, IsTheMenuBarsTextOfTheTable) {
  EXPECT_EQ(MenuBarTextOf(kMenu), "Open,Open it, now, at once.;Skip,Do nothing.;Close,Close it.;");
}

struct ChoiceCase {
  const char* name;
  std::vector<Key> keys;
  int chosen;
  const char* runs;
};

// clang-format off
const ChoiceCase kChoiceCases[] = {
  {"EnterRunsTheFirst",        {kEnter},                 1, "O"},
  {"HotLetterRunsItsItem",     {'c'},                    3, "C"},
  {"ArrowsThenEnter",          {kLeft, kEnter},          3, "C"},
  {"ItemWithoutActionRunsNone", {kRight, kEnter},        2, ""},
  {"EscRunsNothing",           {kRight, kRight, kEsc},   0, ""},
};
// clang-format on

TEST_F(MenuTest, ChooseFromMenuRunsTheChosenItemsAction) {
  for (const ChoiceCase& c : kChoiceCases) {
    Log log;
    Keys(c.keys);
    EXPECT_EQ(ChooseFromMenu(kMenu, log), c.chosen) << c.name;
    EXPECT_EQ(log.runs, c.runs) << c.name;
    EXPECT_TRUE(KeyQueueEmpty()) << c.name;
  }
}

TEST_F(MenuTest, RunMenuShowsTheMenuAgainAfterEachActionUntilEsc) {
  Log log;
  // Each time the menu comes back its highlight is on the first item again.
  Keys({kLeft, kEnter, kEnter, 's', kEnter, kRight, kRight, kEnter, kEsc});
  RunMenu(kMenu, log);
  EXPECT_EQ(log.runs, "COOC");
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(CountDrawn("Open it, now, at once."), 6) << "the first item's description each time";
}

}  // namespace
