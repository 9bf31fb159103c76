#pragma once

// What the play modes need of the game screen that owns them. They ask the
// same three roles every scene object asks of the screen (ScriptServices for
// the location name and the tutorial, PointerServices for the carried item,
// MiniGameServices for the interface scene and its listener), reused here as
// virtual bases, plus what only the modes ask: the location scene, unique
// run-time names, the other modes, the hint registry and avatars, and the
// removal of their landed flights. The game screen (cGame) implements it;
// tests give the modes a small stand-in, so every mode can be played on a
// fixture location without a whole game screen.

#include <cstdint>
#include <string>

#include "scene/services/MiniGameServices.h"
#include "scene/services/PointerServices.h"
#include "scene/services/ScriptServices.h"

namespace Orvo {

class AnimationCore;
class SceneObject;
class cInterface;

class PlayModeHost : public virtual ScriptServices, public virtual PointerServices, public virtual MiniGameServices {
 public:
  virtual ~PlayModeHost() = default;

  // ---- Scenes ----
  // The interface scene (GetInterfaceHost) holds the panel, texts and slots;
  // modes bind their objects below its root and create their run-time
  // objects there. The location's name (GetLocationName) prefixes the modes'
  // game variables.
  //
  // The root of the location scene; null while no location is loaded.
  virtual SceneObject* GetLocationRoot() = 0;
  // True while a location change (fade out, load, fade in) runs.
  virtual bool IsLocationTransitionRunning() = 0;
  // Base name, "_" and a counter of the screen.
  virtual std::string MakeUniqueName(const std::string& baseName) = 0;

  // ---- Sounds and flights ----
  // A sound resource id such as "SOUND_ISPY_ITEM", played once.
  virtual void PlayModeSound(const std::string& soundId) = 0;
  // A flight a mode launched has landed and been counted by that mode (its
  // listener): the host removes the fly item after the update.
  virtual void RemoveLandedFlight(SceneObject* flyItem) = 0;

  // ---- Other modes ----
  // The mode of the index 0 .. 8, or null.
  virtual cInterface* GetInterface(int32_t index) = 0;

  // ---- Hint registry (the chosen, unfound objects hints may point at) ----
  virtual int32_t GetHintGroupCount() = 0;
  // -1 when no group holds the object (or a target with the text).
  virtual int32_t FindHintGroupByObject(const SceneObject* object) = 0;
  virtual int32_t FindHintGroupByName(const std::string& text) = 0;
  // The first target's object of the group; null when it has none.
  virtual SceneObject* GetHintGroupFirstObject(int32_t group) = 0;
  // Removes the group holding the object (or the first one holding an
  // object of that id); nothing when there is none.
  virtual void RemoveHintGroupByObject(const SceneObject* object) = 0;
  virtual void RemoveHintGroupByObjectId(const std::string& id) = 0;

  // ---- Hint avatars ----
  // One avatar at every effectively visible object of the group.
  virtual void AddHintAvatarsForGroup(int32_t group) = 0;
  virtual void AddHintAvatarAtObject(SceneObject* object) = 0;
  // A spark that follows the inventory cell of that name.
  virtual void AddHintMovableAvatar(const std::string& cellName, int32_t kind) = 0;
};

}  // namespace Orvo
