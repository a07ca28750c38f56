#include "output/parallel_deflate.h"

#include "base/memory.h"

namespace {

constexpr int kMemoryLevel = 8;                 // zlib's default
constexpr std::size_t kLeastOutputRoom = 1024;  // deflate always gets at least this much

voidpf HeapZalloc(voidpf, uInt items, uInt size) {
  return HeapTryAlloc(static_cast<std::size_t>(items) * size);
}
void HeapZfree(voidpf, voidpf block) { HeapFree(block); }

// Runs deflate with Flush over the piece's pending input until it has taken all of it (and,
// when flushing, until the flush is complete), growing the piece as needed.
bool Drain(Deflater& deflater, DeflatedPiece& piece, int flush) {
  z_stream& z = deflater.stream;
  do {
    if (!ReserveStripBytes(piece.bytes, kLeastOutputRoom)) return false;
    const std::size_t room = piece.bytes.capacity - piece.bytes.size;
    z.next_out = piece.bytes.data + piece.bytes.size;
    z.avail_out = static_cast<uInt>(room);
    deflate(&z, flush);
    piece.bytes.size += room - z.avail_out;
  } while (z.avail_in > 0 || z.avail_out == 0);
  return true;
}

}  // namespace

bool OpenDeflater(Deflater& deflater, int level) {
  deflater.stream = z_stream{};
  deflater.stream.zalloc = HeapZalloc;
  deflater.stream.zfree = HeapZfree;
  deflater.open = deflateInit2(&deflater.stream, level, Z_DEFLATED, -kDeflateWindowBits,
                               kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
  return deflater.open;
}

void CloseDeflater(Deflater& deflater) {
  if (deflater.open) deflateEnd(&deflater.stream);
  deflater.open = false;
}

void BeginPiece(Deflater& deflater, DeflatedPiece& piece) {
  deflateReset(&deflater.stream);
  piece.bytes.size = 0;
  piece.adler = adler32(0, nullptr, 0);
  piece.length = 0;
}

bool DeflateIntoPiece(Deflater& deflater, DeflatedPiece& piece, const std::uint8_t* data,
                      std::size_t size) {
  piece.adler = adler32_z(piece.adler, data, size);
  piece.length += static_cast<z_off_t>(size);
  deflater.stream.next_in = const_cast<Bytef*>(data);  // zlib's input is not const
  deflater.stream.avail_in = static_cast<uInt>(size);
  return Drain(deflater, piece, Z_NO_FLUSH);
}

bool EndPiece(Deflater& deflater, DeflatedPiece& piece) {
  deflater.stream.avail_in = 0;
  return Drain(deflater, piece, Z_FULL_FLUSH);
}

std::array<std::uint8_t, 2> ZlibHeader(int level) {
  const int cmf = (kDeflateWindowBits - 8) << 4 | Z_DEFLATED;
  // FLEVEL: 0 fastest, 1 fast, 2 default, 3 best.
  if (level == Z_DEFAULT_COMPRESSION) level = 6;
  const int flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  int flg = flevel << 6;
  flg += (31 - (cmf * 256 + flg) % 31) % 31;  // FCHECK makes the pair a multiple of 31
  return {static_cast<std::uint8_t>(cmf), static_cast<std::uint8_t>(flg)};
}

void JoinPiece(ZlibJoin& join, const DeflatedPiece& piece) {
  join.adler = adler32_combine(join.adler, piece.adler, piece.length);
}

std::array<std::uint8_t, 6> ZlibTrailer(const ZlibJoin& join) {
  const uLong a = join.adler;
  // 0x03 0x00: a final block of fixed codes that holds only its end code.
  return {0x03,
          0x00,
          static_cast<std::uint8_t>(a >> 24),
          static_cast<std::uint8_t>(a >> 16),
          static_cast<std::uint8_t>(a >> 8),
          static_cast<std::uint8_t>(a)};
}
