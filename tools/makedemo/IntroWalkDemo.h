#pragma once

// The developers' walk through the first two locations ("intro_walk.dmo",
// played with -playlocation), made without a player: a demo file whose
// input finds the three listed objects of the glade, takes the gem, walks
// through the arch into the hall, picks the gem up from the inventory and
// sets it on the pedestal, then closes the window.
// Every click aims at an object's placement in the scene data, so the demo
// stays right when the pictures change. Positions are window pixels of a
// 1024 x 768 window, where the scenes are drawn one to one.

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// The whole demo file.
std::vector<uint8_t> IntroWalkDemoFile();

}  // namespace demo
