#pragma once
// The program's one PNG encoder, writing to a byte sink: the signature and header, the
// chunks with their CRCs, and whole images deflated row by row. The screenshots (indexed
// colour), the Tiled tileset (grey with alpha) and the map export (one-bit grey) all go
// through it; the export sends its own IDAT chunks, deflated on several threads, between
// WritePngStart and WritePngEnd.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/byte_sink.h"

// PNG's colour types, with their numbers in the header.
enum class PngColour : std::uint8_t { Gray = 0, Palette = 3, GrayAlpha = 4 };

struct PngHeader {
  int width = 0, height = 0;
  int bitDepth = 8;  // 1, 2, 4 or 8 (8 only with GrayAlpha)
  PngColour colour = PngColour::Gray;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB, for Palette: at most 2 ^ bitDepth entries
  double dotsPerInch = 0;              // above 0: written as the picture's physical size
};

// The bytes of one row of the header's pixels, without PNG's filter byte.
std::size_t PngRowBytes(const PngHeader& header);

// One chunk: its length, its type, the data and the CRC of type and data.
bool WritePngChunk(const ByteSink& sink, const char (&type)[5], const std::uint8_t* data,
                   std::size_t size);
// The signature, the header chunk, the palette and the physical size when there are any.
bool WritePngStart(const ByteSink& sink, const PngHeader& header);
// The closing chunk.
bool WritePngEnd(const ByteSink& sink);

// A whole picture: Rows holds Height rows of PngRowBytes bytes each, top row first, packed
// as PNG packs them (the leftmost pixel in the highest bits). False when the header does
// not add up or the sink refused a write.
bool EncodePng(const ByteSink& sink, const PngHeader& header, const std::uint8_t* rows);
