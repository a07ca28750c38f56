// Whole screens compared pixel for pixel with committed references in app_data/golden/.
// A missing reference is written there as a candidate (and the test fails until a human
// has looked at it and committed it); a differing screen is written beside the reference
// as NAME-actual.png.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Runs the program once for each row of a table, in a directory made for that row, and compares
// one screenshot with the reference of the row's name. A row supplies the configuration, the files
// it loads and the keys that lead to the screen. The test body lays the files out first, since the
// program is started on that directory, then plays the keys and hands the picture over for
// comparison. A new screen therefore needs only a new row and its reference picture.
struct GoldenCase {
  // Names both the reference picture and the test, through the lambda that ends the table.
  // GoogleTest accepts only letters, digits and underscores there, and no two rows may share a
  // name.
  const char* name;
  std::string configuration;                   // PLOTWY.CFG, or empty for none
  // Keys after the shot only leave the screen, so they can't change the picture.
  std::string script;                          // takes the shot named "screen"
  // Rows whose configuration loads no file leave this off and get an empty list.
  std::vector<std::string> exampleFiles = {};  // copied from examples/ beside the configuration
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoldenCase. Without it, a failure would show the parameter as raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; it only carries the row. The first one runs as
// Screens/GoldenScreens.MatchTheirReference/banner.
class GoldenScreens : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScreens, MatchTheirReference) {
  const GoldenCase& c = GetParam();
  TempDir dir;
  // Only a literal "" leaves the file out, as the banner row does; Config() always returns at
  // least its header.
  if (!c.configuration.empty()) WriteWholeFile(dir.file("PLOTWY.CFG"), c.configuration);
  // The configuration gives bare file names, so the files must lie beside it. A name that can't be
  // copied throws, which fails the test before the program starts.
  for (const std::string& name : c.exampleFiles)
    std::filesystem::copy_file(std::string(PLOTWYN_SOURCE_DIR) + "/examples/" + name,
                               dir.file(name));
  // The exit status is not checked: several scripts end without the "q" that others finish with,
  // and the picture alone decides.
  RunPlotwyn(dir.path(), c.script);
  ExpectSameAsGolden(dir.file("screen.png"), c.name);
}

