#pragma once
// What one walk of layers 2 to 9 handed its sink (map/stacked_stamps.h), kept so that the
// next redraw hands the same stamps, lines and circles over again without walking the
// trees. It is used again only when nothing it was made from can have changed:
// - the cells: every change of any cell tree bumps CellTreeChanges() (map/cell_tree.h), and
//   the roots of the layers are the same trees;
// - the view: every field of it is the same;
// - the icons: each name the walk looked up decodes now to the same strokes as then (or is
//   missing still), which sees every change of the library, however it was made.
// Lines drawn in one colour and style set the same pixels in any order, but the kept picture
// keeps the order anyway: the sink is handed exactly what the walk handed it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "map/cell_icons.h"
#include "map/cell_tree.h"
#include "map/decoded_icon.h"
#include "map/icon_stamps.h"
#include "map/map_view.h"

// The trees of layers 2 to 9 (none where a layer is empty), in layer order, and the view.
struct KeptLayerKey {
  std::uint64_t cellChanges = 0;
  const MapNode* roots[8] = {};
  MapView view;

  bool operator==(const KeptLayerKey& other) const {
    const MapView& a = view;
    const MapView& b = other.view;
    return cellChanges == other.cellChanges && std::memcmp(roots, other.roots, sizeof roots) == 0 &&
           a.originX == b.originX && a.originY == b.originY && a.scale == b.scale &&
           a.aspect == b.aspect && a.width == b.width && a.length == b.length &&
           a.right == b.right && a.bottom == b.bottom;
  }
};

template <typename KeptLine>
class KeptLayerPicture {
 public:
  // Whether the picture was made for Key from the icons that Icons now decodes.
  bool Fits(const KeptLayerKey& key, IconStrokeCache& icons) const {
    if (!valid_ || !(key == key_)) return false;
    for (const KeptIcon& kept : icons_) {
      const DecodedIcon* now = icons.Find(kept.name);
      if ((now != nullptr) != kept.present) return false;
      if (now != nullptr && !SameStrokes(*now, kept.decoded)) return false;
    }
    return true;
  }

  // Hands Sink what the walk handed.
  template <typename Sink>
  void Replay(Sink& sink) const {
    for (const Step& step : steps_) {
      switch (step.kind) {
        case Step::Kind::Stamp: {
          const KeptStamp& s = stamps_[step.index];
          sink.Stamp(step.x, step.y,
                     IconStamp{masks_.data() + s.first, s.words, s.left, s.top, s.right, s.bottom});
          break;
        }
        case Step::Kind::Lines:
          sink.Lines(lines_.data() + step.index, step.count);
          break;
        case Step::Kind::Missing:
          sink.Missing(step.x, step.y);
          break;
      }
    }
  }

  // Empties it for a walk that makes it anew for Key; not valid until Keep.
  void Start(const KeptLayerKey& key) {
    valid_ = false;
    key_ = key;
    steps_.clear();
    lines_.clear();
    masks_.clear();
    stamps_.clear();
    stampOf_.clear();
    icons_.clear();
    iconOf_.clear();
  }
  void Keep() { valid_ = true; }
  void Forget() { valid_ = false; }

  // A sink that hands everything on to Inner and keeps it here.
  template <typename Inner>
  struct Recorder {
    using Line = KeptLine;
    static_assert(std::is_same_v<typename Inner::Line, KeptLine>);
    static constexpr std::size_t kBatch = Inner::kBatch;
    Inner& inner;
    KeptLayerPicture& kept;

    void Lines(const Line* lines, std::size_t count) {
      kept.steps_.push_back({Step::Kind::Lines, 0, 0, kept.lines_.size(), count});
      kept.lines_.insert(kept.lines_.end(), lines, lines + count);
      inner.Lines(lines, count);
    }
    void Missing(int x, int y) {
      kept.steps_.push_back({Step::Kind::Missing, x, y, 0, 0});
      inner.Missing(x, y);
    }
    bool StampsSetLinePixels() const { return inner.StampsSetLinePixels(); }
    void Stamp(int x, int y, const IconStamp& stamp) {
      kept.steps_.push_back({Step::Kind::Stamp, x, y, kept.StampPlace(stamp), 0});
      inner.Stamp(x, y, stamp);
    }
    void MetIcon(const IconName& name, const DecodedIcon* icon) { kept.MetIcon(name, icon); }
  };

