#pragma once

// The application's mouse cursor: a small integer kind shown either as a
// system cursor or as an image that the display draws over the picture.
// The application object derives from this.

#include <array>
#include <cstdint>

#include "platform/window/Cursor.h"

namespace Orvo {

class DDInterface;
class Image;

using CursorKind = int32_t;

// The system cursor of a kind (12 and 13 hide it; unknown kinds: arrow).
platform::CursorShape CursorShapeOfKind(CursorKind kind);

class AppCursors {
 public:
  virtual ~AppCursors() = default;

  void SetCursorDevice(platform::CursorDevice* device) { mCursorDevice = device; }
  void SetCursorDisplay(DDInterface* display) { mCursorDisplay = display; }

  void SetCursorKind(CursorKind kind);
  void SetCustomCursors(bool on);
  bool GetCustomCursors() const { return mCustomCursors; }
  virtual void RefreshCursor();

  CursorKind GetCursorKind() const { return mCursorKind; }
  void SetCursorImage(CursorKind kind, Image* image);
  // Replaces the system cursor of every kind (kNone: no override).
  void SetOverrideCursor(platform::CursorShape shape) { mOverride = shape; }
  void SetPlayingBack(bool on) { mPlayingBack = on; }
  void SetMouseInWindow(bool on) { mMouseInWindow = on; }
  // Whether the pointer lies in the client area (far edges excluded).
  void SetPointerInClient(bool on) { mPointerInClient = on; }
  void SetCrashed(bool on) { mCrashed = on; }
  bool IsSystemCursorShown() const { return mSystemCursorShown; }
  bool IsForceDraw() const { return mForceDraw; }
  void ClearForceDraw() { mForceDraw = false; }

 private:
  void Show(platform::CursorShape shape);

  platform::CursorDevice* mCursorDevice = nullptr;
  DDInterface* mCursorDisplay = nullptr;
  CursorKind mCursorKind = 0;
  std::array<Image*, 14> mCursorImages{};
  platform::CursorShape mOverride = platform::CursorShape::kNone;
  bool mCustomCursors = false;
  bool mPlayingBack = false;
  bool mMouseInWindow = true;
  bool mPointerInClient = true;
  bool mCrashed = false;
  bool mSystemCursorShown = true;
  bool mForceDraw = false;
};

}  // namespace Orvo
