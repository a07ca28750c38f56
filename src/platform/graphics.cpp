/*
 * Draws lines, bars, ellipses, text and stored images in software into a buffer of one colour
 * index per byte. InitGraph selects a mode and sizes the buffer, and drawing calls then read the
 * colour, style, viewport and current position from one shared state. Most of them add the
 * viewport origin, intersect with the clip and write what is left. With no mode set up the screen
 * rectangle is empty, so the clip is empty and nothing is drawn. Each path that changes pixels
 * also advances a generation counter, which lets a reader of the frame notice changes without
 * comparing pixels.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/backend.h"
#include "platform/small_font.h"

namespace {

// Both numbers form the key, because mode numbers repeat between drivers: MCGAHi and ATT400Hi are
// both 5.
struct ModeEntry {
  int driver, mode;
  ModeInfo info;
};

// clang-format off
constexpr ModeEntry kModes[] = {
  {CGA,      CGAHi,      {640, 200,  2,  4167, 10000}},
  {MCGA,     MCGAHi,     {640, 480,  2, 10000, 10000}},
  {EGA,      EGAHi,      {640, 350, 16,  7750, 10000}},
  {HercMono, HercMonoHi, {720, 348,  2,  7500, 10000}},
  {ATT400,   ATT400Hi,   {640, 400,  2,  8333, 10000}},
  {VGA,      VGAHi,      {640, 480, 16, 10000, 10000}},
  {PC3270,   PC3270Hi,   {720, 350,  2,  6481, 10000}},
};

constexpr std::uint32_t kPalette16[16] = {
  0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Text sizes 1..10 as multiples of the design size (size 4).
struct Ratio { int num, den; };
// Indexed by text size minus 1. Size 1 is 3/5, so a length of 10 design units becomes 6 pixels.
constexpr Ratio kTextScale[10] = {
  {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1},
};
// clang-format on

constexpr std::uint16_t kSolidPattern = 0xFFFF;
// Two pixels on, two off, since the bits run 1100 from the top.
constexpr std::uint16_t kDottedPattern = 0xCCCC;

// Absolute screen rectangle, corners inclusive; empty when x1 > x2 or y1 > y2.
struct Rect {
  // Wider than int so that adding a viewport origin to an int coordinate can't overflow.
  long long x1, y1, x2, y2;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Contains(long long x, long long y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// InitGraph and CloseGraph reset all of this by assigning a fresh object, so a new field needs a
// sensible default here. Only the generation is carried across.
struct GraphState {
  bool active = false;
  ModeInfo mode{0, 0, 2, 0, 0};
  // Row by row, width times height bytes. Writers mask the colour with MaxColour first, so no
  // stored index exceeds the mode's range.
  std::vector<std::uint8_t> pixels;
  std::uint64_t generation = 0;
  int result = grOk;
  ViewPortType view;
  int colour = 0, bkColour = 0;
  int fillStyle = SolidFill, fillColour = 0;
  std::uint8_t userPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::uint16_t linePattern = kSolidPattern;
  // In viewport coordinates and not limited to the viewport.
  int cpX = 0, cpY = 0;
  int textSize = 4;  // the small font is the only one
  int justifyH = LeftText, justifyV = TopText;
};

GraphState g;

// Also used as a bit mask, which works because the colour count is a power of two: 1 or 15.
int MaxColour() { return g.mode.colours - 1; }
int Planes() { return g.mode.colours == 16 ? 4 : 1; }

Rect ScreenRect() { return {0, 0, g.mode.width - 1LL, g.mode.height - 1LL}; }

// Where drawing may land: the viewport when clipping is on, always within the screen.
Rect DrawClip() {
  Rect r = ScreenRect();
  // The result can be empty, for instance when the viewport lies off the screen or its corners are
  // reversed. Contains is then false for every point, but code that does arithmetic on the clip's
  // size has to test Empty first.
  if (g.view.clip) {
    r.x1 = std::max<long long>(r.x1, g.view.x1);
    r.y1 = std::max<long long>(r.y1, g.view.y1);
    r.x2 = std::min<long long>(r.x2, g.view.x2);
    r.y2 = std::min<long long>(r.y2, g.view.y2);
  }
  return r;
}

long long ToScreenX(long long x) { return g.view.x1 + x; }
long long ToScreenY(long long y) { return g.view.y1 + y; }

// The one place that writes the framebuffer; callers have clipped already.
void Plot(long long x, long long y, int colour) {
  std::uint8_t& p = g.pixels[static_cast<std::size_t>(y * g.mode.width + x)];
  const auto c = static_cast<std::uint8_t>(colour & MaxColour());
  // Storing an equal colour leaves the counter alone, so redrawing an identical picture doesn't
  // count as a change.
  if (p != c) {
    p = c;
    ++g.generation;
  }
}

// Tests the screen only, not the viewport clip, so pixels outside the viewport can be read.
// Off-screen points read as 0.
int ReadScreen(long long x, long long y) {
  if (!ScreenRect().Contains(x, y)) return 0;
  return g.pixels[static_cast<std::size_t>(y * g.mode.width + x)];
}

// RasterLine for a solid line whose end points both lie inside the clip: the same pixels,
// traced with an incremental error term instead of a division per pixel. This is the line
// of every grid edge and icon stroke of a map redraw.
// Returns true when a pixel changed; the caller bumps the generation.
[[gnu::always_inline]] inline bool SolidLineInside(long long x1, long long y1, long long x2,
                                                   long long y2, std::uint8_t c) {
  const long long width = g.mode.width;
  std::uint8_t* pixels = g.pixels.data();
  const long long dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  if (dx <= 1 && dy <= 1) {  // the end points are all its pixels
    std::uint8_t& a = pixels[y1 * width + x1];
    std::uint8_t& b = pixels[y2 * width + x2];
    // Compared before either write; afterwards both would equal the new colour.
    const bool changed = a != c || b != c;
    a = c;
    b = c;
    return changed;
  }
  // Starts at the left end, or at the top of a vertical line, as RasterLine does. Otherwise
  // rounding ties could give a line and its reverse different pixels.
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long rowStep = y2 >= y1 ? width : -width;
  const bool xMajor = dx >= dy;
  const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const long long majorStep = xMajor ? 1 : rowStep, minorStep = xMajor ? rowStep : 1;
  // For (0,0)-(5,2), major is 5 and minor is 2. The remainder starts at 5 and goes 9, 13 (less 10
  // is 3, step down), 7, 11 (less 10 is 1, step down), 5. The pixels are (0,0), (1,0), (2,1),
  // (3,1), (4,2), (5,2).
  std::uint8_t* p = pixels + y1 * width + x1;
  // side(k) = (2 k minor + major) div (2 major); Rest is its remainder.
  long long rest = major;
  bool changed = false;
  for (long long k = 0;; ++k) {
    changed |= *p != c;
    *p = c;
    // Leaves before advancing, so the pointer never moves past the last pixel.
    if (k == major) break;
    p += majorStep;
    rest += 2 * minor;
    // One subtraction is enough: minor is at most major, so a step adds no more than 2 major.
    if (rest >= 2 * major) {
      rest -= 2 * major;
      p += minorStep;
    }
  }
  return changed;
}

// The line rasteriser used by every primitive. Absolute coordinates, both end points
// drawn. The pixels are those of Bresenham's algorithm traced from the left end point
// (so a line and its reverse are the same pixels), written in closed form so that a
// clipped line starts at its first visible step. The pattern is read from its most
// significant bit, one bit per pixel counted from (x1, y1).
void RasterLine(long long x1, long long y1, long long x2, long long y2, std::uint16_t pattern,
                int colour, const Rect& clip) {
  if (pattern == kSolidPattern && clip.Contains(x1, y1) && clip.Contains(x2, y2)) {
    if (SolidLineInside(x1, y1, x2, y2, static_cast<std::uint8_t>(colour & MaxColour())))
      ++g.generation;
    return;
  }
  if (clip.Empty()) return;
  // The bounding box misses the clip, so no pixel can be visible.
  if (std::max(x1, x2) < clip.x1 || std::min(x1, x2) > clip.x2 || std::max(y1, y2) < clip.y1 ||
      std::min(y1, y2) > clip.y2)
    return;
  // Remembered because the pattern is counted from the caller's first point, even though the trace
  // may run from the other end.
  const bool reversed = x2 < x1 || (x2 == x1 && y2 < y1);
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long dx = x2 - x1;
  const long long dy = std::llabs(y2 - y1);
  const long long stepY = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const long long major = xMajor ? dx : dy;
  const long long minor = xMajor ? dy : dx;
  // Steps k (0..major) whose major coordinate lies inside the clip.
  long long kLo = 0, kHi = major;
  // Narrowing the range of k skips hidden steps without walking them: with x1 = -1000 and the clip
  // starting at 0, the loop begins at k = 1000.
  if (xMajor) {
    kLo = std::max(kLo, clip.x1 - x1);
    kHi = std::min(kHi, clip.x2 - x1);
  } else if (stepY > 0) {
    kLo = std::max(kLo, clip.y1 - y1);
    kHi = std::min(kHi, clip.y2 - y1);
  } else {
    // Going up, y is y1 - k, so the clip's bottom edge gives the lower limit of k and its top edge
    // the upper one.
    kLo = std::max(kLo, y1 - clip.y2);
    kHi = std::min(kHi, y1 - clip.y1);
  }
  for (long long k = kLo; k <= kHi; ++k) {
    const long long index = reversed ? major - k : k;
    // The low four bits of the index repeat the pattern every 16 pixels.
    if ((pattern & (0x8000u >> (index & 15))) == 0) continue;
    // A single point has major 0 and would otherwise divide by zero.
    const long long side = major == 0 ? 0 : (2 * k * minor + major) / (2 * major);
    const long long x = x1 + (xMajor ? k : side);
    const long long y = y1 + stepY * (xMajor ? side : k);
    // The range of k bounds only the major axis; the minor one is tested here.
    if (clip.Contains(x, y)) Plot(x, y, colour);
  }
}

void ViewLine(int x1, int y1, int x2, int y2) {
  RasterLine(ToScreenX(x1), ToScreenY(y1), ToScreenX(x2), ToScreenY(y2), g.linePattern, g.colour,
             DrawClip());
}

// Takes absolute screen coordinates, so neighbouring bars share one pattern grid wherever their
// corners are. Row y & 7 picks the byte and its top bit is the leftmost pixel. Styles other than
// EmptyFill and UserFill come out solid.
int BarColourAt(long long x, long long y) {
  switch (g.fillStyle) {
    case EmptyFill:
      return g.bkColour;
    case UserFill: {
      const bool set = (g.userPattern[y & 7] >> (7 - (x & 7))) & 1;
      return set ? g.fillColour : g.bkColour;
    }
    default:
      return g.fillColour;
  }
}

// Plots the four mirror images of (dx, dy) around the centre, keeping those inside the
// clip and, for an arc, inside the angle range.
struct EllipseSink {
  long long cx, cy;
  Rect clip;
  bool whole;
  double start, end;

  // The y offset is negated because screen rows grow downwards while angles grow
  // counter-clockwise. A start above the end means the arc passes through 0: 350 to 10 accepts 355
  // and 5.
  bool InArc(long long dx, long long dy) const {
    if (whole) return true;
    double a =
        std::atan2(static_cast<double>(-dy), static_cast<double>(dx)) * 180.0 / std::numbers::pi;
    if (a < 0) a += 360.0;
    return start <= end ? (a >= start && a <= end) : (a >= start || a <= end);
  }
  void Point(long long dx, long long dy) const {
    const long long x = cx + dx, y = cy + dy;
    if (clip.Contains(x, y) && InArc(dx, dy)) Plot(x, y, g.colour);
  }
  // On an axis some of the four points coincide and are plotted twice, which is harmless because
  // Plot stores a colour and doesn't combine it.
  void Mirror(long long dx, long long dy) const {
    Point(dx, dy);
    Point(-dx, dy);
    Point(dx, -dy);
    Point(-dx, -dy);
  }
};

// Midpoint ellipse: the first region steps x and picks y, the second steps y and picks x,
// so the outline is 8-connected; the tips of flat ellipses are filled in at the end.
void MidpointEllipse(const EllipseSink& sink, long long a, long long b) {
  // A zero radius collapses the outline to a straight line, or to one point when both are zero.
  if (a == 0 || b == 0) {
    for (long long x = 0; x <= a; ++x)
      for (long long y = 0; y <= b; ++y) sink.Mirror(x, y);
    return;
  }
  const long long a2 = a * a, b2 = b * b;
  long long x = 0, y = b;
  // With both radii 2, this region plots (0,2) and (1,2), then steps to (2,1), where 4 * 2 exceeds
  // 4 * 1. The second region plots (2,1) and (2,0).
  while (b2 * x <= a2 * y) {
    sink.Mirror(x, y);
    ++x;
    // Four times the ellipse equation at (x, y - 1/2), which keeps the half in integers. Zero or
    // more means the midpoint isn't inside, so y moves inwards.
    const long long f = 4 * b2 * x * x + a2 * (2 * y - 1) * (2 * y - 1) - 4 * a2 * b2;
    if (f >= 0) --y;
  }
  while (y >= 0) {
    sink.Mirror(x, y);
    --y;
    // The same test at (x + 1/2, y): a negative value means the midpoint is still inside, so x
    // moves outwards.
    const long long f = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * y * y - 4 * a2 * b2;
    if (f < 0) ++x;
  }
  while (x < a) sink.Mirror(++x, 0);
}

// Round half to even of value * num / den, for value >= 0.
int Scale(int value, const Ratio& r) {
  const long long p = static_cast<long long>(value) * r.num;
  long long q = p / r.den;
  const long long twice = 2 * (p % r.den);
  // A tie goes to the even neighbour. At 3/4, the value 2 gives 1.5 and becomes 2, while 6 gives
  // 4.5 and becomes 4.
  if (twice > r.den || (twice == r.den && (q & 1))) ++q;
  return static_cast<int>(q);
}

// SetTextStyle keeps the size in 1..10, which keeps this index inside the table.
const Ratio& TextScale() { return kTextScale[g.textSize - 1]; }

// Draws the strokes of one glyph with its origin (top line, left edge) at (ox, oy).
void DrawGlyph(const SmallGlyph& glyph, long long ox, long long oy, const Rect& clip) {
  // End points are scaled one by one, not as lengths, so strokes that meet in the design still
  // meet on the same pixel at each size.
  const Ratio& r = TextScale();
  ForEachGlyphSegment(glyph, [&](int x1, int y1, int x2, int y2) {
    RasterLine(ox + Scale(x1, r), oy + Scale(y1 + kSmallFontCapTop, r), ox + Scale(x2, r),
               oy + Scale(y2 + kSmallFontCapTop, r), kSolidPattern, g.colour, clip);
  });
}

// The width is already in pixels. Half of an odd width is truncated: 7 moves the text left by 3.
int JustifyDX(int width) {
  if (g.justifyH == CenterText) return -(width / 2);
  if (g.justifyH == RightText) return -width;
  return 0;
}

// Bottom justification puts the font's base line on the given y, and centring halves the design
// height before scaling it.
int JustifyDY() {
  const Ratio& r = TextScale();
  if (g.justifyV == BottomText) return -Scale(kSmallFontBaseLine, r);
  if (g.justifyV == CenterText) return -Scale(kSmallFontBottom / 2, r);
  return 0;
}

void DrawText(int x, int y, std::string_view text) {
  const long long left = ToScreenX(x) + JustifyDX(TextWidth(text));
  const long long top = ToScreenY(y) + JustifyDY();
  // Reported before the clip test, so the backend gets the text and its absolute position even
  // when none of it is visible.
  CurrentBackend().TextDrawn(static_cast<int>(left), static_cast<int>(top), g.colour, text);
  const Rect clip = DrawClip();
  if (clip.Empty()) return;
  const Ratio& r = TextScale();
  long long ox = left;
  for (unsigned char c : text) {
    const SmallGlyph* glyph = SmallFontGlyph(c);
    // Characters without a glyph take no space. TextWidth skips them too and rounds each advance
    // in the same way, so justification agrees with what is drawn.
    if (glyph == nullptr) continue;
    DrawGlyph(*glyph, ox, top, clip);
    ox += Scale(glyph->advance, r);
  }
}

int BytesPerPlaneRow(int width) { return (width + 7) / 8; }

// Low byte first, matching WriteWord.
std::uint16_t ReadWord(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void WriteWord(std::uint8_t* p, int value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// NotPut inverts the source and ignores the destination. An unknown operation acts as a plain
// copy.
int CombinePut(int source, int dest, int op) {
  switch (op) {
    case XORPut:
      return dest ^ source;
    case OrPut:
      return dest | source;
    case AndPut:
      return dest & source;
    case NotPut:
      return MaxColour() ^ source;
    default:
      return source;
  }
}

}  // namespace

// Detect overrides the given mode as well. When the pair is not found, info is left untouched.
bool LookupMode(int driver, int mode, ModeInfo& info) {
  if (driver == Detect) {
    driver = VGA;
    mode = VGAHi;
  }
  for (const ModeEntry& e : kModes) {
    if (e.driver == driver && e.mode == mode) {
      info = e.info;
      return true;
    }
  }
  return false;
}

int RegisterBGIdriver(int linkedDriver) {
  if (linkedDriver < CGADriver || linkedDriver > PC3270Driver) return grInvalidDriver;
  return linkedDriver;
}

// Turns the linked font's identifier into the number that SetTextStyle accepts.
int RegisterBGIfont(int linkedFont) {
  if (linkedFont != LittFont) return grInvalidFont;
  return SmallFont;
}

void InitGraph(int& driver, int& mode, const std::string& /*path: drivers are linked in*/) {
  // Works on copies, so the caller's driver and mode change only on success, when Detect is
  // replaced by the pair chosen.
  int d = driver, m = mode;
  if (d == Detect) {
    d = VGA;
    m = VGAHi;
  }
  ModeInfo info{};
  if (!LookupMode(d, m, info)) {
    // A failed call also ends any mode that was active. The result is set afterwards because
    // CloseGraph resets the whole state, including the result.
    CloseGraph();
    g.result = grInvalidMode;
    return;
  }
  // Carried over and advanced, so a reader that remembers the last generation sees the new blank
  // screen as a change. Starting from 0 again could repeat a number it has already seen.
  const std::uint64_t generation = g.generation;
  g = GraphState{};
  g.generation = generation + 1;
  g.active = true;
  g.mode = info;
  g.pixels.assign(static_cast<std::size_t>(info.width) * info.height, 0);
  g.view = {0, 0, info.width - 1, info.height - 1, true};
  g.colour = MaxColour();
  g.fillColour = MaxColour();
  driver = d;
  mode = m;
}

