#include "output/png_writer.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/png_encoder.h"
#include "output/map_picture.h"
#include "output/parallel_deflate.h"
#include "output/raster_band.h"
#include "output/strip_pipeline.h"

namespace {

constexpr int kLevel = Z_DEFAULT_COMPRESSION;
constexpr std::uint8_t kNoFilter = 0;

// A worker's own memory: its strip, its compressor and one PNG row.
struct PngWorker {
  std::uint8_t* block = nullptr;
  Deflater deflater;
  std::vector<std::uint8_t> row;
};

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
  const std::size_t rowBytes = static_cast<std::size_t>(run.g.X + 1 + 7) / 8;
  run.workers.resize(static_cast<std::size_t>(count));
  for (PngWorker& w : run.workers) {
    w.block = ObtainStripBlock(run.g);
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
  SetRasterBand(w.block, 0, 0, static_cast<std::int16_t>(run.g.X), kStripRows - 1,
                static_cast<std::uint16_t>(run.g.bytesPerRow));
  // A corrupt icon is drawn up to its bad word; the batch export has no screen to tell.
  DrawPictureStrip(run.g, strip, run.content, run.root);
  BeginPiece(w.deflater, piece);
  const int rows = StripRowsWritten(run.g, strip);
  const std::size_t rowBytes = w.row.size() - 1;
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
  pipeline.slots = workers + kSpareSlots;
  PngRun run{g,        {options.Hexagons, options.Icons, options.Numbers, options.Numbering},
             map.root, options.Inverse,
             {},       {}};
  run.slots.resize(static_cast<std::size_t>(pipeline.slots));
  if (!EquipWorkers(run, workers)) {
    ReleaseWorkers(run);
    return PngEnd::NoBlock;
  }
  PngHeader png;
  png.width = g.X + 1;
  png.height = g.Y + 1;
  png.bitDepth = 1;
  png.colour = PngColour::Gray;
  png.dotsPerInch = dotsPerInch;
  bool written = WritePngStart(sink, png);
  const auto header = ZlibHeader(kLevel);
  written = written && WritePngChunk(sink, "IDAT", header.data(), header.size());
  ZlibJoin join;
  const StripRunResult result = RunStripPipeline(
      pipeline, [&run](int worker, int strip) { return MakeStrip(run, worker, strip); },
      [&](int strip) {
        const DeflatedPiece& piece = run.slots[static_cast<std::size_t>(strip) % run.slots.size()];
        written = written && WritePngChunk(sink, "IDAT", piece.bytes.data, piece.bytes.size);
        JoinPiece(join, piece);
        if (written && progress) progress(strip + 1, pipeline.strips);
        return written;
      });
  ReleaseWorkers(run);
  if (result.end == StripRunEnd::MakeFailed) return PngEnd::NoBlock;
  const auto trailer = ZlibTrailer(join);
  written =
      written && WritePngChunk(sink, "IDAT", trailer.data(), trailer.size()) && WritePngEnd(sink);
  return written ? PngEnd::Completed : PngEnd::WriteFailed;
}
