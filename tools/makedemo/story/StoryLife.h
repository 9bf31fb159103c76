#pragma once

// What makes the story's locations feel alive, added to the scenes the
// locations write: birds over the glade that scatter when the list is done
// and a first-click lesson, the garden's falling leaves, glints and pond,
// the library's wisp, curtain and the hero's spoken lines, the workshop's
// squeaking wheel and its oil can, the gate's notice and the door's burst.
// Each location's extra objects go in before the end of its root's
// children; their pictures are preloaded with the interface.

#include <string>
#include <utility>
#include <vector>

namespace demo::story {

// The scene with the location's living objects added (unchanged for a
// location that has none). Stops makedemo when the scene has no root
// children to add to.
// puzzleRooms is the gallery's puzzle count the gate waits for.
std::string WithLife(const std::string& location, std::string scene, int puzzleRooms = 0);
// The preloaded image rows of the living objects' pictures.
std::string LifeResourceRows();
// Paints them below <loose>images/life/; false when one cannot be written.
bool WriteLifePictures(const std::string& loose);
// Their texts: key, text.
std::vector<std::pair<std::string, std::string>> LifeTexts();
// The location's tasks with those the living objects add, in story order.
std::string WithLifeTasks(const std::string& location, std::string tasks);

}  // namespace demo::story
