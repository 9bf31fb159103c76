// The software 3D device skips a scene that repeats the last one over the
// picture that one left unchanged. The same scenes through a device that
// draws every scene are the reference: after every scene both targets hold
// the same pixels, whatever changes, breaks in or reads along the way.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/soft3d/Soft3DDevice.h"
#include "platform/soft3d/Soft3DSystem.h"
#include "render/d3d/TLVertex.h"

namespace Orvo::test {
namespace {

using namespace platform;

constexpr int32_t kSize = 24;

// One device, its target and a texture of its own.
struct Side {
  explicit Side(bool skip) : system(Settings(skip)) {
    target = std::make_shared<DisplaySurface>(kSize, kSize, SurfaceFormat::Xrgb8888(), SurfaceMemory::kVideo);
    EXPECT_EQ(system.CreateDevice(target, device), 0);
    device->SetRenderState(RenderState::kCullMode, kCullNone);
    EXPECT_EQ(system.CreateTexture(8, 8, TexturePixelFormat::A8R8G8B8(), texture), 0);
    FillTexture(0x80FF8000u);
  }
  static Soft3DSettings Settings(bool skip) {
    Soft3DSettings s;
    s.mSkipRepeatedScenes = skip;
    return s;
  }
  void FillTexture(uint32_t argb) {
    TextureLock lock;
    ASSERT_EQ(texture->Lock(lock), 0);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x)
        std::memcpy(lock.mBits + static_cast<size_t>(y) * static_cast<size_t>(lock.mPitch) + static_cast<size_t>(x) * 4,
                    &argb, 4);
    ASSERT_EQ(texture->Unlock(), 0);
  }
  void Quad(float x, float y, float size, uint32_t diffuse, bool textured) {
    const TLVertex v[4] = {MakeTLVertex(x, y, diffuse, 0, 0), MakeTLVertex(x, y + size, diffuse, 0, 1),
                           MakeTLVertex(x + size, y, diffuse, 1, 0), MakeTLVertex(x + size, y + size, diffuse, 1, 1)};
    device->SetTexture(0, textured ? texture : nullptr);
    EXPECT_EQ(device->DrawPrimitive(Primitive::kTriangleStrip, kFvfTLVertex, v, 4), 0);
  }
  void Blend(uint32_t src, uint32_t dest) {
    device->SetRenderState(RenderState::kAlphaBlendEnable, 1);
    device->SetRenderState(RenderState::kSrcBlend, src);
    device->SetRenderState(RenderState::kDestBlend, dest);
  }
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < kSize; ++y)
      for (int32_t x = 0; x < kSize; ++x) out.push_back(target->ReadPixel(x, y) & 0xFFFFFFu);
    return out;
  }

  Soft3DSystem system;
  SurfacePtr target;
  std::unique_ptr<Soft3DDevice> device;
  Soft3DTexturePtr texture;
};

// A still screen's scene: the background cleared, a textured sprite, a
// translucent fill; `moved` shifts the sprite.
void StillScene(Side& s, float moved) {
  s.device->Clear(0xFF203040u, 0, 0);
  s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  s.Quad(4.5f + moved, 4.5f, 8, 0xFFFFFFFFu, true);
  s.Quad(2.5f, 14.5f, 6, 0x80FFFFFFu, false);
}

// A scene whose picture grows with every repeat: additive, no background.
void GrowingScene(Side& s, float) {
  s.Blend(kBlendOne, kBlendOne);
  s.Quad(6.5f, 6.5f, 6, 0xFF101010u, false);
}

