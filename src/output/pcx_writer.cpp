#include "output/pcx_writer.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/safe_save.h"
#include "output/raster_band.h"
#include "output/strip_pipeline.h"

namespace {

constexpr std::uint8_t kRunFlag = 0xC0;
constexpr std::size_t kLongestRun = 63;

// Stores the low byte first: 1000 (0x03E8) becomes E8 03. Bits above the sixteenth are dropped.
void PutWord(PcxHeader& header, std::size_t offset, int value) {
  header[offset] = static_cast<std::uint8_t>(value & 0xFF);
  header[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// An empty write succeeds without calling the sink, and one refusal marks the buffer failed for
// good.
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
  // A full buffer is emptied only when the next byte arrives, so it can still be full after this
  // call; FlushPcxOutput sends that rest.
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

namespace {

// Appends Size bytes to the buffer, handing it to the sink each time it is full, so that
// the sink sees the same writes as byte by byte.
bool PutBytes(PcxOutputBuffer& buffer, const ByteSink& sink, const std::uint8_t* data,
              std::size_t size) {
  while (size > 0 && !buffer.failed) {
    if (buffer.count == kPcxOutputBufferSize) {
      if (!SinkWrite(buffer, sink, buffer.bytes, buffer.count)) return false;
      buffer.count = 0;
    }
    const std::size_t room = kPcxOutputBufferSize - buffer.count;
    const std::size_t part = size < room ? size : room;
    std::memcpy(buffer.bytes + buffer.count, data, part);
    buffer.count += part;
    data += part;
    size -= part;
  }
  return !buffer.failed;
}

// How many bytes from Row[At] on equal it, within Size; eight at a time where it can.
std::size_t RunLength(const std::uint8_t* row, std::size_t at, std::size_t size) {
  std::size_t end = at + 1;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t pattern = 0x0101010101010101ull * row[at];
    for (; end + 8 <= size; end += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + end, sizeof word);
      if (word != pattern)
        return end + static_cast<std::size_t>(std::countr_zero(word ^ pattern) / 8) - at;
    }
  }
  while (end < size && row[end] == row[at]) ++end;
  return end - at;
}

}  // namespace

// A maximal run of N equal bytes goes out as the byte-by-byte rule makes it: packets of
// 0xC0 + 63 while more than 64 are left, a packet of the rest but one, then the last byte
// alone (after 0xC1 when its top bits are set).
bool EncodePcxRow(PcxOutputBuffer& buffer, const ByteSink& sink, const std::uint8_t* row,
                  std::size_t size, bool inverse) {
  constexpr std::size_t kChunk = 1024;
  std::uint8_t out[kChunk + 4];
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < size && !buffer.failed) {
    const std::size_t run = RunLength(row, i, size);
    const auto value = static_cast<std::uint8_t>(inverse ? ~row[i] : row[i]);
    std::size_t left = run - 1;
    for (; left > kLongestRun; left -= kLongestRun) {  // seldom: only the longest runs
      out[n++] = static_cast<std::uint8_t>(kRunFlag + kLongestRun);
      out[n++] = value;
      if (n >= kChunk) {
        PutBytes(buffer, sink, out, n);
        n = 0;
      }
    }
    // The packet of the rest and the escape of the last byte are written always and kept
    // when they belong: runs of every length alternate, and a branch on them would
    // mispredict.
    out[n] = static_cast<std::uint8_t>(kRunFlag + left);
    out[n + 1] = value;
    n += left > 0 ? 2 : 0;
    out[n] = kRunFlag + 1;
    n += value >= kRunFlag ? 1 : 0;
    out[n++] = value;
    if (n >= kChunk) {
      PutBytes(buffer, sink, out, n);
      n = 0;
    }
    i += run;
  }
  PutBytes(buffer, sink, out, n);
  return !buffer.failed;
}

