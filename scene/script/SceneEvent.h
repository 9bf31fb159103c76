#pragma once

// The record of a script event: what happened in a scene (a click, a game
// won, a variable changed, an animation or effect finished...), offered to
// the condition objects of a subtree by the dispatch walk. Senders build it
// on the stack; it lives for one dispatch.

#include <cstdint>
#include <string>
#include <utility>

namespace Orvo {

enum SceneEventType : int32_t {
  EVENT_CLICK = 0,
  EVENT_NO_CLICK = 1,
  EVENT_WIN = 2,
  EVENT_SKIP = 3,
  EVENT_CLOSE = 4,
  EVENT_VAR_CHANGED = 5,
  EVENT_ANIMATION_FINISHED = 6,
  EVENT_INIT = 7,
  EVENT_MESSAGE_FINISHED = 8,
  EVENT_EFFECT_FINISHED = 9,
  EVENT_COMBINATION = 10,
};

struct SceneEvent {
  // A SceneEventType; other values are refused by every condition but the
  // variable test.
  int32_t type = EVENT_CLICK;
  // Usually an object id or an item name.
  std::string name;
  // Effect name (effect finished) or carried item (combination).
  std::string text;
  // Enter count (init) or loop flag (animation finished).
  int32_t value = 0;
  // A click condition decides at once instead of registering with the game
  // screen.
  bool immediate = false;

  explicit SceneEvent(int32_t eventType) : type(eventType) {}
  SceneEvent(int32_t eventType, std::string eventName) : type(eventType), name(std::move(eventName)) {}
  SceneEvent(int32_t eventType, std::string eventName, int32_t eventValue)
      : type(eventType), name(std::move(eventName)), value(eventValue) {}
  SceneEvent(int32_t eventType, std::string eventName, std::string eventText)
      : type(eventType), name(std::move(eventName)), text(std::move(eventText)) {}
};

}  // namespace Orvo
