// Which system the 3D path runs on: the setting or switch forces one, and
// the automatic choice takes OpenGL only where its renderer is a graphics
// card; a renderer drawing on the processor leaves it to the software device.

#include <gtest/gtest.h>

#include <string>

#include "render/display/DisplayServices.h"

namespace Orvo::test {
namespace {

TEST(DeviceChoice, BySettingAndRenderer) {
  struct Case {
    Device3DChoice choice;
    bool context;
    const char* renderer;
    Device3DSystem system;
    bool why;  // a reason is given for passing over the context
  };
  using C = Device3DChoice;
  using S = Device3DSystem;
  const Case cases[] = {
      {C::kAuto, true, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", S::kOpenGl, false},
      {C::kAuto, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", S::kOpenGl, false},
      {C::kAuto, true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", S::kOpenGl, false},
      {C::kAuto, true, "llvmpipe (LLVM 15.0.6, 256 bits)", S::kSoftware, true},
      {C::kAuto, true, "softpipe", S::kSoftware, true},
      {C::kAuto, true, "Software Rasterizer", S::kSoftware, true},
      {C::kAuto, true, "Mesa DRI swrast", S::kSoftware, true},
      {C::kAuto, true, "", S::kOpenGl, false},
      {C::kAuto, false, "", S::kSoftware, false},
      // Forced, the renderer does not matter.
      {C::kOpenGl, true, "llvmpipe (LLVM 15.0.6, 256 bits)", S::kOpenGl, false},
      {C::kOpenGl, true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", S::kOpenGl, false},
      {C::kOpenGl, false, "", S::kNone, false},
      {C::kSoftware, true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", S::kSoftware, false},
      {C::kSoftware, true, "llvmpipe (LLVM 15.0.6, 256 bits)", S::kSoftware, false},
      {C::kSoftware, false, "", S::kSoftware, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.renderer) + " choice " + std::to_string(static_cast<int>(c.choice)) +
                 (c.context ? " with a context" : " without a context"));
    const Device3DDecision d = DecideDevice3D(c.choice, c.context, c.renderer);
    EXPECT_EQ(d.mSystem, c.system);
    EXPECT_EQ(!d.mWhy.empty(), c.why) << d.mWhy;
    if (c.why) {
      EXPECT_NE(d.mWhy.find(c.renderer), std::string::npos) << d.mWhy;
    }
  }
}

TEST(DeviceChoice, SettingTexts) {
  const std::pair<const char*, Device3DChoice> cases[] = {
      {"auto", Device3DChoice::kAuto}, {"Software", Device3DChoice::kSoftware}, {"OPENGL", Device3DChoice::kOpenGl}};
  for (const auto& [text, want] : cases) {
    Device3DChoice parsed = want == Device3DChoice::kAuto ? Device3DChoice::kOpenGl : Device3DChoice::kAuto;
    EXPECT_TRUE(ParseDevice3DChoice(text, parsed)) << text;
    EXPECT_EQ(parsed, want) << text;
  }
  Device3DChoice kept = Device3DChoice::kSoftware;
  for (const char* bad : {"", "direct3d", "opengl ", "soft"}) {
    EXPECT_FALSE(ParseDevice3DChoice(bad, kept)) << bad;
    EXPECT_EQ(kept, Device3DChoice::kSoftware) << "a bad text leaves the choice as it was";
  }
}

}  // namespace
}  // namespace Orvo::test
