#pragma once

// The particle presets that the game screen's own effects name (flying items'
// tails and bursts, hint sparks, the highlight of a clickable object), made
// from one spark picture until the front end brings the game's own set. The
// developer start into the game screen registers them so that these effects
// show; a name that is registered already is left as it is.

#include <string>
#include <vector>

namespace Orvo {

class Image;

// The names the game screen, its flying items and hints look up.
const std::vector<std::string>& GameScreenEffectPresetNames();
// Registers every name not yet known with the spark picture (may be null:
// the particles then draw nothing).
void RegisterSparkPresets(Image* spark);

}  // namespace Orvo
