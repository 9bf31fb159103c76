#pragma once

// Scene type "dialog_baloon": the balloon of the story dialogues. Each line
// plays a voice sound ("_sSoundPrefix" + "_" + index), lines can advance by
// themselves after "_iNextDelay" ms of visible time, and eight embedded
// particle emitters (fog and sparks, in strips around the box) draw over it.
// The emitters run only while the balloon is visible.

#include <array>
#include <cstdint>
#include <string>

#include "app/sound/SoundManager.h"
#include "scene/particles/ParticleSystem.h"
#include "sceneobjects/balloons/SceneBaloon.h"

namespace Orvo {

class SceneDialogBaloon : public SceneBaloon {
 public:
  static constexpr int kEmitterCount = 8;

  SceneDialogBaloon(AnimationCore* owner, bool init);
  // A voice still playing plays on and releases itself.
  ~SceneDialogBaloon() override;

  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Voice, automatic advance, emitters and particles, while visible.
  void Update(float dt) override;
  // Frame and text, then the particles over them.
  void Draw(Graphics& g) override;
  // Restarts the automatic timing.
  void LoadState() override;
  // Re-arms the voice of the current line.
  void SaveState() override;
  // The saved line, then the emitters.
  void OnLoaded() override;
  void SetVisible(bool visible) override;
  // The next line's voice; at the end the voice stops.
  bool NextText() override;

  // The emitters' boxes and rates from the quad; the particles follow the
  // object's matrix and colour.
  void PlaceEmitters();
  void PlayVoice();

  std::array<ParticleEmitter, kEmitterCount> mEmitters{};
  cParticleSystem mParticles;
  int32_t mNextDelay = -1;
  int32_t mNextTime = 0;
  bool mVoiceStarted = false;
  // The sound manager may delete a finished voice at any later request for a
  // sound: the reference then reads empty.
  SoundInstanceRef mVoice;

 private:
  void ReleaseVoice();
};

}  // namespace Orvo
