#pragma once

// Every scene of the demo is 1280 x 768: the 1024 x 768 play area in the
// middle, where everything a player can click stays, and a strip of side
// art either side. A 4:3 desktop's 1024 x 768 window shows the play area
// alone (the scene is centred, the strips cut off); a wide desktop's
// 1280 x 768 window shows the whole scene, unstretched.

#include <string>

namespace demo {

inline constexpr int kSceneWidth = 1280;
inline constexpr int kPlayWidth = 1024;
inline constexpr int kSideWidth = (kSceneWidth - kPlayWidth) / 2;

// Two sprites, "<idPrefix>_left" and "<idPrefix>_right", in the play
// area's space: the side strips painted with the play-area-wide picture of
// the texture given (its SidesId picture, WidePicture.h), centred at height
// centreY, each beyond its edge of the play area.
std::string SideStrips(const std::string& idPrefix, const std::string& texture, int centreY, int height);

// The play area: an object standing at its left edge, holding the children
// given (placed as in a 1024 x 768 scene).
// The id tells two play areas of one parent apart.
std::string PlayArea(const std::string& children, const std::string& id = "play_area");

// Each object element of the text (siblings, one after the other) standing
// at the play area's left edge itself, the side strips of the first
// full-scene sprite among its children added as WidenScene does: for the
// roots of dialogs, whose code places their parts in the root's own space.
std::string RootsIntoPlayArea(const std::string& objects);

// Which objects of a scene the game binds as roots: the scene's root (a
// location, a room, the loading screen), or each object right below it (the
// menus and their dialogs).
enum class WidenRoots { kSceneRoot, kEachChildOfTheRoot };

// The scene text of a 1024 x 768 scene laid out for 1280 x 768. The scene's
// own root stays where the fit puts it and its children move, unchanged,
// into a play area (PlayArea): the game works in that root's space, draws
// its particles there and clones objects from one scene's root into
// another's. Roots below it (kEachChildOfTheRoot) stand at the play area's
// edge themselves (RootsIntoPlayArea). The first full-scene sprite of each
// gets the side strips painted with its picture (SideStrips), so that
// picture must have them. A text that is not a 1024 x 768 scene comes back
// unchanged.
std::string WidenScene(const std::string& scene, WidenRoots roots = WidenRoots::kSceneRoot);

}  // namespace demo
