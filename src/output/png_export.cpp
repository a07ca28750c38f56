#include "output/png_export.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "output/map_picture.h"
#include "output/raster_band.h"
#include "ui/safe_save.h"

namespace {

struct PngStream {
  const ByteSink* sink;
  bool failed = false;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
  auto* stream = static_cast<PngStream*>(png_get_io_ptr(png));
  if (!stream->failed && !(*stream->sink)(data, length)) stream->failed = true;
}

void FlushNothing(png_structp) {}

// libpng's warnings (none are expected for a picture we make) stay off stderr.
void IgnoreWarning(png_structp, png_const_charp) {}

struct Picture {
  const PictureGeometry* geometry;
  PictureContent content;
  const MapNode* root;
  bool inverse;
  const PngProgress* progress;
  double dotsPerInch;
};

// The encoder's part. It holds no object with a destructor: libpng leaves it by longjmp
// when it gives up. Row is one PNG row of the picture's width.
PngEnd EncodeStrips(png_structp png, png_infop info, const Picture& picture, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return PngEnd::EncoderFailed;
  const PictureGeometry& g = *picture.geometry;
  png_set_IHDR(png, info, static_cast<png_uint_32>(g.X + 1), static_cast<png_uint_32>(g.Y + 1), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // A one-bit map picture is long runs of equal bytes: filters only cost time here.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  if (picture.dotsPerInch > 0) {
    const auto perMetre = static_cast<png_uint_32>(std::lround(picture.dotsPerInch / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  const std::size_t rowBytes = static_cast<std::size_t>(g.X + 1 + 7) / 8;
  const int strips = StripCount(g);
  int rows = 0;
  for (int strip = 0; strip < strips; ++strip) {
    DrawPictureStrip(g, strip, picture.content, picture.root);
    const RasterBand& band = CurrentRasterBand();
    const int written = StripRowsWritten(g, strip);
    for (int r = 0; r < written; ++r) {
      const std::uint8_t* source = band.pixels + static_cast<std::size_t>(r) * band.bytesPerRow;
      // The band's ink bit is 1; in the PNG 0 is black.
      for (std::size_t i = 0; i < rowBytes; ++i)
        row[i] = picture.inverse ? source[i] : static_cast<std::uint8_t>(~source[i]);
      png_write_row(png, row);
      ++rows;
    }
    if (static_cast<PngStream*>(png_get_io_ptr(png))->failed) return PngEnd::WriteFailed;
    if (*picture.progress) (*picture.progress)(strip + 1, strips);
  }
  if (rows != g.Y + 1) return PngEnd::EncoderFailed;  // the strips must tile the picture
  png_write_end(png, info);
  return PngEnd::Completed;
}

}  // namespace

PngEnd WritePngPicture(HexMap& map, const PcxOptions& options, const ByteSink& sink,
                       const PngProgress& progress, double dotsPerInch) {
  const PictureGeometry g =
      PcxPictureGeometry(map.width, map.length, options.Scale, options.Aspect);
  if (!PictureFitsBand(g)) return PngEnd::TooLarge;
  const OutputScaleGuard scaleGuard(map, options.Scale, options.Aspect);
  std::uint8_t* block = ObtainStripBlock(g);
  if (block == nullptr) return PngEnd::NoBlock;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  PngEnd end = PngEnd::EncoderFailed;
  if (info != nullptr) {
    PngStream stream{&sink};
    png_set_write_fn(png, &stream, WriteToSink, FlushNothing);
    std::vector<png_byte> row(static_cast<std::size_t>(g.X + 1 + 7) / 8);
    const Picture picture{
        &g,        {options.Hexagons, options.Icons, options.Numbers, map.width, map.length},
        map.root,  options.Inverse,
        &progress, dotsPerInch};
    end = EncodeStrips(png, info, picture, row.data());
    if (stream.failed) end = PngEnd::WriteFailed;
  }
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  HeapFree(block);
  return end;
}

PngFileResult WritePngFile(HexMap& map, const PcxOptions& options, std::string_view name,
                           const PngProgress& progress, double dotsPerInch) {
  PngFileResult result;
  SafeSave save;
  if (!BeginSafeSave(save, name)) {
    result.end = PngEnd::WriteFailed;
    result.ioError = IOResult();
    return result;
  }
  const ByteSink sink = FileSink(save.file);
  result.end = WritePngPicture(map, options, sink, progress, dotsPerInch);
  if (result.end != PngEnd::Completed) {
    AbandonSafeSave(save);
    result.ioError = IOResult();
    return result;
  }
  if (!CommitSafeSave(save)) {
    result.end = PngEnd::WriteFailed;
    result.ioError = IOResult();
  }
  return result;
}
