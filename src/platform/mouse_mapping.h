#pragma once
// How the window backend turns SDL mouse events into the mouse's events (platform/mouse.h):
// the pointer's place in the window mapped through the letterboxed, scaled picture to a
// pixel of the graphics screen.

#include <SDL_events.h>
#include <SDL_rect.h>

#include "platform/mouse.h"

// The largest 4:3 rectangle centred in an output of Width x Height: where the picture is
// shown.
SDL_Rect PictureRect(int outputWidth, int outputHeight);

// The window as the pointer sees it: its size in the pointer's units, the size of its
// surface in pixels (larger on a high-density display) and the picture's size.
struct PointerView {
  int windowWidth = 0, windowHeight = 0;
  int surfaceWidth = 0, surfaceHeight = 0;
  int pictureWidth = 0, pictureHeight = 0;
};

// The picture pixel that the window point (X, Y) shows; false on the black bars around it.
bool PointerToPicture(const PointerView& view, int x, int y, int& pictureX, int& pictureY);

// The mouse event an SDL event gives and how many times (a wheel turned by several notches
// gives one event each); 0 for anything the program does not take: the middle button,
// motion without the left button, a pointer outside the picture.
int TranslateMouseEvent(const SDL_Event& event, const PointerView& view, MouseEvent& mouse);
