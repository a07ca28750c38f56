// Loading a large icon library: 64,000 icons of two commands each, written in name order
// as every saved file is. The load beside the walk from the first icon that each added icon
// used to cost: the load must stay in proportion to the file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/memory.h"
#include "icons/icon_file.h"
#include "icons/icon_library.h"

namespace {

constexpr int kIcons = 64'000;

std::string NameOf(int i) {
  char name[9];
  std::snprintf(name, sizeof name, "I%05d", i);
  return name;
}

// The library file, written once per run into /tmp and removed at exit.
const std::string& LibraryFile() {
  static const std::string path = [] {
    char pattern[] = "/tmp/plotwyn-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    std::FILE* out = fdopen(fd, "wb");
    std::fputs("ICONVER1.0\r\n", out);
    for (int i = 0; i < kIcons; ++i)
      std::fprintf(out, "ICON\r\n%s\r\nM-8,-4\r\nD16,8\r\nENDICON\r\n", NameOf(i).c_str());
    std::fclose(out);
    std::atexit([] { std::remove(LibraryFile().c_str()); });
    return std::string(pattern);
  }();
  return path;
}

void BM_Load64000Icons(benchmark::State& state) {
  SetHeapBudget(std::size_t{1} << 30);
  const std::string& path = LibraryFile();
  for (auto _ : state) {
    IconLibrary library = nullptr;
    std::string problem;
    std::vector<std::string> warnings;
    if (!ReadIconFileQuietly(library, path, problem, warnings) || !warnings.empty())
      state.SkipWithError(("load failed: " + problem).c_str());
    state.PauseTiming();
    ClearIconLibrary(library);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kIcons);
}
BENCHMARK(BM_Load64000Icons)->Unit(benchmark::kMillisecond);

// What each of those icons cost before: AddIcon walks from the first icon to its place.
void BM_AddIconWalk64000InOrder(benchmark::State& state) {
  SetHeapBudget(std::size_t{1} << 30);
  std::vector<IconName> names;
  for (int i = 0; i < kIcons; ++i) names.emplace_back(NameOf(i));
  for (auto _ : state) {
    IconLibrary library = nullptr;
    IconDef* cursor = nullptr;
    for (const IconName& name : names) AddIcon(library, cursor, name);
    state.PauseTiming();
    ClearIconLibrary(library);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kIcons);
}
BENCHMARK(BM_AddIconWalk64000InOrder)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