 private:
  struct Step {
    enum class Kind : std::uint8_t { Stamp, Lines, Missing } kind;
    int x, y;
    std::size_t index;  // Stamp: in stamps_; Lines: the first in lines_
    std::size_t count;  // Lines
  };
  struct KeptStamp {
    std::size_t first;  // in masks_
    int words, left, top, right, bottom;
  };
  struct KeptIcon {
    IconName name;
    bool present;
    DecodedIcon decoded;
  };

  bool valid_ = false;
  KeptLayerKey key_;
  std::vector<Step> steps_;
  std::vector<KeptLine> lines_;
  std::vector<std::uint64_t> masks_;
  std::vector<KeptStamp> stamps_;
  std::unordered_multimap<std::uint64_t, std::size_t> stampOf_;  // by StampHash
  std::vector<KeptIcon> icons_;
  std::unordered_multimap<std::uint64_t, std::size_t> iconOf_;  // by the name's hash

  static bool SameStrokes(const DecodedIcon& a, const DecodedIcon& b) {
    return a.corrupt == b.corrupt && a.lowX == b.lowX && a.highX == b.highX && a.lowY == b.lowY &&
           a.highY == b.highY && a.strokes.size() == b.strokes.size() &&
           (a.strokes.empty() || std::memcmp(a.strokes.data(), b.strokes.data(),
                                             a.strokes.size() * sizeof(IconStroke)) == 0);
  }

  static std::size_t MaskWords(const IconStamp& s) {
    return static_cast<std::size_t>(s.words) * static_cast<std::size_t>(s.bottom - s.top + 1);
  }

  static std::uint64_t StampHash(const IconStamp& s) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const auto mix = [&hash](std::uint64_t v) { hash = (hash ^ v) * 0x100000001B3ull; };
    mix(static_cast<std::uint32_t>(s.words));
    mix(static_cast<std::uint32_t>(s.left));
    mix(static_cast<std::uint32_t>(s.top));
    mix(static_cast<std::uint32_t>(s.right));
    mix(static_cast<std::uint32_t>(s.bottom));
    for (std::size_t i = 0, n = MaskWords(s); i < n; ++i) mix(s.masks[i]);
    return hash;
  }

  // The place of a stamp with Stamp's masks and offsets among the kept ones, kept once.
  std::size_t StampPlace(const IconStamp& stamp) {
    const std::uint64_t hash = StampHash(stamp);
    const std::size_t words = MaskWords(stamp);
    for (auto [at, end] = stampOf_.equal_range(hash); at != end; ++at) {
      const KeptStamp& k = stamps_[at->second];
      if (k.words == stamp.words && k.left == stamp.left && k.top == stamp.top &&
          k.right == stamp.right && k.bottom == stamp.bottom &&
          std::memcmp(masks_.data() + k.first, stamp.masks, words * sizeof(std::uint64_t)) == 0)
        return at->second;
    }
    stamps_.push_back(
        KeptStamp{masks_.size(), stamp.words, stamp.left, stamp.top, stamp.right, stamp.bottom});
    masks_.insert(masks_.end(), stamp.masks, stamp.masks + words);
    stampOf_.emplace(hash, stamps_.size() - 1);
    return stamps_.size() - 1;
  }

  void MetIcon(const IconName& name, const DecodedIcon* icon) {
    std::uint64_t hash = name.length;
    for (std::size_t i = 0; i < name.length; ++i)
      hash = (hash ^ static_cast<unsigned char>(name.chars[i])) * 0x100000001B3ull;
    for (auto [at, end] = iconOf_.equal_range(hash); at != end; ++at)
      if (icons_[at->second].name == name) return;
    icons_.push_back(KeptIcon{name, icon != nullptr, icon != nullptr ? *icon : DecodedIcon{}});
    iconOf_.emplace(hash, icons_.size() - 1);
  }
};
