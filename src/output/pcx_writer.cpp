#include "output/pcx_writer.h"

#include <string>

#include "base/dos_files.h"
#include "base/memory.h"
#include "output/raster_band.h"
#include "ui/safe_save.h"

PcxOptions PcxSettings;

namespace {

constexpr std::uint8_t kRunFlag = 0xC0;
constexpr int kLongestRun = 63;

void PutWord(PcxHeader& header, std::size_t offset, int value) {
  header[offset] = static_cast<std::uint8_t>(value & 0xFF);
  header[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

bool SinkWrite(PcxOutputBuffer& buffer, const ByteSink& sink, const std::uint8_t* data,
               std::size_t size) {
  if (buffer.failed) return false;
  if (size > 0 && !sink(data, size)) buffer.failed = true;
  return !buffer.failed;
}

}  // namespace

bool PcxPictureFits(const PictureGeometry& g) {
  return PictureFitsBand(g) && g.X <= kPcxLargestCoordinate && g.Y <= kPcxLargestCoordinate;
}

PcxHeader MakePcxHeader(int xMin, int yMin, int xMax, int yMax, int bytesPerRow) {
  PcxHeader header{};
  header[0] = 0x0A;  // manufacturer
  header[1] = 0;     // version
  header[2] = 1;     // run-length encoding
  header[3] = 1;     // bits per pixel
  PutWord(header, 4, xMin);
  PutWord(header, 6, yMin);
  PutWord(header, 8, xMax);
  PutWord(header, kPcxYmaxOffset, yMax);
  header[65] = 1;  // colour planes
  PutWord(header, 66, bytesPerRow);
  PutWord(header, 68, 2);  // palette information
  return header;
}

bool PcxPutByte(PcxOutputBuffer& buffer, const ByteSink& sink, std::uint8_t byte) {
  if (buffer.failed) return false;
  if (buffer.count == kPcxOutputBufferSize) {
    if (!SinkWrite(buffer, sink, buffer.bytes, buffer.count)) return false;
    buffer.count = 0;
  }
  buffer.bytes[buffer.count++] = byte;
  return true;
}

bool FlushPcxOutput(PcxOutputBuffer& buffer, const ByteSink& sink) {
  if (!SinkWrite(buffer, sink, buffer.bytes, buffer.count)) return false;
  buffer.count = 0;
  return true;
}

bool EncodePcxRow(PcxOutputBuffer& buffer, const ByteSink& sink, const std::uint8_t* row,
                  std::size_t size, bool inverse) {
  const auto value = [inverse](std::uint8_t b) {
    return inverse ? static_cast<std::uint8_t>(~b) : b;
  };
  std::size_t i = 0;
  while (i < size && !buffer.failed) {
    int r = 0;
    while (r < kLongestRun && i + r + 1 < size && row[i + r + 1] == row[i + r]) ++r;
    if (r > 0) {
      PcxPutByte(buffer, sink, static_cast<std::uint8_t>(kRunFlag + r));
      PcxPutByte(buffer, sink, value(row[i]));
      i += static_cast<std::size_t>(r);
    } else {
      if (value(row[i]) >= kRunFlag) PcxPutByte(buffer, sink, kRunFlag + 1);
      PcxPutByte(buffer, sink, value(row[i]));
      ++i;
    }
  }
  return !buffer.failed;
}

PcxRunResult WritePcxPicture(HexMap& map, const PcxOptions& options, const ByteSink& sink,
                             const PcxStripHooks& hooks) {
  PcxRunResult result;
  const PictureGeometry g =
      PcxPictureGeometry(map.width, map.length, options.Scale, options.Aspect);
  if (!PcxPictureFits(g)) {
    result.end = PcxEnd::TooLarge;
    return result;
  }
  OutputScaleGuard scaleGuard(map, options.Scale, options.Aspect);
  std::uint8_t* block = ObtainStripBlock(g);
  if (block == nullptr) {
    result.end = PcxEnd::NoBlock;
    return result;
  }
  PcxOutputBuffer buffer;
  const PcxHeader header = MakePcxHeader(0, 0, g.X, g.Y, g.bytesPerRow);
  SinkWrite(buffer, sink, header.data(), header.size());
  const PictureContent content{options.Hexagons, options.Icons, options.Numbers, map.width,
                               map.length};
  const int strips = StripCount(g);
  for (int strip = 0; strip < strips && !buffer.failed; ++strip) {
    if (hooks.beforeDrawing) hooks.beforeDrawing(strip);
    DrawPictureStrip(g, strip, content, map.root);
    if (hooks.beforeWriting) hooks.beforeWriting(strip);
    const int rows = StripRowsWritten(g, strip);
    for (int r = 0; r < rows && !buffer.failed; ++r) {
      if (EncodePcxRow(buffer, sink, block + static_cast<std::size_t>(r) * g.bytesPerRow,
                       static_cast<std::size_t>(g.bytesPerRow), options.Inverse))
        ++result.rowsWritten;
    }
    if (buffer.failed) break;
    if (hooks.afterStrip && !hooks.afterStrip(strip) && strip + 1 < strips) {
      result.end = PcxEnd::Cancelled;
      break;
    }
  }
  FlushPcxOutput(buffer, sink);
  HeapFree(block);
  if (buffer.failed) result.end = PcxEnd::WriteFailed;
  return result;
}

namespace {

// Puts Ymax = LastRow into the header at the start of an open file.
void RewriteYmax(DosFile& file, int lastRow) {
  const std::uint8_t word[2] = {static_cast<std::uint8_t>(lastRow & 0xFF),
                                static_cast<std::uint8_t>((lastRow >> 8) & 0xFF)};
  Seek(file, static_cast<long>(kPcxYmaxOffset));
  WriteBytes(file, word, sizeof word);
}

}  // namespace

ByteSink FileSink(DosFile& file) {
  return [&file](const std::uint8_t* data, std::size_t size) {
    WriteBytes(file, data, size);
    return PeekIOResult() == 0;
  };
}

PcxFileResult WritePcxFile(HexMap& map, const PcxOptions& options, std::string_view name,
                           const PcxStripHooks& hooks) {
  PcxFileResult result;
  SafeSave save;
  if (!BeginSafeSave(save, name)) {
    result.ioError = IOResult();
    result.created = false;
    return result;
  }
  const ByteSink sink = FileSink(save.file);
  result.run = WritePcxPicture(map, options, sink, hooks);
  switch (result.run.end) {
    case PcxEnd::Completed:
      break;
    case PcxEnd::Cancelled:
      RewriteYmax(save.file, result.run.rowsWritten - 1);
      break;
    case PcxEnd::WriteFailed:
      break;
    case PcxEnd::NoBlock:
    case PcxEnd::TooLarge:
      AbandonSafeSave(save);
      IOResult();
      return result;
  }
  if (!CommitSafeSave(save)) result.ioError = IOResult();
  return result;
}
