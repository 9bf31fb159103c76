#pragma once

// What mini-games ask of the in-game screen: the skip button and bar, the
// mini-game status and hint permission of the current update, and the
// screen's sounds, monolog balloon, particle system, interface scene and
// control listener, which the other scene objects (looping sounds, flying
// items, the tutorial balloon's check box) share with them. Every call has a
// do-nothing default; GetMiniGameServices() is null while no game screen is
// installed, and the callers then skip these writes.

#include <cstdint>
#include <string>

namespace Orvo {

class AnimationCore;
class InterListener;
class cParticleSystem;

class MiniGameServices {
 public:
  virtual ~MiniGameServices() = default;

  // ---- Skip, status and hints of the current update ----
  // The running mini-games re-assert these every update: the screen resets
  // them (requests 0, hint allowed, status 0, skip not ready) before the
  // location scene updates.
  virtual void CountSkipRequest() {}
  virtual void ResetSkipRequests() {}
  virtual void SetSkipReady(bool /*ready*/) {}
  // 0 .. 1.
  virtual void SetSkipBar(float /*value*/) {}
  // The skip button's state (0 disabled, 1 normal), with or without its
  // transition, and the alpha of its white base colour.
  virtual void SetSkipButton(int32_t /*state*/, bool /*transition*/, int32_t /*alpha*/) {}
  virtual void UpdateSkipHover() {}
  virtual void SetHintAllowed(bool /*allowed*/) {}
  // 0 none, 1 active, 2 won, 3 finished: the status of this update.
  virtual int32_t GetMiniGameStatus() const { return 0; }
  virtual void SetMiniGameStatus(int32_t /*status*/) {}

  // ---- Sounds and words ----
  // -1 when the name is no sound, 0 when no instance was free.
  virtual int32_t PlaySound(const std::string& /*soundId*/, float /*volume*/, bool /*resumeAfterPause*/,
                            bool /*loop*/) {
    return 0;
  }
  virtual void StopSound(const std::string& /*soundId*/) {}
  virtual bool ShowMonolog(const std::string& /*textId*/) { return false; }

  // ---- The screen's own objects ----
  // The screen's particle system (flight tails, bursts, win sparks).
  virtual cParticleSystem* GetParticleSystem() { return nullptr; }
  // The host of the interface scene (buttons made for mini-games live there);
  // null when none.
  virtual AnimationCore* GetInterfaceHost() { return nullptr; }
  // Where controls made at run time inside the game's scenes report (the
  // tutorial balloon's check box, a mini-game's question button); null
  // leaves them silent.
  virtual InterListener* GetInterListener() { return nullptr; }
  // The developer debug mode.
  virtual bool IsDebugMode() const { return false; }
};

// The installed game screen's mini-game services; null while there is none.
MiniGameServices* GetMiniGameServices();

}  // namespace Orvo
