#pragma once

// What scene objects ask of the in-game screen about the pointer: the item
// carried on the mouse (click conditions use it, clickable objects test it
// against their quads), the hover cursor chosen during a pointer move, where
// the pointer last was (a game draws a dragged piece there), and the play
// mode and phase that decide whether an object takes clicks. Every call has
// a do-nothing default; GetPointerServices() is null while no game screen is
// installed.

#include <cstdint>
#include <string>

namespace Orvo {

struct InventoryItem;
struct ScenePoint;
struct SceneQuad;
class SceneObject;

class PointerServices {
 public:
  virtual ~PointerServices() = default;

  // ---- The carried item ----
  virtual void UseCarriedItem() {}
  // Keeps the current press from dropping the carried item.
  virtual void MarkCarriedItemUsedThisClick() {}
  virtual void PutItemOnMouse(const InventoryItem& /*item*/) {}
  virtual void DropCarriedItem() {}
  virtual void DeleteCarriedItem() {}
  // The name of the item on the mouse; empty when none is carried.
  virtual std::string GetCarriedItemName() const { return std::string(); }
  // The carried item's sprite quad in world space; false when none.
  virtual bool GetCarriedItemWorldQuad(SceneQuad* /*quad*/) const { return false; }

  // ---- Hover ----
  // Whether a context cursor was chosen during the current pointer move
  // (the screen clears it before each move walk).
  virtual bool HasContextCursor() const { return false; }
  // The cursor name (possibly empty) and the object under the pointer.
  virtual void SetContextCursor(const std::string& /*cursor*/, SceneObject* /*object*/) {}

  // ---- The pointer ----
  // Where the pointer was at the last mouse message the screen received, in
  // screen coordinates; false (and the point untouched) when it cannot say.
  virtual bool GetLastPointer(ScenePoint* /*point*/) const { return false; }

  // ---- What takes clicks ----
  // Index of the current play mode (0: quest) and its phase name.
  virtual int32_t GetPlayModeIndex() const { return 0; }
  virtual std::string GetPhaseName() const { return std::string(); }
};

// The installed game screen's pointer services; null while there is none.
PointerServices* GetPointerServices();

}  // namespace Orvo