int GraphResult() {
  const int result = g.result;
  g.result = grOk;
  return result;
}

void CloseGraph() {
  const std::uint64_t generation = g.generation;
  g = GraphState{};
  g.generation = generation + 1;
}

bool GraphicsActive() { return g.active; }

// Gives -1 while no mode is set up, because the width is then 0.
int GetMaxX() { return g.mode.width - 1; }
int GetMaxY() { return g.mode.height - 1; }
int GetMaxColor() { return MaxColour(); }

void GetAspectRatio(std::uint16_t& xasp, std::uint16_t& yasp) {
  xasp = g.mode.xasp;
  yasp = g.mode.yasp;
}

// Corners are stored unchecked; DrawClip later limits them to the screen. The current position
// returns to the new origin.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  g.view = {x1, y1, x2, y2, clip};
  g.cpX = g.cpY = 0;
}

void GetViewSettings(ViewPortType& view) { view = g.view; }

// The whole viewport is cleared whether clipping is on or not.
void ClearViewPort() {
  // Borrows Bar with EmptyFill, which paints the background colour, then restores the caller's
  // style and clip setting.
  const int style = g.fillStyle;
  g.fillStyle = EmptyFill;
  const bool clip = g.view.clip;
  // Bar sorts its corners, so without clipping a viewport with reversed corners would still be
  // painted; with it the clip is empty and nothing is.
  g.view.clip = true;
  Bar(0, 0, g.view.x2 - g.view.x1, g.view.y2 - g.view.y1);
  g.view.clip = clip;
  g.fillStyle = style;
  g.cpX = g.cpY = 0;
}

