/*
 * Prepares what an icon's stamp needs at first use and keeps it for the rest of the walk.
 * FindNumber in the header leads the way: PrepareNew sorts an icon's stroke ends once, NewShape
 * turns a centre's column or height into a shape number, and MakeStamp traces the strokes for one
 * pair of those numbers. The last two rely on the tables PrepareNew fills, so they run only for an
 * icon marked as stamped. The masks of all icons share one growing pool, in which a stamp is found
 * by its first word.
 */
#include "map/icon_stamps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "map/cell_icons.h"

namespace {

// The place of Offset among the ascending Offsets.
std::uint8_t PlaceOf(const std::vector<std::int16_t>& offsets, std::int16_t offset) {
  // The offset is known to be in the list, so lower_bound lands exactly on it. The place fits a
  // byte because PrepareNew gives up above 256 offsets before it asks.
  return static_cast<std::uint8_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) -
                                   offsets.begin());
}

std::vector<std::int16_t> Distinct(std::vector<std::int16_t> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

}  // namespace

IconStampCache::IconStampCache(const PixelMapping& mapping) : mapping_(mapping) {
  // A whole map's stamps at the scale that shows it take some thousands of words.
  masks_.reserve(std::size_t{1} << 14);
}

IconStampCache::PerIcon& IconStampCache::PrepareNew(const DecodedIcon& icon) {
  if (icon.index >= icons_.size()) icons_.resize(icon.index + 1);
  PerIcon& per = icons_[icon.index];
  // Set ahead of the early returns, so that an icon too large to stamp is not examined again;
  // stamped stays false and FindNumber answers -1.
  per.prepared = true;
  // A rough size with 2 pixels to spare for rounding: 300 map units at scale 0.1 count as 32.
  // MakeStamp measures the rounded pixels themselves.
  const double wide = (icon.highX - icon.lowX) * mapping_.scale + 2;
  const double high = (icon.highY - icon.lowY) * mapping_.scale * mapping_.aspect + 2;
  if (icon.strokes.empty() || wide > kLargestStamp || high > kLargestStamp) return per;
  std::vector<std::int16_t> xs, ys;
  for (const IconStroke& s : icon.strokes) {
    xs.insert(xs.end(), {s.x1, s.x2});
    ys.insert(ys.end(), {s.y1, s.y2});
  }
  per.x.offsets = Distinct(std::move(xs));
  per.y.offsets = Distinct(std::move(ys));
  if (per.x.offsets.size() > 256 || per.y.offsets.size() > 256) return per;
  for (const IconStroke& s : icon.strokes)
    per.ends.insert(per.ends.end(), {PlaceOf(per.x.offsets, s.x1), PlaceOf(per.y.offsets, s.y1),
                                     PlaceOf(per.x.offsets, s.x2), PlaceOf(per.y.offsets, s.y2)});
  // As AppendCellIconLines: every end in the tables, and no end beyond the 16-bit pen.
  const auto xCount = static_cast<int>(mapping_.xPixels.size());
  const auto yCount = static_cast<int>(mapping_.yPixels.size());
  // The centre plus the lowest offset must not fall before the table: with xLow 0 and lowX -20 the
  // first centre allowed is 20.
  per.cxLow = std::max(mapping_.xLow - icon.lowX, -32768 - icon.lowX);
  per.cxHigh = std::min(mapping_.xLow + xCount - 1 - icon.highX, 32767 - icon.highX);
  per.cyLow = std::max(mapping_.yLow - icon.lowY, -32768 - icon.lowY);
  per.cyHigh = std::min(mapping_.yLow + yCount - 1 - icon.highY, 32767 - icon.highY);
  per.x.shapeAt.assign(mapping_.xPixels.size(), kNotYet);
  per.y.shapeAt.assign(mapping_.yPixels.size(), kNotYet);
  per.stamped = true;
  return per;
}

