#pragma once
// Pictures of the screen as indexed PNG files, one file pixel per screen pixel.

#include <cstdint>
#include <string>
#include <vector>

// Colour indices row by row, with the palette they index (0xRRGGBB).
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint32_t> palette;
};

// The screen as the user sees it: the graphics framebuffer in its mode's palette while
// graphics are active, otherwise the text screen drawn with the text font (640 x 400).
void CaptureScreen(IndexedPicture& picture);

// Encodes an indexed PNG (bit depth 1, 2, 4 or 8 as the palette needs) with the program's
// encoder (base/png_encoder.h); false when the picture does not add up.
bool EncodeScreenshot(const IndexedPicture& picture, std::vector<std::uint8_t>& bytes);
// The PNG written straight to Path (not through the DOS-style files, whose pending code
// belongs to the program being shot); false when it could not be written.
bool WriteScreenshotFile(const IndexedPicture& picture, const std::string& path);
