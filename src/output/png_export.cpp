/*
 * Turns a map into a one-bit grayscale PNG whose image data is one zlib stream built from
 * separately compressed strips. Workers draw and deflate strips into a ring of slots, and the
 * calling thread writes each slot as an IDAT chunk in strip order, folding it into the join from
 * which the stream's trailer is made. The zlib header must go out before the first strip, and the
 * trailer and IEND after the last. The file variant runs the same path into a temporary file and
 * commits it only after a completed picture.
 */
#include "output/png_export.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "output/map_picture.h"
#include "output/parallel_deflate.h"
#include "output/raster_band.h"
#include "output/strip_pipeline.h"
#include "ui/safe_save.h"

namespace {

constexpr int kLevel = Z_DEFAULT_COMPRESSION;
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kNoFilter = 0;

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

// One chunk: its length, its type, the data, and the CRC of type and data.
bool WriteChunk(const ByteSink& sink, const char (&type)[5], const std::uint8_t* data,
                std::size_t size) {
  std::uint8_t head[8];
  PutBigEndian(head, static_cast<std::uint32_t>(size));
  // The array's fifth byte is the string's terminator and stays out of the chunk.
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  // zlib's CRC functions return their start value for a null buffer, so calling this for the empty
  // IEND would lose the CRC of the type.
  if (size > 0) crc = crc32_z(crc, data, size);
  std::uint8_t tail[4];
  PutBigEndian(tail, static_cast<std::uint32_t>(crc));
  return sink(head, sizeof head) && (size == 0 || sink(data, size)) && sink(tail, sizeof tail);
}

// The signature and the header: one-bit grayscale, no interlace; then the physical size
// when DotsPerInch is above 0.
bool WriteStart(const ByteSink& sink, const PictureGeometry& g, double dotsPerInch) {
  std::uint8_t header[13] = {};
  // X and Y are the last column and row, so X = 799 is stored as 800, bytes 00 00 03 20.
  PutBigEndian(header, static_cast<std::uint32_t>(g.X + 1));
  PutBigEndian(header + 4, static_cast<std::uint32_t>(g.Y + 1));
  header[8] = 1;  // bit depth; colour type 0 (gray), deflate, adaptive filters, no interlace
  if (!sink(kSignature, sizeof kSignature) || !WriteChunk(sink, "IHDR", header, sizeof header))
    return false;
  if (dotsPerInch <= 0) return true;
  // PNG counts pixels per metre: 300 dots per inch becomes 11811.
  const auto perMetre = static_cast<std::uint32_t>(std::lround(dotsPerInch / 0.0254));
  std::uint8_t physical[9] = {};
  PutBigEndian(physical, perMetre);
  PutBigEndian(physical + 4, perMetre);
  physical[8] = 1;  // the unit is the metre
  return WriteChunk(sink, "pHYs", physical, sizeof physical);
}

// A worker's own memory: its strip, its compressor and one PNG row.
struct PngWorker {
  std::uint8_t* block = nullptr;
  Deflater deflater;
  std::vector<std::uint8_t> row;
};

// Shared by all workers without a lock: both vectors get their size before the pipeline starts,
// and a worker touches only its own entry and the slot of its current strip.
struct PngRun {
  const PictureGeometry& g;
  PictureContent content;
  const MapNode* root;
  bool inverse;
  std::vector<PngWorker> workers;
  std::vector<DeflatedPiece> slots;
};

// Every worker's strip and compressor from the heap; false when one cannot be had.
bool EquipWorkers(PngRun& run, int count) {
  // Rounded up to whole bytes: 800 pixels take 100 bytes, 801 take 101.
  const std::size_t rowBytes = static_cast<std::size_t>(run.g.X + 1 + 7) / 8;
  run.workers.resize(static_cast<std::size_t>(count));
  for (PngWorker& w : run.workers) {
    w.block = ObtainStripBlock(run.g);
    // What was obtained so far stays in the run, so the caller must still call ReleaseWorkers
    // after a failure.
    if (w.block == nullptr || !OpenDeflater(w.deflater, kLevel)) return false;
    w.row.resize(rowBytes + 1);
  }
  return true;
}

void ReleaseWorkers(PngRun& run) {
  for (PngWorker& w : run.workers) {
    CloseDeflater(w.deflater);
    HeapFree(w.block);
  }
  for (DeflatedPiece& piece : run.slots) FreeStripBytes(piece.bytes);
}

// Draws the strip into the worker's block and deflates its rows into the strip's slot.
bool MakeStrip(PngRun& run, int worker, int strip) {
  PngWorker& w = run.workers[static_cast<std::size_t>(worker)];
  DeflatedPiece& piece = run.slots[static_cast<std::size_t>(strip) % run.slots.size()];
  // The current band belongs to the thread, so it is set here, on the thread that draws.
  SetRasterBand(w.block, 0, 0, static_cast<std::int16_t>(run.g.X), kStripRows - 1,
                static_cast<std::uint16_t>(run.g.bytesPerRow));
  DrawPictureStrip(run.g, strip, run.content, run.root);
  BeginPiece(w.deflater, piece);
  const int rows = StripRowsWritten(run.g, strip);
  const std::size_t rowBytes = w.row.size() - 1;
  // Set once per strip: the loop below overwrites only the bytes after it.
  w.row[0] = kNoFilter;
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* source = w.block + static_cast<std::size_t>(r) * run.g.bytesPerRow;
    // The band's ink bit is 1; in the PNG 0 is black.
    for (std::size_t i = 0; i < rowBytes; ++i)
      w.row[i + 1] = run.inverse ? source[i] : static_cast<std::uint8_t>(~source[i]);
    if (!DeflateIntoPiece(w.deflater, piece, w.row.data(), w.row.size())) return false;
  }
  return EndPiece(w.deflater, piece);
}

}  // namespace