void ClearDevice() {
  // Covers the whole screen and ignores the viewport, which stays as it is.
  for (long long y = 0; y < g.mode.height; ++y)
    for (long long x = 0; x < g.mode.width; ++x) Plot(x, y, g.bkColour);
  g.cpX = g.cpY = 0;
}

// Kept as given and masked only when drawn, so GetColor returns the caller's number even if it is
// beyond the mode's range.
void SetColor(int colour) { g.colour = colour; }
int GetColor() { return g.colour; }
void SetBkColor(int colour) { g.bkColour = colour; }
int GetBkColor() { return g.bkColour; }

void SetFillStyle(int pattern, int colour) {
  g.fillStyle = pattern;
  g.fillColour = colour;
}

void SetFillPattern(const std::uint8_t pattern[8], int colour) {
  // The eight bytes are copied, so the caller's array need not outlive the call.
  std::copy(pattern, pattern + 8, g.userPattern);
  g.fillStyle = UserFill;
  g.fillColour = colour;
}

// Lines are always one pixel wide: the thickness is accepted and not used.
void SetLineStyle(int style, std::uint16_t pattern, int /*thickness*/) {
  if (style == DottedLn)
    g.linePattern = kDottedPattern;
  else if (style == UserBitLn)
    g.linePattern = pattern;
  else
    g.linePattern = kSolidPattern;
}

