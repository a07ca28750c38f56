#pragma once
// The picture of the run's Map drawn the plain way, for comparing with what the outputs
// wrote: every grid segment of the whole map and every stroke of every cell's icon, with no
// culling, turned into band pixels with the strip's origin and drawn with the per-pixel
// reference line of the raster tests, clipped to the strip as the outputs clip it. Lines
// clipped at a strip's edges are part of the rule, so the picture is built strip by strip.
// Reading a PCX file back, and running the independent decoder, are here too.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "map/cell_icons.h"
#include "map/cell_tree.h"
#include "map/hex_grid.h"
#include "map/map_view.h"
#include "output/map_picture.h"
#include "support/raster_reference.h"

using Bytes = std::vector<std::uint8_t>;

// Rows of bytesPerRow bytes, top row first, as the outputs send them.
struct PictureRows {
  int bytesPerRow = 0;
  std::vector<Bytes> rows;
};

// The strip whose band row 0 falls on the map y OriginY.
inline Bytes ReferenceStripAt(const PictureGeometry& g, double originY, PictureContent content) {
  Bytes block(static_cast<std::size_t>(kStripRows) * g.bytesPerRow, 0);
  const ReferenceBand band{block.data(), 0, 0, g.X, kStripRows - 1, g.bytesPerRow};
  const MapView view{0, originY, g.Scale, g.Aspect, Map.width, Map.length, g.X, kStripRows - 1};
  const auto line = [&](int x1, int y1, int x2, int y2) {
    ReferenceLine(band, MapToScreenX(view, x1), MapToScreenY(view, y1), MapToScreenX(view, x2),
                  MapToScreenY(view, y2), 1);
  };
  if (content.grid)
    ForEachMapSegment(Map.width, Map.length,
                      [&](const GridSegment& s) { line(s.x1, s.y1, s.x2, s.y2); });
  struct Sink {
    decltype(line)& draw;
    void Stroke(int x1, int y1, int x2, int y2) const { draw(x1, y1, x2, y2); }
    void Missing(int cx, int cy) const { draw(cx, cy, cx, cy); }
  };
  if (content.icons)
    ForEachCellPreOrder(Map.root,
                        [&](const MapCell& cell) { WalkCellIcon(Icons, cell, Sink{line}); });
  return block;
}

// Strip k starts 99 k picture rows down, at Th - 99 k / Scale / Aspect: its own origin, not
// the output's.
inline Bytes ReferenceStrip(const PictureGeometry& g, int strip, PictureContent content) {
  return ReferenceStripAt(g, g.Th - 99.0 * strip / g.Scale / g.Aspect, content);
}

// The whole picture: the rows that each strip sends.
inline PictureRows ReferencePicture(const PictureGeometry& g, PictureContent content) {
  PictureRows picture;
  picture.bytesPerRow = g.bytesPerRow;
  for (int k = 0; 99 * k <= g.Y; ++k) {
    const Bytes block = ReferenceStrip(g, k, content);
    for (int r = 0; r < 99 && 99 * k + r <= g.Y; ++r) {
      const auto start = block.begin() + static_cast<long>(r) * g.bytesPerRow;
      picture.rows.emplace_back(start, start + g.bytesPerRow);
    }
  }
  return picture;
}

// The picture as the written export loop makes it: the origin starts at Th and steps down by
// 99 / Scale / Aspect after each strip, while it is above 0; a strip sends its rows r < 99
// with r <= Round(originY x Aspect x Scale).
inline PictureRows StepByStepPicture(const PictureGeometry& g, PictureContent content) {
  PictureRows picture;
  picture.bytesPerRow = g.bytesPerRow;
  for (double originY = g.Th; originY > 0; originY = originY - 99 / g.Scale / g.Aspect) {
    const Bytes block = ReferenceStripAt(g, originY, content);
    for (int r = 0; r < 99 && r <= Round(originY * g.Aspect * g.Scale); ++r) {
      const auto start = block.begin() + static_cast<long>(r) * g.bytesPerRow;
      picture.rows.emplace_back(start, start + g.bytesPerRow);
    }
  }
  return picture;
}

// Ink of pixel X in a row of band bytes.
inline bool RowInk(const Bytes& row, int x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

// A picture decoded by netpbm: Width x Height pixels, true where the pixel is white.
struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<bool> white;
  bool at(int x, int y) const { return white[static_cast<std::size_t>(y) * width + x]; }
};

// Runs pcxtoppm on the file and reads its binary PPM; false (with a test failure) when the
// decoder fails or its output is not a picture.
inline bool DecodeWithPcxtoppm(const std::string& pcxPath, DecodedPicture& picture) {
  const std::string command = "pcxtoppm '" + pcxPath + "' 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run pcxtoppm";
    return false;
  }
  int maxval = 0;
  char magic[3] = {};
  const bool header =
      std::fscanf(pipe, "%2s %d %d %d", magic, &picture.width, &picture.height, &maxval) == 4 &&
      std::string(magic) == "P6" && std::fgetc(pipe) != EOF;
  picture.white.clear();
  if (header) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(picture.width) * picture.height * 3);
    const std::size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
    if (got == rgb.size())
      for (std::size_t i = 0; i < rgb.size(); i += 3) picture.white.push_back(rgb[i] != 0);
  }
  const int status = ::pclose(pipe);
  const bool ok = header && status == 0 &&
                  picture.white.size() == static_cast<std::size_t>(picture.width) * picture.height;
  if (!ok) ADD_FAILURE() << "pcxtoppm could not decode " << pcxPath;
  return ok;
}

// Compares a decoded picture with the reference rows, pixel for pixel over X + 1 columns;
// Inverse flips what ink looks like. Reports the first difference.
inline void ExpectSamePicture(const DecodedPicture& decoded, const PictureRows& reference,
                              int columns, bool inverse = false) {
  ASSERT_EQ(decoded.width, columns);
  ASSERT_EQ(decoded.height, static_cast<int>(reference.rows.size()));
  long inked = 0;
  for (int y = 0; y < decoded.height; ++y)
    for (int x = 0; x < columns; ++x) {
      const bool ink = RowInk(reference.rows[y], x);
      inked += ink;
      ASSERT_EQ(decoded.at(x, y), ink != inverse) << "pixel (" << x << ", " << y << ")";
    }
  EXPECT_GT(inked, 0) << "the reference picture is blank";
}
