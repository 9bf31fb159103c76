// Plays the mask: reads from "mask_test" which colour each stencil's open
// pixels should take, and for every stencil in turn (its first place, turned
// by the rotate button as the place asks) lays it on the body, dips the
// brush in the jar of that colour, dabs it all over the stencil and lays
// the stencil back in its tray. The coverage test after each dab ends the
// game once the body matches.

#include <algorithm>
#include <cmath>
#include <map>

#include "core/util/Format.h"
#include "minigames/fitting/MaskMiniGame.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

void Press(MiniGamePlayer& host, const ScenePoint& p) {
  host.MouseMove(p.mX, p.mY);
  host.MouseDown(p.mX, p.mY);
  host.MouseUp(p.mX, p.mY);
  host.Tick();
}

ScenePoint Offset(const ScenePoint& p, float dx, float dy) { return ScenePoint(p.mX + dx, p.mY + dy); }

// The colour "mask_test" asks most often over the body pixels that the
// stencil, as it lies now, lets paint through; 0 when none.
uint32_t WantedColour(SceneSprite& body, SceneSprite& overlay, SceneSprite& test) {
  MemoryImage* bodyImage = AsMemoryImage(body.mImage);
  MemoryImage* overlayImage = AsMemoryImage(overlay.mImage);
  MemoryImage* testImage = AsMemoryImage(test.mImage);
  if (bodyImage == nullptr || overlayImage == nullptr || testImage == nullptr) return 0;
  const int w = bodyImage->GetWidth();
  const int h = bodyImage->GetHeight();
  const IntRect& bs = body.mSourceRect;
  const IntRect& os = overlay.mSourceRect;
  std::map<uint32_t, int> votes;
  for (int by = 0; by < h; by += 2)
    for (int bx = 0; bx < w; bx += 2) {
      if ((bodyImage->GetBits()[by * w + bx] >> 24) == 0) continue;
      const size_t at = static_cast<size_t>(by) * w + bx;
      if (at >= testImage->GetPixelCount()) continue;
      const FloatPoint world = body.mWorldMatrix.TransformPoint(
          FloatPoint{static_cast<float>(bx - bs.mWidth / 2 - bs.mX), static_cast<float>(by - bs.mHeight / 2 - bs.mY)});
      const ScenePoint local = overlay.WorldToLocal(world);
      const int ox = static_cast<int>(std::lround(local.mX)) + os.mWidth / 2 + os.mX;
      const int oy = static_cast<int>(std::lround(local.mY)) + os.mHeight / 2 + os.mY;
      if (ox < os.mX || oy < os.mY || ox >= os.mX + os.mWidth || oy >= os.mY + os.mHeight) continue;
      if ((overlayImage->GetBits()[oy * overlayImage->GetWidth() + ox] >> 24) >= 128) continue;
      const uint32_t wanted = testImage->GetBits()[at];
      if (wanted != MaskMiniGame::kCleanPixel) ++votes[wanted];
    }
  uint32_t best = 0;
  int most = 0;
  for (const auto& [colour, count] : votes)
    if (count > most) {
      best = colour;
      most = count;
    }
  return best;
}

}  // namespace

