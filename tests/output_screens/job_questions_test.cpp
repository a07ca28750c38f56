// The questions of a running export or print, in their window and, when there is no memory
// for the window, on the message lines: the answers they take and where they ask.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "output_screens/laserjet.h"
#include "output_screens/pcx_export.h"
#include "support/recording_backend.h"

namespace {

class JobQuestionsTest : public UiTest {
 protected:
  void TearDown() override {
    SetHeapBudget(kDefaultHeapBudget);
    UiTest::TearDown();
  }

  // The absolute position a text was drawn at; (-1, -1) when it was not drawn.
  std::pair<int, int> DrawnAt(const std::string& text) const {
    for (const DrawnText& t : backend.texts)
      if (t.text == text) return {t.x, t.y};
    return {-1, -1};
  }
};

struct QuestionCase {
  const char* what;
  std::function<bool()> ask;
  std::vector<int> keys;
  bool answer;
  std::string question;  // a line the question shows
};

TEST_F(JobQuestionsTest, AnswersInTheWindowAndOnTheMessageLines) {
  // clang-format off
  const QuestionCase cases[] = {
    {"cancel PCX, Y",       ConfirmPcxCancel,   {' ', 'Y'},                       true,  "Abort saving the current map?"},
    {"cancel PCX, n",       ConfirmPcxCancel,   {kF1, 'x', kF1, 'n'},   false, "(Y)es or (N)o?"},
    {"cancel printing, y",  ConfirmPrintCancel, {'q', 'y'},                       true,  "Abort printing the current map?"},
    {"printer error, c",    [] { return AskPrinterError(160); }, {'x', 'c'},      true,  "Error #160 - Device write fault."},
    {"printer error, R",    [] { return AskPrinterError(7); }, {kF1, 'R'},   false, "Error #7 - Error is undocumented!"},
  };
  // clang-format on
  for (bool window : {true, false}) {
    for (const QuestionCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (window ? " in the window" : " on the message lines"));
      SetHeapBudget(kDefaultHeapBudget);
      if (!window) SetHeapBudget(HeapBudget() - MemAvail() + 100);
      backend.texts.clear();
      backend.tones = 0;
      Keys(c.keys);
      EXPECT_EQ(c.ask(), c.answer);
      EXPECT_TRUE(KeyQueueEmpty());
      const auto [x, y] = DrawnAt(c.question);
      ASSERT_NE(y, -1);
      if (window) {
        EXPECT_GT(y, 25) << "in the work area";
      } else {
        EXPECT_LT(y, 25) << "on the message lines";
        EXPECT_EQ(x, 0);
      }
      EXPECT_EQ(backend.tones, 2) << "two beeps before the question";
    }
  }
}

}  // namespace
