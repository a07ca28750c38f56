// The screen as a picture, kept apart from its PNG encoding (screenshot.cpp): the web build
// shows the picture and has no zlib to encode it with.
#include "platform/graphics.h"
#include "platform/screenshot.h"
#include "platform/text_font.h"

void CaptureScreen(IndexedPicture& picture) {
  if (GraphicsActive()) {
    picture.width = FrameWidth();
    picture.height = FrameHeight();
    picture.pixels.assign(FramePixels(),
                          FramePixels() + static_cast<std::size_t>(picture.width) * picture.height);
    picture.palette.resize(static_cast<std::size_t>(FrameColours()));
    for (int i = 0; i < FrameColours(); ++i)
      picture.palette[static_cast<std::size_t>(i)] = PaletteColour(i);
    return;
  }
  picture.width = kTextPixelWidth;
  picture.height = kTextPixelHeight;
  picture.pixels.resize(static_cast<std::size_t>(kTextPixelWidth) * kTextPixelHeight);
  RenderTextScreen(picture.pixels.data());
  picture.palette.resize(16);
  for (int i = 0; i < 16; ++i) picture.palette[static_cast<std::size_t>(i)] = TextPaletteColour(i);
}
