// The dialogue balloon: the emitters around the box, the voice of each line
// and the automatic advance.

#include "sceneobjects/balloons/SceneDialogBaloon.h"

#include <cmath>

#include "app/AppBase.h"
#include "app/sound/SoundManager.h"
#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "scene/particles/ParticlePreset.h"

namespace Orvo {

namespace {

// One emitter's look: preset, starting rate, particle life and spread,
// drift centre and arc radii, and how many particles per edge pixel.
struct EmitterStart {
  // OnLoaded passes this rate to the emitter, but PlaceEmitters replaces it straight afterwards
  // and again on each visible update, so the lasting rate comes from the size of the box.
  const char* preset;
  float rate;
  int32_t life;
  int32_t lifeSpread;
  float driftX, driftY;
  float outerRadius;
};

// Fog left, right, top, bottom; sparks left, right, top, bottom.
constexpr EmitterStart kEmitterStarts[SceneDialogBaloon::kEmitterCount] = {
    {"dialog_fog", 25.0f, 2000, 500, -1.0f, 0.0f, 0.5f},   {"dialog_fog", 25.0f, 2000, 500, 1.0f, 0.0f, 0.5f},
    {"dialog_fog", 25.0f, 2000, 500, 0.0f, -1.0f, 0.5f},   {"dialog_fog", 25.0f, 2000, 500, 0.0f, 1.0f, 0.5f},
    {"dialog_spark", 35.0f, 1000, 500, 0.0f, 0.0f, 0.1f}, {"dialog_spark", 35.0f, 1000, 500, 0.0f, 0.0f, 0.1f},
    {"dialog_spark", 35.0f, 1000, 500, 0.0f, 0.0f, 0.1f}, {"dialog_spark", 35.0f, 1000, 500, 0.0f, 0.0f, 0.1f},
};

// Particles per second for each pixel of the edge an emitter follows.
constexpr float kRatePerPixel = 0.005f;

// Sorts each pair of edges, so f1 and f2 hold the smaller x and y, and f3 and f4 the larger, even
// when the quad is mirrored. With x0 = 300 and x1 = 280 the box still runs from 280 to 300.
ParticleShape BoxShape(float x0, float x1, float y0, float y1) {
  ParticleShape shape;
  shape.type = ParticleShape::kBox;
  shape.f1 = std::fmin(x0, x1);
  shape.f2 = std::fmin(y0, y1);
  shape.f3 = std::fmax(x0, x1);
  shape.f4 = std::fmax(y0, y1);
  return shape;
}

}  // namespace

SceneDialogBaloon::SceneDialogBaloon(AnimationCore* owner, bool init) : SceneBaloon(owner, init) {
  mParticles.Init(1000, 1);
}

SceneDialogBaloon::~SceneDialogBaloon() = default;

bool SceneDialogBaloon::SetAttribute(const std::string& name, const std::string& value) {
  // Zero or a negative number, like the default of -1, turns the automatic advance off, because
  // Update counts only while the delay is above 0.
  if (name == "_iNextDelay") return ParseInt(value, &mNextDelay);
  return SceneBaloon::SetAttribute(name, value);
}

void SceneDialogBaloon::LoadState() { mNextTime = 0; }

void SceneDialogBaloon::SaveState() { mVoiceStarted = false; }

void SceneDialogBaloon::SetVisible(bool visible) {
  // The effective visibility tested below is still the old one, because the base call that changes
  // it comes last. Hiding a shown balloon therefore resets the advance timer, and showing a hidden
  // one re-arms the voice for the next visible update. Setting the same value again touches
  // neither.
  if (visible != mBaseTransform.mVisible) {
    if (mEffectiveVisible) {
      LoadState();
    } else {
      SaveState();
    }
  }
  SceneBaloon::SetVisible(visible);
}

// Can be called at any time: a voice that is gone locks to null, and one already released is not
// released twice. The reference is empty afterwards in each case.
void SceneDialogBaloon::ReleaseVoice() {
  if (const std::shared_ptr<SoundInstance> voice = mVoice.lock(); voice && !voice->IsReleased()) voice->Release();
  mVoice.reset();
}

bool SceneDialogBaloon::NextText() {
  // The base moves to the next line first, because PlayVoice builds the sound's name from mIndex.
  if (SceneBaloon::NextText()) {
    PlayVoice();
    return true;
  }
  ReleaseVoice();
  return false;
}

void SceneDialogBaloon::PlayVoice() {
  // The old voice goes before the new one is looked up, so a line without a sound of its own does
  // not keep the previous line's voice.
  ReleaseVoice();
  if (gApp == nullptr) return;
  // With the prefix "intro" and mIndex 2 this asks for the sound "intro_2". A name that gives the
  // id -1 leaves the line silent.
  const std::string name = FormatString("%s_%d", GetProperty(*this, "_sSoundPrefix"), mIndex);
  const int id = gApp->GetSoundIdByName(name);
  SoundManager* sounds = gApp->GetSoundManager();
  if (id == -1 || sounds == nullptr) return;
  const std::shared_ptr<SoundInstance> voice = sounds->GetSoundInstance(static_cast<unsigned int>(id)).lock();
  if (!voice) return;
  voice->Play(false, true);
  mVoice = voice;
}

void SceneDialogBaloon::OnLoaded() {
  SceneBaloon::OnLoaded();
  ParticlePreset* fog = FindParticlePreset("dialog_fog");
  ParticlePreset* sparks = FindParticlePreset("dialog_spark");
  for (int i = 0; i < kEmitterCount; ++i) {
    const EmitterStart& start = kEmitterStarts[i];
    // The choice goes by index and not by the table's preset name, so the four fog entries must
    // stay first in kEmitterStarts.
    ParticlePreset* preset = i < 4 ? fog : sparks;
    ParticleEmitter& emitter = mEmitters[static_cast<size_t>(i)];
    emitter.system = &mParticles;
    // Without its preset an emitter stays idle: it has no particles to make.
    if (preset == nullptr) continue;
    ParticleShape velocity;
    velocity.SetArc(start.driftX, start.driftY, start.outerRadius, 0.0f, 1.0f, 1.0f);
    // The position shape is left empty here, since PlaceEmitters below supplies it from the quad.
    emitter.Start(-1, start.rate, preset, ParticleShape(), velocity, start.life, start.lifeSpread, 0);
    emitter.system = &mParticles;
  }
  ReleaseVoice();
  PlaceEmitters();
  // With the timer at zero and the voice not started, the first visible update speaks the line and
  // the delay counts from there.
  mNextTime = 0;
  mVoiceStarted = false;
}

void SceneDialogBaloon::PlaceEmitters() {
  mParticles.mTransform = mWorldMatrix;
  // The factor is 1/255, which turns a colour channel of 0 to 255 into a multiplier of 0 to 1.
  mParticles.mRedMultiplier = static_cast<float>(mEffectiveColor.mRed) * 0.003921569f;
  mParticles.mGreenMultiplier = static_cast<float>(mEffectiveColor.mGreen) * 0.003921569f;
  mParticles.mBlueMultiplier = static_cast<float>(mEffectiveColor.mBlue) * 0.003921569f;
  mParticles.mAlphaMultiplier = static_cast<float>(mEffectiveColor.mAlpha) * 0.003921569f;
  const float l = mQuad.mCorners[0].mX;
  const float t = mQuad.mCorners[0].mY;
  const float r = mQuad.mCorners[2].mX;
  const float b = mQuad.mCorners[2].mY;
  // Rates grow with the edge so that the density stays even. A box 200 high gives 200 * 0.005 =
  // 1.0, hence 25 for a side fog strip and 35 for a side spark strip; a width of 600 gives 3.0,
  // hence 75 and 105 for the top and bottom strips.
  const float tall = std::fabs(b - t) * kRatePerPixel;
  const float wide = std::fabs(r - l) * kRatePerPixel;
  // The entries must keep the order of kEmitterStarts, as both are read with the same index. Fog
  // strips are 20 deep and touch the box; spark strips are 70 deep and begin 10 outside it.
  const struct {
    ParticleShape box;
    float rate;
  } places[kEmitterCount] = {
      {BoxShape(l - 20, l, t, b), tall * 25},
      {BoxShape(r, r + 20, t, b), tall * 25},
      {BoxShape(l, r, t - 20, t), wide * 25},
      {BoxShape(l, r, b, b + 20), wide * 25},
      {BoxShape(l - 80, l - 10, t - 10, b + 10), tall * 35},
      {BoxShape(r + 10, r + 80, t - 10, b + 10), tall * 35},
      {BoxShape(l - 10, r + 10, t - 80, t - 10), wide * 35},
      {BoxShape(l - 10, r + 10, b + 10, b + 80), wide * 35},
  };
  for (int i = 0; i < kEmitterCount; ++i) {
    mEmitters[static_cast<size_t>(i)].positionShape = places[i].box;
    mEmitters[static_cast<size_t>(i)].rate = places[i].rate;
  }
}

void SceneDialogBaloon::Update(float dt) {
  SceneBaloon::Update(dt);
  if (mEffectiveVisible) {
    // The voice waits for a visible update, so a balloon loaded while hidden stays silent until it
    // is shown.
    if (!mVoiceStarted) {
      PlayVoice();
      mVoiceStarted = true;
    }
    if (mNextDelay > 0) {
      // Time is counted as 10 per update and does not use dt. With a delay of 25 the count goes
      // 10, 20, 30 and the third update advances; with 30 it takes the fourth, because the count
      // must exceed the delay.
      mNextTime += 10;
      if (mNextTime > mNextDelay) {
        Advance();
        mNextTime = 0;
      }
    }
    // Placing comes before the emitters run, so new particles start around the box as it is now,
    // even if it has moved or changed size.
    PlaceEmitters();
    for (ParticleEmitter& emitter : mEmitters) {
      if (emitter.IsActive()) emitter.Update();
    }
    mParticles.Update();
  }
  // A voice the manager has deleted already is forgotten like a released one.
  if (const std::shared_ptr<SoundInstance> voice = mVoice.lock(); !voice || voice->IsReleased()) mVoice.reset();
}

void SceneDialogBaloon::Draw(Graphics& g) {
  SceneBorder::Draw(g);
  mParticles.Draw(g);
}

}  // namespace Orvo
