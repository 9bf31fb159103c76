#pragma once

// The game's sound ids and their bound handles. The loading thread binds
// every id to the framework's sound of that resource id; the main thread
// reads the few handles game code plays directly once loading has finished.
// The table is data only: tools/makedemo writes the demo manifest from it.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Orvo {

inline constexpr size_t kGameSoundCount = 427;

// Ascending byte order of the id text.
extern const std::array<const char*, kGameSoundCount> kGameSoundIds;

// The framework's sound handle of each id of kGameSoundIds (same index);
// 0 until bound. Written by the loading thread, read by the main thread.
extern std::array<std::atomic<int32_t>, kGameSoundCount> gGameSounds;

// The index of an id in kGameSoundIds; kGameSoundCount when it is not there.
size_t FindGameSoundIndex(std::string_view id);
// The bound handle of an id; 0 when it is unknown or not bound.
int32_t GetGameSoundHandle(std::string_view id);

// The ids game code plays by handle rather than by name.
inline constexpr const char* kSoundButtonClick = "SOUND_BTN_CLK";
inline constexpr const char* kSoundInventoryTake = "SOUND_INVENTORY_TAKE";
inline constexpr const char* kSoundItemTake = "SOUND_ITEMTAKE";
inline constexpr const char* kSoundMergeItems = "SOUND_MERGEITEMS";
inline constexpr const char* kSoundSpyItem = "SOUND_ISPY_ITEM";

}  // namespace Orvo
