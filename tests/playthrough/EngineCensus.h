#pragma once

// What the engine can do, listed from its own registration tables: the
// object types, conditions and actions of the factory's type table and the
// named script commands. The demo-content census and the replay census
// compare the list with what the demo's scenes hold and what the recorded
// play-through runs, so a part of the engine the shipped game never reaches
// shows up as a failing name.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scene/factory/ObjectTypeTables.h"
#include "scene/factory/SceneTypeIds.h"
#include "scene/script/commands/ActionExecuteScript.h"

namespace Orvo::census {

enum class Kind { kObjectType, kCondition, kAction, kCommand };

inline const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kObjectType: return "object type";
    case Kind::kCondition: return "condition";
    case Kind::kAction: return "action";
    case Kind::kCommand: return "script command";
  }
  return "?";
}

struct Registered {
  Kind kind;
  std::string name;
};

inline Kind KindOfTypeId(int32_t typeId) {
  if (typeId >= kTypeFirstCondition && typeId <= kTypeLastCondition) return Kind::kCondition;
  if (typeId >= kTypeFirstAction && typeId <= kTypeLastAction) return Kind::kAction;
  return Kind::kObjectType;
}

// Every row of the object type table, then every named command.
inline std::vector<Registered> RegisteredNames() {
  std::vector<Registered> names;
  for (const SceneTypeRow& row : gObjectTypeTable) names.push_back({KindOfTypeId(row.typeId), row.name});
  for (std::string_view command : GetScriptCommandNames()) names.push_back({Kind::kCommand, std::string(command)});
  return names;
}

// The names no scene of the demo uses yet. Each leaves this list when the
// content that uses it lands; a listed name that the demo does use fails
// the census, so the list never hides what is there.
inline const std::set<std::string> kNotYetInTheDemo = {};

// Names the demo's scenes hold but the recorded play-through does not reach
// yet: the players' list (the play-through starts with no player to list)
// and the hall's polygon (it only places a balloon and is never shown). The
// same rule: a listed name the play-through runs fails the census.
inline const std::set<std::string> kNotYetInThePlayThrough = {};

// Made by the engine itself while the game runs (every flight to the
// inventory is one); no scene file writes one.
inline const std::set<std::string> kMadeAtRunTime = {"fly_item"};

// Nothing sends its event: a skipped mini-game reports itself won, so a
// scene may hold the condition but no play can fire it.
inline const std::set<std::string> kNeverSent = {"on_skip_mini_game"};

}  // namespace Orvo::census
