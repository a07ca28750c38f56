// The bundled icon library: it loads without a message, its icons keep their pens inside
// their hexagon, and a sheet of all of them is written for a person to look at
// (icon_sheet.png in the build directory).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/numbers.h"
#include "icons/icon_command.h"
#include "icons/icon_file.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "support/recording_backend.h"
#include "support/test_support.h"

namespace {

const std::string kLibrary = std::string(PLOTWYN_SOURCE_DIR) + "/examples/TERRAIN.ICO";
constexpr double kScale = 3.5;  // pixels per map unit on the sheet
constexpr int kColumns = 8, kCellWidth = 78, kCellHeight = 86;

// Inside the flat-topped hexagon of a cell: corners at (+-10, 0) and (+-5, +-10).
bool InsideCell(double x, double y) {
  return std::abs(y) <= 10 && 2 * std::abs(x) + std::abs(y) <= 20;
}

struct SheetCell {
  int cx, cy;  // pixel of the cell's centre
};

SheetCell CellAt(int index) {
  return {kCellWidth / 2 + 4 + (index % kColumns) * kCellWidth,
          kCellHeight / 2 - 4 + (index / kColumns) * kCellHeight};
}

void DrawHexagon(const SheetCell& c, int colour) {
  // clang-format off
  const int corners[7][2] = {{5, 10}, {10, 0}, {5, -10}, {-5, -10}, {-10, 0}, {-5, 10}, {5, 10}};
  // clang-format on
  SetColor(colour);
  for (int i = 0; i < 6; ++i)
    Line(c.cx + Round(corners[i][0] * kScale), c.cy - Round(corners[i][1] * kScale),
         c.cx + Round(corners[i + 1][0] * kScale), c.cy - Round(corners[i + 1][1] * kScale));
}

class IconSheetTest : public UiTest {
 protected:
  void TearDown() override {
    ClearIconLibrary(library);
    UiTest::TearDown();
  }
  IconLibrary library = nullptr;
};

TEST_F(IconSheetTest, BundledLibraryLoadsAndStaysInsideItsCells) {
  std::vector<std::string> notices;
  const IconReadResult result = ReadIconFile(
      library, kLibrary, [&](const IconNotice& n) { notices.push_back(IconNoticeText(n)); });
  ASSERT_EQ(result.error, IconFileError::None);
  EXPECT_TRUE(notices.empty()) << notices.front();
  int count = 0;
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next, ++count) {
    SCOPED_TRACE(icon->Name.str());
    for (char ch : icon->Name.view()) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || ch == '_') << ch;
    EXPECT_NE(icon->Commands, nullptr);
    const bool valid =
        WalkPen(icon->Commands, PenPoint{}, +1, [&](const IconCommand& c, const PenStep& s) {
          EXPECT_TRUE(InsideCell(s.to.x, s.to.y))
              << c.Text.str() << " reaches " << s.to.x << "," << s.to.y;
        });
    EXPECT_TRUE(valid);
  }
  EXPECT_GE(count, 24);
  // Every line of the file is whole: nothing was cut to 8 characters on reading.
  const std::string text = ReadWholeFile(kLibrary);
  std::size_t start = 0, longest = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    if (start > 0) longest = std::max(longest, end - start);
  EXPECT_LE(longest, 8u);
  EXPECT_EQ(start, text.size()) << "the file ends with CR LF";
}

TEST_F(IconSheetTest, SheetOfEveryIcon) {
  ASSERT_EQ(ReadIconFile(library, kLibrary, [](const IconNotice&) {}).error, IconFileError::None);
  ClearDevice();
  SetTextJustify(CenterText, TopText);
  int index = 0;
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next, ++index) {
    const SheetCell c = CellAt(index);
    DrawHexagon(c, 8);
    SetColor(15);
    DrawCommandList(
        icon->Commands, PenPoint{}, +1,
        [&](PenPoint p) {
          return PenPoint{static_cast<std::int16_t>(c.cx + Round(p.x * kScale)),
                          static_cast<std::int16_t>(c.cy - Round(p.y * kScale))};
        },
        [](PenPoint a, PenPoint b) { Line(a.x, a.y, b.x, b.y); });
    SetColor(7);
    OutTextXY(c.cx, c.cy + Round(10 * kScale) + 2, icon->Name.view());
  }
  SetTextJustify(LeftText, TopText);

  // Every pixel in icon colour lies inside the hexagon of its cell (half a pixel of the
  // outline's rounding allowed).
  for (int y = 0; y < FrameHeight(); ++y)
    for (int x = 0; x < FrameWidth(); ++x) {
      if (ScreenPixel(x, y) != 15) continue;
      const int column = (x - 4) / kCellWidth, row = (y + 4) / kCellHeight;
      const SheetCell c = CellAt(row * kColumns + column);
      const double ux = (x - c.cx) / kScale, uy = (c.cy - y) / kScale;
      ASSERT_TRUE(InsideCell(std::abs(ux) - 0.5 / kScale, std::abs(uy) - 0.5 / kScale))
          << "pixel " << x << "," << y << " of icon " << row * kColumns + column;
    }

  const std::filesystem::path sheet =
      std::filesystem::path(PLOTWYN_BINARY).parent_path().parent_path() / "icon_sheet.png";
  EXPECT_TRUE(WriteScreenshot(sheet.string(), ""));
}

}  // namespace
