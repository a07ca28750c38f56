/*
 * Turns packed pixel rows into a PNG stream, handing each piece to the sink as soon as it is
 * ready. EncodePng checks the header, writes the opening chunks, feeds filter bytes and rows
 * through one deflate stream held by IdatStream, then finishes that stream before the closing
 * chunk. Every chunk goes through WritePngChunk, and a refused write ends the work with false.
 */
#include "base/png_encoder.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kNoFilter = 0;
constexpr std::size_t kChunkBytes = 32768;  // the compressed bytes of one IDAT chunk, at most

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

int Channels(PngColour colour) { return colour == PngColour::GrayAlpha ? 2 : 1; }

bool Valid(const PngHeader& h) {
  const int depth = h.bitDepth;
  if (h.width <= 0 || h.height <= 0) return false;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return false;
  if (h.colour == PngColour::GrayAlpha && depth != 8) return false;
  // An index must fit the bit depth: at depth 4 the palette may hold 1 to 16 entries.
  if (h.colour == PngColour::Palette)
    return !h.palette.empty() && h.palette.size() <= (std::size_t{1} << depth);
  return true;
}

// Deflates rows into IDAT chunks of kChunkBytes, the last one shorter.
struct IdatStream {
  const ByteSink& sink;
  z_stream z{};
  std::vector<std::uint8_t> out = std::vector<std::uint8_t>(kChunkBytes);
  std::size_t used = 0;  // compressed bytes waiting in Out

  // Runs deflate until the input is used up or, with Z_FINISH, until the stream has ended. Output
  // gathers in out across calls, so many small rows share one chunk; a chunk is written when the
  // buffer is full, or at the end with whatever remains.
  bool Drain(int flush) {
    for (;;) {
      z.next_out = out.data() + used;
      z.avail_out = static_cast<uInt>(out.size() - used);
      const int status = deflate(&z, flush);
      // Z_BUF_ERROR is let through, since it only means that deflate could make no progress this
      // time.
      if (status == Z_STREAM_ERROR) return false;
      used = out.size() - z.avail_out;
      const bool ended = flush == Z_FINISH && status == Z_STREAM_END;
      if (used == out.size() || (ended && used > 0)) {
        if (!WritePngChunk(sink, "IDAT", out.data(), used)) return false;
        used = 0;
      }
      if (flush == Z_FINISH ? ended : z.avail_in == 0 && used < out.size()) return true;
    }
  }
  bool Add(const std::uint8_t* data, std::size_t size) {
    // zlib declares next_in without const, but deflate only reads from it.
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    return Drain(Z_NO_FLUSH);
  }
};

}  // namespace

std::size_t PngRowBytes(const PngHeader& header) {
  const std::size_t bits = static_cast<std::size_t>(header.width) *
                           static_cast<std::size_t>(header.bitDepth * Channels(header.colour));
  // Rounds up to whole bytes: 10 one-bit grey pixels are 10 bits, and (10 + 7) / 8 gives 2.
  return (bits + 7) / 8;
}

bool WritePngChunk(const ByteSink& sink, const char (&type)[5], const std::uint8_t* data,
                   std::size_t size) {
  std::uint8_t head[8];
  PutBigEndian(head, static_cast<std::uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  // The CRC starts at the type, past the four length bytes, and carries on over the data.
  uLong crc = crc32(0, head + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);
  std::uint8_t tail[4];
  PutBigEndian(tail, static_cast<std::uint32_t>(crc));
  return sink(head, sizeof head) && (size == 0 || sink(data, size)) && sink(tail, sizeof tail);
}

// The header is not checked here, so a caller other than EncodePng must bring a sound one.
bool WritePngStart(const ByteSink& sink, const PngHeader& h) {
  std::uint8_t header[13] = {};
  PutBigEndian(header, static_cast<std::uint32_t>(h.width));
  PutBigEndian(header + 4, static_cast<std::uint32_t>(h.height));
  header[8] = static_cast<std::uint8_t>(h.bitDepth);
  header[9] = static_cast<std::uint8_t>(h.colour);
  // Deflate, adaptive filters, no interlace: all 0.
  if (!sink(kSignature, sizeof kSignature) || !WritePngChunk(sink, "IHDR", header, sizeof header))
    return false;
  if (h.colour == PngColour::Palette) {
    std::vector<std::uint8_t> rgb;
    for (const std::uint32_t colour : h.palette)
      rgb.insert(rgb.end(),
                 {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                  static_cast<std::uint8_t>(colour)});
    if (!WritePngChunk(sink, "PLTE", rgb.data(), rgb.size())) return false;
  }
  if (h.dotsPerInch <= 0) return true;
  // An inch is 0.0254 metres, so 300 dots per inch become 11811 per metre.
  const auto perMetre = static_cast<std::uint32_t>(std::lround(h.dotsPerInch / 0.0254));
  std::uint8_t physical[9] = {};
  PutBigEndian(physical, perMetre);
  PutBigEndian(physical + 4, perMetre);
  physical[8] = 1;  // the unit is the metre
  return WritePngChunk(sink, "pHYs", physical, sizeof physical);
}

bool WritePngEnd(const ByteSink& sink) { return WritePngChunk(sink, "IEND", nullptr, 0); }

bool EncodePng(const ByteSink& sink, const PngHeader& header, const std::uint8_t* rows) {
  if (!Valid(header) || !WritePngStart(sink, header)) return false;
  IdatStream idat{sink};
  if (deflateInit(&idat.z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  const std::size_t rowBytes = PngRowBytes(header);
  bool ok = true;
  // Each row is preceded by its filter byte, 0 for unfiltered.
  for (int y = 0; y < header.height && ok; ++y)
    ok = idat.Add(&kNoFilter, 1) &&
         idat.Add(rows + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  ok = ok && idat.Drain(Z_FINISH);
  // Runs after a failed write too, as zlib's memory must be released either way.
  deflateEnd(&idat.z);
  return ok && WritePngEnd(sink);
}
