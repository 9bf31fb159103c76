#pragma once

// cDlgMap: the map of the game world, the root "map" of the interface
// scene. Each location is a set of objects numbered by position: the
// clickable zone "zone%i", the picture "pict%i", the pop-up "logo%i", a
// lock and a task indicator (the scene's "lock" and "haveTasksIndicator"
// cloned into the zone once, under the location's name); "location%i"
// names it ("_sLocationName") and gives the text key of its full name
// ("_sFullname"). "locations" says how many there are ("_iNLocations", at
// most kMaxLocations). In the locations whose names contain "loc1_1" ..
// "loc7_1" the map uses its second set of objects ("mapBack2",
// "locations2", "zone2_%i" and so on).
//
// Visited locations show unlocked with their pictures, the first location
// of the current task carries its indicator, and "player" stands on the
// current location. Until the opening map was closed once (the game's map
// stage 0) zones only highlight; then a click selects a location (its
// pop-up with the full name and the travel button "changeLocBtn") and the
// travel button starts the journey. Closing the opening map raises the
// game variable "loc1_1_big_map_closed", which the stories' scripts read.
// A new map is built for every opening.

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/dialogs/SceneDialog.h"

namespace Orvo {

class SceneText;
class TaskList;
class cGame;

// One location of the map. The scene objects are the scene's, each may be
// missing.
struct MapLocation {
  std::string name;         // lower case: the location's name in the game
  std::string fullNameKey;  // lower case: the text table's key
  SceneObject* zone = nullptr;
  SceneObject* lock = nullptr;
  SceneObject* logo = nullptr;
  SceneObject* picture = nullptr;
  SceneObject* taskIndicator = nullptr;
  bool hasTask = false;
};

class cDlgMap : public cDialog {
 public:
  // More locations than this in "_iNLocations" is bad scene data: the map
  // then builds none.
  static constexpr int32_t kMaxLocations = 256;
  static constexpr const char* kClosedVariable = "loc1_1_big_map_closed";

  // The game screen outlives the dialog. A game whose opening map was
  // closed in an earlier session (the variable is saved) is at stage 1.
  cDlgMap(const std::string& sceneName, const std::string& rootId, int32_t dialogId, cDialog* parent, cGame* game);
  // A map removed without closing still counts as the opening map closed.
  ~cDlgMap() override;

  void Show(cMenu* owner) override;
  void Close() override;
  void MouseMove(int32_t x, int32_t y) override;
  // A move with a button held changes no hover.
  void MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  void OnCloseRequest(const std::string& name) override;

  void BuildLocations(bool plainSet);
  void FlagTaskLocation(TaskList& tasks);

  const std::vector<MapLocation>& GetLocations() const { return mLocations; }
  int32_t GetLocationCount() const { return mLocationCount; }
  // 1-based indexes; 0 for none.
  int32_t GetHovered() const { return mHovered; }
  int32_t GetSelected() const { return mSelected; }
  int32_t GetCurrent() const { return mCurrent; }

 private:
  // The declared count of the parent, or 0 (with a log line for bad data).
  static int32_t ReadLocationCount(const SceneObject& parent);
  SceneObject* Find(const std::string& id) { return FindObjectUnder(id, mRoot); }
  // The clone of the template under the id, into the zone, made once.
  SceneObject* FindOrCloneInto(const std::string& id, const std::string& templateId, SceneObject* zone);
  ScenePoint ZoneOriginInRoot(const MapLocation& location) const;
  void ApplyVisitedLocations();
  void PlacePlayer();
  void TravelTo(int32_t selected);
  void HideModalMiniGames();
  void ClosePopup();
  void Select(int32_t index);
  // The first close of the opening map.
  void CountOpeningMapClosed();

  cGame* mGame;  // not owned
  int32_t mLocationCount = 0;
  int32_t mHovered = 0;
  int32_t mSelected = 0;
  int32_t mCurrent = 0;
  std::vector<MapLocation> mLocations;
  SceneObject* mPlayer = nullptr;
  SceneObject* mBackground = nullptr;
  SceneObject* mCloseButton = nullptr;
  SceneObject* mTravelButton = nullptr;
  SceneText* mFullName = nullptr;
};

}  // namespace Orvo