PngEnd WritePngPicture(const HexMap& map, const PcxOptions& options, const ByteSink& sink,
                       const PngProgress& progress, double dotsPerInch, int jobs) {
  const PictureGeometry g =
      PcxPictureGeometry(map.width, map.length, options.Scale, options.Aspect);
  if (!PictureFitsBand(g)) return PngEnd::TooLarge;
  StripPipeline pipeline{StripCount(g), jobs, 0};
  const int workers = StripWorkers(pipeline);
  // Both sides find a strip by strip mod slots, so this count and the size of run.slots must
  // agree. Four workers get six slots, and strip 8 uses slot 2.
  pipeline.slots = workers + kSpareSlots;
  PngRun run{g, {options.Hexagons, options.Icons, options.Numbers}, map.root, options.Inverse, {},
             {}};
  run.slots.resize(static_cast<std::size_t>(pipeline.slots));
  if (!EquipWorkers(run, workers)) {
    ReleaseWorkers(run);
    return PngEnd::NoBlock;
  }
  // A failure here is not returned at once: the first strip's write callback sees it and stops the
  // pipeline.
  bool written = WriteStart(sink, g, dotsPerInch);
  const auto header = ZlibHeader(kLevel);
  written = written && WriteChunk(sink, "IDAT", header.data(), header.size());
  ZlibJoin join;
  const StripRunResult result = RunStripPipeline(
      pipeline, [&run](int worker, int strip) { return MakeStrip(run, worker, strip); },
      [&](int strip) {
        const DeflatedPiece& piece = run.slots[static_cast<std::size_t>(strip) % run.slots.size()];
        written = written && WriteChunk(sink, "IDAT", piece.bytes.data, piece.bytes.size);
        // Must happen before the callback returns, since the slot is then free for a later strip.
        JoinPiece(join, piece);
        if (written && progress) progress(strip + 1, pipeline.strips);
        return written;
      });
  // The pipeline has joined its threads by now, and the trailer needs only the join.
  ReleaseWorkers(run);
  if (result.end == StripRunEnd::MakeFailed) return PngEnd::NoBlock;
  const auto trailer = ZlibTrailer(join);
  written = written && WriteChunk(sink, "IDAT", trailer.data(), trailer.size()) &&
            WriteChunk(sink, "IEND", nullptr, 0);
  return written ? PngEnd::Completed : PngEnd::WriteFailed;
}

PngFileResult WritePngFile(const HexMap& map, const PcxOptions& options, std::string_view name,
                           const PngProgress& progress, double dotsPerInch, int jobs) {
  PngFileResult result;
  SafeSave save;
  if (!BeginSafeSave(save, name)) {
    result.end = PngEnd::WriteFailed;
    result.ioError = IOResult();
    return result;
  }
  const ByteSink sink = FileSink(save.file);
  result.end = WritePngPicture(map, options, sink, progress, dotsPerInch, jobs);
  if (result.end != PngEnd::Completed) {
    AbandonSafeSave(save);
    result.ioError = IOResult();
    return result;
  }
  // The commit can still fail after a complete picture, which then counts as a failed write.
  if (!CommitSafeSave(save)) {
    result.end = PngEnd::WriteFailed;
    result.ioError = IOResult();
  }
  return result;
}
