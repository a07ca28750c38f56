/*
 * Wraps an open DosFile as a sink; the file must outlive it.
 */
#include "base/byte_sink.h"

ByteSink FileSink(DosFile& file) {
  return [&file](const std::uint8_t* data, std::size_t size) {
    WriteBytes(file, data, size);
    return PeekIOResult() == 0;
  };
}
