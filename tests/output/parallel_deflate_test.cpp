#include "output/parallel_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/memory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Rows of a one-bit picture: long runs, and rows that repeat the one above them shifted.
Bytes PictureLike(std::size_t size) {
  Bytes data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = (i / 1881 + i) % 97 < 3 ? 0x18 : 0xFF;
  return data;
}

Bytes Noise(std::size_t size) {
  std::mt19937 random(7);
  Bytes data(size);
  for (auto& b : data) b = static_cast<std::uint8_t>(random());
  return data;
}

// Deflates Data in pieces that end at Cuts, each piece fed in calls of at most Feed bytes
// and made by one of Workers compressors in turn, and joins them into one zlib stream.
Bytes JoinedStream(const Bytes& data, const std::vector<std::size_t>& cuts, std::size_t feed,
                   int workers, int level) {
  std::vector<Deflater> deflaters(static_cast<std::size_t>(workers));
  for (Deflater& d : deflaters) EXPECT_TRUE(OpenDeflater(d, level));
  const auto header = ZlibHeader(level);
  Bytes out(header.begin(), header.end());
  ZlibJoin join;
  std::size_t start = 0;
  for (std::size_t p = 0; p <= cuts.size(); ++p) {
    const std::size_t end = p < cuts.size() ? cuts[p] : data.size();
    Deflater& d = deflaters[p % deflaters.size()];
    DeflatedPiece piece;
    BeginPiece(d, piece);
    for (std::size_t at = start; at < end; at += feed)
      EXPECT_TRUE(DeflateIntoPiece(d, piece, data.data() + at, std::min(feed, end - at)));
    EXPECT_TRUE(EndPiece(d, piece));
    out.insert(out.end(), piece.bytes.data, piece.bytes.data + piece.bytes.size);
    JoinPiece(join, piece);
    FreeStripBytes(piece.bytes);
    start = end;
  }
  const auto trailer = ZlibTrailer(join);
  out.insert(out.end(), trailer.begin(), trailer.end());
  for (Deflater& d : deflaters) CloseDeflater(d);
  return out;
}

// zlib's own decoder checks the header, every block, the final block and the Adler-32.
bool Inflates(const Bytes& stream, const Bytes& expected) {
  Bytes back(expected.size() + 1);
  uLongf size = back.size();
  if (uncompress(back.data(), &size, stream.data(), stream.size()) != Z_OK) return false;
  back.resize(size);
  return back == expected;
}

TEST(ParallelDeflate, PiecesJoinIntoOneStreamThatInflatesToTheInput) {
  struct Case {
    const char* name;
    Bytes data;
    std::vector<std::size_t> cuts;
    std::size_t feed;
    int workers, level;
  };
  const Case cases[] = {
      {"one piece", PictureLike(200000), {}, 1881, 1, Z_DEFAULT_COMPRESSION},
      {"strips of 99 rows", PictureLike(500000), {186219, 372438}, 1881, 3, Z_DEFAULT_COMPRESSION},
      {"an empty piece between two", PictureLike(50000), {20000, 20000}, 4096, 2, 6},
      {"noise, so each piece outgrows its first block", Noise(300000), {1, 150000}, 70000, 2, 9},
      {"nothing at all", {}, {}, 1, 1, 1},
      {"many small pieces at the fastest level",
       PictureLike(30000),
       {10, 20, 5000, 5001, 29999},
       3,
       4,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes stream = JoinedStream(c.data, c.cuts, c.feed, c.workers, c.level);
    EXPECT_TRUE(Inflates(stream, c.data));
    // The combined Adler-32 is the whole input's.
    const uLong adler = adler32_z(adler32(0, nullptr, 0), c.data.data(), c.data.size());
    const std::size_t n = stream.size();
    EXPECT_EQ((uLong{stream[n - 4]} << 24 | uLong{stream[n - 3]} << 16 | uLong{stream[n - 2]} << 8 |
               stream[n - 1]),
              adler);
  }
}

TEST(ParallelDeflate, PictureRowsCompressWell) {
  const Bytes data = PictureLike(1000000);
  const Bytes stream = JoinedStream(data, {250000, 500000, 750000}, 1881, 2, Z_DEFAULT_COMPRESSION);
  EXPECT_LT(stream.size(), data.size() / 20);
}

TEST(ParallelDeflate, TheHeaderIsAValidZlibHeaderForEveryLevel) {
  for (int level = -1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    const auto h = ZlibHeader(level);
    EXPECT_EQ(h[0] & 0x0F, Z_DEFLATED);
    EXPECT_EQ(h[0] >> 4, kDeflateWindowBits - 8);
    EXPECT_EQ((h[0] * 256 + h[1]) % 31, 0);
    EXPECT_EQ(h[1] & 0x20, 0) << "no preset dictionary";
  }
  EXPECT_EQ(ZlibHeader(Z_DEFAULT_COMPRESSION)[1] >> 6, 2);
  EXPECT_EQ(ZlibHeader(1)[1] >> 6, 0);
  EXPECT_EQ(ZlibHeader(9)[1] >> 6, 3);
}

// The compressor's state and the pieces come from the program heap: without room, opening
// fails, and so does a piece that cannot grow.
TEST(ParallelDeflate, MemoryComesFromTheProgramHeap) {
  const std::size_t saved = HeapBudget();
  const std::size_t before = MemAvail();
  Deflater d;
  ASSERT_TRUE(OpenDeflater(d, Z_DEFAULT_COMPRESSION));
  EXPECT_GT(before - MemAvail(), 100000u) << "the window and hash tables are counted";
  DeflatedPiece piece;
  BeginPiece(d, piece);
  SetHeapBudget(HeapBudget() - MemAvail());
  const Bytes noise = Noise(100000);
  EXPECT_FALSE(DeflateIntoPiece(d, piece, noise.data(), noise.size()));
  Deflater other;
  EXPECT_FALSE(OpenDeflater(other, Z_DEFAULT_COMPRESSION));
  CloseDeflater(other);
  SetHeapBudget(saved);
  FreeStripBytes(piece.bytes);
  CloseDeflater(d);
  EXPECT_EQ(MemAvail(), before);
}

}  // namespace