// The map comes before the icons in the parameters but after them in the file. All three are
// strings, so swapped arguments would still compile.
std::string Config(const std::string& choice, const std::string& mapFile = "",
                   const std::string& iconFile = "") {
  // An omitted name keeps its line, empty, so the later ones stay in place: Config("3",
  // "MISSING.MAP") gives the header, 3, an empty icon line, then MISSING.MAP.
  return "HEXMAPED1.0\r\n" + choice + "\r\n" + iconFile + "\r\n" + mapFile + "\r\n";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreens, ::testing::Values(
  GoldenCase{"banner",       "",                            "@shot screen SPACE SPACE \"q\""},
  GoldenCase{"title_vga",    Config("6"),                   "@shot screen SPACE \"q\""},
  GoldenCase{"title_cga",    Config("1"),                   "@shot screen SPACE \"q\""},
  GoldenCase{"main_menu",    Config("6"),                   "SPACE RIGHT*2 @shot screen \"q\""},
  GoldenCase{"about",        Config("6"),                   "SPACE \"a\" @shot screen SPACE \"q\""},
  GoldenCase{"io_error_ega", Config("3", "MISSING.MAP"),    "SPACE @shot screen SPACE \"q\""},
  GoldenCase{"chooser_pgdn", Config("6", "", "TERRAIN.ICO"), "SPACE \"i\" \"e\" PGDN @shot screen ESC ESC \"q\"",
             {"TERRAIN.ICO"}},
  GoldenCase{"pcx_options",  Config("6", "SAMPLE.MAP", "TERRAIN.ICO"),
             "SPACE \"h\" \"s\" \"p\" F2 DOWN*4 ENTER SPACE ENTER DOWN @shot screen ESC ESC",
             {"SAMPLE.MAP", "TERRAIN.ICO"}},
  GoldenCase{"pcx_progress", Config("6", "SAMPLE.MAP", "TERRAIN.ICO"),
             "SPACE \"h\" \"s\" \"p\" ENTER SPACE \"n\" SPACE \"n\" @shot screen SPACE \"n\"",
             {"SAMPLE.MAP", "TERRAIN.ICO"}},
  GoldenCase{"print_resolutions", Config("6", "SAMPLE.MAP", "TERRAIN.ICO"),
             "SPACE \"h\" \"p\" DOWN @shot screen ESC",
             {"SAMPLE.MAP", "TERRAIN.ICO"}},
  GoldenCase{"printing",     Config("6", "SAMPLE.MAP", "TERRAIN.ICO"),
             "SPACE \"h\" \"p\" ENTER ENTER @shot screen SPACE \"y\"",
             {"SAMPLE.MAP", "TERRAIN.ICO"}},
  GoldenCase{"edit_help",    Config("6"),                   "SPACE \"h\" \"e\" F1 @shot screen ESC ESC ESC \"q\""},
  GoldenCase{"icon_editor",      Config("6", "", "TERRAIN.ICO"),
             "SPACE \"i\" \"e\" DOWN ENTER @shot screen ESC", {"TERRAIN.ICO"}},
  GoldenCase{"icon_editor_grid", Config("6", "", "TERRAIN.ICO"),
             "SPACE \"i\" \"e\" DOWN ENTER \"g\" \"y\" @shot screen ESC", {"TERRAIN.ICO"}},
  GoldenCase{"icon_list_editor", Config("6", "", "TERRAIN.ICO"),
             "SPACE \"i\" \"e\" DOWN ENTER \"c\" CHOME DOWN*2 @shot screen ESC", {"TERRAIN.ICO"}},
  GoldenCase{"icon_rejected",    Config("6", "", "TERRAIN.ICO"),
             "SPACE \"i\" \"e\" DOWN ENTER \"c\" \"D3x,1\" ENTER @shot screen SPACE", {"TERRAIN.ICO"}},
  GoldenCase{"icon_pointing",    Config("6", "", "TERRAIN.ICO"),
             "SPACE \"i\" \"e\" DOWN ENTER \"g\" \"y\" \"d\" DOWN*6 LEFT*7 @shot screen ESC", {"TERRAIN.ICO"}},
  GoldenCase{"icon_editor_cga",  Config("1", "", "TERRAIN.ICO"),
             "SPACE \"i\" \"e\" DOWN ENTER @shot screen ESC", {"TERRAIN.ICO"}},
  GoldenCase{"chooser_remove",   Config("6", "", "TERRAIN.ICO"),
             "SPACE \"i\" \"r\" DOWN*3 @shot screen ESC", {"TERRAIN.ICO"}},
  // The editing screen on its first visit: scale 3.00, centred on (1, 1).
  GoldenCase{"editor_vga",   Config("6", "SAMPLE.MAP", "TERRAIN.ICO"),
             "SPACE \"h\" \"e\" @shot screen ESC ESC \"q\"", {"SAMPLE.MAP", "TERRAIN.ICO"}},
  GoldenCase{"editor_fit",   Config("6", "SAMPLE.MAP", "TERRAIN.ICO"),
             "SPACE \"h\" \"e\" F2 @shot screen ESC ESC \"q\"", {"SAMPLE.MAP", "TERRAIN.ICO"}},
  GoldenCase{"editor_ega",   Config("3", "SAMPLE.MAP", "TERRAIN.ICO"),
             "SPACE \"h\" \"e\" @shot screen ESC ESC \"q\"", {"SAMPLE.MAP", "TERRAIN.ICO"}},
  GoldenCase{"editor_cga",   Config("1", "SAMPLE.MAP", "TERRAIN.ICO"),
             "SPACE \"h\" \"e\" @shot screen ESC ESC \"q\"", {"SAMPLE.MAP", "TERRAIN.ICO"}},
  GoldenCase{"editor_dotted", Config("6", "SAMPLE.MAP", "TERRAIN.ICO"),
             "SPACE \"h\" \"e\" F9 \"d\" @shot screen ESC ESC \"q\"", {"SAMPLE.MAP", "TERRAIN.ICO"}}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

}  // namespace
