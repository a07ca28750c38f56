/*
 * Checks the doubly linked lists of icons and of their commands: the order after insertions and
 * deletions, the place where the cursor ends up, and the return of memory. Library and Commands
 * build a list from names or texts and free it when the test ends. Walk turns a list into text
 * while checking its back links, so many expectations come down to comparing one string.
 * ExhaustedHeap makes allocations fail for as long as it lives, which shows that a failed
 * insertion changes nothing.
 */
#include "icons/icon_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"

namespace {

// Names along the list, checking on the way that every Prev link agrees with Next.
template <typename Element, typename Label>
std::string Walk(Element* first, Label label) {
  std::string text;
  Element* previous = nullptr;
  // The loop step sets previous before e moves on, so it holds the element just left; the first
  // element's Prev is compared with null.
  for (Element* e = first; e != nullptr; previous = e, e = e->Next) {
    EXPECT_EQ(e->Prev, previous) << "broken Prev link at " << label(e);
    if (!text.empty()) text += ' ';
    text += label(e);
  }
  return text;
}

std::string Names(IconLibrary library) {
  return Walk(library, [](const IconDef* icon) { return icon->Name.str(); });
}
std::string Texts(IconCommand* list) {
  return Walk(list, [](const IconCommand* c) { return c->Text.str(); });
}

// A library owned by the test and freed at its end.
struct Library {
  IconLibrary first = nullptr;
  IconDef* cursor = nullptr;
  // The names may come in any order, since AddIcon sorts them in. The cursor ends on the last name
  // given, which need not be the last in the list.
  explicit Library(const std::vector<const char*>& names) {
    for (const char* name : names) EXPECT_TRUE(AddIcon(first, cursor, name));
  }
  ~Library() { ClearIconLibrary(first); }
  // Counts in name order, not in the order given: for {"B", "A"} index 1 is B. The index must lie
  // inside the list, as the walk does not check for its end.
  IconDef* At(int index) {
    IconDef* icon = first;
    while (index-- > 0) icon = icon->Next;
    return icon;
  }
};

// The text is not parsed, so a plain label such as N serves as well as a real command. The
// non-zero code and pen values let a test see whether they were copied.
IconCommand Record(const char* text) {
  IconCommand record;
  record.Text = text;
  record.Code = 0x0080;
  record.PenX = 4;
  record.PenY = 6;
  return record;
}

struct Commands {
  IconCommand* list = nullptr;
  IconCommand* cursor = nullptr;
  explicit Commands(const std::vector<const char*>& texts) {
    // The cursor starts null and follows each insertion, so the commands keep the order given,
    // unlike the icons of Library.
    for (const char* text : texts) EXPECT_TRUE(InsertCommandAfter(list, cursor, Record(text)));
  }
  ~Commands() { ClearCommands(list); }
  IconCommand* At(int index) {
    IconCommand* c = list;
    while (index-- > 0) c = c->Next;
    return c;
  }
};

// Global because the hook is a plain function with no object to count in.
int hookCalls = 0;
void CountHookCall(std::uint32_t) { ++hookCalls; }

// Every request fails while one of these lives; the hook counts how often it was told.
struct ExhaustedHeap {
  // Initialised before the constructor's body runs, so it holds the old budget by the time that is
  // set to 0.
  std::size_t budget = HeapBudget();
  ExhaustedHeap() {
    hookCalls = 0;
    SetHeapErrorHook(CountHookCall);
    SetHeapBudget(0);
  }
  // Budget and hook outlive this object; without the reset, insertions in later tests would fail
  // too.
  ~ExhaustedHeap() {
    SetHeapBudget(budget);
    SetHeapErrorHook(nullptr);
  }
};

// TOWNHALLS loses its ninth character on becoming a name, so it equals TOWNHALL. In "\xC9T" the
// escape ends before T, which is no hex digit, so the name has two bytes.
TEST(IconNames, CompareAsUnsignedBytesWithAPrefixFirst) {
  // clang-format off
  struct { const char* a; const char* b; int sign; } cases[] = {
    {"A", "AB", -1}, {"AB", "B", -1}, {"B", "B", 0}, {"HILL", "hill", -1},
    {"ZZZZ", "\xC9T", -1},  // a byte above 127 sorts after every ASCII letter
    {"", "A", -1}, {"TOWNHALL", "TOWNHALLS", 0},  // a name holds 8 characters
  };
  // clang-format on
  for (const auto& c : cases) {
    const int order = CompareIconNames(c.a, c.b);
    // Only the sign counts, not the size: an order of 32 becomes 1, and one of -7 becomes -1.
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
    // Swapping the names must turn the sign round, and equal names must stay at 0.
    EXPECT_EQ((CompareIconNames(c.b, c.a) > 0) - (CompareIconNames(c.b, c.a) < 0), -c.sign);
  }
}

TEST(IconLibrary, AddKeepsNameOrderAndPutsTheCursorOnTheNewIcon) {
  Library library({"B", "A"});
  // The cursor stands on B, yet AB has to land before it: the name decides the place, not the
  // cursor.
  IconDef* cursor = library.At(1);
  ASSERT_TRUE(AddIcon(library.first, cursor, "AB"));
  EXPECT_EQ(cursor->Name.str(), "AB");
  EXPECT_EQ(Names(library.first), "A AB B");
  // In byte order digits come before capitals and small letters after them, so 0 goes first and
  // hill last.
  ASSERT_TRUE(AddIcon(library.first, cursor, "hill"));
  ASSERT_TRUE(AddIcon(library.first, cursor, "0"));
  EXPECT_EQ(Names(library.first), "0 A AB B hill");
  EXPECT_EQ(cursor, library.first);
}

TEST(IconLibrary, AppendLinksTheNewIconAfterTheLast) {
  Library library({});
  ASSERT_TRUE(AppendIcon(library.first, library.cursor, nullptr, "A"));
  // The third argument is the icon to link after, null for an empty library. The first append left
  // the cursor on A, so it can serve as both.
  ASSERT_TRUE(AppendIcon(library.first, library.cursor, library.cursor, "C"));
  EXPECT_EQ(library.cursor->Name.str(), "C");
  EXPECT_EQ(Names(library.first), "A C");
  // The list stays whole for the walking operations.
  ASSERT_TRUE(AddIcon(library.first, library.cursor, "B"));
  EXPECT_EQ(Names(library.first), "A B C");
  EXPECT_TRUE(IconExists(library.first, "C"));
}

TEST(IconLibrary, FindIconAndIconExists) {
  Library library({"B", "A", "AB"});
  EXPECT_EQ(FindIcon(library.first, "AB"), library.At(1));
  EXPECT_TRUE(IconExists(library.first, "B"));
  EXPECT_FALSE(IconExists(library.first, "C"));
  EXPECT_FALSE(IconExists(library.first, "b"));
  EXPECT_EQ(FindIcon(nullptr, "A"), nullptr);
}

TEST(IconLibrary, FindIconStopsAtTheFirstGreaterName) {
  // Out of order on purpose: an AA after AB can only be found by a walk that does not stop.
  Library library({"A", "AB"});
  IconDef* cursor = nullptr;
  IconLibrary stray = nullptr;
  ASSERT_TRUE(AddIcon(stray, cursor, "AA"));
  // Links AA behind AB by hand, in both directions. From here on it belongs to the library, whose
  // destructor frees all three icons.
  library.At(1)->Next = stray;
  stray->Prev = library.At(1);
  // AB is greater than AA, so the search gives up there, one icon short of the match.
  EXPECT_EQ(FindIcon(library.first, "AA"), nullptr);
  EXPECT_EQ(FindIcon(library.first, "AB"), library.At(1));
}

struct DeleteIconCase {
  std::vector<const char*> names;
  int deleted;         // index of the icon under the cursor
  const char* after;   // the names that remain
  const char* cursor;  // the name under the cursor afterwards, "" for none
};

// clang-format off
const DeleteIconCase kDeleteIconCases[] = {
  {{"A", "B", "C"}, 0, "B C", "B"},
  {{"A", "B", "C"}, 1, "A C", "C"},
  {{"A", "B", "C"}, 2, "A B", "B"},
  {{"A"},           0, "",    ""},
};
// clang-format on

TEST(IconLibrary, DeleteIconMovesTheCursorOnOrBack) {
  for (const DeleteIconCase& c : kDeleteIconCases) {
    Library library(c.names);
    IconDef* cursor = library.At(c.deleted);
    DeleteIcon(library.first, cursor);
    EXPECT_EQ(Names(library.first), c.after);
    // A null cursor is turned into the empty string, as in the table's last row.
    EXPECT_EQ(cursor != nullptr ? cursor->Name.str() : "", c.cursor);
  }
}

TEST(IconLibrary, DeleteIconOnNothingChangesNothing) {
  IconLibrary empty = nullptr;
  IconDef* cursor = nullptr;
  DeleteIcon(empty, cursor);
  EXPECT_EQ(empty, nullptr);

  Library library({"A", "B"});
  // The cursor is still null, so nothing is marked for deletion even though the library has icons.
  DeleteIcon(library.first, cursor);
  EXPECT_EQ(Names(library.first), "A B");
}

TEST(IconLibrary, DeletingAndClearingFreeIconsWithTheirCommands) {
  // Measured outside the block, so that the comparison comes after Library's destructor, which has
  // to cope with a list already cleared.
  const std::size_t before = MemAvail();
  {
    Library library({"A", "B", "C"});
    for (int i = 0; i < 3; ++i) {
      // Starts at null for each icon, because its command list is still empty.
      IconCommand* cursor = nullptr;
      for (const char* text : {"D1,0", "D0,1"})
        ASSERT_TRUE(InsertCommandAfter(library.At(i)->Commands, cursor, Record(text)));
    }
    IconDef* cursor = library.At(1);
    // B goes here with its two commands, A and C go with theirs in the next call, so the memory
    // check covers both ways of freeing.
    DeleteIcon(library.first, cursor);
    ClearIconLibrary(library.first);
    EXPECT_EQ(library.first, nullptr);
  }
  EXPECT_EQ(MemAvail(), before);
}

TEST(CommandList, InsertAfterAppendsAndCopiesTheRecord) {
  Commands commands({"M0,0", "D1,0"});
  IconCommand record = Record("D2,2");
  // The cursor was left on D1,0, the last command, which makes inserting after it an append.
  ASSERT_TRUE(InsertCommandAfter(commands.list, commands.cursor, record));
  EXPECT_EQ(Texts(commands.list), "M0,0 D1,0 D2,2");
  // The list gets a node of its own, so the caller's record may go out of scope afterwards.
  EXPECT_NE(commands.cursor, &record);
  EXPECT_EQ(commands.cursor->Text.str(), "D2,2");
  EXPECT_EQ(commands.cursor->Code, 0x0080);
  EXPECT_EQ(commands.cursor->PenX, 4);
  EXPECT_EQ(commands.cursor->PenY, 6);
  EXPECT_EQ(LastCommand(commands.list), commands.cursor);
}

TEST(CommandList, InsertsGoNextToTheCursor) {
  // clang-format off
  struct { bool before; int cursor; const char* texts; } cases[] = {
    {false, 0, "A N B C"}, {false, 1, "A B N C"}, {false, 2, "A B C N"},
    {true,  0, "N A B C"}, {true,  1, "A N B C"}, {true,  2, "A B N C"},
  };
  // clang-format on
  for (const auto& c : cases) {
    Commands commands({"A", "B", "C"});
    IconCommand* cursor = commands.At(c.cursor);
    const IconCommand record = Record("N");
    // Inserting before A also has to change the head: commands.list must then point to N, or the
    // text would start at A.
    ASSERT_TRUE(c.before ? InsertCommandBefore(commands.list, cursor, record)
                         : InsertCommandAfter(commands.list, cursor, record));
    EXPECT_EQ(Texts(commands.list), c.texts);
    EXPECT_EQ(cursor->Text.str(), "N");
  }
}

TEST(CommandList, InsertIntoAnEmptyListMakesTheOnlyElement) {
  for (bool before : {false, true}) {
    Commands commands({});
    // List and cursor are both null, so before and after mean the same, and either call has to set
    // the head.
    ASSERT_TRUE(before ? InsertCommandBefore(commands.list, commands.cursor, Record("N"))
                       : InsertCommandAfter(commands.list, commands.cursor, Record("N")));
    EXPECT_EQ(Texts(commands.list), "N");
    EXPECT_EQ(commands.cursor, commands.list);
  }
}

struct DeleteCommandCase {
  std::vector<const char*> texts;
  int deleted;
  const char* after;
  const char* cursor;
};

// clang-format off
const DeleteCommandCase kDeleteCommandCases[] = {
  {{"A", "B", "C"}, 0, "B C", "B"},
  {{"A", "B", "C"}, 1, "A C", "C"},
  {{"A", "B", "C"}, 2, "A B", "B"},
  {{"A"},           0, "",    ""},
};
// clang-format on

TEST(CommandList, DeleteCommandMovesTheCursorOnOrBack) {
  for (const DeleteCommandCase& c : kDeleteCommandCases) {
    Commands commands(c.texts);
    IconCommand* cursor = commands.At(c.deleted);
    // With C deleted there is no next command and the cursor steps back to B; with the only
    // command deleted it becomes null.
    DeleteCommand(commands.list, cursor);
    EXPECT_EQ(Texts(commands.list), c.after);
    EXPECT_EQ(cursor != nullptr ? cursor->Text.str() : "", c.cursor);
  }
}

TEST(CommandList, PreviousCommandStopsAtTheFirst) {
  Commands commands({"A", "B"});
  IconCommand* cursor = commands.At(1);
  PreviousCommand(cursor);
  EXPECT_EQ(cursor, commands.list);
  // The cursor is on the first command already and must stay there, not turn null.
  PreviousCommand(cursor);
  EXPECT_EQ(cursor, commands.list);
}

TEST(CommandList, ClearCommandsEmptiesAndFrees) {
  const std::size_t before = MemAvail();
  {
    Commands commands({"A", "B", "C"});
    ClearCommands(commands.list);
    EXPECT_EQ(commands.list, nullptr);
    // LastCommand accepts an empty list and answers null, the same cursor value with which
    // insertion into an empty list starts.
    EXPECT_EQ(LastCommand(commands.list), nullptr);
  }
  EXPECT_EQ(MemAvail(), before);
}

TEST(HeapExhausted, InsertionsLeaveListAndCursorAsTheyWere) {
  // All three cases run on the same two lists, which works only because a failed insertion leaves
  // them unchanged.
  Library library({"A", "C"});
  Commands commands({"D1,0", "D2,0"});
  IconDef* iconCursor = library.At(1);
  IconCommand* commandCursor = commands.At(0);
  // clang-format off
  struct { const char* what; bool (*insert)(Library&, IconDef*&, Commands&, IconCommand*&); } cases[] = {
    {"AddIcon", [](Library& l, IconDef*& c, Commands&, IconCommand*&) { return AddIcon(l.first, c, "B"); }},
    {"InsertCommandAfter", [](Library&, IconDef*&, Commands& k, IconCommand*& c) {
       return InsertCommandAfter(k.list, c, Record("N")); }},
    {"InsertCommandBefore", [](Library&, IconDef*&, Commands& k, IconCommand*& c) {
       return InsertCommandBefore(k.list, c, Record("N")); }},
  };
  // clang-format on
  for (const auto& c : cases) {
    bool inserted = true;
    {
      // Lives for one insertion only; the end of the block restores budget and hook before the
      // lists are checked.
      ExhaustedHeap exhausted;
      inserted = c.insert(library, iconCursor, commands, commandCursor);
      // Each ExhaustedHeap starts the count at 0, so this is the number of calls for this
      // insertion alone.
      EXPECT_EQ(hookCalls, 1) << c.what << ": the memory message is shown once";
    }
    EXPECT_FALSE(inserted) << c.what;
    EXPECT_EQ(Names(library.first), "A C") << c.what;
    EXPECT_EQ(Texts(commands.list), "D1,0 D2,0") << c.what;
    // At walks the list afresh, so this also shows that the cursor still points to a node in it.
    EXPECT_EQ(iconCursor, library.At(1)) << c.what;
    EXPECT_EQ(commandCursor, commands.At(0)) << c.what;
  }
}

}  // namespace
