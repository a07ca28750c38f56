// The PNG encoder: what it writes decodes with libpng, without a warning, to the rows it was
// given, for each colour type and bit depth its users write and for pictures of one IDAT
// chunk and of several; a header that does not add up writes nothing, and a sink that
// refuses a write at any point fails the picture.

#include "base/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What libpng read: the header's fields and the rows as they are packed in the file.
struct Decoded {
  bool ok = false;
  int warnings = 0;
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, paletteEntries = 0;
  png_uint_32 dotsPerMetre = 0;
  std::vector<std::uint8_t> rows;
};

struct Reading {
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;
  Decoded& decoded;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t size) {
  auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
  if (reading->at + size > reading->bytes.size()) png_error(png, "read past the end");
  std::memcpy(out, reading->bytes.data() + reading->at, size);
  reading->at += size;
}

void CountWarning(png_structp png, png_const_charp) {
  ++static_cast<Reading*>(png_get_io_ptr(png))->decoded.warnings;
}

void FailRead(png_structp png, png_const_charp) { png_longjmp(png, 1); }

Decoded Decode(const std::vector<std::uint8_t>& bytes) {
  Decoded d;
  Reading reading{bytes, 0, d};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailRead, CountWarning);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &reading, ReadBytes);
    png_set_error_fn(png, &reading, FailRead, CountWarning);
    png_read_info(png, info);
    int interlace = 0, compression = 0, filter = 0;
    png_get_IHDR(png, info, &d.width, &d.height, &d.bitDepth, &d.colourType, &interlace,
                 &compression, &filter);
    png_colorp palette = nullptr;
    if (png_get_PLTE(png, info, &palette, &d.paletteEntries) == 0) d.paletteEntries = 0;
    png_uint_32 y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &d.dotsPerMetre, &y, &unit) == 0) d.dotsPerMetre = 0;
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    d.rows.resize(rowBytes * d.height);
    for (png_uint_32 r = 0; r < d.height; ++r)
      png_read_row(png, d.rows.data() + r * rowBytes, nullptr);
    png_read_end(png, nullptr);
    d.ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return d;
}

// Rows of bytes that deflate hardly shrinks (a picture of several IDAT chunks when large),
// or of runs (one small chunk). The cases' palettes are full, so that every index is in one.
std::vector<std::uint8_t> Rows(const PngHeader& header, bool noise) {
  std::vector<std::uint8_t> rows(PngRowBytes(header) * static_cast<std::size_t>(header.height));
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    state = state * 1103515245u + 12345u;
    rows[i] = noise ? static_cast<std::uint8_t>(state >> 24) : static_cast<std::uint8_t>(i / 97);
  }
  // The bits after a row's last pixel are left clear, as the encoder's users leave them.
  const std::size_t rowBytes = PngRowBytes(header);
  const int usedBits = static_cast<int>(
      (static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.bitDepth)) % 8);
  if (usedBits != 0 && header.colour != PngColour::GrayAlpha)
    for (std::size_t end = rowBytes; end <= rows.size(); end += rowBytes)
      rows[end - 1] &= static_cast<std::uint8_t>(0xFF00 >> usedBits);
  return rows;
}

std::vector<std::uint8_t> Encode(const PngHeader& header, const std::uint8_t* rows) {
  std::vector<std::uint8_t> bytes;
  const ByteSink sink = [&bytes](const std::uint8_t* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  };
  EXPECT_TRUE(EncodePng(sink, header, rows));
  return bytes;
}

int IdatChunks(const std::vector<std::uint8_t>& bytes) {
  int chunks = 0;
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                               (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
    if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0) ++chunks;
    at += 12 + length;
  }
  return chunks;
}

PngHeader Header(int width, int height, int depth, PngColour colour, int paletteSize) {
  PngHeader h;
  h.width = width;
  h.height = height;
  h.bitDepth = depth;
  h.colour = colour;
  for (int i = 0; i < paletteSize; ++i)
    h.palette.push_back(0x010203u * static_cast<std::uint32_t>(i));
  return h;
}

struct Case {
  const char* what;
  PngHeader header;
  bool noise;
  bool severalChunks;
};

