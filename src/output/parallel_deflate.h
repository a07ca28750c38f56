#pragma once
// One zlib stream made of pieces that are deflated apart, on different threads, and joined
// in order, as parallel gzip tools do. Each piece is raw deflate ended by a full flush: it
// ends on a byte boundary, with no final block, and refers to nothing before it, so the
// pieces laid end to end are one deflate stream. The joiner writes the zlib header, then
// the pieces, then an empty final block and the Adler-32 of the whole, combined from the
// pieces' own (adler32_combine). Compressor memory comes from the program heap.

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "output/strip_pipeline.h"

// A 8 KB window: it reaches the row above in the widest picture the band allows (4,096
// bytes and a filter byte), and needs less than half the memory of the largest one.
inline constexpr int kDeflateWindowBits = 13;

// One worker's compressor, reused for every piece it makes.
struct Deflater {
  z_stream stream{};
  bool open = false;
};

// A compressed piece and what the joiner needs to know of its input.
struct DeflatedPiece {
  StripBytes bytes;
  uLong adler = 1;     // Adler-32 of the input
  z_off_t length = 0;  // input bytes
};

// Opens the compressor at Level (0..9, or Z_DEFAULT_COMPRESSION). False when the heap
// cannot hold its state.
bool OpenDeflater(Deflater& deflater, int level);
void CloseDeflater(Deflater& deflater);

// Starts a new piece: the compressor forgets everything before, the piece is emptied.
void BeginPiece(Deflater& deflater, DeflatedPiece& piece);
// Compresses Size more bytes into the piece. False when the piece cannot grow.
bool DeflateIntoPiece(Deflater& deflater, DeflatedPiece& piece, const std::uint8_t* data,
                      std::size_t size);
// Ends the piece with a full flush. False when the piece cannot grow.
bool EndPiece(Deflater& deflater, DeflatedPiece& piece);

// The zlib header (CMF, FLG) of a stream compressed at Level with kDeflateWindowBits.
std::array<std::uint8_t, 2> ZlibHeader(int level);

// The running Adler-32 of the joined pieces.
struct ZlibJoin {
  uLong adler = 1;
};
void JoinPiece(ZlibJoin& join, const DeflatedPiece& piece);
// What follows the last piece: an empty final block, then the Adler-32, most significant
// byte first.
std::array<std::uint8_t, 6> ZlibTrailer(const ZlibJoin& join);
