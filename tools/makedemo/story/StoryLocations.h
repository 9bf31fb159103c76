#pragma once

// The story's locations, one file each; Story.cpp lists them in order.

#include "tools/makedemo/story/Story.h"

namespace demo::story {

StoryLocation OpeningLocation(const StoryOptions& options);
StoryLocation GardenLocation(const StoryOptions& options);
StoryLocation LibraryLocation(const StoryOptions& options);
StoryLocation WorkshopLocation(const StoryOptions& options);
StoryLocation GateLocation(const StoryOptions& options);

}  // namespace demo::story

#include "tools/makedemo/story/StoryPictures.h"

namespace demo::story {

// A half of the workshop's key as its inventory cell shows it.
Picture PaintKeyPart(Item item, int w, int h);

// A thing to find in a list location: its object and picture ids, what is
// painted in which tint and at what slant, and where it stands.
struct Thing {
  const char* id;
  const char* image;
  Item item;
  Color tint;
  Placement place;
  double angle;
};

}  // namespace demo::story
