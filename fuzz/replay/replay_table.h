#pragma once

// The fuzz targets built into the replay program, found by name
// (<label>_<name>, the file name of the target's source). The build generates
// the table from the sources in the folders of fuzz/.

#include <cstddef>
#include <cstdint>
#include <string_view>

struct FuzzTarget {
  const char* name;
  int (*run)(const uint8_t* data, size_t size);
};

// Null for a name that no target has.
const FuzzTarget* FindFuzzTarget(std::string_view name);