void MoveTo(int x, int y) {
  g.cpX = x;
  g.cpY = y;
}

void MoveRel(int dx, int dy) { MoveTo(g.cpX + dx, g.cpY + dy); }
int GetX() { return g.cpX; }
int GetY() { return g.cpY; }

void Line(int x1, int y1, int x2, int y2) { ViewLine(x1, y1, x2, y2); }

void Lines(const LineSegment* lines, std::size_t count) {
  const Rect clip = DrawClip();
  const std::uint16_t pattern = g.linePattern;
  const int colour = g.colour;
  const auto c = static_cast<std::uint8_t>(colour & MaxColour());
  const long long left = g.view.x1, top = g.view.y1;
  // The empty clip must be excluded: its width can be -1, which as unsigned is the largest value
  // and would make every point count as inside.
  const bool solid = pattern == kSolidPattern && !clip.Empty();
  // The clip in viewport coordinates; a point is inside when its two unsigned differences
  // from the clip's corner are within the clip's size (modular arithmetic, no overflow).
  const auto clipX = static_cast<unsigned>(clip.x1 - left),
             clipY = static_cast<unsigned>(clip.y1 - top);
  const auto clipW = static_cast<unsigned>(clip.x2 - clip.x1);
  const auto clipH = static_cast<unsigned>(clip.y2 - clip.y1);
  // With a clip from 10 to 20, x = 20 gives 10, which is within 10, while x = 9 wraps to a huge
  // number and fails. One comparison thus tests both edges.
  const auto inside = [&](int x, int y) {
    return (static_cast<unsigned>(x) - clipX <= clipW) &
           (static_cast<unsigned>(y) - clipY <= clipH);
  };
  const long long width = g.mode.width;
  std::uint8_t* const origin = g.pixels.data() + top * width + left;
  bool changed = false;
  for (std::size_t i = 0; i < count; ++i) {
    const LineSegment& l = lines[i];
    if (solid && (inside(l.x1, l.y1) & inside(l.x2, l.y2))) {
      const int dx = l.x2 - l.x1, dy = l.y2 - l.y1;
      // Adding 1 maps -1, 0 and 1 to 0, 1 and 2, while anything lower wraps to a large unsigned
      // value.
      if ((static_cast<unsigned>(dx + 1) <= 2) & (static_cast<unsigned>(dy + 1) <= 2)) {
        // Both end points are all its pixels.
        std::uint8_t& a = origin[l.y1 * width + l.x1];
        std::uint8_t& b = origin[l.y2 * width + l.x2];
        changed |= (a != c) | (b != c);
        a = c;
        b = c;
      } else {
        // The |= always makes the call; with || the drawing would be skipped once changed is true.
        changed |= SolidLineInside(left + l.x1, top + l.y1, left + l.x2, top + l.y2, c);
      }
    } else {
      // RasterLine advances the generation itself, so its changes are not recorded in changed.
      RasterLine(left + l.x1, top + l.y1, left + l.x2, top + l.y2, pattern, colour, clip);
    }
  }
  if (changed) ++g.generation;
}

