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
  explicit Side(bool skip, int32_t width = kSize, int32_t height = kSize)
      : system(Settings(skip)), width(width), height(height) {
    target = std::make_shared<DisplaySurface>(width, height, SurfaceFormat::Xrgb8888(), SurfaceMemory::kVideo);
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
    Rect(x, y, size, size, diffuse, textured);
  }
  void Rect(float x, float y, float w, float h, uint32_t diffuse, bool textured) {
    const TLVertex v[4] = {MakeTLVertex(x, y, diffuse, 0, 0), MakeTLVertex(x, y + h, diffuse, 0, 1),
                           MakeTLVertex(x + w, y, diffuse, 1, 0), MakeTLVertex(x + w, y + h, diffuse, 1, 1)};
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
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) out.push_back(target->ReadPixel(x, y) & 0xFFFFFFu);
    return out;
  }

  Soft3DSystem system;
  int32_t width;
  int32_t height;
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

// Plays 24 scenes of a case on a device that skips what it can and on one
// that draws every scene whole, comparing the pictures after each; the fast
// one drew at least half of them over their changed rows alone when
// `partial`, none otherwise.
void PlayAgainstReference(Side& fast, Side& reference, const std::function<void(Side&, int32_t)>& scene, bool partial) {
  for (int32_t n = 0; n < 24; ++n) {
    SCOPED_TRACE("scene " + std::to_string(n));
    for (Side* s : {&fast, &reference}) {
      ASSERT_EQ(s->device->BeginScene(), 0);
      scene(*s, n);
      ASSERT_EQ(s->device->EndScene(), 0);
    }
    ASSERT_EQ(fast.Pixels(), reference.Pixels());
  }
  EXPECT_EQ(reference.device->GetPartialScenes(), 0u);
  if (partial) {
    EXPECT_GE(fast.device->GetPartialScenes(), 12u);
  } else {
    EXPECT_EQ(fast.device->GetPartialScenes(), 0u);
  }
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
      {"texture changed inside a held scene", StillScene, 12, 6, none, [](Side& s) { s.FillTexture(0xFF00FF00u); },
       true},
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
      {"another blend",
       [](Side& s) {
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

// A still screen with a small part that changes from scene to scene (a
// glowing button, a sprite stepping on) is drawn over the rows that part
// touches only; the reference draws every scene whole. Stretched and
// filtered pictures check that a row drawn alone comes out as drawn whole.
TEST(Soft3DRepeatedScene, OnlyTheChangedRowsAreDrawnAgain) {
  constexpr int32_t kWidth = 72, kHeight = 96;
  // The still part: cleared, a picture stretched across the top with
  // bilinear filtering, a translucent band.
  const auto background = [](Side& s) {
    s.device->Clear(0xFF203040u, 0, 0);
    s.device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
    s.device->SetTextureStageState(0, StageState::kMinFilter, kFilterLinear);
    s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    s.Rect(3.25f, 2.75f, 61.5f, 40.25f, 0xFFFFFFFFu, true);
    s.Rect(0.5f, 50.5f, 70.0f, 9.0f, 0x80FFC0A0u, false);
  };
  struct Case {
    const char* name;
    std::function<void(Side&, int32_t)> scene;
    bool partial;  // some scenes are drawn over their changed rows alone
  };
  const Case cases[] = {
      {"a glow pulsing over the picture",
       [&](Side& s, int32_t n) {
         background(s);
         s.Rect(40.5f, 30.5f, 12.0f, 6.0f, static_cast<uint32_t>(0x20 + 0x18 * (n % 6)) << 24 | 0xFFFF80u, true);
       },
       true},
      {"a sprite stepping down a row a scene",
       [&](Side& s, int32_t n) {
         background(s);
         s.Quad(10.5f, 62.5f + static_cast<float>(n % 9), 6.0f, 0xFFFFFFFFu, true);
       },
       true},
      {"a glow that comes and goes",
       [&](Side& s, int32_t n) {
         background(s);
         if (n % 3 != 0) s.Rect(20.5f, 70.5f, 30.0f, 5.0f, 0x90FFFFFFu, false);
       },
       true},
      {"an outline whose colour changes",
       [&](Side& s, int32_t n) {
         background(s);
         const TLVertex v[3] = {MakeTLVertex(5.5f, 80.5f, 0xFF00FF00u | static_cast<uint32_t>(n * 40 & 255), 0, 0),
                                MakeTLVertex(60.5f, 84.5f, 0xFF00FF00u, 0, 0),
                                MakeTLVertex(30.5f, 78.5f, 0xFF00FF00u, 0, 0)};
         s.device->SetTexture(0, nullptr);
         EXPECT_EQ(s.device->DrawPrimitive(Primitive::kLineStrip, kFvfTLVertex, v, 3), 0);
       },
       true},
      {"a glow added onto what the last scene left",
       [&](Side& s, int32_t n) {
         // Nothing opaque under the glow: every scene brightens it again.
         s.device->SetTexture(0, nullptr);
         s.Blend(kBlendOne, kBlendZero);
         s.Rect(0.5f, 0.5f, 70.0f, 60.0f, 0xFF102030u, false);
         s.Blend(kBlendOne, kBlendOne);
         s.Rect(30.5f, 80.5f, 8.0f, 4.0f, 0xFF040404u + static_cast<uint32_t>(n % 2), false);
       },
       false},
      {"everything moving",
       [&](Side& s, int32_t n) {
         s.device->Clear(0xFF203040u, 0, 0);
         s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
         s.Rect(1.5f + static_cast<float>(n % 4), 1.5f, 60.0f, 90.0f, 0xFFFFFFFFu, true);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side fast(true, kWidth, kHeight), reference(false, kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(PlayAgainstReference(fast, reference, c.scene, c.partial));
  }
}

// Where the commands before the first changed one give the changed rows a
// picture whatever they held (an opaque background), those rows are kept
// as they leave them, and each scene is drawn from them once; where old
// rows can show through, or a blend does not rise with the colour under
// it, or the changes reach those first commands, the rows are drawn as
// before. The reference draws every scene whole.
TEST(Soft3DRepeatedScene, RowsCoveredByTheUnchangedCommandsAreKept) {
  constexpr int32_t kWidth = 72, kHeight = 96;
  const auto picture = [](Side& s) {
    s.device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
    s.device->SetTextureStageState(0, StageState::kMinFilter, kFilterLinear);
    s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    s.Rect(3.25f, 2.75f, 61.5f, 70.25f, 0xFFFFFFFFu, true);
  };
  const auto glow = [](Side& s, int32_t n) {
    s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    s.Rect(40.5f, 50.5f, 12.0f, 6.0f + static_cast<float>(n % 5),
           static_cast<uint32_t>(0x20 + 0x18 * (n % 6)) << 24 | 0xFFFF80u, true);
  };
  struct Case {
    const char* name;
    std::function<void(Side&, int32_t)> scene;
    bool partial;  // some scenes are drawn over their changed rows alone
    bool kept;     // some of them from the kept rows
  };
  const Case cases[] = {
      {"a glow over a cleared background",
       [&](Side& s, int32_t n) {
         s.device->Clear(0xFF203040u, 0, 0);
         picture(s);
         glow(s, n);
       },
       true, true},
      {"a glow over an opaque fill",
       [&](Side& s, int32_t n) {
         s.device->SetTexture(0, nullptr);
         s.Blend(kBlendOne, kBlendZero);
         s.Rect(-0.5f, -0.5f, kWidth, kHeight, 0xFF102030u, false);
         picture(s);
         glow(s, n);
       },
       true, true},
      {"a glow over a blended fill of opaque black",
       [&](Side& s, int32_t n) {
         s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
         s.Rect(-0.5f, -0.5f, kWidth, kHeight, 0xFF000000u, false);
         picture(s);
         glow(s, n);
       },
       true, true},
      {"a sprite stepping down over a cleared background, under a bar",
       [&](Side& s, int32_t n) {
         // The rows kept grow with the band; the rows the sprite left hold
         // the bar drawn after it.
         s.device->Clear(0xFF203040u, 0, 0);
         picture(s);
         s.Quad(10.5f, 62.5f + static_cast<float>(n % 9), 6.0f, 0xFFFFFFFFu, true);
         s.Rect(0.5f, 58.5f, 70.0f, 24.0f, 0xFFFFFFFFu, true);
       },
       true, true},
      {"an early sprite that changes now and then",
       [&](Side& s, int32_t n) {
         // The first changed command is sometimes the sprite, sometimes the
         // glow after the picture, both in the same rows: the rows kept for
         // the glow's commands hold the sprite as it was.
         s.device->Clear(0xFF203040u, 0, 0);
         s.device->SetTexture(0, nullptr);
         s.Blend(kBlendOne, kBlendZero);
         s.Rect(10.5f, 52.5f, 8.0f, 4.0f, 0xFF000000u | static_cast<uint32_t>(0x40 * (n / 4 % 3)), false);
         picture(s);
         s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
         s.Rect(40.5f, 50.5f, 12.0f, 6.0f, static_cast<uint32_t>(0x20 + 0x18 * (n % 6)) << 24 | 0xFFFF80u, true);
       },
       true, true},
      {"a background narrower than the target",
       [&](Side& s, int32_t n) {
         // The columns right of it are never drawn: old pixels that stay.
         s.device->SetTexture(0, nullptr);
         s.Blend(kBlendOne, kBlendZero);
         s.Rect(-0.5f, -0.5f, kWidth - 4.0f, kHeight, 0xFF102030u, false);
         picture(s);
         glow(s, n);
       },
       true, false},
      {"a blend that falls as the colour under it rises",
       [&](Side& s, int32_t n) {
         // d x (255 - d) / 255 + 64 gives 64 over black and over white but
         // keeps 128, the picture these rows settle on in a few scenes
         // before the small fill starts to change.
         s.device->SetTexture(0, nullptr);
         s.Blend(kBlendInvDestColor, kBlendInvDestColor);
         s.Rect(-0.5f, -0.5f, kWidth, kHeight, 0xFF000000u, false);
         s.Blend(kBlendOne, kBlendOne);
         s.Rect(-0.5f, -0.5f, kWidth, kHeight, 0xFF404040u, false);
         s.Blend(kBlendOne, kBlendZero);
         s.Rect(40.5f, 50.5f, 12.0f, 6.0f, 0xFF000000u | static_cast<uint32_t>(n < 8 ? 0 : n * 40 & 255), false);
       },
       true, false},
      {"a translucent picture over the old rows",
       [&](Side& s, int32_t n) {
         // Half the texture blended onto what the last scene left, which
         // settles in a few scenes, before the glow starts to change.
         s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
         s.Rect(-0.5f, -0.5f, kWidth, kHeight, 0xFFFFFFFFu, true);
         glow(s, n < 12 ? 0 : n);
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side fast(true, kWidth, kHeight), reference(false, kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(PlayAgainstReference(fast, reference, c.scene, c.partial));
    if (c.kept) {
      EXPECT_GE(fast.device->GetScenesFromKeptRows(), 12u);
    } else {
      EXPECT_EQ(fast.device->GetScenesFromKeptRows(), 0u);
    }
  }
}

// Animations far apart (birds at the top, a glow at the bottom) are drawn
// as bands of rows of their own, the rows between them untouched: more
// bands than are kept apart join their closest two, and a sprite passing
// from one glow to the other joins and splits the bands as it goes. The
// reference draws every scene whole.
TEST(Soft3DRepeatedScene, AnimationsFarApartAreDrawnAsBandsOfTheirOwn) {
  constexpr int32_t kWidth = 64, kHeight = 240;
  const auto background = [](Side& s) {
    s.device->Clear(0xFF203040u, 0, 0);
    s.device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
    s.device->SetTextureStageState(0, StageState::kMinFilter, kFilterLinear);
    s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    s.Rect(3.25f, 2.75f, 57.5f, 230.25f, 0xFFFFFFFFu, true);
  };
  const auto glow = [](Side& s, float y, float height, int32_t n) {
    s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    s.Rect(20.5f, y, 24.0f, height, static_cast<uint32_t>(0x20 + 0x18 * (n % 6)) << 24 | 0xFFFF80u, false);
  };
  struct Case {
    const char* name;
    std::function<void(Side&, int32_t)> scene;
  };
  const Case cases[] = {
      {"a glow at the top and one at the bottom",
       [&](Side& s, int32_t n) {
         background(s);
         glow(s, 5.5f, 6.0f, n);
         glow(s, 220.5f, 6.0f, n + 3);
       }},
      {"five glows, more than the bands kept apart",
       [&](Side& s, int32_t n) {
         background(s);
         for (int32_t i = 0; i < 5; ++i) glow(s, 3.5f + 45.0f * static_cast<float>(i), 2.0f, n + i);
       }},
      {"a sprite passing from one glow to the other",
       [&](Side& s, int32_t n) {
         background(s);
         glow(s, 20.5f, 4.0f, n);
         s.Quad(30.5f, 20.5f + 9.0f * static_cast<float>(n % 20), 6.0f, 0xFFFFFFFFu, true);
         glow(s, 200.5f, 4.0f, n + 2);
       }},
      {"a sprite at the top, a glow at the bottom over a fill that changes now and then",
       [&](Side& s, int32_t n) {
         // The bands start at different commands: the sprite's at the
         // sprite, the glow's at the glow or, when it changes, the fill.
         background(s);
         s.Quad(30.5f, 10.5f + static_cast<float>(n % 7), 6.0f, 0xFFFFFFFFu, true);
         s.device->SetTexture(0, nullptr);
         s.Blend(kBlendOne, kBlendZero);
         s.Rect(10.5f, 196.5f, 40.0f, 12.0f, 0xFF000000u | static_cast<uint32_t>(n < 12 ? 0 : 0x30 * (n / 4 % 2)),
                false);
         glow(s, 200.5f, 4.0f, n);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side fast(true, kWidth, kHeight), reference(false, kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(PlayAgainstReference(fast, reference, c.scene, true));
    EXPECT_GE(fast.device->GetScenesFromKeptRows(), 12u);
  }
}

// What breaks into a scene drawn over its changed rows (a texture written,
// the target read or written by someone else) has the held commands drawn
// whole first, as for a repeated scene.
TEST(Soft3DRepeatedScene, BreakInsIntoAPartlyChangedScene) {
  constexpr int32_t kWidth = 40, kHeight = 60;
  const auto scene = [](Side& s, int32_t n, const std::function<void(Side&)>& inside) {
    s.device->Clear(0xFF203040u, 0, 0);
    s.Blend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    s.Quad(4.5f, 4.5f, 20, 0xFFFFFFFFu, true);
    s.Rect(5.5f, 50.5f, 20.0f, 4.0f, static_cast<uint32_t>(0x40 + 0x20 * (n % 4)) << 24 | 0xFFFFFFu, false);
    if (inside) inside(s);
    s.Quad(20.5f, 30.5f, 6, 0x80FFFFFFu, true);
  };
  const std::function<void(Side&)> breakIns[] = {
      [](Side& s) { s.FillTexture(0xFF00FF00u); },
      [](Side& s) { EXPECT_NE(s.target->ReadPixel(1, 1), 0u); },
      [](Side& s) {
        SurfaceRect r{6, 6, 10, 10};
        s.target->FillRaw(&r, 0x0000FF00u);
      },
  };
  for (size_t b = 0; b < std::size(breakIns); ++b) {
    SCOPED_TRACE("break-in " + std::to_string(b));
    Side fast(true, kWidth, kHeight), reference(false, kWidth, kHeight);
    for (int32_t n = 0; n < 16; ++n) {
      SCOPED_TRACE("scene " + std::to_string(n));
      for (Side* s : {&fast, &reference}) {
        ASSERT_EQ(s->device->BeginScene(), 0);
        scene(*s, n, n == 10 ? breakIns[b] : std::function<void(Side&)>());
        ASSERT_EQ(s->device->EndScene(), 0);
      }
      ASSERT_EQ(fast.Pixels(), reference.Pixels());
    }
    EXPECT_GE(fast.device->GetPartialScenes(), 8u);
  }
}

}  // namespace
}  // namespace Orvo::test
