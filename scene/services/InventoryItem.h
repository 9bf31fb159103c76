#pragma once

// The description of an item that a script puts into the inventory or onto
// the mouse. The scripts fill it from an action's properties; the game
// screen and its play modes read it.

#include <cstdint>
#include <string>
#include <utility>

namespace Orvo {

class SceneObject;

struct InventoryItem {
  // Where the item's flight starts, in scene space.
  float startX = 0.0f;
  float startY = 0.0f;
  SceneObject* object = nullptr;  // not owned; may be null
  std::string name;
  std::string image;
  std::string completeImage;
  std::string helpTextId;
  // Negative: a stack of identical items.
  int32_t pieceCount = 1;
  float mouseOffsetX = 0.0f;
  float mouseOffsetY = 0.0f;
  bool notFade = false;
  bool notDrop = false;
  bool mouseReplace = false;
  // Negative: unlimited uses.
  int32_t useCount = 1;
  std::string previewImage;
  bool customShow = false;
  int32_t countStart = 0;
  std::string flyImage;
  std::string incompleteHelpTextId;

  InventoryItem() = default;
  // An item put on the mouse without flying: no counts, no start point.
  InventoryItem(std::string itemName, SceneObject* itemObject, std::string itemImage, float offsetX,
                float offsetY, bool itemNotFade, bool itemNotDrop, bool itemMouseReplace, bool itemCustomShow)
      : object(itemObject),
        name(std::move(itemName)),
        image(std::move(itemImage)),
        mouseOffsetX(offsetX),
        mouseOffsetY(offsetY),
        notFade(itemNotFade),
        notDrop(itemNotDrop),
        mouseReplace(itemMouseReplace),
        customShow(itemCustomShow) {}
};

}  // namespace Orvo
