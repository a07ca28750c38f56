// The PCX bytes in memory: the header, the row encoder against a decoder written here, the
// 1024-byte output buffer and its write errors.

#include "output/pcx_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A sink that keeps every write, and can refuse from the N-th write on.
struct MemorySink {
  Bytes bytes;
  std::vector<std::size_t> writeSizes;
  int refuseFromWrite = -1;

  ByteSink Sink() {
    return [this](const std::uint8_t* data, std::size_t size) {
      if (refuseFromWrite >= 0 && static_cast<int>(writeSizes.size()) >= refuseFromWrite)
        return false;
      writeSizes.push_back(size);
      bytes.insert(bytes.end(), data, data + size);
      return true;
    };
  }
};

Bytes Encode(const Bytes& row, bool inverse) {
  MemorySink memory;
  PcxOutputBuffer buffer;
  const ByteSink sink = memory.Sink();
  EXPECT_TRUE(EncodePcxRow(buffer, sink, row.data(), row.size(), inverse));
  EXPECT_TRUE(FlushPcxOutput(buffer, sink));
  return memory.bytes;
}

Bytes Repeat(std::size_t n, std::uint8_t b) { return Bytes(n, b); }

// Built by appending: GCC 12 warns falsely on inserting one vector into another here.
Bytes RepeatThen(std::size_t n, std::uint8_t b, std::uint8_t last) {
  Bytes bytes(n, b);
  bytes.push_back(last);
  return bytes;
}

// The format's decoder: a byte with both top bits set counts (low six bits) copies of the
// next byte; any other byte stands for itself. Decodes exactly Size bytes of one row.
Bytes DecodeRow(const Bytes& encoded, std::size_t& at, std::size_t size) {
  Bytes row;
  while (row.size() < size && at < encoded.size()) {
    const std::uint8_t b = encoded[at++];
    if ((b & 0xC0) == 0xC0) {
      const std::uint8_t value = encoded.at(at++);
      row.insert(row.end(), b & 0x3F, value);
    } else {
      row.push_back(b);
    }
  }
  return row;
}

std::string Hex(const Bytes& bytes) {
  std::string text;
  char cell[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02X ", b);
    text += cell;
  }
  return text;
}