// A user pattern of 0xFFFF counts as solid too.
bool LinesAreSolid() { return g.linePattern == kSolidPattern; }

void SetMaskedPixels(int x, int y, const PixelMasks& pixels) {
  const Rect clip = DrawClip();
  if (clip.Empty()) return;
  const auto c = static_cast<std::uint8_t>(g.colour & MaxColour());
  const long long width = g.mode.width;
  const long long left = g.view.x1 + x + pixels.left, top = g.view.y1 + y + pixels.top;
  const long long bottom = g.view.y1 + y + pixels.bottom;
  const std::uint64_t* mask = pixels.masks;
  bool changed = false;
  // The last condition keeps whole words within the row. A word crossing the right edge would
  // touch the next row, or run past the buffer on the last one.
  if (clip.Contains(left, top) && clip.Contains(g.view.x1 + x + pixels.right, bottom) &&
      left + 8 * pixels.words <= width) {
    // Whole words of the row: the bytes beyond the last pixel set are written back as they
    // were.
    const std::uint64_t ink = 0x0101010101010101ull * c;
    for (long long row = top; row <= bottom; ++row) {
      std::uint8_t* p = g.pixels.data() + row * width + left;
      for (int w = 0; w < pixels.words; ++w, ++mask, p += 8) {
        std::uint64_t old;
        // Copied with memcpy because the row position need not be aligned for a 64-bit access.
        std::memcpy(&old, p, 8);
        // Keeps old bytes where the mask is 0 and takes the colour where it is 0xFF. The
        // multiplication above repeated the colour in all eight bytes, so 14 became
        // 0x0E0E0E0E0E0E0E0E.
        const std::uint64_t now = (old & ~*mask) | (ink & *mask);
        changed |= now != old;
        std::memcpy(p, &now, 8);
      }
    }
  } else {
    for (long long row = top; row <= bottom; ++row)
      for (int w = 0; w < pixels.words; ++w, ++mask) {
        std::uint8_t bytes[8];
        // Copying the bytes preserves memory order, so byte i is pixel i whatever the machine's
        // byte order; shifting the word would not guarantee that.
        std::memcpy(bytes, mask, 8);
        for (int i = 0; i < 8; ++i) {
          const long long px = left + 8 * w + i;
          if (bytes[i] == 0 || !clip.Contains(px, row)) continue;
          std::uint8_t& p = g.pixels[static_cast<std::size_t>(row * width + px)];
          changed |= p != c;
          p = c;
        }
      }
  }
  if (changed) ++g.generation;
}

