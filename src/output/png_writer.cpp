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

// How the rows are filtered and deflated. Most rows of a map picture are the row above
// again. Unfiltered at zlib's default level the encoder finds that and the repeats within a
// row, but its search for the longest match takes most of a large export's time. Filtered
// by Up (a strip's first row unfiltered: its worker has no row above it), a repeated row is
// zero bytes, which level 3's quicker search packs in a third of the time. Measured on the
// largest map, that file comes out a few per cent smaller at scale 9.99 (38 MB of rows) but
// about a tenth larger at scale 7 (18 MB) and on small pictures, whose time is short
// anyway: so only pictures of 32 MB of rows and more are packed the quick way.
struct PngPacking {
  int level;
  bool up;
};
constexpr PngPacking kUnfiltered{Z_DEFAULT_COMPRESSION, false};
constexpr PngPacking kUpQuick{3, true};
constexpr std::size_t kQuickPicture = std::size_t{32} << 20;  // bytes of rows

PngPacking PackingFor(const PictureGeometry& g) {
  const std::size_t rows =
      static_cast<std::size_t>(g.X + 1 + 7) / 8 * static_cast<std::size_t>(g.Y + 1);
  return rows >= kQuickPicture ? kUpQuick : kUnfiltered;
}

constexpr std::uint8_t kNoFilter = 0;
constexpr std::uint8_t kUpFilter = 2;

// A worker's own memory: its strip, its compressor and one PNG row.
struct PngWorker {
  std::uint8_t* block = nullptr;
  Deflater deflater;
  std::vector<std::uint8_t> row;
};

struct PngRun {
  const PictureGeometry& g;
  PictureContent content;
  const CellsByHeight& cells;
  bool inverse;
  PngPacking packing;
  std::vector<PngWorker> workers;
  std::vector<DeflatedPiece> slots;
};

void DropLastWorker(PngRun& run) {
  CloseDeflater(run.workers.back().deflater);
  HeapFree(run.workers.back().block);
  run.workers.pop_back();
}

// One more worker's strip and compressor from the heap; false (with nothing kept) when they
// cannot be had. The first worker's lack of a strip goes through the heap's error hook. The
// caller has reserved room, so that no worker moves once its compressor is open (zlib's
// state points back at its stream).
bool AddWorker(PngRun& run) {
  const std::size_t blockBytes =
      static_cast<std::size_t>(kStripRows) * static_cast<std::size_t>(run.g.bytesPerRow);
  const bool first = run.workers.empty();
  PngWorker& w = run.workers.emplace_back();
  w.block = first ? ObtainStripBlock(run.g) : static_cast<std::uint8_t*>(HeapTryAlloc(blockBytes));
  if (w.block == nullptr || !OpenDeflater(w.deflater, run.packing.level)) {
    DropLastWorker(run);
    return false;
  }
  w.row.resize(static_cast<std::size_t>(run.g.X + 1 + 7) / 8 + 1);
  return true;
}

// The workers the heap can feed, up to Wanted: one, then each further one with its strip,
// its compressor and a slot for its compressed strip, and the spare slots with the second,
// the slots given room for a strip that does not compress at all. Everything is taken here,
// in one order and before any thread starts, so that the same heap gives the same count on
// every run (a slot that had to grow while the workers run would fail or not by their
// timing). One worker's slots grow as needed, on the one thread. 0: not even one.
int EquipWorkers(PngRun& run, int wanted) {
  run.workers.reserve(static_cast<std::size_t>(wanted));
  if (!AddWorker(run)) return 0;
  const std::size_t raw = static_cast<std::size_t>(kStripAdvance) * run.workers[0].row.size();
  const std::size_t slotBytes = raw + raw / 64 + 64;  // deflate's worst case is a little more
  while (static_cast<int>(run.workers.size()) < wanted && AddWorker(run)) {
    const std::size_t slotsBefore = run.slots.size();
    const int newSlots = run.workers.size() == 2 ? 2 + kSpareSlots : 1;
    bool fits = true;
    for (int i = 0; i < newSlots && fits; ++i) {
      run.slots.emplace_back();
      fits = ReserveStripBytes(run.slots.back().bytes, slotBytes);
    }
    if (!fits) {
      while (run.slots.size() > slotsBefore) {
        FreeStripBytes(run.slots.back().bytes);
        run.slots.pop_back();
      }
      DropLastWorker(run);
      break;
    }
  }
  return static_cast<int>(run.workers.size());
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
  DrawPictureStrip(run.g, strip, run.content, run.cells);
  BeginPiece(w.deflater, piece);
  const int rows = StripRowsWritten(run.g, strip);
  const std::size_t rowBytes = w.row.size() - 1;
  std::uint8_t* out = w.row.data() + 1;
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* source = w.block + static_cast<std::size_t>(r) * run.g.bytesPerRow;
    const std::uint8_t* above = source - run.g.bytesPerRow;
    // The band's ink bit is 1; in the PNG 0 is black. Up: the byte less the one above, of
    // the PNG's bytes, so that inverted or not the difference is the band's, one way or the
    // other.
    const bool up = r > 0 && run.packing.up;
    w.row[0] = up ? kUpFilter : kNoFilter;
    if (!up && run.inverse) {
      for (std::size_t i = 0; i < rowBytes; ++i) out[i] = source[i];
    } else if (!up) {
      for (std::size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<std::uint8_t>(~source[i]);
    } else if (run.inverse) {
      for (std::size_t i = 0; i < rowBytes; ++i)
        out[i] = static_cast<std::uint8_t>(source[i] - above[i]);
    } else {
      for (std::size_t i = 0; i < rowBytes; ++i)
        out[i] = static_cast<std::uint8_t>(above[i] - source[i]);
    }
    if (!DeflateIntoPiece(w.deflater, piece, w.row.data(), w.row.size())) return false;
  }
  return EndPiece(w.deflater, piece);
}

}  // namespace

PngEnd WritePngPicture(const HexMap& map, IconLibrary library, const PcxOptions& options,
                       const ByteSink& sink, const PngProgress& progress, double dotsPerInch,
                       int jobs) {
  const PictureGeometry g =
      PcxPictureGeometry(map.width, map.length, options.Scale, options.Aspect);
  if (!PictureFitsBand(g)) return PngEnd::TooLarge;
  StripPipeline pipeline{StripCount(g), jobs, 0};
  CellsByHeight cells;
  SortCellsByHeight(map.root, StripView(g, 0), cells);
  PngRun run{g, PictureContentOf(map, library, options), cells, options.Inverse, PackingFor(g), {},
             {}};
  const int workers = EquipWorkers(run, StripWorkers(pipeline));
  if (workers == 0) {
    ReleaseWorkers(run);
    return PngEnd::NoBlock;
  }
  pipeline.jobs = workers;
  pipeline.slots = workers + kSpareSlots;
  run.slots.resize(static_cast<std::size_t>(pipeline.slots));
  PngHeader png;
  png.width = g.X + 1;
  png.height = g.Y + 1;
  png.bitDepth = 1;
  png.colour = PngColour::Gray;
  png.dotsPerInch = dotsPerInch;
  bool written = WritePngStart(sink, png);
  const auto header = ZlibHeader(run.packing.level);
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
