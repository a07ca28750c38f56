/*
 * Turns a palette picture into PNG bytes in memory, and optionally into a file. The picture is
 * checked first, its one-byte indices are then packed into rows at the smallest fitting bit depth,
 * and the encoder appends its output to the caller's vector. The file is opened only once encoding
 * has succeeded, so a rejected picture leaves an existing file untouched.
 */
#include "platform/screenshot.h"

#include <cstdio>

#include "base/png_encoder.h"

namespace {

// The limit of 256 colours keeps BitsFor at 8 or less, so a byte holds at least one pixel.
bool Valid(const IndexedPicture& picture) {
  return picture.width > 0 && picture.height > 0 && !picture.palette.empty() &&
         picture.palette.size() <= 256 &&
         picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height;
}

// The fewest bits a pixel that holds every index of the palette needs.
int BitsFor(std::size_t colours) {
  // Doubling skips depths such as 3 that PNG lacks: 5 colours go 1, 2, 4 and give 4.
  int bits = 1;
  while ((std::size_t{1} << bits) < colours) bits *= 2;
  return bits;
}

}  // namespace

bool EncodeScreenshot(const IndexedPicture& picture, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!Valid(picture)) return false;
  PngHeader header;
  header.width = picture.width;
  header.height = picture.height;
  header.bitDepth = BitsFor(picture.palette.size());
  header.colour = PngColour::Palette;
  header.palette = picture.palette;
  // Packed as PNG packs them: the leftmost pixel in the highest bits of its byte.
  const std::size_t rowBytes = PngRowBytes(header);
  std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(picture.height), 0);
  const int perByte = 8 / header.bitDepth;
  const int mask = (1 << header.bitDepth) - 1;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                             static_cast<std::size_t>(x);
      // At depth 2, x = 5 is the second pixel of byte 1, so its shift is 8 - 2 * 2 = 4.
      const int shift = 8 - header.bitDepth * (x % perByte + 1);
      rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / perByte)] |=
          static_cast<std::uint8_t>((picture.pixels[at] & mask) << shift);
    }
  const ByteSink sink = [&bytes](const std::uint8_t* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  };
  if (EncodePng(sink, header, rows.data())) return true;
  bytes.clear();
  return false;
}

bool WriteScreenshotFile(const IndexedPicture& picture, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!EncodeScreenshot(picture, bytes)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first so that it happens even after a short write; it also flushes, so it can
  // fail itself.
  return std::fclose(file) == 0 && written;
}
