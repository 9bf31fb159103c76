#pragma once
// What the widget tree needs of the application that owns it. The
// application object implements it; tests use a fake. Every caller accepts a
// null host.
#include <cstdint>

namespace Orvo {

class MemoryImage;

class WidgetHost {
 public:
  virtual ~WidgetHost() = default;
  // 0 arrow, 1 pointing hand.
  virtual void SetCursorKind(int32_t kind) = 0;
  // Screens are stretched with linear blending on the accelerated path.
  virtual bool Is3DAccelerated() const { return false; }
  // Surface-backed screen images stay locked for a whole draw pass; returns
  // whether the image was locked (and must be unlocked).
  virtual bool LockScreenImage(MemoryImage* /*image*/) { return false; }
  virtual void UnlockScreenImage(MemoryImage* /*image*/) {}
};

}  // namespace Orvo
