#pragma once
// The graphics library: a software framebuffer of one colour index per pixel, with the
// adapter modes, viewports, primitives, stored images and the small stroked font that the
// program draws with. Coordinates are relative to the current viewport and clipped to it
// when clipping is on (and always to the screen).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// clang-format off
// Drivers and modes, with their documented numbers.
enum GraphDriverId : int {
  Detect = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMono = 5, IBM8514 = 6,
  HercMono = 7, ATT400 = 8, VGA = 9, PC3270 = 10,
};
enum GraphModeId : int {
  CGAHi = 4, MCGAHi = 5, EGAHi = 1, HercMonoHi = 0, ATT400Hi = 5, VGAHi = 2, PC3270Hi = 0,
};
// Results of GraphResult.
enum : int { grOk = 0, grNotDetected = -2, grInvalidDriver = -4, grInvalidMode = -10, grInvalidFont = -13 };
// What RegisterBGIdriver and RegisterBGIfont accept: the drivers and the font linked in.
enum LinkedDriver : int { CGADriver, EGAVGADriver, HercDriver, ATTDriver, PC3270Driver };
enum LinkedFont : int { LittFont };

enum : int { DefaultFont = 0, TriplexFont = 1, SmallFont = 2 };
enum : int { HorizDir = 0, VertDir = 1 };
enum : int { LeftText = 0, CenterText = 1, RightText = 2, BottomText = 0, TopText = 2 };
enum : int { EmptyFill = 0, SolidFill = 1, UserFill = 12 };
enum : int { SolidLn = 0, DottedLn = 1, UserBitLn = 4 };
enum : int { NormWidth = 1, ThickWidth = 3 };
enum : int { CopyPut = 0, XORPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };
// clang-format on

struct ViewPortType {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool clip = true;
};

// A mode of an adapter: what InitGraph sets up for a driver and mode pair.
struct ModeInfo {
  int width, height;  // pixels
  int colours;        // 2 or 16
  std::uint16_t xasp, yasp;
};
// Describes a driver and mode pair; false when the pair is not one of ours.
bool LookupMode(int driver, int mode, ModeInfo& info);

int RegisterBGIdriver(int linkedDriver);  // negative on failure
int RegisterBGIfont(int linkedFont);      // negative on failure
// Driver 0 detects (VGA, VGAHi). Sets GraphResult; on success the screen is cleared,
// the viewport is the full screen, colour is the highest, background 0.
void InitGraph(int& driver, int& mode, const std::string& path);
int GraphResult();  // reads and clears the last graphics result
void CloseGraph();
bool GraphicsActive();

int GetMaxX();
int GetMaxY();
int GetMaxColor();
void GetAspectRatio(std::uint16_t& xasp, std::uint16_t& yasp);

void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& view);
void ClearViewPort();  // fills the viewport with the background colour, moves to (0, 0)
void ClearDevice();

void SetColor(int colour);
int GetColor();
void SetBkColor(int colour);
int GetBkColor();
void SetFillStyle(int pattern, int colour);
void SetFillPattern(const std::uint8_t pattern[8], int colour);
// Solid, dotted (0xCCCC) or the user's 16-bit pattern, read from its most significant bit
// and restarted by every line. Lines are always one pixel wide; thickness is not used.
void SetLineStyle(int style, std::uint16_t pattern, int thickness);

void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();
void Line(int x1, int y1, int x2, int y2);
// Line for each of Count lines in order, in the current colour and style: the same pixels,
// with the viewport and clip worked out once (the strokes of a map redraw).
struct LineSegment {
  int x1, y1, x2, y2;
};
void Lines(const LineSegment* lines, std::size_t count);
// True when lines are drawn solid, every pixel of a line set.
bool LinesAreSolid();
// Pixels set around a point: rows Top to Bottom of offsets Left on, Words 64-bit words a
// row; byte i (in memory order) of a row's word w is 0xFF when the pixel at offset
// Left + 8 w + i is set, 0 when not. Right is the last offset set in any row.
struct PixelMasks {
  const std::uint64_t* masks;
  int words;
  int left, top, right, bottom;
};
// Sets those pixels around (x, y) of the viewport in the current colour, clipped as lines
// are: the pixels that solid lines through them would set (the small icons of a map
// redraw, map/icon_stamps.h).
void SetMaskedPixels(int x, int y, const PixelMasks& pixels);
void LineTo(int x, int y);
void LineRel(int dx, int dy);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
// Full ellipse outline around (x, y); the angles are in degrees and 0, 360 draws it whole.
// A smaller range draws the arc counter-clockwise from startAngle (0 = three o'clock).
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);

// Only the small font: any other sets grInvalidFont and keeps the current style. Sizes are
// taken into 1..10; text is always drawn horizontally.
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horiz, int vert);
void OutText(std::string_view text);  // at the current position; left justification moves it
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

// Byte size of a stored image of the rectangle (corners inclusive): a 6-byte header and,
// per row, ceil(w/8) bytes per bit plane; 0 when that reaches 64 KB.
std::uint16_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* bitmap);
void PutImage(int x, int y, const void* bitmap, int op);

// Read access for the backends and screenshots: one colour index per pixel, row by row.
const std::uint8_t* FramePixels();
int FrameWidth();
int FrameHeight();
int FrameColours();
// Bumped on every change of pixels, so a backend presents only when something changed.
std::uint64_t FrameGeneration();
// RGB of a colour index in the current mode's palette (0xRRGGBB).
std::uint32_t PaletteColour(int index);
