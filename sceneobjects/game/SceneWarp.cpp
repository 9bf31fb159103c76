// The warp object: its wave attributes, and the grid it builds, steps and
// draws in place of the plain sprite picture.

#include "sceneobjects/game/SceneWarp.h"

#include <utility>

#include "core/util/StringUtils.h"
#include "scene/util/ValueParsers.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

// Connects a game object to a WarpGrid that draws its texture in waves. SetAttribute collects the
// cell counts, waves and edge locks, and OnLoaded hands them to the grid, so they have to be set
// before that. From then on the object passes only its world matrix and effective colour: Update
// uses them to step the grid, Draw to show it. Without a grid, Update still runs the base class,
// while Draw shows nothing.
SceneWarp::SceneWarp(AnimationCore* owner, bool init) : SceneGameObject(owner, init) {}

SceneWarp::~SceneWarp() = default;

bool SceneWarp::SetAttribute(const std::string& name, const std::string& value) {
  const std::pair<const char*, int32_t*> integers[] = {
      {"_iNumX", &mCellsX},
      {"_iNumY", &mCellsY},
      {"_iPeriodX", &mWaves.mPeriodX},
      {"_iPeriodY", &mWaves.mPeriodY},
      {"_iPhaseX", &mWaves.mPhaseX},
      {"_iPhaseY", &mWaves.mPhaseY},
      {"_iPeriodProgressX", &mWaves.mPeriodProgressX},
      {"_iPeriodProgressY", &mWaves.mPeriodProgressY},
      {"_iFadeTime", &mWaves.mFadeTime},
      {"_iFadeDelay", &mWaves.mFadeDelay},
  };
  for (const auto& [attribute, field] : integers) {
    if (name == attribute) {
      ParseInt(value, field);
      return true;
    }
  }
  const std::pair<const char*, ScenePoint*> vectors[] = {
      {"_vAmpl", &mWaves.mAmplitude},
      {"_vAmplProgressX", &mWaves.mAmplitudeProgressX},
      {"_vAmplProgressY", &mWaves.mAmplitudeProgressY},
  };
  for (const auto& [attribute, field] : vectors) {
    if (name == attribute) {
      // Starts from the present vector, so a component the parser does not write is kept.
      float pair[2] = {field->mX, field->mY};
      ParseFloatPair(value, ", ", pair);
      *field = ScenePoint(pair[0], pair[1]);
      return true;
    }
  }
  const std::pair<const char*, uint32_t> locks[] = {
      {"_bLockLeft", kWarpLockLeft},
      {"_bLockRight", kWarpLockRight},
      {"_bLockUp", kWarpLockUp},
      {"_bLockDown", kWarpLockDown},
  };
  for (const auto& [attribute, bit] : locks) {
    // Locks only add up: no value clears a bit, and anything but "1" or "true" is passed on to the
    // base class.
    if (name == attribute && (value == "1" || value == "true")) {
      mWaves.mLocks |= bit;
      return true;
    }
  }
  return SceneGameObject::SetAttribute(name, value);
}

void SceneWarp::OnLoaded() {
  SceneGameObject::OnLoaded();
  // Loading again keeps the first grid with its time and random phases.
  if (mGrid != nullptr) return;
  mGrid = std::make_unique<WarpGrid>(mWaves);
  mGrid->Build(mImage, mQuad, mWorldMatrix, mCellsX, mCellsY, mEffectiveColor);
}

void SceneWarp::Update(float dt) {
  // Tested before the base update, so a hidden warp also pauses its glow, blink and flash
  // counters.
  if (!IsEffectivelyVisible()) return;
  SceneGameObject::Update(dt);
  if (mGrid == nullptr) return;
  mGrid->mMatrix = mWorldMatrix;
  mGrid->Update(mEffectiveColor, false);
}

void SceneWarp::Draw(Graphics& g) {
  if (mImage == nullptr || mGrid == nullptr) return;
  // Set again because the object may have moved since the last update.
  mGrid->mMatrix = mWorldMatrix;
  ObjectDrawState state(g, g.GetDrawMode(), mEffectiveColor, true);
  mGrid->Draw(g, mEffectiveColor);
}

}  // namespace Orvo
