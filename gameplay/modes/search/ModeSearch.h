#pragma once

// What the hidden-object modes share about the location: the walk that
// collects the objects of a search (depth first, parent before children,
// hidden objects included), the object properties that mark chosen and found
// objects, and the per-location game variables that fix a random choice.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Orvo {

class SceneObject;

// Phase tag of a location object; a non-empty value makes a candidate.
inline constexpr const char* kPropSpyPhase = "_bISpy";
inline constexpr const char* kPropChoose = "_bChoose";
inline constexpr const char* kPropComplete = "_bComplete";
inline constexpr const char* kPropConstruct = "_bConstruct";
inline constexpr const char* kPropTextName = "_sTextName";
inline constexpr const char* kPropSpyIndex = "_iSpyIndex";
inline constexpr const char* kPropMaskIndex = "_iIndex";
inline constexpr const char* kPropIcon = "_imgIcon";

inline constexpr const char* kSoundSpyItem = "SOUND_ISPY_ITEM";

// The root and every descendant, parent first, children in list order.
void WalkLocation(SceneObject* root, const std::function<void(SceneObject&)>& visit);

// With an empty phase any non-empty tag counts; otherwise the tag must equal
// the phase exactly (letter case matters).
bool IsSearchCandidate(const SceneObject& object, const std::string& phase);
// The candidates of the phase below the root (root included), in walk
// order; gameObjectsOnly keeps the clickable game objects only.
std::vector<SceneObject*> CollectCandidates(SceneObject* root, const std::string& phase, bool gameObjectsOnly);

bool HasValue(const SceneObject& object, const char* property);
bool IsFound(const SceneObject& object);
void MarkChosen(SceneObject& object);
// The object flew away: "_bComplete" is set and the object hidden.
void MarkFoundAndHide(SceneObject& object);

// location + "_ISPY_INITED_" + phase.
std::string SpyInitedVariable(const std::string& location, const std::string& phase);
// 0 when the variable is unset or there is no state manager.
int32_t ReadModeVariable(const std::string& name);
void WriteModeVariable(const std::string& name, int32_t value);

// The decimal value of a mode parameter or property: the fallback for an
// empty text, 0 for one that is not a number.
int32_t ParseModeInt(const std::string& text, int32_t fallback);

}  // namespace Orvo
