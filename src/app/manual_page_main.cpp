// Writes the manual page from its template: the line @EXPORT_OPTIONS@ becomes the list of
// the export's options, made from the table the export parses them with.
// Usage: plotwyn_manual_page TEMPLATE OUTPUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/export_options.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("Usage: plotwyn_manual_page TEMPLATE OUTPUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  const std::string marker = "@EXPORT_OPTIONS@\n";
  const std::size_t at = page.find(marker);
  if (!in || at == std::string::npos) {
    std::fprintf(stderr, "plotwyn_manual_page: %s: no line %s", argv[1], marker.c_str());
    return 1;
  }
  page.replace(at, marker.size(), ExportManualOptions());
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "plotwyn_manual_page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