namespace {

// A worker's strip block, and the encoded rows of the strips in flight.
struct PcxRun {
  const PictureGeometry& g;
  const PcxOptions& options;
  PictureContent content;
  const PcxStripHooks& hooks;
  const CellsByHeight& cells;
  std::vector<std::uint8_t*> blocks;
  std::vector<StripBytes> slots;
  std::vector<char> slotMetCorrupt;  // per slot: its strip met a corrupt icon
  bool toldCorrupt = false;
};

// True when the strip met a corrupt icon.
bool DrawStrip(PcxRun& run, int worker, int strip) {
  std::uint8_t* block = run.blocks[static_cast<std::size_t>(worker)];
  SetRasterBand(block, 0, 0, static_cast<std::int16_t>(run.g.X), kStripRows - 1,
                static_cast<std::uint16_t>(run.g.bytesPerRow));
  return DrawPictureStrip(run.g, strip, run.content, run.cells);
}

// The corrupt-icon hook, the first time only; on the calling thread.
void TellCorrupt(PcxRun& run, bool met) {
  if (!met || run.toldCorrupt) return;
  run.toldCorrupt = true;
  if (run.hooks.corruptIcon) run.hooks.corruptIcon();
}

// Encodes the strip's rows from Worker's block into Buffer; the rows that reached it are
// added to Rows.
bool EncodeStrip(PcxRun& run, int worker, int strip, PcxOutputBuffer& buffer, const ByteSink& sink,
                 int& rows) {
  const std::uint8_t* block = run.blocks[static_cast<std::size_t>(worker)];
  // With Y = 250 the picture's 251 rows go out as 99, 99 and 53.
  const int count = StripRowsWritten(run.g, strip);
  for (int r = 0; r < count && !buffer.failed; ++r) {
    if (EncodePcxRow(buffer, sink, block + static_cast<std::size_t>(r) * run.g.bytesPerRow,
                     static_cast<std::size_t>(run.g.bytesPerRow), run.options.Inverse))
      ++rows;
  }
  return !buffer.failed;
}

// One job: each strip drawn, then encoded straight into the output, with every hook in
// its place, as the editor's window shows them.
PcxRunResult RunSerially(PcxRun& run, const ByteSink& sink, PcxOutputBuffer& buffer) {
  PcxRunResult result;
  const StripPipeline pipeline{StripCount(run.g), 1, 1};
  const StripRunResult end = RunStripPipeline(
      pipeline,
      [&run](int worker, int strip) {
        if (run.hooks.beforeDrawing) run.hooks.beforeDrawing(strip);
        TellCorrupt(run, DrawStrip(run, worker, strip));
        return true;
      },
      [&](int strip) {
        if (run.hooks.beforeWriting) run.hooks.beforeWriting(strip);
        if (!EncodeStrip(run, 0, strip, buffer, sink, result.rowsWritten)) return false;
        return !run.hooks.afterStrip || run.hooks.afterStrip(strip) || strip + 1 == pipeline.strips;
      });
  if (end.end == StripRunEnd::WriteStopped && !buffer.failed) result.end = PcxEnd::Cancelled;
  return result;
}

// Several jobs: the workers draw and encode each strip into its slot; the writer hands the
// slots' bytes on in order. The file is byte for byte the serial one.
PcxRunResult RunInParallel(PcxRun& run, const ByteSink& sink, PcxOutputBuffer& buffer,
                           StripPipeline pipeline) {
  PcxRunResult result;
  const StripRunResult end = RunStripPipeline(
      pipeline,
      [&run](int worker, int strip) {
        const std::size_t slot = static_cast<std::size_t>(strip) % run.slots.size();
        run.slotMetCorrupt[slot] = DrawStrip(run, worker, strip);
        StripBytes& bytes = run.slots[slot];
        bytes.size = 0;
        // Room for the rows as they are: encoded rows of a map are seldom longer, so the
        // slot is not grown (and left behind) step by step. Pages never written stay free.
        const auto rawSize = static_cast<std::size_t>(StripRowsWritten(run.g, strip)) *
                             static_cast<std::size_t>(run.g.bytesPerRow);
        if (!ReserveStripBytes(bytes, rawSize)) return false;
        const ByteSink toSlot = [&bytes](const std::uint8_t* data, std::size_t size) {
          return AppendStripBytes(bytes, data, size);
        };
        PcxOutputBuffer own;
        int rows = 0;
        return EncodeStrip(run, worker, strip, own, toSlot, rows) && FlushPcxOutput(own, toSlot);
      },
      [&](int strip) {
        const std::size_t slot = static_cast<std::size_t>(strip) % run.slots.size();
        TellCorrupt(run, run.slotMetCorrupt[slot] != 0);
        const StripBytes& bytes = run.slots[slot];
        if (!FlushPcxOutput(buffer, sink) ||
            (bytes.size > 0 && !SinkWrite(buffer, sink, bytes.data, bytes.size)))
          return false;
        result.rowsWritten += StripRowsWritten(run.g, strip);
        return !run.hooks.afterStrip || run.hooks.afterStrip(strip) || strip + 1 == pipeline.strips;
      });
  if (end.end == StripRunEnd::MakeFailed) result.end = PcxEnd::NoBlock;
  if (end.end == StripRunEnd::WriteStopped && !buffer.failed) result.end = PcxEnd::Cancelled;
  return result;
}

// The workers beyond the first that the heap can feed, up to Wanted in all: each a strip
// block and a slot of encoded rows, with the spare slots as soon as there are two workers.
// Everything is taken here, in one order and before any thread starts, so that the same
// heap gives the same count on every run; a worker that does not fit is left out, and with
// one worker left the strips run serially, needing no slot at all.
int EquipParallelWorkers(PcxRun& run, int wanted) {
  const std::size_t slotBytes =
      static_cast<std::size_t>(kStripAdvance) * static_cast<std::size_t>(run.g.bytesPerRow);
  int workers = 1;
  while (workers < wanted) {
    const std::size_t slotsBefore = run.slots.size();
    const int newSlots = workers == 1 ? 2 + kSpareSlots : 1;
    auto* block = static_cast<std::uint8_t*>(HeapTryAlloc(
        static_cast<std::size_t>(kStripRows) * static_cast<std::size_t>(run.g.bytesPerRow)));
    bool fits = block != nullptr;
    for (int i = 0; i < newSlots && fits; ++i) {
      run.slots.emplace_back();
      fits = ReserveStripBytes(run.slots.back(), slotBytes);
    }
    if (!fits) {
      HeapFree(block);
      while (run.slots.size() > slotsBefore) {
        FreeStripBytes(run.slots.back());
        run.slots.pop_back();
      }
      break;
    }
    run.blocks.push_back(block);
    ++workers;
  }
  return workers;
}

}  // namespace

