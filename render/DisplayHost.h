#pragma once

// What the display driver needs of the application object, which lives in a
// library above this one: the requested screen size and depth, the policy
// flags that steer start-up and presenting, and where results go back.

#include <cstdint>

#include "app/core/Ratio.h"
#include "render/Rect.h"

namespace Orvo {

class DisplayHost {
 public:
  virtual ~DisplayHost() = default;

  virtual int32_t GetAppWidth() const = 0;
  virtual int32_t GetAppHeight() const = 0;
  virtual int32_t GetColorDepth() const = 0;
  // Aspect the application was designed for (traced only).
  virtual Ratio GetAspectRatio() const = 0;
  // Systems on which a full-screen request is served by a window.
  virtual bool IsWindows8OrLater() const = 0;
  virtual bool IsFlipAllowed() const = 0;
  virtual bool IsInPopup() const = 0;
  virtual bool IsTest3D() const = 0;
  virtual bool IsAutoEnable3D() const = 0;
  virtual void SetVSyncBroken(bool broken) = 0;
  virtual void SetScreenRect(const IntRect& rect) = 0;
  virtual void OnNewHardwareTestResult() = 0;
};

// Sets up the 3D device once the display is started; the 3D path installs
// one. Without it the driver cannot draw in 3D.
class Direct3DSetup {
 public:
  virtual ~Direct3DSetup() = default;
  // False with the error in gLast3DError.
  virtual bool Setup() = 0;
};

}  // namespace Orvo
