#pragma once

// The play-mode base. A play mode decides what the bottom panel of the game
// screen shows and what happens to the objects the player finds; the game
// screen owns one of each of the nine modes and forwards panel clicks, help
// queries, found items, arrivals, ticks and hint presses to the current one.
// Every operation here is the do-nothing behaviour a mode keeps unless it
// overrides it. A mode listens to the flights it launches: their arrival
// reaches ItemArrived of the mode that sent them, whatever they carry.

#include <cstdint>
#include <string>

#include "scene/model/InterListener.h"
#include "scene/model/SceneGeometry.h"
#include "scene/services/InventoryItem.h"

namespace Orvo {

class AnimationCore;
class PlayModeHost;
class SceneObject;

class cInterface : public InterListener {
 public:
  // Stores the owner, index and type name with an empty phase. Modes bind
  // their interface objects by id in their own constructors.
  cInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);
  virtual ~cInterface();
  cInterface(const cInterface&) = delete;
  cInterface& operator=(const cInterface&) = delete;

  // ---- Operations the game screen calls, in their table order ----

  // Starts the mode's search for the phase; the three parameters are the
  // script's and each mode reads them its own way. The base stores the phase.
  virtual void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                        const std::string& phase);
  virtual void Deactivate() {}
  // A location change: a carried item goes back.
  virtual void CancelCarry() {}
  // A press on the panel, in screen coordinates.
  virtual void ClickAt(const ScenePoint& /*point*/) {}
  // The help text key of the panel cell under the point; *helpTextId stays
  // as the caller set it when there is none.
  virtual void GetHelpAt(const ScenePoint& /*point*/, std::string* /*helpTextId*/) {}
  // A fly item this mode launched reached the panel.
  virtual void ItemArrived(const std::string& /*inventoryId*/) {}
  // InterListener: one of the mode's flights landed; ItemArrived with the
  // flight's "inv_id", then the host removes the fly item.
  void OnFlyItemArrived(SceneFlyItem* item) override;
  // A found item; false when the mode refuses it (nothing changes then).
  virtual bool AddItem(const InventoryItem& /*item*/) { return false; }
  virtual void RemoveItem(const std::string& /*name*/) {}
  virtual void ShowItem(const std::string& /*name*/, bool /*show*/) {}
  // The carried item went back to its cell or left it.
  virtual void Refresh() {}
  virtual void OnPanelButton(const std::string& /*buttonName*/) {}
  // Once per update while the mode is current.
  virtual void Tick() {}
  virtual bool IsCompleted() { return false; }
  virtual void ShowHint() {}
  // Whether the hint button has anything to point at in this mode. The
  // game screen offers the button only then, so a charge is never spent
  // on the do-nothing hint above.
  virtual bool HasHint() const { return false; }
  // After a saved game was read.
  virtual void AfterLoad() {}

  // The location is about to be unloaded: forget every pointer into its
  // scene (lists, selections) so that nothing reads a freed object before
  // the next activation. Panels stay as they are.
  virtual void DropLocationObjects() {}

  int32_t GetModeIndex() const { return mModeIndex; }
  const std::string& GetTypeName() const { return mTypeName; }
  const std::string& GetPhase() const { return mPhase; }
  PlayModeHost* GetGame() const { return mGame; }

 protected:
  // The game screen's interface scene host; null without one.
  AnimationCore* GetInterfaceHost() const;
  // The interface scene object of the id (below its root), or null.
  SceneObject* BindInterfaceObject(const std::string& id) const;

  int32_t mModeIndex;
  PlayModeHost* mGame;  // not owned
  std::string mTypeName;
  std::string mPhase;
};

}  // namespace Orvo
