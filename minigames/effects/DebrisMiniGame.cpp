// The debris scene: scatter, float, pause, collapse into sparks.

#include "minigames/effects/DebrisMiniGame.h"

#include "core/util/Format.h"
#include "minigames/effects/DebrisBurst.h"
#include "minigames/effects/EffectMath.h"
#include "minigames/effects/EffectRandom.h"
#include "minigames/effects/EffectSceneParts.h"
#include "scene/particles/ParticleShape.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace rnd = effect_random;

namespace {
// Runs the scene as a state machine that StepGame advances by at most one state a tick, driven by
// the activation variable, the pause timer and the emptying of the pool. InitGame has to come
// first, because it sizes the pool, finds the children and resets the state; RestoreGame then
// refills the pool or jumps to the end according to the saved mode. All positions given to the
// pieces are in the scene's local space, and Draw supplies the world matrix.
constexpr int32_t kDebrisPauseTime = 1300;  // ms between the order to collapse and the sweep
constexpr float kDebrisSweepStep = 10.0f;   // px per tick
const RgbaColor kDebrisWhite(255, 255, 255, 255);
}  // namespace

cDebrisMiniGame::cDebrisMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("cDebrisMiniGame");
}

cDebrisMiniGame::~cDebrisMiniGame() = default;

void cDebrisMiniGame::InitGame() {
  mState = kWaiting;
  mPool.Init(kPieces);
  mSource = FindObject("debris_src");
  mParticles = FindParticleSystemChild(*this, "debris_system");
  for (size_t i = 0; i < mImages.size(); ++i) mImages[i] = FindEffectImage(FormatString("IMAGE_ATTACK_%d", int(i + 1)));
  mPauseTimer = 0;
  mSweepY = 0.0f;
}

void cDebrisMiniGame::Scatter() {
  SceneQuad q;
  if (!SourceAreaInScene(*this, mSource, &q)) return;
  const FloatPoint* c = q.mCorners;
  for (int32_t i = 0; i < kPieces; ++i) {
    EffectSprite* piece = mPool.Take();
    if (piece == nullptr) return;
    ParticleShape triangle;
    // The quad is split along the diagonal from corner 0 to corner 2, and each half is picked half
    // the time.
    if (rnd::Below(2) == 0)
      triangle.SetTriangle(c[0].mX, c[0].mY, c[1].mX, c[1].mY, c[2].mX, c[2].mY);
    else
      triangle.SetTriangle(c[0].mX, c[0].mY, c[2].mX, c[2].mY, c[3].mX, c[3].mY);
    FloatPoint p;
    triangle.RandomPoint(&p);
    const float scale = rnd::Span(0.5f, 0.5f);
    // dy is drawn before dx here but after it in RestoreFloating; reordering either changes what a
    // seed replays.
    const float dy = rnd::Signed(300.0f);
    const float dx = rnd::Signed(100.0f);
    // Below(7) gives 0..6, so its argument must match the size of mImages.
    Image* image = mImages[static_cast<size_t>(rnd::Below(7))];
    const float angle = rnd::Span(0.0f, effect_math::kPi);
    piece->InitDebris(p, {scale, scale}, angle, kDebrisWhite, image, {p.mX + dx, p.mY + dy}, false);
  }
}

// The floating pieces of a reload: around the source's position, already at
// full sway.
void cDebrisMiniGame::RestoreFloating() {
  if (mSource == nullptr) return;
  const ScenePoint p0 = mSource->mCombinedTransform.mPosition;
  for (int32_t i = 0; i < kPieces; ++i) {
    EffectSprite* piece = mPool.Take();
    if (piece == nullptr) return;
    const float dx = rnd::Signed(100.0f);
    const float dy = rnd::Signed(300.0f);
    const float scale = rnd::Span(0.5f, 0.5f);
    Image* image = mImages[static_cast<size_t>(rnd::Below(7))];
    const float angle = rnd::Span(0.0f, effect_math::kPi);
    const ScenePoint p(p0.mX + dx, p0.mY + dy);
    // Settled starts the age at the spread time, so EaseIn gives 1 from the first step.
    piece->InitDebris(p, {scale, scale}, angle, kDebrisWhite, image, p, true);
  }
}

void cDebrisMiniGame::StepCollapse() {
  // The line moves before it is used: the first collapse tick sweeps at 10, the sixtieth at 600.
  mSweepY += kDebrisSweepStep;
  DebrisBurst burst(mSweepY, mParticles);
  mPool.FallAndBurst(mSweepY, burst);
}

void cDebrisMiniGame::StepGame(float /*dt*/) {
  const int32_t v = ReadActivationVariable(*this);
  switch (mState) {
    case kWaiting:
      if (v == 1) {
        mState = kScattered;
        Scatter();
        SetFinalMode(*this, "create");
      }
      break;
    case kScattered:
      if (v == 2) {
        mState = kPause;
        mPauseTimer = 0;
        // Saved as the pause begins, so a reload during the pause comes back as kDone without
        // pieces.
        SetFinalMode(*this, "finish");
      }
      break;
    case kPause:
      mPauseTimer += 10;
      // Each tick adds 10 whatever dt is; 1300 does not pass, so the 131st pause tick, at 1310,
      // starts the collapse.
      if (mPauseTimer > kDebrisPauseTime) {
        mState = kCollapse;
        SetFinalMode(*this, "finish");
      }
      break;
    case kCollapse:
      StepCollapse();
      if (mPool.GetLive().empty()) {
        mState = kDone;
        SetFinalMode(*this, "finish");
      }
      break;
    default:
      break;
  }
  // Outside the switch, so the pieces keep swaying through the pause and the collapse.
  mPool.StepAll();
}

void cDebrisMiniGame::Draw(Graphics& g) {
  SceneSprite::Draw(g);
  mPool.DrawGlinting(g, mWorldMatrix, mEffectiveColor, 0);
}

void cDebrisMiniGame::RestoreGame() {
  const std::string mode = GetProperty(*this, "_sFinalMode");
  if (mode == "create") {
    RestoreFloating();
    mState = kScattered;
  } else if (mode == "finish") {
    mState = kDone;
  }
}

}  // namespace Orvo
