#pragma once
// The PCX picture of the map, without any screen: one plane of one bit per pixel, a
// 128-byte header, then every row run-length encoded by itself, top row first. A set bit is
// ink; with Inverse on, every byte is complemented before it is encoded.
//
// The encoders write to a byte sink, so that the editor's export, the batch export and the
// tests produce the same bytes through one path; WritePcxFile is the thin wrapper that puts
// them in a file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/byte_sink.h"
#include "map/cell_tree.h"
#include "output/map_picture.h"

struct PcxOptions {
  bool Hexagons = true;            // draw the hexagon grid
  bool Icons = true;               // draw the placed icons
  bool Text = true;                // shown and toggled, read by no step of the export
  bool Key = true;                 // shown and toggled, read by no step of the export
  bool Inverse = false;            // complement every pixel byte written
  double Scale = 3.0;              // pixels per map unit across
  double Aspect = 1.0;             // one map unit of y is Aspect x Scale pixels
  bool Numbers = false;            // hex numbers: only the batch export asks for them
  NumberingScheme Numbering = {};  // what they hold, and where
  bool Player = false;             // a player map: numbers and hatching as PictureContent says
  bool HatchHidden = false;
  const MapNode* Revealed = nullptr;
  ExtrasChoice Extras = {};  // which of the map's extras are drawn
};

// What the options ask each strip of Map to show, with the icons of Library.
PictureContent PictureContentOf(const HexMap& map, IconLibrary library, const PcxOptions& options);

inline constexpr std::size_t kPcxHeaderSize = 128;
inline constexpr std::size_t kPcxOutputBufferSize = 1024;
inline constexpr std::size_t kPcxYmaxOffset = 10;  // where a cancelled export puts its last row

// Widely used readers take Xmax and Ymax as signed 16-bit numbers: a picture whose last
// column or row lies beyond this is refused as too large for the format.
inline constexpr int kPcxLargestCoordinate = 32767;

// True when the picture fits the band and its last column and row fit the header as
// readers read it.
bool PcxPictureFits(const PictureGeometry& g);

using PcxHeader = std::array<std::uint8_t, kPcxHeaderSize>;

// The header of a picture Xmin..Xmax by Ymin..Ymax with BytesPerRow bytes per line: version 0,
// run-length encoding, one bit per pixel, one plane, palette information 2, everything else 0.
PcxHeader MakePcxHeader(int xMin, int yMin, int xMax, int yMax, int bytesPerRow);

// Encoded bytes collect here and reach the sink 1024 at a time.
struct PcxOutputBuffer {
  std::uint8_t bytes[kPcxOutputBufferSize] = {};
  std::size_t count = 0;
  bool failed = false;  // a write to the sink failed; nothing more is written
};

// Appends one byte, first handing a full buffer to the sink. False once a write has failed.
bool PcxPutByte(PcxOutputBuffer& buffer, const ByteSink& sink, std::uint8_t byte);
// Hands what the buffer holds to the sink and empties it. False once a write has failed.
bool FlushPcxOutput(PcxOutputBuffer& buffer, const ByteSink& sink);

// Run-length encodes one row of Size bytes into the buffer. A run of N equal bytes
// (2 <= N <= 64) is a packet 0xC0 + (N - 1) and the byte, then the run's last byte alone; a
// lone byte with both top bits set goes out as 0xC1 and the byte; longer runs are cut into
// packets of 63. False after a write error.
bool EncodePcxRow(PcxOutputBuffer& buffer, const ByteSink& sink, const std::uint8_t* row,
                  std::size_t size, bool inverse);

// How a picture run ended.
enum class PcxEnd {
  Completed,    // every row of the header went out
  Cancelled,    // the strip callback asked to stop; the rows so far went out
  WriteFailed,  // the sink refused a write
  NoBlock,      // the strip's pixel block could not be had (after the heap's hook): no row
  TooLarge,     // the picture does not fit the band or the header (PcxPictureFits): nothing
                // written
};

struct PcxRunResult {
  PcxEnd end = PcxEnd::Completed;
  int rowsWritten = 0;  // picture rows that reached the buffer
};

// What the run tells its caller as it goes (any of them may be empty), always on the
// calling thread. AfterStrip comes once per strip, after its rows went out; false cancels
// the run there. CorruptIcon comes once in the run, after the first strip that met a
// corrupt icon was drawn (serially) or made (in parallel), before its rows go out.
struct PcxStripHooks {
  std::function<void(int strip)> beforeDrawing;
  std::function<void(int strip)> beforeWriting;
  std::function<bool(int strip)> afterStrip;
  std::function<void()> corruptIcon;
};

// The whole picture of Map, with the icons of Library, at the options' Scale and Aspect to
// Sink: the header (Ymax = Y), then the rows strip by strip, then the buffer's rest. Nothing
// of the picture is ever held whole: one strip block and the output buffer. The map's own
// scale is not read: every strip is drawn in its own view.
// With Jobs above 1 the strips are drawn and encoded on that many workers (a block each,
// and two strips' encoded rows per worker in flight) and written in order: the same bytes.
// Only AfterStrip is called then, on the calling thread; NoBlock also stands for a worker's
// encoded rows that found no room.
PcxRunResult WritePcxPicture(const HexMap& map, IconLibrary library, const PcxOptions& options,
                             const ByteSink& sink, const PcxStripHooks& hooks, int jobs = 1);

// What WritePcxFile did.
struct PcxFileResult {
  PcxRunResult run;
  bool created = true;  // false: the temporary file could not be created, nothing ran
  int ioError = 0;      // the DOS code of the first file failure, 0 when there was none
};

// WritePcxPicture into the file Name, through a temporary file beside it that replaces Name
// only once it is complete (base/safe_save.h): a failed write leaves an old file byte for
// byte and removes the temporary file. A cancelled run keeps the rows so far as a valid
// picture, with Ymax rewritten to the last row written. A run that writes no row (no block,
// too large) leaves no new file behind. No screen is touched; the caller reports ioError.
PcxFileResult WritePcxFile(const HexMap& map, IconLibrary library, const PcxOptions& options,
                           std::string_view name, const PcxStripHooks& hooks, int jobs = 1);