void LineTo(int x, int y) {
  // Draws from the old position, so the move has to come after it. The position moves even if the
  // line was clipped away.
  ViewLine(g.cpX, g.cpY, x, y);
  MoveTo(x, y);
}

void LineRel(int dx, int dy) { LineTo(g.cpX + dx, g.cpY + dy); }

// Each side is its own line; the corners belong to the top and bottom sides, so every
// pixel of the outline is drawn once.
void Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // The direction of each side matters for patterned lines, since the pattern restarts at its
  // first point: top to the right, bottom to the left, right side down, left side up.
  ViewLine(x1, y1, x2, y1);
  if (y2 == y1) return;
  ViewLine(x2, y2, x1, y2);
  // Two rows are already complete; there are none between them for the sides.
  if (y2 - y1 < 2) return;
  ViewLine(x2, y1 + 1, x2, y2 - 1);
  // A rectangle one pixel wide has a single side, already drawn.
  if (x2 != x1) ViewLine(x1, y2 - 1, x1, y1 + 1);
}

void Bar(int x1, int y1, int x2, int y2) {
  Rect r{ToScreenX(std::min(x1, x2)), ToScreenY(std::min(y1, y2)), ToScreenX(std::max(x1, x2)),
         ToScreenY(std::max(y1, y2))};
  const Rect clip = DrawClip();
  r = {std::max(r.x1, clip.x1), std::max(r.y1, clip.y1), std::min(r.x2, clip.x2),
       std::min(r.y2, clip.y2)};
  if (r.Empty()) return;
  // A pattern needs a colour for each pixel, so this case can't use the row fill below.
  if (g.fillStyle == UserFill) {
    for (long long y = r.y1; y <= r.y2; ++y)
      for (long long x = r.x1; x <= r.x2; ++x) Plot(x, y, BarColourAt(x, y));
    return;
  }
  // One colour: whole rows at a time (clearing the work area before every map redraw).
  const auto c = static_cast<std::uint8_t>(BarColourAt(r.x1, r.y1) & MaxColour());
  bool changed = false;
  const auto n = static_cast<std::size_t>(r.x2 - r.x1 + 1);
  for (long long y = r.y1; y <= r.y2; ++y) {
    std::uint8_t* span = g.pixels.data() + y * g.mode.width + r.x1;
    // Has to look before memset overwrites the row. Once a difference is found, later rows skip
    // the search.
    if (!changed)
      changed = std::find_if(span, span + n, [c](std::uint8_t p) { return p != c; }) != span + n;
    std::memset(span, c, n);
  }
  if (changed) ++g.generation;
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  const long long a = std::llabs(xRadius), b = std::llabs(yRadius);
  // The full-circle test uses the raw angles, because reducing 0 and 360 would make both 0 and
  // leave a single direction. The reduction also accepts negatives: -90 becomes 270.
  const EllipseSink sink{ToScreenX(x),
                         ToScreenY(y),
                         DrawClip(),
                         endAngle - startAngle >= 360,
                         static_cast<double>(((startAngle % 360) + 360) % 360),
                         static_cast<double>(((endAngle % 360) + 360) % 360)};
  // Skips the trace when the bounding box misses the clip.
  const Rect box{sink.cx - a, sink.cy - b, sink.cx + a, sink.cy + b};
  if (sink.clip.Empty() || box.x2 < sink.clip.x1 || box.x1 > sink.clip.x2 ||
      box.y2 < sink.clip.y1 || box.y1 > sink.clip.y2)
    return;
  MidpointEllipse(sink, a, b);
}

