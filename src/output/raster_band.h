#pragma once
// The memory raster: one band of a one-bit picture that the outputs draw strip by strip.
// Row y starts at byte y x bytesPerRow of the block; pixel x is bit 7 - x mod 8 of byte
// x div 8 of its row (the most significant bit is the leftmost pixel); a set bit is ink.
// The window only limits drawing; addresses are always counted from the start of the block.

#include <cstdint>

struct RasterBand {
  std::uint8_t* pixels = nullptr;  // owned by the caller
  std::int16_t left = 0;           // the drawable window, inclusive on every side
  std::int16_t top = 0;
  std::int16_t right = -1;
  std::int16_t bottom = -1;
  std::uint16_t bytesPerRow = 0;
};

// Makes the block the current band of the calling thread (each thread has its own, so that
// workers draw strips side by side). Neither clears nor draws. The caller keeps
// right < 8 x bytesPerRow and a block of at least (bottom + 1) x bytesPerRow bytes.
void SetRasterBand(std::uint8_t* pixels, std::int16_t left, std::int16_t top, std::int16_t right,
                   std::int16_t bottom, std::uint16_t bytesPerRow);

// The calling thread's current band; empty (nothing drawable) until its first SetRasterBand.
const RasterBand& CurrentRasterBand();

// Draws the line between the two end points, both included, clipped to the window, into the
// current band: colour 0 clears pixels, any other colour sets them. Nothing is drawn when no
// part lies inside, when no band has been set, or when the window is empty.
void DrawRasterLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::uint8_t colour);
