#pragma once

// The hints the hidden-object modes share: a random group of the game
// screen's hint registry, shown as hint avatars at its objects.

#include <cstdint>

namespace Orvo {

class PlayModeHost;

// The group at RandomBelow(group count) on the game seed; nothing when the
// registry is empty.
void ShowRandomHintGroup(PlayModeHost& game);

}  // namespace Orvo
