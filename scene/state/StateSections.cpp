// The scene state manager's two sections of the progress file: the saved
// object states, then the game variables. Reading is bounded: a section
// that is damaged or ends early is refused as a whole and leaves empty maps
// (a new game's), never a half-read state.

#include "scene/state/SceneStateManager.h"
#include "scene/util/ByteBuffer.h"

namespace Orvo {
namespace {

// Every entry of a list holds at least one int32 (a string's count).
constexpr int32_t kMinEntryBytes = 4;

}  // namespace

void SceneStateManager::WriteObjectStates(ByteBuffer& buffer) const {
  buffer.WriteInt32(static_cast<int32_t>(mSavedStates.size()));
  for (const auto& [path, state] : mSavedStates) {
    buffer.WriteString(path);
    buffer.WriteInt32(static_cast<int32_t>(state.size()));
    for (const auto& [name, value] : state) {
      buffer.WriteString(name);
      buffer.WriteString(value);
    }
  }
}

void SceneStateManager::WriteVariables(ByteBuffer& buffer) const {
  buffer.WriteInt32(static_cast<int32_t>(mIntVars.size()));
  for (const auto& [name, value] : mIntVars) {
    buffer.WriteString(name);
    buffer.WriteInt32(value);
  }
  buffer.WriteInt32(static_cast<int32_t>(mStringVars.size()));
  for (const auto& [name, value] : mStringVars) {
    buffer.WriteString(name);
    buffer.WriteString(value);
  }
}

bool SceneStateManager::ReadObjectStates(ByteBuffer& buffer) {
  mSavedStates.clear();
  std::map<std::string, PropertyMap> states;
  int32_t count = 0;
  if (!buffer.ReadCount(&count, kMinEntryBytes)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::string path;
    int32_t pairs = 0;
    if (!buffer.ReadString(&path) || !buffer.ReadCount(&pairs, 2 * kMinEntryBytes)) return false;
    PropertyMap& state = states[path];  // a later duplicate replaces
    state.clear();
    for (int32_t k = 0; k < pairs; ++k) {
      std::string name;
      std::string value;
      if (!buffer.ReadString(&name) || !buffer.ReadString(&value)) return false;
      state[name] = std::move(value);
    }
  }
  mSavedStates = std::move(states);
  return true;
}

bool SceneStateManager::ReadVariables(ByteBuffer& buffer) {
  mIntVars.clear();
  mStringVars.clear();
  std::map<std::string, int32_t> ints;
  std::map<std::string, std::string> strings;
  int32_t count = 0;
  if (!buffer.ReadCount(&count, 2 * kMinEntryBytes)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    int32_t value = 0;
    if (!buffer.ReadString(&name) || !buffer.ReadInt32(&value)) return false;
    ints[name] = value;
  }
  if (!buffer.ReadCount(&count, 2 * kMinEntryBytes)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    std::string value;
    if (!buffer.ReadString(&name) || !buffer.ReadString(&value)) return false;
    strings[name] = std::move(value);
  }
  mIntVars = std::move(ints);
  mStringVars = std::move(strings);
  return true;
}

}  // namespace Orvo