bool SolveMask(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<MaskMiniGame*>(host.Game());
  auto* body = dynamic_cast<SceneSprite*>(host.Find("body"));
  auto* test = dynamic_cast<SceneSprite*>(host.Find("mask_test"));
  SceneObject* tip = host.Find("brush_template");
  SceneObject* table = host.Find("brushOnTable");
  if (game == nullptr || body == nullptr || test == nullptr || tip == nullptr || table == nullptr) {
    *why = "no mask game, body, mask_test, brush_template or brushOnTable";
    return false;
  }
  host.Tick();
  // Dabs, each a click of its own, 0.6 brush widths apart: a click paints
  // the footprint where it lands, while a stroke paints again only after the
  // pointer has gone 20 screen pixels, which on a small window is farther
  // than the footprint reaches and leaves unpainted lines between rows.
  const SceneQuad tipQuad = tip->GetWorldQuad();
  const float step = std::max(1.0f, 0.6f * std::min(tipQuad.mCorners[1].mX - tipQuad.mCorners[0].mX,
                                                     tipQuad.mCorners[3].mY - tipQuad.mCorners[0].mY));
  // A free spot: the body's top left corner, outside every stencil in its
  // tray and every jar (the brush is put back there).
  const SceneQuad bodyQuad = body->GetWorldQuad();
  const ScenePoint free = Offset(bodyQuad.mCorners[0], -4, -4);
  const size_t stencils = game->GetStencils().size();
  for (size_t i = 0; i < stencils && host.Status() == kMiniGameActive; ++i) {
    const MaskStencil& s = game->GetStencils()[i];
    if (s.places.empty()) continue;
    if (game->IsCarrying()) Press(host, free);
    const MaskStencilPlace& place = s.places[0];
    // Turned in the tray with the rotate button on its middle.
    for (int t = 0; t < place.requiredTurns; ++t) Press(host, s.stencil->GetWorldOrigin());
    const SceneQuad q = s.stencil->GetWorldQuad();
    const ScenePoint origin = s.stencil->GetWorldOrigin();
    const ScenePoint grab = Offset(origin, 0.3f * (q.mCorners[2].mX - origin.mX), 0.3f * (q.mCorners[2].mY - origin.mY));
    Press(host, grab);
    if (!game->IsCarrying() || game->GetSelectedStencil() != static_cast<int>(i)) {
      *why = FormatString("stencil %d could not be taken", static_cast<int>(i));
      return false;
    }
    const ScenePoint target = place.place->GetWorldOrigin();
    Press(host, Offset(target, grab.mX - origin.mX, grab.mY - origin.mY));
    if (s.layer == 0) {
      *why = FormatString("stencil %d did not take its first place", static_cast<int>(i));
      return false;
    }
    const uint32_t colour = WantedColour(*body, static_cast<SceneSprite&>(*s.overlay), *test);
    int jar = -1;
    for (int b = 1; b < static_cast<int>(MaskMiniGame::kBrushColors.size()); ++b)
      if (MaskMiniGame::kBrushColors[b] == colour) jar = b - 1;
    SceneObject* jarObject = jar >= 0 ? host.Find(FormatString("jar_%d", jar)) : nullptr;
    if (jarObject != nullptr) {
      Press(host, MiniGamePlayer::CentreOf(*table));
      Press(host, MiniGamePlayer::CentreOf(*jarObject));
      if (game->GetHeldBrush() != jar + 1) {
        *why = FormatString("jar %d did not load brush %d", jar, jar + 1);
        return false;
      }
      // Dabs over the stencil's whole quad, row by row.
      const SceneQuad o = s.overlay->GetWorldQuad();
      float left = std::min({o.mCorners[0].mX, o.mCorners[1].mX, o.mCorners[2].mX, o.mCorners[3].mX});
      float right = std::max({o.mCorners[0].mX, o.mCorners[1].mX, o.mCorners[2].mX, o.mCorners[3].mX});
      float top = std::min({o.mCorners[0].mY, o.mCorners[1].mY, o.mCorners[2].mY, o.mCorners[3].mY});
      float bottom = std::max({o.mCorners[0].mY, o.mCorners[1].mY, o.mCorners[2].mY, o.mCorners[3].mY});
      for (float y = top; y <= bottom + step / 2 && !game->IsWon(); y += step)
        for (int k = 0; left + k * step <= right + step / 2 && !game->IsWon(); ++k) {
          const float x = left + k * step;
          host.MouseMove(x, y);
          host.MouseDown(x, y);
          host.MouseUp(x, y);
        }
      host.Tick();
      if (host.Status() != kMiniGameActive) break;
      Press(host, free);
    }
    // Back to its tray, so it covers none of the next stencils.
    const ScenePoint laid = s.stencil->GetWorldOrigin();
    const ScenePoint take = Offset(laid, grab.mX - origin.mX, grab.mY - origin.mY);
    Press(host, take);
    Press(host, Offset(origin, grab.mX - origin.mX, grab.mY - origin.mY));
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10))
    *why = FormatString("every stencil was painted through and the game was not won (%d pixels match)",
                        game->CountMatchingPixels());
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
