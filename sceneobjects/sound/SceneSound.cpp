// The sound object: key-driven start, stop, volume and pan of one effect
// instance of the application's sound manager.

#include "sceneobjects/sound/SceneSound.h"

#include "app/AppBase.h"
#include "app/resources/ResourceManager.h"
#include "app/sound/SoundManager.h"
#include "sceneobjects/drawables/KeyIntegers.h"

namespace Orvo {

// Turns the keys of an animated object into calls on one sound instance. The resource name yields
// a sound id, with -1 for none; ApplyKey takes over a key's command, volume and pan, and
// OnPlayerEvent acts on them when the player reports a key, a step or a stop. The instance is held
// weakly, so it is locked before each use and skipped when it is gone.
int32_t FindSoundResourceId(const std::string& id) {
  if (gApp == nullptr || gApp->mResourceManager == nullptr) return -1;
  return gApp->mResourceManager->GetSoundId(id);
}

namespace {

// Null without an application, so the result must be tested before use.
SoundManager* AppSoundManager() { return gApp != nullptr ? gApp->GetSoundManager() : nullptr; }

}  // namespace

SceneSound::SceneSound(AnimationCore* owner, bool init) : SceneObject(owner, false) {
  if (init) InitObject();
}

SceneSound::~SceneSound() { ReleaseInstance(); }

SceneObjectKey* SceneSound::CreateKey() { return new SceneSoundKey(true); }

void SceneSound::Reset() {
  SceneObject::Reset();
  mInstance.reset();
  mSoundName.clear();
  mSoundId = -1;
}

bool SceneSound::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "sound") {
    mSoundName = value;
    mSoundId = FindSoundResourceId(value);
    return true;
  }
  return SceneObject::SetAttribute(name, value);
}

void SceneSound::ResolveResources() {
  if (mInstance.expired()) mSoundId = FindSoundResourceId(mSoundName);
  SceneObject::ResolveResources();
}

void SceneSound::ApplyKey(const SceneObjectKey* key) {
  SceneObject::ApplyKey(key);
  // A key of another type leaves the last command, volume and pan in force.
  if (const auto* soundKey = dynamic_cast<const SceneSoundKey*>(key)) {
    mCommand = soundKey->mCommand;
    mVolume = soundKey->mVolume;
    mPan = soundKey->mPan;
  }
}

void SceneSound::ReleaseInstance() {
  if (const std::shared_ptr<SoundInstance> instance = mInstance.lock()) instance->Release();
  mInstance.reset();
}

void SceneSound::OnPlayerEvent(SceneObjectPlayer* player, int code) {
  SceneObject::OnPlayerEvent(player, code);
  if (player != &mPlayer || mSoundId < 0) return;
  if (code == SceneObjectPlayer::kStopped) {
    ReleaseInstance();
    return;
  }
  if (code == SceneObjectPlayer::kKeyReached) {
    // Commands run when a key is reached and not on steps, which would otherwise start the sound
    // again at each step.
    if (mCommand == 1) {
      // The previous instance is given back first, because the assignment below would drop the
      // reference to it.
      ReleaseInstance();
      if (SoundManager* sounds = AppSoundManager()) {
        mInstance = sounds->GetSoundInstance(static_cast<unsigned int>(mSoundId));
        if (const std::shared_ptr<SoundInstance> instance = mInstance.lock()) instance->Play(false, false);
      }
    } else if (mCommand == 2) {
      ReleaseInstance();
    }
  } else if (code != SceneObjectPlayer::kStep) {
    return;
  }
  // Reached after keys as well as steps, so a sound just started gets its pan and volume at once.
  if (const std::shared_ptr<SoundInstance> instance = mInstance.lock()) {
    // Scales the pan from -1 .. 1 to -10000 .. 10000; 0.25 becomes 2500.
    instance->SetPan(TruncToInt32(mPan * 10000.0f));
    instance->SetVolume(static_cast<double>(mVolume));
  }
}

}  // namespace Orvo
