#include "ui/screen_frame.h"

#include "base/numbers.h"
#include "platform/graphics.h"
#include "ui/screen_globals.h"

namespace {

// The label plate: a solid bar about 150 pixels wide on the middle of the status bar. Each
// end is rounded on its own, so on an odd ScreenMaxX the plate sits half a pixel left of
// the label's centre (244 to 394 on a 640-pixel screen, the label centred at 320).
void DrawLabelPlate(std::string_view title) {
  SetFillStyle(SolidFill, DrawColor);
  Bar(Round(ScreenMaxX / 2.0 - 75), ScreenMaxY - 12, Round(ScreenMaxX / 2.0 + 75), ScreenMaxY);
  SetColor(BackColor);
  OutTextXY(Round(ScreenMaxX / 2.0), ScreenMaxY - 12, title);
}

}  // namespace

void FullScreenView() { SetViewPort(0, 0, ScreenMaxX, ScreenMaxY, true); }

void WorkAreaView() { SetViewPort(1, 26, ScreenMaxX - 1, ScreenMaxY - 13, true); }

void ClearMessageArea() {
  FullScreenView();
  SetFillStyle(EmptyFill, DrawColor);
  Bar(0, 0, ScreenMaxX, 24);
}

void SetStatusLabel(std::string_view title) {
  FullScreenView();
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(CenterText, TopText);
  DrawLabelPlate(title);
  SetTextJustify(LeftText, TopText);
}

void DrawScreenFrame() {
  Rectangle(0, 25, ScreenMaxX, ScreenMaxY - 12);
  FullScreenView();
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(CenterText, TopText);
  SetColor(DrawColor);
  Rectangle(0, ScreenMaxY - 12, ScreenMaxX, ScreenMaxY);
  // Nine stripes two rows apart; the last two fall below the screen and are clipped.
  for (int i = 0; i <= 8; ++i)
    Line(0, ScreenMaxY - 12 + 2 * i, ScreenMaxX, ScreenMaxY - 12 + 2 * i);
  DrawLabelPlate("Main Menu");
  ClearMessageArea();
}