TEST(Soft3DRepeatedScene, SameScenesWhateverHappensBetween) {
  using Scene = void (*)(Side&, float);
  struct Case {
    const char* name;
    Scene scene;
    int32_t scenes;
    // Something done to both sides at a scene number, or nothing (-1).
    int32_t at;
    std::function<void(Side&)> between;  // before the scene
    std::function<void(Side&)> inside;   // after its first command
    bool skips;                          // some scenes are skipped
  };
  const auto none = std::function<void(Side&)>();
  const Case cases[] = {
      {"still", StillScene, 12, -1, none, none, true},
      {"growing picture", GrowingScene, 12, -1, none, none, false},
      {"software write between scenes", StillScene, 12, 6,
       [](Side& s) {
         SurfaceRect r{0, 0, 3, 3};
         s.target->FillRaw(&r, 0x00FF0000u);
       },
       none, true},
      {"texture changed between scenes", StillScene, 12, 6, [](Side& s) { s.FillTexture(0xFFFFFFFFu); }, none, true},
      {"texture changed inside a held scene", StillScene, 12, 6, none,
       [](Side& s) { s.FillTexture(0xFF00FF00u); }, true},
      {"target read inside a held scene", StillScene, 12, 6, none,
       [](Side& s) { EXPECT_NE(s.target->ReadPixel(1, 1), 0u); }, true},
      {"software write inside a held scene", StillScene, 12, 6, none,
       [](Side& s) {
         SurfaceRect r{6, 6, 10, 10};
         s.target->FillRaw(&r, 0x0000FF00u);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side fast(true), reference(false);
    for (int32_t n = 0; n < c.scenes; ++n) {
      SCOPED_TRACE("scene " + std::to_string(n));
      for (Side* s : {&fast, &reference}) {
        if (n == c.at && c.between) c.between(*s);
        ASSERT_EQ(s->device->BeginScene(), 0);
        if (n == c.at && c.inside) {
          // The still scene broken into after its textured sprite, whose
          // last command then differs: what was held is drawn after the
          // break-in, and must come out as drawn before it.
          s->device->Clear(0xFF203040u, 0, 0);
          s->Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
          s->Quad(4.5f, 4.5f, 8, 0xFFFFFFFFu, true);
          c.inside(*s);
          s->Quad(3.5f, 14.5f, 6, 0x80FFFFFFu, false);
        } else {
          c.scene(*s, 0);
        }
        ASSERT_EQ(s->device->EndScene(), 0);
      }
      ASSERT_EQ(fast.Pixels(), reference.Pixels());
    }
    EXPECT_EQ(reference.device->GetSkippedScenes(), 0u);
    // The first scene's states differ from the rest (the blend is set in
    // the scene), two more show the picture stays: skipping starts at the
    // fifth, and again three scenes after a break.
    if (c.skips) {
      EXPECT_GE(fast.device->GetSkippedScenes(), 4u);
    } else {
      EXPECT_EQ(fast.device->GetSkippedScenes(), 0u);
    }
  }
}

// A held scene that turns out to differ draws what it held, in order: late
// in the scene, by a command, by fewer or by more commands.
TEST(Soft3DRepeatedScene, AHeldSceneThatDiffersIsDrawnWhole) {
  struct Case {
    const char* name;
    std::function<void(Side&)> last;  // the scene that breaks the repeats
  };
  const Case cases[] = {
      {"last command moved", [](Side& s) { StillScene(s, 1.0f); }},
      {"a command fewer",
       [](Side& s) {
         s.device->Clear(0xFF203040u, 0, 0);
         s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
         s.Quad(4.5f, 4.5f, 8, 0xFFFFFFFFu, true);
       }},
      {"a command more",
       [](Side& s) {
         StillScene(s, 0);
         s.Quad(15.5f, 3.5f, 5, 0xFF00FFFFu, false);
       }},
      {"another blend", [](Side& s) {
         s.device->Clear(0xFF203040u, 0, 0);
         s.Blend(kBlendSrcAlpha, kBlendOne);
         s.Quad(4.5f, 4.5f, 8, 0xFFFFFFFFu, true);
         s.Quad(2.5f, 14.5f, 6, 0x80FFFFFFu, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side fast(true), reference(false);
    for (int32_t n = 0; n < 7; ++n)
      for (Side* s : {&fast, &reference}) {
        ASSERT_EQ(s->device->BeginScene(), 0);
        StillScene(*s, 0);
        ASSERT_EQ(s->device->EndScene(), 0);
      }
    ASSERT_GE(fast.device->GetSkippedScenes(), 2u);
    const uint64_t skipped = fast.device->GetSkippedScenes();
    for (Side* s : {&fast, &reference}) {
      ASSERT_EQ(s->device->BeginScene(), 0);
      c.last(*s);
      ASSERT_EQ(s->device->EndScene(), 0);
    }
    EXPECT_EQ(fast.device->GetSkippedScenes(), skipped);
    EXPECT_EQ(fast.Pixels(), reference.Pixels());
  }
}

}  // namespace
}  // namespace Orvo::test