TEST(PcxRowEncoding, WorkedEncodings) {
  struct Case {
    const char* what;
    Bytes row;
    bool inverse;
    Bytes encoded;
  };
  // clang-format off
  const Case cases[] = {
    {"59 zero bytes: a run of 58 and the last alone", Repeat(59, 0x00), false,
     {0xFA, 0x00, 0x00}},
    {"00 00 00 05 at a row end", {0x00, 0x00, 0x00, 0x05}, false,
     {0xC2, 0x00, 0x00, 0x05}},
    {"a lone C5", {0xC5}, false, {0xC1, 0xC5}},
    {"a lone 3F", {0x3F}, false, {0x3F}},
    {"Inverse on 59 zero bytes", Repeat(59, 0x00), true,
     {0xFA, 0xFF, 0xC1, 0xFF}},
    {"ninety 12 then 34: 63 + 26 + 1 repeats", RepeatThen(90, 0x12, 0x34), false,
     {0xFF, 0x12, 0xDA, 0x12, 0x12, 0x34}},
    {"a run's last byte with its top bits set", {0xC0, 0xC0}, false,
     {0xC1, 0xC0, 0xC1, 0xC0}},
    {"64 equal bytes: one full packet and the last alone", Repeat(64, 0x07), false,
     {0xFF, 0x07, 0x07}},
    {"65 equal bytes: 63 repeats, then a group of two", Repeat(65, 0x07), false,
     {0xFF, 0x07, 0xC1, 0x07, 0x07}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Hex(Encode(c.row, c.inverse)), Hex(c.encoded)) << c.what;
}

TEST(PcxRowEncoding, RandomRowsDecodeBackToThemselves) {
  std::mt19937 random(20261220);
  for (int trial = 0; trial < 2000; ++trial) {
    const std::size_t size = 1 + random() % 700;
    // Few distinct values, so that runs of every length up to past 64 occur.
    const int values = 1 + static_cast<int>(random() % 4);
    Bytes row;
    while (row.size() < size) {
      const auto value =
          static_cast<std::uint8_t>(random() % values * 0x55 + (random() % 2) * 0xC0);
      row.insert(row.end(), std::min<std::size_t>(1 + random() % 140, size - row.size()), value);
    }
    const bool inverse = trial % 3 == 0;
    const Bytes encoded = Encode(row, inverse);
    std::size_t at = 0;
    Bytes decoded = DecodeRow(encoded, at, row.size());
    EXPECT_EQ(at, encoded.size()) << "the row ends with its last packet";
    if (inverse)
      for (std::uint8_t& b : decoded) b = static_cast<std::uint8_t>(~b);
    ASSERT_EQ(decoded, row) << "trial " << trial;
  }
}

// The rule one byte at a time, as the encoder was first written: at each byte, count the
// equal bytes after it (at most 63, within the row); a packet of that many and the byte, or
// the lone byte; step on by the count, or by one.
void EncodeByteByByte(PcxOutputBuffer& buffer, const ByteSink& sink, const Bytes& row,
                      bool inverse) {
  std::size_t i = 0;
  while (i < row.size()) {
    const auto value = static_cast<std::uint8_t>(inverse ? ~row[i] : row[i]);
    int r = 0;
    while (r < 63 && i + r + 1 < row.size() && row[i + r + 1] == row[i + r]) ++r;
    if (r > 0) {
      PcxPutByte(buffer, sink, static_cast<std::uint8_t>(0xC0 + r));
      i += static_cast<std::size_t>(r);
    } else {
      if (value >= 0xC0) PcxPutByte(buffer, sink, 0xC1);
      ++i;
    }
    PcxPutByte(buffer, sink, value);
  }
}

// Rows of runs of every length (within and across eight-byte words, past 64 and past the
// buffer's 1024) and of lone bytes, many rows into one buffer: the same bytes in the same
// writes as the byte-by-byte rule.
TEST(PcxRowEncoding, MatchesTheByteByByteRuleWriteForWrite) {
  std::mt19937 random(28);
  for (int trial = 0; trial < 300; ++trial) {
    MemorySink fast, slow;
    const ByteSink fastSink = fast.Sink(), slowSink = slow.Sink();
    PcxOutputBuffer fastBuffer, slowBuffer;
    const bool inverse = trial % 2 == 1;
    for (int rows = 0; rows < 8; ++rows) {
      const std::size_t size = 1 + random() % 4097;
      Bytes row;
      while (row.size() < size) {
        const std::size_t runs[] = {1, 1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65, 127, 128, 1500};
        const std::size_t run = random() % 3 == 0 ? 1 + random() % 200 : runs[random() % 15];
        const auto value =
            static_cast<std::uint8_t>(random() % 3 == 0 ? random() : random() % 2 * 0xFF);
        row.insert(row.end(), std::min(run, size - row.size()), value);
      }
      ASSERT_TRUE(EncodePcxRow(fastBuffer, fastSink, row.data(), row.size(), inverse));
      EncodeByteByByte(slowBuffer, slowSink, row, inverse);
    }
    ASSERT_TRUE(FlushPcxOutput(fastBuffer, fastSink));
    ASSERT_TRUE(FlushPcxOutput(slowBuffer, slowSink));
    ASSERT_EQ(fast.writeSizes, slow.writeSizes) << "trial " << trial;
    ASSERT_EQ(fast.bytes, slow.bytes) << "trial " << trial;
  }
}

TEST(PcxHeader, BytesOfTheFiveByFiveExample) {
  const PcxHeader header = MakePcxHeader(0, 0, 465, 330, 59);
  Bytes expected(128, 0);
  // clang-format off
  const std::pair<int, std::uint8_t> set[] = {
    {0, 0x0A}, {1, 0}, {2, 1}, {3, 1},
    {8, 465 & 0xFF}, {9, 465 >> 8}, {10, 330 & 0xFF}, {11, 330 >> 8},
    {65, 1}, {66, 59}, {67, 0}, {68, 2}, {69, 0},
  };
  // clang-format on
  for (const auto& [offset, value] : set) expected[offset] = value;
  EXPECT_EQ(Hex(Bytes(header.begin(), header.end())), Hex(expected));
}

// Readers take Xmax and Ymax as signed 16-bit numbers.
TEST(PcxHeader, TheLastColumnAndRowFitASignedWord) {
  struct Case {
    int X, Y;
    bool fits;
  };
  // clang-format off
  const Case cases[] = {
    {465,   330,   true},
    {32767, 32767, true},
    {465,   32768, false},
    {465,   40918, false},  // SAMPLE.MAP at Scale 9.99, Aspect 9.99
    {32768, 330,   false},
  };
  // clang-format on
  for (const Case& c : cases) {
    PictureGeometry g = PcxPictureGeometry(5, 5, 3, 1);
    g.X = c.X;
    g.Y = c.Y;
    g.bytesPerRow = Round(c.X / 8.0) + 1;
    EXPECT_EQ(PcxPictureFits(g), c.fits) << c.X << " x " << c.Y;
  }
}

TEST(PcxOutputBuffer, ReachesTheSinkInWritesOf1024) {
  MemorySink memory;
  const ByteSink sink = memory.Sink();
  PcxOutputBuffer buffer;
  Bytes sent;
  for (int i = 0; i < 2500; ++i) {
    const auto b = static_cast<std::uint8_t>(i * 7);
    sent.push_back(b);
    ASSERT_TRUE(PcxPutByte(buffer, sink, b));
  }
  EXPECT_EQ(memory.writeSizes, (std::vector<std::size_t>{1024, 1024})) << "the 2049th byte waits";
  ASSERT_TRUE(FlushPcxOutput(buffer, sink));
  EXPECT_EQ(memory.writeSizes.back(), 2500u - 2048u);
  EXPECT_EQ(memory.bytes, sent);
}

TEST(PcxOutputBuffer, AFailedWriteStopsEverythingAfterIt) {
  MemorySink memory;
  memory.refuseFromWrite = 1;
  const ByteSink sink = memory.Sink();
  PcxOutputBuffer buffer;
  const Bytes row(3000, 0x5A);  // no runs: with alternating bytes below, every byte is lone
  Bytes alternating;
  for (int i = 0; i < 3000; ++i) alternating.push_back(i % 2 ? 0x01 : 0x02);
  EXPECT_FALSE(EncodePcxRow(buffer, sink, alternating.data(), alternating.size(), false));
  EXPECT_TRUE(buffer.failed);
  EXPECT_EQ(memory.writeSizes.size(), 1u) << "no write is tried after the refused one";
  EXPECT_FALSE(EncodePcxRow(buffer, sink, row.data(), row.size(), false));
  EXPECT_FALSE(FlushPcxOutput(buffer, sink));
  EXPECT_EQ(memory.writeSizes.size(), 1u);
}

}  // namespace
