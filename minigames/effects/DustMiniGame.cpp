// The dust scene: a cloud poured out for a second, hanging, then dissolved
// puff by puff.

#include "minigames/effects/DustMiniGame.h"

#include "minigames/effects/EffectMath.h"
#include "minigames/effects/EffectRandom.h"
#include "minigames/effects/EffectSceneParts.h"
#include "scene/particles/ParticleShape.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace rnd = effect_random;

namespace {

constexpr int32_t kDustEmitTime = 1000;  // ms of pouring
constexpr int32_t kDustPauseTime = 700;  // ms before the dissolve
constexpr float kPuffsPerSecond = 150.0f;
const RgbaColor kDustGrey(128, 128, 128, 255);

// A disc over the source area: centred between corners 0 and 2, half the
// diagonal wide.
ParticleShape CloudShape(const SceneQuad& q) {
  const ScenePoint a = q.mCorners[0];
  const ScenePoint c = q.mCorners[2];
  ParticleShape disc;
  disc.SetArc((a.mX + c.mX) / 2.0f, (a.mY + c.mY) / 2.0f, a.Distance(c) / 2.0f, 0.0f, 1.0f, 1.0f);
  return disc;
}

}  // namespace

cDustMiniGame::cDustMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("cDustMiniGame");
}

cDustMiniGame::~cDustMiniGame() = default;

void cDustMiniGame::InitGame() {
  mState = kWaiting;
  mPool.Init(kPuffs);
  mSource = FindObject("dust_src");
  mImage = FindEffectImage("IMAGE_BOMB_DUST");
}

void cDustMiniGame::EmitPuffs() {
  // Puffs due by now; the count advances even when the pool had fewer free,
  // so a shortfall is never made up.
  const float due = static_cast<float>(mTimer) * kPuffsPerSecond / 1000.0f;
  const int32_t n = RoundHalfToEven(due) - mEmitted;
  mEmitted += n;
  SceneQuad q;
  if (!SourceAreaInScene(*this, mSource, &q)) return;
  const ParticleShape where = CloudShape(q);
  // Up and to one side at 5 and 2 px a tick, plus up to 3 px any way.
  ParticleShape drifts[2];
  drifts[0].SetArc(-2.0f, -5.0f, 3.0f, 0.0f, 1.0f, 1.0f);
  drifts[1].SetArc(2.0f, -5.0f, 3.0f, 0.0f, 1.0f, 1.0f);
  for (int32_t i = 0; i < n; ++i) {
    EffectSprite* puff = mPool.Take();
    if (puff == nullptr) return;
    FloatPoint p;
    where.RandomPoint(&p);
    FloatPoint drift;
    drifts[rnd::Below(2)].RandomPoint(&drift);
    const float angle = rnd::Span(0.0f, effect_math::kPi);
    puff->InitDust(p, {1.0f, 1.0f}, angle, kDustGrey, mImage, drift, false);
  }
}

// The hanging cloud of a reload: full size at once, no drift.
void cDustMiniGame::RestoreCloud() {
  SceneQuad q;
  if (SourceAreaInScene(*this, mSource, &q)) {
    const ParticleShape where = CloudShape(q);
    for (int32_t i = 0; i < kRestoredPuffs; ++i) {
      EffectSprite* puff = mPool.Take();
      if (puff == nullptr) break;
      FloatPoint p;
      where.RandomPoint(&p);
      const float angle = rnd::Span(0.0f, effect_math::kPi);
      puff->InitDust(p, {1.0f, 1.0f}, angle, kDustGrey, mImage, {0.0f, 0.0f}, true);
    }
  }
  mEmitted = kRestoredPuffs;
}

bool cDustMiniGame::StartNextFade() {
  for (EffectSprite* puff : mPool.GetLive()) {
    if ((puff->flags & kEffectDying) == 0) {
      puff->flags |= kEffectDying;
      return false;
    }
  }
  return true;
}

void cDustMiniGame::StepGame(float /*dt*/) {
  const int32_t v = ReadActivationVariable(*this);
  switch (mState) {
    case kWaiting:
      if (v == 1) {
        mState = kEmitting;
        mEmitted = 0;
        mTimer = 0;
        SetFinalMode(*this, "create");
      }
      break;
    case kEmitting:
      mTimer += 10;
      if (mTimer < kDustEmitTime) {
        EmitPuffs();
      } else {
        mState = kSettled;
        SetFinalMode(*this, "create");
      }
      break;
    case kSettled:
      if (v == 2) {
        mState = kPause;
        mTimer = 0;
        SetFinalMode(*this, "finish");
      }
      break;
    case kPause:
      mTimer += 10;
      if (mTimer > kDustPauseTime) {
        mState = kFading;
        mTimer = 0;
        SetFinalMode(*this, "finish");
      }
      break;
    case kFading:
      if (StartNextFade()) {
        mState = kDone;
        SetFinalMode(*this, "finish");
      }
      break;
    default:
      break;
  }
  mPool.StepAll();
}

void cDustMiniGame::Draw(Graphics& g) {
  SceneSprite::Draw(g);
  mPool.Draw(g, mWorldMatrix, mEffectiveColor, 0);
}

void cDustMiniGame::RestoreGame() {
  const std::string mode = GetProperty(*this, "_sFinalMode");
  if (mode == "create") {
    RestoreCloud();
    mState = kSettled;
  } else if (mode == "finish") {
    mState = kDone;
  }
}

}  // namespace Orvo
