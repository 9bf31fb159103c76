#pragma once

// What the play modes need of the game screen that owns them: its interface
// scene, the location now shown, unique run-time names, the carried item,
// the hint registry and the other modes. The game screen (cGame) implements
// it; tests give the modes a small stand-in, so every mode can be played on a
// fixture location without a whole game screen.

#include <cstdint>
#include <string>

namespace Orvo {

class AnimationCore;
class InterListener;
class SceneObject;
class cInterface;

class PlayModeHost {
 public:
  virtual ~PlayModeHost() = default;

  // ---- Scenes ----
  // The host of the interface scene (panel, texts, slots); modes bind their
  // objects below its root and create their run-time objects there.
  virtual AnimationCore* GetInterfaceHost() = 0;
  // The root of the location scene; null while no location is loaded.
  virtual SceneObject* GetLocationRoot() = 0;
  // The location's name, which prefixes the modes' game variables.
  virtual std::string GetLocationName() const = 0;
  // True while a location change (fade out, load, fade in) runs.
  virtual bool IsLocationTransitionRunning() = 0;
  // Receives the named events of the fly items the modes launch.
  virtual InterListener* GetInterListener() = 0;
  // Base name, "_" and a counter of the screen.
  virtual std::string MakeUniqueName(const std::string& baseName) = 0;

  // ---- Carried item and sounds ----
  virtual void DropCarriedItem() = 0;
  // The name of the item on the mouse; empty when none.
  virtual std::string GetCarriedItemName() = 0;
  // A sound resource id such as "SOUND_ISPY_ITEM", played once.
  virtual void PlayModeSound(const std::string& soundId) = 0;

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
  // The current tutorial id; empty when none.
  virtual std::string GetTutorial() const = 0;
};

}  // namespace Orvo