std::int32_t IconStampCache::NewShape(Direction& direction, const std::vector<std::int16_t>& table,
                                      std::size_t at) {
  shape_.clear();
  // If the table holds 10 at the centre, 8 at offset -8 and 12 at offset 8, the shape is -2, 2.
  for (const std::int16_t d : direction.offsets)
    shape_.push_back(static_cast<std::int16_t>(
        table[static_cast<std::size_t>(static_cast<long long>(at) + d)] - table[at]));
  std::int32_t& number = direction.shapeAt[at];
  // A dozen shapes or so: looked for one by one.
  const std::size_t n = shape_.size();
  // The division is sound because a stamped icon has strokes, hence at least one offset in each
  // direction.
  const std::size_t known = direction.shapes.size() / n;
  number = static_cast<std::int32_t>(known);
  for (std::size_t i = 0; i < known; ++i)
    if (std::equal(shape_.begin(), shape_.end(),
                   direction.shapes.begin() + static_cast<std::ptrdiff_t>(i * n))) {
      number = static_cast<std::int32_t>(i);
      return number;
    }
  direction.shapes.insert(direction.shapes.end(), shape_.begin(), shape_.end());
  return number;
}

// The pixels of each stroke's line as the screen traces it: from its left end (the lower
// one when upright), Bresenham's steps; a line of one step in each direction is its ends.
std::int32_t IconStampCache::MakeStamp(const PerIcon& per, std::int32_t xShape,
                                       std::int32_t yShape) {
  const std::int16_t* xs =
      per.x.shapes.data() + static_cast<std::size_t>(xShape) * per.x.offsets.size();
  const std::int16_t* ys =
      per.y.shapes.data() + static_cast<std::size_t>(yShape) * per.y.offsets.size();
  const auto [xLow, xHigh] = std::minmax_element(xs, xs + per.x.offsets.size());
  const auto [yLow, yHigh] = std::minmax_element(ys, ys + per.y.offsets.size());
  const int wide = *xHigh - *xLow + 1, high = *yHigh - *yLow + 1;
  // FindNumber stores kNoStamp for the pair, so the size is not worked out again.
  if (wide > kLargestStamp || high > kLargestStamp) return kNoStamp;
  const int words = (wide + 7) / 8;
  Made stamp{masks_.size(), words, *xLow, *yLow, *xHigh, *yHigh};
  const auto rowBytes = static_cast<std::size_t>(8 * words);
  scratch_.assign(rowBytes * static_cast<std::size_t>(high), 0);
  const auto mark = [&](int x, int y) {
    scratch_[static_cast<std::size_t>(y - stamp.top) * rowBytes +
             static_cast<std::size_t>(x - stamp.left)] = 0xFF;
  };
  for (std::size_t i = 0; i < per.ends.size(); i += 4) {
    int x1 = xs[per.ends[i]], y1 = ys[per.ends[i + 1]];
    int x2 = xs[per.ends[i + 2]], y2 = ys[per.ends[i + 3]];
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx <= 1 && dy <= 1) {
      mark(x1, y1);
      mark(x2, y2);
      continue;
    }
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const int stepY = y2 >= y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    // Starting at half of 2 * major puts the side step in mid-line: for dx 4 and dy 1 rest runs 4,
    // 6, 8, and y moves together with the second step of x.
    int x = x1, y = y1, rest = major;
    for (int k = 0;; ++k) {
      mark(x, y);
      if (k == major) break;
      xMajor ? ++x : y += stepY;
      rest += 2 * minor;
      if (rest >= 2 * major) {
        rest -= 2 * major;
        xMajor ? y += stepY : ++x;
      }
    }
  }
  // Growing the pool may move it, so a stamp keeps an index and not a pointer.
  masks_.resize(stamp.first + scratch_.size() / 8);
  std::memcpy(masks_.data() + stamp.first, scratch_.data(), scratch_.size());
  made_.push_back(stamp);
  return static_cast<std::int32_t>(made_.size() - 1);
}