TEST(PngEncoder, DecodesToTheRowsItWasGiven) {
  const Case cases[] = {
      {"a screenshot in 16 colours", Header(640, 350, 4, PngColour::Palette, 16), false, false},
      {"a screenshot in 2 colours", Header(640, 200, 1, PngColour::Palette, 2), false, false},
      {"4 colours of noise", Header(1333, 201, 2, PngColour::Palette, 4), true, true},
      {"256 colours of noise", Header(301, 257, 8, PngColour::Palette, 256), true, true},
      {"a tileset, grey with alpha", Header(100, 30, 8, PngColour::GrayAlpha, 0), false, false},
      {"grey and alpha noise", Header(300, 250, 8, PngColour::GrayAlpha, 0), true, true},
      {"an export, one bit a pixel", Header(1001, 77, 1, PngColour::Gray, 0), false, false},
      {"one-bit noise", Header(2049, 300, 1, PngColour::Gray, 0), true, true},
      {"one pixel", Header(1, 1, 1, PngColour::Gray, 0), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> rows = Rows(c.header, c.noise);
    const std::vector<std::uint8_t> bytes = Encode(c.header, rows.data());
    const Decoded d = Decode(bytes);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.warnings, 0);
    EXPECT_EQ(d.width, static_cast<png_uint_32>(c.header.width));
    EXPECT_EQ(d.height, static_cast<png_uint_32>(c.header.height));
    EXPECT_EQ(d.bitDepth, c.header.bitDepth);
    EXPECT_EQ(d.colourType, static_cast<int>(c.header.colour));
    EXPECT_EQ(d.paletteEntries, static_cast<int>(c.header.palette.size()));
    EXPECT_TRUE(d.rows == rows);
    EXPECT_EQ(IdatChunks(bytes) > 1, c.severalChunks) << IdatChunks(bytes) << " IDAT chunks";
  }
}

TEST(PngEncoder, WritesThePhysicalSizeWhenGiven) {
  PngHeader header = Header(8, 8, 1, PngColour::Gray, 0);
  header.dotsPerInch = 300;
  const std::vector<std::uint8_t> rows = Rows(header, false);
  EXPECT_EQ(Decode(Encode(header, rows.data())).dotsPerMetre, 11811u);
  header.dotsPerInch = 0;
  EXPECT_EQ(Decode(Encode(header, rows.data())).dotsPerMetre, 0u);
}

TEST(PngEncoder, AHeaderThatDoesNotAddUpWritesNothing) {
  const PngHeader bad[] = {
      Header(0, 5, 1, PngColour::Gray, 0),    Header(5, -1, 1, PngColour::Gray, 0),
      Header(5, 5, 3, PngColour::Gray, 0),    Header(5, 5, 4, PngColour::GrayAlpha, 0),
      Header(5, 5, 1, PngColour::Palette, 3), Header(5, 5, 4, PngColour::Palette, 0),
  };
  const std::vector<std::uint8_t> rows(64, 0);
  for (const PngHeader& header : bad) {
    std::size_t written = 0;
    const ByteSink sink = [&written](const std::uint8_t*, std::size_t size) {
      written += size;
      return true;
    };
    EXPECT_FALSE(EncodePng(sink, header, rows.data()));
    EXPECT_EQ(written, 0u);
  }
}

// A sink that takes Room bytes, then refuses: at the signature, in a header chunk, in the
// first, a middle and the last IDAT chunk, at the closing chunk.
TEST(PngEncoder, ASinkThatRefusesFailsThePicture) {
  const PngHeader header = Header(300, 250, 8, PngColour::GrayAlpha, 0);
  const std::vector<std::uint8_t> rows = Rows(header, true);
  const std::size_t whole = Encode(header, rows.data()).size();
  for (const std::size_t room : {std::size_t{0}, std::size_t{20}, std::size_t{40000},
                                 std::size_t{70000}, whole - 20, whole - 1}) {
    std::size_t taken = 0;
    const ByteSink sink = [&taken, room](const std::uint8_t*, std::size_t size) {
      if (taken + size > room) return false;
      taken += size;
      return true;
    };
    EXPECT_FALSE(EncodePng(sink, header, rows.data())) << "room for " << room << " of " << whole;
  }
}

}  // namespace
