/*
 * Copies the screen into an indexed picture and turns that into a PNG with libpng's simplified
 * interface. CaptureScreen fills size, pixels and palette together, and EncodePng checks that they
 * agree before libpng sees them. WritePngFile encodes in memory first and opens the file
 * afterwards, so a failed encoding leaves an existing file alone.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>

#include "platform/graphics.h"
#include "platform/text_font.h"

namespace {

// libpng's simplified writer takes the palette as RGB triples.
std::vector<std::uint8_t> RgbColourMap(const IndexedPicture& picture) {
  std::vector<std::uint8_t> map;
  map.reserve(picture.palette.size() * 3);
  for (std::uint32_t rgb : picture.palette) {
    // Each cast keeps the low eight bits: 0x55AAFF gives 0x55, 0xAA and 0xFF.
    map.push_back(static_cast<std::uint8_t>(rgb >> 16));
    map.push_back(static_cast<std::uint8_t>(rgb >> 8));
    map.push_back(static_cast<std::uint8_t>(rgb));
  }
  return map;
}

png_image ImageHeader(const IndexedPicture& picture) {
  // libpng requires the fields that are not set here to be zero.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(picture.palette.size());
  return image;
}

bool Valid(const IndexedPicture& picture) {
  return picture.width > 0 && picture.height > 0 && !picture.palette.empty() &&
         picture.palette.size() <= 256 &&
         picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height;
}

}  // namespace

void CaptureScreen(IndexedPicture& picture) {
  if (GraphicsActive()) {
    picture.width = FrameWidth();
    picture.height = FrameHeight();
    picture.pixels.assign(FramePixels(),
                          FramePixels() + static_cast<std::size_t>(picture.width) * picture.height);
    picture.palette.resize(static_cast<std::size_t>(FrameColours()));
    for (int i = 0; i < FrameColours(); ++i)
      picture.palette[static_cast<std::size_t>(i)] = PaletteColour(i);
    return;
  }
  picture.width = kTextPixelWidth;
  picture.height = kTextPixelHeight;
  // RenderTextScreen writes through a bare pointer, so all 640 x 400 = 256000 bytes must exist
  // first.
  picture.pixels.resize(static_cast<std::size_t>(kTextPixelWidth) * kTextPixelHeight);
  RenderTextScreen(picture.pixels.data());
  picture.palette.resize(16);
  for (int i = 0; i < 16; ++i) picture.palette[static_cast<std::size_t>(i)] = TextPaletteColour(i);
}

bool EncodePng(const IndexedPicture& picture, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!Valid(picture)) return false;
  png_image image = ImageHeader(picture);
  const std::vector<std::uint8_t> map = RgbColourMap(picture);
  png_alloc_size_t size = 0;
  // A first pass that only measures; the macro takes the address of image and size itself. The row
  // stride of 0 means rows without gaps.
  if (!png_image_write_get_memory_size(image, size, 0, picture.pixels.data(), 0, map.data()))
    return false;
  bytes.resize(size);
  image = ImageHeader(picture);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), 0,
                                 map.data())) {
    bytes.clear();
    return false;
  }
  // size went in as the room available and came back as the bytes written.
  bytes.resize(size);
  return true;
}

bool WritePngFile(const IndexedPicture& picture, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(picture, bytes)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
