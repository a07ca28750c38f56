// PLOTWY.CFG: any content gives two start-up file names of bounded length.

#include "app/startup.h"
#include "fuzz_graphics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput("PLOTWY.CFG", data, size);
  ReadConfiguration();
  if (StartIconFile.size() > 255 || StartMapFile.size() > 255) abort();
  return 0;
}
