// Building the inventory item of a script and handing it over.

#include "scene/script/actions/InventoryActions.h"

#include "core/util/StringUtils.h"
#include "scene/services/PointerServices.h"
#include "scene/services/SceneObjectServices.h"
#include "scene/services/ScriptServices.h"
#include "scene/util/ValueParsers.h"

namespace Orvo {

namespace {

// Builds an inventory item from the text properties of a script action and hands it over, either
// to the inventory through ScriptServices or onto the mouse through PointerServices. Small helpers
// read the numbers, the flags and the image, so both actions follow the same rules for them. Each
// Execute settles the target object and the image first, and returns false for a missing image
// before anything is handed over.
int32_t IntProperty(const SceneObject& object, const char* name) {
  int32_t value = 0;
  ParseInt(GetProperty(object, name), &value);
  return value;
}

float FloatProperty(const SceneObject& object, const char* name) {
  float value = 0.0f;
  ParseFloat(GetProperty(object, name), &value);
  return value;
}

// False only when empty, "0" or "false".
bool FlagProperty(const SceneObject& object, const char* name) {
  const std::string value = GetProperty(object, name);
  // The comparison is exact, so any other text counts as set: "False" and "no" both give true.
  return !value.empty() && value != "0" && value != "false";
}

// "_bNotFade" as "1" or "true"; otherwise a button's script does not fade.
bool NotFade(const SceneObject& action, const SceneObject* context) {
  if (IsTrueText(GetProperty(action, "_bNotFade"))) return true;
  // A button as the context wins over the property: "_bNotFade" set to "0" still gives no fade
  // there.
  return context != nullptr && context->mTypeId == kTypeButton;
}

// "_imgInv", else the texture of a sprite object; false otherwise.
bool ItemImage(const SceneObject& action, const SceneObject* object, std::string* image) {
  *image = GetProperty(action, "_imgInv");
  // Without an object an empty image is accepted, so an item whose "_sObjName" is "none" does not
  // fail here. Only an object that yields no sprite image makes the result false.
  if (!image->empty() || object == nullptr) return true;
  return GetSceneObjectServices().GetSpriteImageId(*object, image);
}

}  // namespace

bool ActionPutInventar::BuildItem(SceneObject* context, const ScenePoint& start, InventoryItem* item) {
  item->startX = start.mX;
  item->startY = start.mY;
  // The word "none" skips the lookup, and the item is built without an object.
  item->object = GetProperty(*this, "_sObjName") == "none" ? nullptr : FindTarget(context);
  item->pieceCount = IntProperty(*this, "_icountAllElem");
  // A count of 0 becomes 1, while other values pass unchanged: "3" stays 3. The use count below
  // follows the same rule.
  if (item->pieceCount == 0) item->pieceCount = 1;
  item->countStart = IntProperty(*this, "_icountStart");
  item->useCount = IntProperty(*this, "_iCountUse");
  if (item->useCount == 0) item->useCount = 1;
  item->mouseOffsetX = FloatProperty(*this, "_fMouseDeltaX");
  item->mouseOffsetY = FloatProperty(*this, "_fMouseDeltaY");
  item->notFade = NotFade(*this, context);
  item->notDrop = FlagProperty(*this, "_bNotDrop");
  item->mouseReplace = FlagProperty(*this, "_bMouseReplace");
  item->customShow = FlagProperty(*this, "_bCustomShow");
  // On failure the fields above are already written and those below are not, so the caller must
  // not use the item.
  if (!ItemImage(*this, item->object, &item->image)) return false;
  item->incompleteHelpTextId = GetProperty(*this, "_sUncompleteHelpID");
  item->flyImage = GetProperty(*this, "_imgFly");
  item->previewImage = GetProperty(*this, "_sPreviewName");
  item->helpTextId = GetProperty(*this, "_sContexHelpID");
  item->completeImage = GetProperty(*this, "_imgSobr");
  item->name = GetProperty(*this, "_sInvName");
  return true;
}

bool ActionPutInventar::Execute(SceneObject* context) {
  InventoryItem item;
  if (!BuildItem(context, GetWorldPosition(), &item)) return false;
  ScriptServices* game = GetScriptServices();
  // Without a game screen the action fails, whereas ActionPutOnMouse returns true when its service
  // is absent.
  return game != nullptr && game->PutToInventory(item);
}

bool ActionPutOnMouse::Execute(SceneObject* context) {
  SceneObject* target = FindTarget(context);
  // A missing target is not a failure: nothing is carried and the action still returns true.
  if (target == nullptr) return true;
  std::string image;
  if (!ItemImage(*this, target, &image)) return false;
  const InventoryItem item(GetProperty(*this, "_sInvName"), target, image, FloatProperty(*this, "_fMouseDeltaX"),
                           FloatProperty(*this, "_fMouseDeltaY"), NotFade(*this, context),
                           FlagProperty(*this, "_bNotDrop"), FlagProperty(*this, "_bMouseReplace"), false);
  if (PointerServices* pointer = GetPointerServices()) {
    pointer->PutItemOnMouse(item);
    // The mark follows the put, so the new item is already handed over when it is made.
    pointer->MarkCarriedItemUsedThisClick();
  }
  return true;
}

}  // namespace Orvo
