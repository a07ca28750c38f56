#pragma once
// Strips made on a pool of worker threads and written in order by the thread that runs the
// pipeline. A strip's results live in a slot (strip mod slots) from the time it is made
// until it is written; a worker begins a strip only when its slot is free, so at most
// Slots strips are ever made and not yet written, and memory stays a few strips whatever
// the picture's length. With one job there is no thread at all: each strip is made and
// written in turn on the calling thread, as a serial loop would.

#include <cstddef>
#include <cstdint>
#include <functional>

struct StripPipeline {
  int strips = 0;  // strips 0 .. strips - 1
  int jobs = 1;    // workers wanted; never more than there are strips
  int slots = 1;   // strips made and not yet written, at most (at least the workers)
};

// Slots beyond one per worker: room for the writer to fall behind by a strip or two, or
// for one slow strip, without stopping the workers.
inline constexpr int kSpareSlots = 2;

// The workers a pipeline runs: Jobs, but at least 1 and at most the strips.
int StripWorkers(const StripPipeline& pipeline);

// Makes Strip into slot Strip mod Slots, on worker Worker (0 .. StripWorkers - 1); a worker
// makes one strip at a time, so its own state needs no lock. False: it failed (no memory).
using StripMake = std::function<bool(int worker, int strip)>;
// Writes Strip from its slot, on the calling thread, strips in order. False stops the run.
using StripWrite = std::function<bool(int strip)>;

enum class StripRunEnd { Completed, MakeFailed, WriteStopped };

struct StripRunResult {
  StripRunEnd end = StripRunEnd::Completed;
  int strip = 0;  // the strip where the run ended (the count of strips when completed)
};

// Runs the pipeline. Every strip before Result.strip has been made and written; at a
// failure, the first strip in order whose make failed is Result.strip (written: none of it);
// at a stop, Result.strip is the strip whose write returned false. Returns once every
// worker has finished. When no thread can be started, the strips run on the calling thread.
StripRunResult RunStripPipeline(const StripPipeline& pipeline, const StripMake& make,
                                const StripWrite& write);

// The worker count that --jobs leaves out means: one per core, at least 1 and at most
// kMostDefaultJobs, so that the workers' strips fit the default heap on any machine (and
// past that many, the reading, the writing and the file system take most of the time).
inline constexpr int kMostDefaultJobs = 16;
int DefaultStripJobs();

// A growing block of bytes from the program heap: a made strip waiting for the writer.
struct StripBytes {
  std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t capacity = 0;
};

// Room for Extra more bytes after Size (the block grows by doubling). False when the heap
// cannot give it; the bytes held so far stay.
bool ReserveStripBytes(StripBytes& bytes, std::size_t extra);
// Appends Size bytes; false when there is no room to be had.
bool AppendStripBytes(StripBytes& bytes, const std::uint8_t* data, std::size_t size);
void FreeStripBytes(StripBytes& bytes);
