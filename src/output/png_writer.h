#pragma once
// The map as a one-bit grayscale PNG with exactly the pixels of its PCX picture at the same
// options: the same strips drawn by the same renderer. Each strip's rows (unfiltered, or in
// a large picture all but its first by Up) are deflated on their own on a pool of workers,
// and the writer joins the pieces in order into one zlib stream in IDAT chunks
// (output/parallel_deflate.h), so the file is the same whatever the number of workers, and
// memory stays a few strips per worker however large the map. Ink is black on white, white
// on black with Inverse.

#include <functional>
#include <string_view>

#include "map/cell_tree.h"
#include "output/pcx_writer.h"

enum class PngEnd {
  Completed,
  WriteFailed,  // the sink refused a write
  NoBlock,      // a worker's strip, compressor or compressed strip could not be had
  TooLarge,     // the picture does not fit the band: nothing written
};

// Called after each strip with the number of strips done and the total.
using PngProgress = std::function<void(int done, int total)>;

// The PNG of Map with the icons of Library at the options' Scale and Aspect (Hexagons, Icons
// and Inverse as for the PCX; Text and Key are read by no output) to Sink, drawn on Jobs
// workers (1: on the calling thread alone). Progress runs on the calling thread.
// DotsPerInch above 0 is written as the picture's physical size (a pHYs chunk).
PngEnd WritePngPicture(const HexMap& map, IconLibrary library, const PcxOptions& options,
                       const ByteSink& sink, const PngProgress& progress, double dotsPerInch = 0,
                       int jobs = 1);