PictureContent PictureContentOf(const HexMap& map, IconLibrary library, const PcxOptions& options) {
  PictureContent content;
  content.grid = options.Hexagons;
  content.icons = options.Icons;
  content.library = library;
  content.numbers = options.Numbers;
  content.numbering = options.Numbering;
  content.player = options.Player;
  content.hatchHidden = options.HatchHidden;
  content.revealed = options.Revealed;
  if (HasExtras(map.extras)) content.extras = &map.extras;
  content.choice = options.Extras;
  return content;
}

PcxRunResult WritePcxPicture(const HexMap& map, IconLibrary library, const PcxOptions& options,
                             const ByteSink& sink, const PcxStripHooks& hooks, int jobs) {
  PcxRunResult result;
  const PictureGeometry g =
      PcxPictureGeometry(map.width, map.length, options.Scale, options.Aspect);
  if (!PcxPictureFits(g)) {
    result.end = PcxEnd::TooLarge;
    return result;
  }
  StripPipeline pipeline{StripCount(g), jobs, 0};
  const PictureContent content = PictureContentOf(map, library, options);
  CellsByHeight cells;
  SortCellsByHeight(map.root, StripView(g, 0), cells);
  PcxRun run{g, options, content, hooks, cells, {}, {}, {}};
  if (std::uint8_t* block = ObtainStripBlock(g); block != nullptr) run.blocks.push_back(block);
  if (!run.blocks.empty()) {
    const int workers = EquipParallelWorkers(run, StripWorkers(pipeline));
    pipeline.jobs = workers;
    pipeline.slots = workers + kSpareSlots;
    PcxOutputBuffer buffer;
    const PcxHeader header = MakePcxHeader(0, 0, g.X, g.Y, g.bytesPerRow);
    if (SinkWrite(buffer, sink, header.data(), header.size())) {
      if (workers == 1) {
        result = RunSerially(run, sink, buffer);
      } else {
        run.slotMetCorrupt.assign(run.slots.size(), 0);
        result = RunInParallel(run, sink, buffer, pipeline);
      }
    }
    FlushPcxOutput(buffer, sink);
    if (buffer.failed) result.end = PcxEnd::WriteFailed;
  } else {
    result.end = PcxEnd::NoBlock;
  }
  for (std::uint8_t* block : run.blocks) HeapFree(block);
  for (StripBytes& bytes : run.slots) FreeStripBytes(bytes);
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

PcxFileResult WritePcxFile(const HexMap& map, IconLibrary library, const PcxOptions& options,
                           std::string_view name, const PcxStripHooks& hooks, int jobs) {
  PcxFileResult result;
  const auto wroteNoRow = [&result] {
    return result.run.end == PcxEnd::NoBlock || result.run.end == PcxEnd::TooLarge;
  };
  const SafeSaveResult save = WriteThroughSafeSave(name, [&](DosFile& file) {
    result.run = WritePcxPicture(map, library, options, FileSink(file), hooks, jobs);
    if (result.run.end == PcxEnd::Cancelled) RewriteYmax(file, result.run.rowsWritten - 1);
    // A run that wrote no row leaves no new file behind, and has no file error to tell.
    return !wroteNoRow();
  });
  result.created = save.begun;
  result.ioError = save.begun && wroteNoRow() ? 0 : save.ioError;
  return result;
}