void PutPixel(int x, int y, int colour) {
  const long long sx = ToScreenX(x), sy = ToScreenY(y);
  if (DrawClip().Contains(sx, sy)) Plot(sx, sy, colour);
}

int GetPixel(int x, int y) { return ReadScreen(ToScreenX(x), ToScreenY(y)); }

void SetTextStyle(int font, int /*direction: always horizontal*/, int size) {
  if (font != SmallFont) {
    g.result = grInvalidFont;
    return;
  }
  g.textSize = std::clamp(size, 1, 10);
}

void SetTextJustify(int horiz, int vert) {
  g.justifyH = horiz;
  g.justifyV = vert;
}

void OutText(std::string_view text) {
  DrawText(g.cpX, g.cpY, text);
  // Centred and right-justified text leaves the position where it was.
  if (g.justifyH == LeftText) g.cpX += TextWidth(text);
}

void OutTextXY(int x, int y, std::string_view text) { DrawText(x, y, text); }

int TextWidth(std::string_view text) {
  int width = 0;
  for (unsigned char c : text) {
    if (const SmallGlyph* glyph = SmallFontGlyph(c)) width += Scale(glyph->advance, TextScale());
  }
  return width;
}

int TextHeight(std::string_view /*text*/) { return Scale(kSmallFontHeight, TextScale()); }

