// The feather scene: one batch of feathers released along the top of the
// source area.

#include "minigames/effects/FeatherMiniGame.h"

#include "core/util/Format.h"
#include "minigames/effects/EffectMath.h"
#include "minigames/effects/EffectRandom.h"
#include "minigames/effects/EffectSceneParts.h"
#include "scene/particles/ParticleShape.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace rnd = effect_random;

namespace {
// Every feather swings around a point 100 px above its image centre.
const ScenePoint kFeatherPivot(0.0f, -100.0f);
}  // namespace

cFeatherMiniGame::cFeatherMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("cFeatherMiniGame");
}

cFeatherMiniGame::~cFeatherMiniGame() = default;

void cFeatherMiniGame::InitGame() {
  mState = kWaiting;
  mPool.Init(kFeathers);
  mSource = FindObject("feather_src");
  for (size_t i = 0; i < mImages.size(); ++i) mImages[i] = FindEffectImage(FormatString("IMAGE_PERO_%d", int(i + 1)));
}

void cFeatherMiniGame::EmitFeathers() {
  SceneQuad q;
  if (!SourceAreaInScene(*this, mSource, &q)) return;
  // The horizontal line through corner 0, as wide as the area.
  ParticleShape line;
  line.type = ParticleShape::kLine;
  line.f1 = q.mCorners[0].mX;
  line.f2 = q.mCorners[0].mY;
  line.f3 = q.mCorners[2].mX - q.mCorners[0].mX;
  line.f4 = 0.0f;
  for (int32_t i = 0; i < kFeathers; ++i) {
    EffectSprite* feather = mPool.Take();
    if (feather == nullptr) return;
    FloatPoint p;
    line.RandomPoint(&p);
    const float scale = rnd::Span(0.3f, 0.7f);
    Image* image = mImages[static_cast<size_t>(rnd::Below(3))];
    const float angle = rnd::Span(0.0f, effect_math::kPi);
    // Small feathers are fainter.
    const int32_t alpha = RoundHalfToEven(scale * 255.0f);
    feather->InitFeather(p, {scale, scale}, angle, RgbaColor(255, 255, 255, alpha), image, kFeatherPivot);
  }
}

void cFeatherMiniGame::StepGame(float /*dt*/) {
  if (mState == kWaiting && ReadActivationVariable(*this) == 1) {
    EmitFeathers();
    mState = kDone;
  }
  mPool.StepAll();
}

void cFeatherMiniGame::Draw(Graphics& g) {
  SceneSprite::Draw(g);
  mPool.Draw(g, mWorldMatrix, mEffectiveColor, 0);
}

void cFeatherMiniGame::RestoreGame() {
  if (ReadActivationVariable(*this) > 0) mState = kDone;
}

}  // namespace Orvo
