#pragma once

// What the two chain-reaction games (Sequence and Sequence2) share: the
// eight elements of the chain in the order the run meets them, the pumpkin
// the start element shows for the gap after it, and the calls on an
// element's animation that drive a run (played and rewound with its
// children, the player's progress). A run hands on by watching progress,
// so an element whose animation has fewer than two keys never finishes:
// the scene gives every element of the chain a short animation.

#include <array>
#include <cstdint>

namespace Orvo {

class SceneObject;

// The chain's elements in the order the run checks them.
inline constexpr std::array<const char*, 8> kChainElementNames = {
    "Fugu", "CoupleStatue", "WaterCalabash", "Boat", "Birds", "Skull", "Statue", "Jaws"};

// Where an element stands and where it belongs on the track, both saved
// with the scene's object states.
inline constexpr const char* kChainCurrentPosition = "_iCurrentPosition";
inline constexpr const char* kChainTruePosition = "_iTruePosition";

// The start element shows one of four pumpkins, one per gap length.
inline constexpr int32_t kChainPumpkins = 4;

// The pumpkin for a run of `freeAfterStart` free places between the start
// and the next taken one: that number, the last pumpkin for three or more.
int32_t PumpkinForGap(int32_t freeAfterStart);

// Null objects are left alone and count as neither playing nor finished.
void PlayChain(SceneObject* object);
void RewindChain(SceneObject* object);
void StopChain(SceneObject* object);
bool IsChainPlaying(const SceneObject* object);
// 0 before the animation ran, 1 once it has run to its end.
float ChainProgress(const SceneObject* object);
// Shown and hidden at once; null is left alone.
void ShowChain(SceneObject* object, bool shown);

}  // namespace Orvo
