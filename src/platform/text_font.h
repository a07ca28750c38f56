#pragma once
// The text screen's character set: our own 8 x 16 bitmap glyphs for printable ASCII and the
// code page 437 box-drawing characters, their Unicode equivalents, the PC text palette, and
// the text screen drawn with them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kTextPixelWidth = kTextColumns * kGlyphWidth;  // 640
inline constexpr int kTextPixelHeight = kTextRows * kGlyphHeight;   // 400

// The pixels of one glyph row, most significant bit leftmost. Bytes that have no glyph of
// ours (control codes and most of the upper half) are blank.
std::uint8_t GlyphRow(std::uint8_t character, int row);
bool HasGlyph(std::uint8_t character);

// The Unicode character a code page 437 byte shows; a byte without a glyph is a blank.
char32_t Cp437ToUnicode(std::uint8_t character);
std::string Cp437ToUtf8(std::string_view text);

// RGB (0xRRGGBB) of the sixteen colours of the PC text palette.
std::uint32_t TextPaletteColour(int index);

// Draws the 80 x 25 text screen at 8 x 16 pixels per cell into Pixels, 640 x 400 colour
// indices of the text palette, row by row.
void RenderTextScreen(std::uint8_t* pixels);
