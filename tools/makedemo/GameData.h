#pragma once

// The data files of the bundled game's first locations: the game resource
// list, the task list, the interface scene and the two location scenes.
// Plain text made from code, the same on every run.

#include <string>

namespace demo {

// "data\resources.xml": the interface group (fonts and pictures loaded with
// the preload pass) and one group per location.
std::string ResourceListText();
// "data\task.xml": the story of the first two locations.
std::string TaskListText();
// "data\interface.xml": root "Root" with every object the game screen and
// its play modes bind.
std::string InterfaceSceneText();
// "data\intro_main.xml": the glade, its hidden objects, the gem and the way on.
std::string IntroMainSceneText();
// "data\intro_hall.xml": the hall with the pedestal the gem goes on.
std::string IntroHallSceneText();

}  // namespace demo
