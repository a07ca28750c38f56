/*
 * Holds the screen measurements and colours shared by the drawing code, starting with values for a
 * 640 x 480 screen until SetScreenGlobals derives them from the running mode.
 */
#include "ui/screen_globals.h"

#include "base/numbers.h"
#include "platform/dos_services.h"
#include "platform/graphics.h"

std::int16_t GraphDriver = 0;
std::int16_t GraphMode = 0;
std::int16_t DrawColor = 15;
std::int16_t BackColor = 0;
std::int16_t ScreenMaxX = 639;
std::int16_t ScreenMaxY = 479;
std::int16_t WorkWidth = 637;
std::int16_t WorkHeight = 440;
std::int16_t WorkCenterX = 318;
std::int16_t WorkCenterY = 220;
std::uint16_t AspectX = 10000;
std::uint16_t AspectY = 10000;
double AspectRatio = 1.0;

void SetScreenGlobals() {
  BackColor = 0;
  DrawColor = static_cast<std::int16_t>(GetMaxColor());
  ScreenMaxX = static_cast<std::int16_t>(GetMaxX());
  ScreenMaxY = static_cast<std::int16_t>(GetMaxY());
  // Largest coordinates counted from the work area's own corner: 639 - 2 = 637 and 479 - 39 = 440.
  WorkWidth = static_cast<std::int16_t>(ScreenMaxX - 2);
  WorkHeight = static_cast<std::int16_t>(ScreenMaxY - 39);
  WorkCenterX = static_cast<std::int16_t>(Round(WorkWidth / 2.0));
  WorkCenterY = static_cast<std::int16_t>(Round(WorkHeight / 2.0));
  GetAspectRatio(AspectX, AspectY);
  AspectRatio = static_cast<double>(AspectX) / static_cast<double>(AspectY);
}

// Both bits must be set; 0x20 alone gives false.
bool IsMonochrome() { return (EquipmentWord() & 0x30) == 0x30; }
