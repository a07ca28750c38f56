#pragma once
// Where an encoder's bytes go: a file, memory, standard output or a counter. Encoders write
// to a sink so that the program and the tests produce the same bytes through one path.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/dos_files.h"

// Takes Size bytes; false after a write error (the rest of the job then stops).
using ByteSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

// Writes to File, an open DOS-style file; false once a write has failed, with the error left
// pending for IOResult.
ByteSink FileSink(DosFile& file);
