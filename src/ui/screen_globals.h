#pragma once
// The screen globals: set once when graphics start and only read afterwards.

#include <cstdint>

extern std::int16_t GraphDriver;
extern std::int16_t GraphMode;
extern std::int16_t DrawColor;
extern std::int16_t BackColor;
extern std::int16_t ScreenMaxX;
extern std::int16_t ScreenMaxY;
extern std::int16_t WorkWidth;   // largest x inside the work area
extern std::int16_t WorkHeight;  // largest y inside the work area
extern std::int16_t WorkCenterX;
extern std::int16_t WorkCenterY;
extern std::uint16_t AspectX;
extern std::uint16_t AspectY;
extern double AspectRatio;

// Sets every global but the driver and mode from the running graphics mode.
void SetScreenGlobals();

// True when the equipment word reports an initial 80 x 25 monochrome video mode.
bool IsMonochrome();
