#pragma once

// What the display driver needs of the application object, which lives in a
// library above this one: the requested screen size and depth, the policy
// flags that steer start-up and presenting, and where results go back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Ratio.h"
#include "render/image/Rect.h"

namespace Orvo {

// The hardware test's cached record: the values of the sub-key "Test3D" of
// the application's settings key, read and written directly (not through
// demo recording).
class HardwareTestRecord {
 public:
  virtual ~HardwareTestRecord() = default;
  virtual bool ReadDword(const std::string& name, uint32_t& value) = 0;
  virtual bool ReadBinary(const std::string& name, std::vector<uint8_t>& value) = 0;
  // False when missing or longer than maxBytes (terminating zero included).
  virtual bool ReadString(const std::string& name, std::string& value, size_t maxBytes) = 0;
  virtual void WriteDword(const std::string& name, uint32_t value) = 0;
  virtual void WriteBinary(const std::string& name, const std::vector<uint8_t>& value) = 0;
  virtual void WriteString(const std::string& name, const std::string& value) = 0;
};

// Which 3D system the display asks for: the graphics card's, falling back to
// the software one when no OpenGL context can be made or its renderer runs
// on the processor (kAuto), or one of them only.
enum class Device3DChoice { kAuto, kSoftware, kOpenGl };

// "auto", "software" or "opengl" (any case); false for anything else.
bool ParseDevice3DChoice(const std::string& text, Device3DChoice& out);

// The system the 3D path runs on, given the choice and what OpenGL the
// machine has: whether a context could be made and its renderer's name.
enum class Device3DSystem { kSoftware, kOpenGl, kNone };
struct Device3DDecision {
  Device3DSystem mSystem = Device3DSystem::kSoftware;
  // Why the software system was taken over an OpenGL context; empty when
  // that was not the question.
  std::string mWhy;
};
Device3DDecision DecideDevice3D(Device3DChoice choice, bool haveContext, const std::string& renderer);

class DisplayServices {
 public:
  virtual ~DisplayServices() = default;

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
  // The size the full-screen window really has; false: the desktop's. A
  // desktop without a window manager leaves a full-screen request ungranted,
  // and the picture is then laid out for the window as it is.
  virtual bool GetFullScreenSize(int32_t* /*width*/, int32_t* /*height*/) const { return false; }
  virtual void OnNewHardwareTestResult() = 0;

  // ---- the 3D path and its hardware test ----
  // The window is minimised: the 3D path draws nothing.
  virtual bool IsMinimized() const { return false; }
  // Video memory the application needs and recommends, in MB.
  virtual uint32_t GetMinVideoMemory() const { return 0; }
  virtual uint32_t GetRecommendedVideoMemory() const { return 0; }
  // A string setting through the application's typed settings writes
  // ("Test3D\\RuntimeError").
  virtual bool WriteRegistryString(const std::string& /*name*/, const std::string& /*value*/) { return false; }
  // A system message box; the button pressed.
  virtual int32_t MessageBoxNarrow(const std::string& /*text*/, const std::string& /*caption*/, uint32_t /*flags*/) {
    return 0;
  }
  // Null when the record's key cannot be opened or created.
  virtual std::unique_ptr<HardwareTestRecord> OpenHardwareTestRecord() { return nullptr; }
  virtual Device3DChoice GetDevice3DChoice() const { return Device3DChoice::kAuto; }
  // Presents wait for the vertical blank (where the 3D system presents).
  virtual bool WantsVSync() const { return false; }
  // Demo playback: the hardware test's results come from the demo.
  virtual bool IsPlayingDemo() const { return false; }
  // Recording stores the value, playback replaces it with the recorded one.
  virtual void SyncDemoString(std::string& /*value*/) {}
  virtual void SyncDemoBool(bool& /*value*/) {}
};

}  // namespace Orvo
