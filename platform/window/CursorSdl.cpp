/*
 * Shows a mouse cursor for a requested shape through SDL, using its system cursors for most shapes
 * and painting three pixel by pixel. Show creates a cursor the first time its shape is asked for
 * and caches it under the shape's numeric value until the device is destroyed. The cache has one
 * slot per enum value, so a new shape needs a larger array and a higher bound in Show.
 */
#include <SDL.h>

#include <cmath>

#include "platform/window/Cursor.h"

namespace platform {

namespace {

// 32 x 32 two-colour shapes: '#' black outline, '.' white fill.
SDL_Cursor* DrawnCursor(CursorShape shape) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  // The pitch is in bytes, but px steps in four-byte pixels.
  const int stride = s->pitch / 4;
  auto put = [&](int x, int y, Uint32 c) {
    if (x >= 0 && y >= 0 && x < 32 && y < 32) px[y * stride + x] = c;
  };
  // Zero is fully transparent in ARGB, so whatever is not painted stays see-through.
  SDL_FillRect(s, nullptr, 0);
  int hotX = 0, hotY = 0;
  if (shape == CursorShape::kMagnifier) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // The lens: white within 8 pixels of (12, 12), then a black ring out to 10.5.
        const double d = std::hypot(x - 12.0, y - 12.0);
        if (d < 8.0) put(x, y, 0xFFFFFFFFu);
        else if (d < 10.5) put(x, y, 0xFF000000u);
      }
    // The handle runs diagonally from (19, 19) to (27, 27), five pixels wide in each row.
    for (int i = 0; i < 9; ++i)
      for (int w = -2; w <= 2; ++w) put(19 + i + w, 19 + i, 0xFF000000u);
  } else {
    // A hand: palm block with fingers; the pointing hand raises one finger.
    const bool pointing = shape == CursorShape::kPointingHand;
    // The pointing hand's hot spot is in the middle of the raised finger, just below its tip.
    hotX = pointing ? 11 : 15;
    hotY = pointing ? 4 : 10;
    auto block = [&](int x0, int y0, int x1, int y1) {
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          put(x, y, (x == x0 || x == x1 || y == y0 || y == y1) ? 0xFF000000u : 0xFFFFFFFFu);
    };
    if (pointing) {
      block(9, 3, 13, 18);
    } else {
      // Four fingers of five columns each fill columns 8 to 27, exactly the width of the palm.
      for (int f = 0; f < 4; ++f) block(8 + f * 5, 8, 12 + f * 5, 20);
    }
    // Painted last, so the palm covers the lower ends of the fingers.
    block(8, 16, 27, 28);
  }
  SDL_Cursor* cursor = SDL_CreateColorCursor(s, hotX, hotY);
  // SDL keeps its own copy of the pixels in the cursor, so the surface can go.
  SDL_FreeSurface(s);
  return cursor;
}

SDL_Cursor* MakeCursor(CursorShape shape) {
  switch (shape) {
    case CursorShape::kPointingHand:
    case CursorShape::kMagnifier:
    case CursorShape::kOpenHand: return DrawnCursor(shape);
    case CursorShape::kIBeam: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    case CursorShape::kNo: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_NO);
    case CursorShape::kSizeAll: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEALL);
    case CursorShape::kSizeNESW: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENESW);
    case CursorShape::kSizeNS: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
    case CursorShape::kSizeNWSE: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENWSE);
    case CursorShape::kSizeWE: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
    case CursorShape::kWait: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    default: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }
}

}  // namespace

CursorDeviceSdl::~CursorDeviceSdl() {
  for (void*& c : mCursors)
    if (c != nullptr) SDL_FreeCursor(static_cast<SDL_Cursor*>(c));
}

void CursorDeviceSdl::Show(CursorShape shape) {
  if (shape == CursorShape::kNone) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  const auto index = static_cast<size_t>(shape);
  if (index >= 13) return;
  // A failed creation leaves the slot null: the current cursor stays, and the next call tries
  // again.
  if (mCursors[index] == nullptr) mCursors[index] = MakeCursor(shape);
  if (mCursors[index] != nullptr) SDL_SetCursor(static_cast<SDL_Cursor*>(mCursors[index]));
  // Needed after kNone, which hides the pointer until it is enabled again.
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace platform
