#pragma once
// The pixels of a small icon made once and set again wherever it falls the same way. At the
// scale that shows a whole map, a cell's icon is a dozen pixels across and its twenty-odd
// strokes are lines of one or two pixels; thousands of cells hold the same few icons, and
// the rounding of map points to pixels repeats: the pixel offsets of an icon's stroke ends
// from its centre's pixel depend only on the centre's column (x) and height (y), and take a
// dozen different shapes in each direction over a whole map. The pixels that the strokes'
// lines set, as offsets from the centre's pixel, are the icon's stamp for that pair of
// shapes: lines are traced from their left end by the same rule wherever they lie, so the
// stamp set at the centre's pixel is exactly the lines' pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/decoded_icon.h"
#include "map/map_view.h"

// The pixels of a stamp, from the centre's pixel: rows Top to Bottom of offsets Left on,
// Words 64-bit words a row; byte i (in memory order) of a row's word w is 0xFF when the
// pixel at offset Left + 8 w + i is set, 0 when not, so that a stamp is laid on a picture of
// a byte a pixel a word at a time.
struct IconStamp {
  const std::uint64_t* masks = nullptr;
  int words = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // the offsets' range
};

// An icon is stamped when it is at most this many pixels wide and high at the walk's scale;
// larger ones (every export of a readable size) draw their lines.
inline constexpr int kLargestStamp = 48;

// The stamps of the icons of one walk. It lives no longer than the walk, as the decoded
// icons do.
class IconStampCache {
 public:
  // Mapping: the walk's, tabulated.
  explicit IconStampCache(const PixelMapping& mapping);

  // The stamp of Icon with its centre at map point (cx, cy), and the centre's pixel in X,
  // Y; none when the icon is too large for a stamp, or when a stroke end falls outside the
  // mapping's tables or the pen's 16-bit range (the walk then draws the lines).
  const IconStamp* Find(const DecodedIcon& icon, int cx, int cy, int& x, int& y) {
    const std::int32_t number = FindNumber(icon, cx, cy, x, y);
    if (number < 0) return nullptr;
    found_ = Stamp(number);
    return &found_;
  }
  // The same as the stamp's number in this cache (0 on), -1 for none.
  std::int32_t FindNumber(const DecodedIcon& icon, int cx, int cy, int& x, int& y) {
    PerIcon& per = Prepare(icon);
    if (!per.stamped || cx < per.cxLow || cx > per.cxHigh || cy < per.cyLow || cy > per.cyHigh)
      return -1;
    const auto at = [](int centre, int low) { return static_cast<std::size_t>(centre - low); };
    std::int32_t xShape = per.x.shapeAt[at(cx, mapping_.xLow)];
    if (xShape == kNotYet) xShape = NewShape(per.x, mapping_.xPixels, at(cx, mapping_.xLow));
    std::int32_t yShape = per.y.shapeAt[at(cy, mapping_.yLow)];
    if (yShape == kNotYet) yShape = NewShape(per.y, mapping_.yPixels, at(cy, mapping_.yLow));
    if (xShape >= kMostShapes || yShape >= kMostShapes) return -1;
    const auto place = static_cast<std::size_t>(xShape * kMostShapes + yShape);
    if (place >= per.stampOf.size())
      per.stampOf.resize((place / kMostShapes + 1) * kMostShapes, kNotYet);
    std::int32_t& stamp = per.stampOf[place];
    if (stamp == kNotYet) stamp = MakeStamp(per, xShape, yShape);
    if (stamp == kNoStamp) return -1;
    x = mapping_.xPixels[at(cx, mapping_.xLow)];
    y = mapping_.yPixels[at(cy, mapping_.yLow)];
    return stamp;
  }
  // The stamp of that number; its masks stay where they are until the next stamp is made.
  IconStamp Stamp(std::int32_t number) const {
    const Made& made = made_[static_cast<std::size_t>(number)];
    return IconStamp{
        masks_.data() + made.first, made.words, made.left, made.top, made.right, made.bottom};
  }

 private:
  static constexpr std::int32_t kNotYet = -1;
  static constexpr std::int32_t kNoStamp = -2;     // its lines reach beyond kLargestStamp
  static constexpr std::int32_t kMostShapes = 64;  // in each direction; beyond: lines

  // The pixel offsets of an icon's distinct stroke ends from the centre's pixel, in one
  // direction, for one centre: one of the icon's shapes in that direction.
  struct Direction {
    std::vector<std::int16_t> offsets;  // the distinct map-unit offsets, ascending
    std::vector<std::int32_t> shapeAt;  // by centre, less the table's low end; -1: not yet
    std::vector<std::int16_t> shapes;   // each shape met, offsets.size() values each
  };
  struct PerIcon {
    bool prepared = false;
    bool stamped = false;
    int cxLow = 0, cxHigh = -1, cyLow = 0, cyHigh = -1;  // centres whose ends are all tabled
    Direction x, y;
    // Each stroke's ends as places in x.offsets and y.offsets.
    std::vector<std::uint8_t> ends;     // x1, y1, x2, y2 for each stroke
    std::vector<std::int32_t> stampOf;  // [x shape x kMostShapes + y shape], -1: not yet
  };

  struct Made {  // a stamp: its masks' place in the pool
    std::size_t first;
    int words, left, top, right, bottom;
  };
  const PixelMapping& mapping_;
  std::vector<PerIcon> icons_;  // by the decoded icon's index
  std::vector<Made> made_;
  std::vector<std::uint64_t> masks_;   // the rows of every stamp made
  std::vector<std::uint8_t> scratch_;  // one stamp's pixels while it is made, a byte each
  std::vector<std::int16_t> shape_;    // one shape while it is looked up
  IconStamp found_;

  PerIcon& Prepare(const DecodedIcon& icon) {
    if (icon.index < icons_.size() && icons_[icon.index].prepared) return icons_[icon.index];
    return PrepareNew(icon);
  }
  PerIcon& PrepareNew(const DecodedIcon& icon);
  std::int32_t NewShape(Direction& direction, const std::vector<std::int16_t>& table,
                        std::size_t at);
  std::int32_t MakeStamp(const PerIcon& per, std::int32_t xShape, std::int32_t yShape);
};
