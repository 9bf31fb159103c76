// The splash scene: drops thrown up for half a second, each bursting into
// spray.

#include "minigames/effects/SplashMiniGame.h"

#include <algorithm>

#include "minigames/effects/EffectMath.h"
#include "minigames/effects/EffectRandom.h"
#include "minigames/effects/EffectSceneParts.h"
#include "scene/particles/ParticleShape.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace rnd = effect_random;

namespace {
// Turns one activation into a half-second stream of drops. InitGame binds the source area, the
// images and the particle system; StepGame waits for the activation variable to read 1, then adds
// 10 ms a tick and lets EmitDrops bring the emission up to the number due by that time. mTimer and
// mEmitted belong together and are reset together. The pool is stepped in each state, so drops in
// the air finish their flight after emission has ended.
constexpr int32_t kSplashEmitTime = 500;  // ms
constexpr float kDropsPerSecond = 120.0f;
}  // namespace

cSplashMiniGame::cSplashMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("cSplashMiniGame");
}

cSplashMiniGame::~cSplashMiniGame() = default;

void cSplashMiniGame::InitGame() {
  mState = kWaiting;
  mPool.Init(kDrops);
  mSource = FindObject("splash_src");
  mImages[0] = FindEffectImage("IMAGE_SPLASH1");
  mImages[1] = FindEffectImage("IMAGE_SPLASH2");
  mTimer = 0;
  mEmitted = 0;
  mParticles = FindParticleSystemChild(*this, "splash_system");
}

void cSplashMiniGame::EmitDrops() {
  // Drops due by now; a shortfall of free sprites is never made up.
  const float due = static_cast<float>(mTimer) * kDropsPerSecond / 1000.0f;
  // Working from the running total keeps rounding errors from adding up. At 10 ms 1.2 drops are
  // due and 1 goes out, at 20 ms 2.4 are due and 1 more goes out, at 30 ms 3.6 rounds to 4 and 2
  // go out; 500 ms makes 60.
  const int32_t n = RoundHalfToEven(due) - mEmitted;
  // Counted before the source is looked up, so drops due while the area can't be read are dropped
  // instead of coming out later in one clump.
  mEmitted += n;
  SceneQuad q;
  if (!SourceAreaInScene(*this, mSource, &q)) return;
  const FloatPoint a = q.mCorners[0];
  const FloatPoint c = q.mCorners[2];
  ParticleShape box;
  box.type = ParticleShape::kBox;
  // Corner 0 may lie on either side of corner 2 when the source is mirrored or turned; min and max
  // put the box the right way round.
  box.f1 = std::min(a.mX, c.mX);
  box.f2 = std::min(a.mY, c.mY);
  box.f3 = std::max(a.mX, c.mX);
  box.f4 = std::max(a.mY, c.mY);
  for (int32_t i = 0; i < n; ++i) {
    EffectSprite* drop = mPool.Take();
    if (drop == nullptr) return;
    FloatPoint p;
    box.RandomPoint(&p);
    const float scale = rnd::Span(0.3f, 0.7f);
    // Up at 7 to 9 px a tick, up to 3 px a tick to either side.
    const float speedY = -rnd::Span(7.0f, 2.0f);
    const float speedX = rnd::Signed(3.0f);
    Image* image = mImages[static_cast<size_t>(rnd::Below(2))];
    const int32_t alpha = 64 + rnd::Below(191);
    const float angle = rnd::Span(0.0f, effect_math::kPi);
    drop->InitSplash(p, {scale, scale}, angle, RgbaColor(255, 255, 255, alpha), image, {speedX, speedY}, mParticles);
  }
}

void cSplashMiniGame::StepGame(float /*dt*/) {
  switch (mState) {
    case kWaiting:
      if (ReadActivationVariable(*this) == 1) {
        mState = kEmitting;
        mTimer = 0;
        mEmitted = 0;
      }
      break;
    case kEmitting:
      mTimer += 10;
      // The timer moves before the test, so drops go out on the 50 ticks from 10 to 500 ms. The
      // tick that reaches 510 ends the emission without adding to it.
      if (mTimer > kSplashEmitTime)
        mState = kDone;
      else
        EmitDrops();
      break;
    default:
      break;
  }
  mPool.StepAll();
}

void cSplashMiniGame::Draw(Graphics& g) {
  SceneSprite::Draw(g);
  mPool.Draw(g, mWorldMatrix, mEffectiveColor, 0);
}

void cSplashMiniGame::RestoreGame() {
  if (ReadActivationVariable(*this) > 0) mState = kDone;
}

}  // namespace Orvo
