#pragma once

// Saved values of a mini-game read back with range checks. Games keep their
// state in string properties ("%d" and "%f", written with SetIntProperty and
// SetFloatProperty); a progress file is outside input, so a value that is
// absent, malformed, outside its range or not a finite number reads as
// absent: the call returns false and leaves *value as it was.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvo {

class SceneObject;

// Decimal digits with an optional '-' (as "%d" writes them), from min to
// max, both included; a number too large to hold never wraps into range.
bool ReadSavedInt(const SceneObject& object, const std::string& name, int32_t min, int32_t max, int32_t* value);
// An index into a table of count entries: 0 .. count - 1.
bool ReadSavedIndex(const SceneObject& object, const std::string& name, size_t count, int32_t* index);
// A finite number.
bool ReadSavedFloat(const SceneObject& object, const std::string& name, float* value);
// "1"/"true" or "0"/"false".
bool ReadSavedFlag(const SceneObject& object, const std::string& name, bool* value);

}  // namespace Orvo