std::uint16_t ImageSize(int x1, int y1, int x2, int y2) {
  // Widened before subtracting, so distant corners can't overflow int.
  const long long w = std::llabs(static_cast<long long>(x2) - x1) + 1;
  const long long h = std::llabs(static_cast<long long>(y2) - y1) + 1;
  // A 10 x 10 image takes 2 bytes per plane row: 6 + 1 * 10 * 2 = 26 bytes in two colours, 6 + 4 *
  // 10 * 2 = 86 in sixteen.
  const long long size = 6 + Planes() * h * ((w + 7) / 8);
  return size >= 65536 ? 0 : static_cast<std::uint16_t>(size);
}

void GetImage(int x1, int y1, int x2, int y2, void* bitmap) {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  const int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
  auto* out = static_cast<std::uint8_t*>(bitmap);
  // The header holds width and height less 1, then a zero word. The caller's buffer must have room
  // for the header and all rows; nothing here checks it.
  WriteWord(out, w - 1);
  WriteWord(out + 2, h - 1);
  WriteWord(out + 4, 0);
  std::uint8_t* row = out + 6;
  const int bpr = BytesPerPlaneRow(w);
  for (int j = 0; j < h; ++j) {
    // Cleared first because the loop below only sets bits. This also zeroes the unused bits at the
    // end of each plane row.
    std::fill(row, row + Planes() * bpr, 0);
    for (int i = 0; i < w; ++i) {
      const int c = ReadScreen(ToScreenX(left + i), ToScreenY(top + j));
      // Colour 5 at column 9 sets mask 0x40 in byte 1 of planes 0 and 2.
      for (int p = 0; p < Planes(); ++p)
        if ((c >> p) & 1) row[p * bpr + i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    row += Planes() * bpr;
  }
}

void PutImage(int x, int y, const void* bitmap, int op) {
  const auto* in = static_cast<const std::uint8_t*>(bitmap);
  // The size comes from the header but the plane count from the current mode, so an image has to
  // be drawn in a mode with as many planes as the one it was taken in.
  const int w = ReadWord(in) + 1, h = ReadWord(in + 2) + 1;
  const long long left = ToScreenX(x), top = ToScreenY(y);
  const Rect clip = DrawClip();
  const Rect r{std::max(left, clip.x1), std::max(top, clip.y1), std::min(left + w - 1, clip.x2),
               std::min(top + h - 1, clip.y2)};
  if (r.Empty()) return;
  const int bpr = BytesPerPlaneRow(w);
  for (long long sy = r.y1; sy <= r.y2; ++sy) {
    // Row and column are measured from the image's unclipped corner, so a partly hidden image
    // shows the right part of itself.
    const std::uint8_t* row = in + 6 + (sy - top) * Planes() * bpr;
    for (long long sx = r.x1; sx <= r.x2; ++sx) {
      const long long i = sx - left;
      int c = 0;
      for (int p = 0; p < Planes(); ++p)
        if (row[p * bpr + i / 8] & (0x80 >> (i % 8))) c |= 1 << p;
      // Combines with the pixel on screen, so putting the same image twice with XORPut restores
      // what was there.
      Plot(sx, sy, CombinePut(c, ReadScreen(sx, sy), op));
    }
  }
}

// The pointer is good only until InitGraph or CloseGraph replaces the buffer.
const std::uint8_t* FramePixels() { return g.pixels.data(); }
int FrameWidth() { return g.mode.width; }
int FrameHeight() { return g.mode.height; }
int FrameColours() { return g.mode.colours; }
std::uint64_t FrameGeneration() { return g.generation; }

// Masks the index instead of checking it: 17 gives entry 1 of sixteen, and in two colours any odd
// index is white.
std::uint32_t PaletteColour(int index) {
  if (g.mode.colours == 16) return kPalette16[index & 15];
  return (index & 1) ? 0xFFFFFF : 0x000000;
}
