/*
 * Keeps merged stamps in a hash table, so that a stack met again costs a probe instead of a merge.
 * Find probes slots_, whose entries index made_; on a miss Make appends a record, its numbers and
 * its masks, and Grow widens the table when it fills. Records hold offsets, not pointers, since
 * numbers_ and masks_ may move as they grow.
 */
#include "map/stacked_stamps.h"

#include <algorithm>
#include <cstring>

// The result points into masks_, so use it before the next Find, which may move them. The same
// numbers in another order are another stack.
IconStamp StackedStampCache::Find(const IconStampCache& stamps, const std::int32_t* numbers,
                                  int count, std::uint64_t hash) {
  if (slots_.empty()) slots_.assign(1024, -1);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    std::int32_t& slot = slots_[at];
    if (slot < 0) {
      slot = Make(stamps, numbers, count, hash);
      const Made& made = made_.back();
      const IconStamp found{
          masks_.data() + made.first, made.words, made.left, made.top, made.right, made.bottom};
      // At most half the slots stay taken, so every probe ends at a free one: the 513th stack
      // turns 1024 slots into 2048.
      if (2 * made_.size() > slots_.size()) Grow();
      return found;
    }
    const Made& made = made_[static_cast<std::size_t>(slot)];
    // Different stacks can share a hash, so the numbers themselves decide.
    if (made.hash == hash && made.count == count &&
        std::equal(numbers, numbers + count,
                   numbers_.begin() + static_cast<std::ptrdiff_t>(made.numbers)))
      return IconStamp{
          masks_.data() + made.first, made.words, made.left, made.top, made.right, made.bottom};
  }
}

void StackedStampCache::Grow() {
  std::vector<std::int32_t> slots(2 * slots_.size(), -1);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = 0; i < made_.size(); ++i) {
    // No numbers are compared here: the entries already differ, so each needs only a free slot.
    std::size_t at = made_[i].hash & mask;
    while (slots[at] >= 0) at = (at + 1) & mask;
    slots[at] = static_cast<std::int32_t>(i);
  }
  slots_ = std::move(slots);
}

// The stamps' pixels laid into one box that holds them all, a byte a pixel, then kept as
// rows of words as the single stamps are.
std::int32_t StackedStampCache::Make(const IconStampCache& stamps, const std::int32_t* numbers,
                                     int count, std::uint64_t hash) {
  IconStamp first = stamps.Stamp(numbers[0]);
  int left = first.left, top = first.top, right = first.right, bottom = first.bottom;
  for (int i = 1; i < count; ++i) {
    const IconStamp s = stamps.Stamp(numbers[i]);
    left = std::min(left, s.left);
    top = std::min(top, s.top);
    right = std::max(right, s.right);
    bottom = std::max(bottom, s.bottom);
  }
  // Both edges count, rounded up to whole words: left -3 to right 6 is 10 pixels, (10 + 7) / 8 = 2
  // words.
  const int words = (right - left + 1 + 7) / 8;
  const auto rowBytes = static_cast<std::size_t>(8 * words);
  scratch_.assign(rowBytes * static_cast<std::size_t>(bottom - top + 1), 0);
  for (int i = 0; i < count; ++i) {
    const IconStamp s = stamps.Stamp(numbers[i]);
    const auto sBytes = static_cast<std::size_t>(8 * s.words);
    for (int row = s.top; row <= s.bottom; ++row) {
      std::uint8_t from[8 * 8];  // a stamp row is at most kLargestStamp pixels: 6 words
      std::memcpy(from, s.masks + static_cast<std::size_t>(row - s.top) * s.words, sBytes);
      std::uint8_t* to = scratch_.data() + static_cast<std::size_t>(row - top) * rowBytes +
                         static_cast<std::size_t>(s.left - left);
      // Bytes of the stamp's row beyond its Right are 0, and fall within this row's words.
      for (std::size_t b = 0; b < sBytes && s.left + static_cast<int>(b) <= right; ++b)
        to[b] |= from[b];
    }
  }
  // Recorded before the appends below, while both sizes are still where this stack's numbers and
  // masks will begin.
  made_.push_back(
      Made{hash, numbers_.size(), count, masks_.size(), words, left, top, right, bottom});
  numbers_.insert(numbers_.end(), numbers, numbers + count);
  masks_.resize(masks_.size() + scratch_.size() / 8);
  std::memcpy(masks_.data() + made_.back().first, scratch_.data(), scratch_.size());
  return static_cast<std::int32_t>(made_.size() - 1);
}
