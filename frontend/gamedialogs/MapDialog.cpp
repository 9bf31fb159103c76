// The map: building the locations from the scene, hover, selection, travel
// and the map stage.

#include "frontend/gamedialogs/MapDialog.h"

#include "core/util/StringUtils.h"
#include "frontend/gamedialogs/GameDialogSupport.h"
#include "gameplay/screen/Game.h"
#include "gameplay/tasks/TaskList.h"
#include "scene/effects/SceneEffect.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/drawables/SceneText.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

namespace {

// Locations whose names contain one of these show the map's second set.
constexpr const char* kSecondSetLocations[] = {"loc1_1", "loc2_1", "loc3_1", "loc4_1", "loc5_1", "loc6_1", "loc7_1"};
// The travel button and the full name stand this far below and above the
// selected zone; a pop-up whose top is above kPopupTopLimit moves down.
constexpr float kPopupOffsetX = 7.0f;
constexpr float kPopupOffsetY = 130.0f;
constexpr float kPopupTopLimit = 130.0f;
constexpr float kPopupShift = 50.0f;

// The id of the plain set, or of the second set (every "%i" is the index).
std::string SetName(bool plainSet, const char* plain, const char* second, int32_t index = 0) {
  return FormatString(plainSet ? plain : second, index);
}

// Clears the flag on the object and on each descendant one by one. Show relies on this: after it,
// whatever should appear must be turned on by its own call, so the set that was not chosen stays
// hidden.
void HideTree(SceneObject* object) {
  object->SetVisible(false);
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling()) HideTree(child);
}

void ShowIfPresent(SceneObject* object, bool visible = true) {
  if (object != nullptr) object->SetVisible(visible);
}

// The cast gives null both for a missing zone and for an object of another class, so either is
// skipped without an error and callers need no check of their own.
void SetZoneHighlight(SceneObject* zone, bool on) {
  auto* gameObject = dynamic_cast<SceneGameObject*>(zone);
  if (gameObject == nullptr) return;
  if (on) {
    gameObject->StartHighlight(false);
  } else {
    gameObject->StopHighlight();
  }
}

// Reads only the object's own flag; a hidden parent is not taken into account. A missing object
// counts as not shown, so a location without a lock is treated as unlocked.
bool IsShown(const SceneObject* object) { return object != nullptr && object->mBaseTransform.mVisible; }

// Every mini-game below the object.
template <class Visit>
void ForEachMiniGame(SceneObject* object, const Visit& visit) {
  for (SceneObject* child = object->FirstChild(); child != nullptr;) {
    // The sibling is read before the visit, so a visit that relinks the child does not derail the
    // walk. The child itself must survive the visit, because its own children are walked right
    // after it.
    SceneObject* next = child->NextSibling();
    if (auto* game = dynamic_cast<SceneBaseGame*>(child)) visit(*game);
    ForEachMiniGame(child, visit);
    child = next;
  }
}

}  // namespace

cDlgMap::cDlgMap(const std::string& sceneName, const std::string& rootId, int32_t dialogId, cDialog* parent,
                 cGame* game)
    : cDialog(sceneName, rootId, dialogId, parent), mGame(game) {
  if (mGame == nullptr || mGame->mMapStage != 0 || mGame->GetLocationRoot() == nullptr) return;
  int32_t closed = 0;
  if (gSceneStateManager != nullptr && gSceneStateManager->GetIntVar(kClosedVariable, &closed) && closed > 0) {
    // With the stage at 1, CountOpeningMapClosed returns early for this map, so the saved variable
    // is not raised again.
    mGame->mMapStage = 1;
  }
}

cDlgMap::~cDlgMap() { CountOpeningMapClosed(); }

// Runs from both Close and the destructor, yet counts once: the first call raises the stage from 0
// to 1 and the second then returns at the stage test. Without a loaded location nothing is counted
// and the stage stays 0.
void cDlgMap::CountOpeningMapClosed() {
  if (mGame == nullptr || mGame->mMapStage != 0 || mGame->GetLocationRoot() == nullptr) return;
  ++mGame->mMapStage;
  if (gSceneStateManager == nullptr) return;
  int32_t closed = 0;
  gSceneStateManager->GetIntVar(kClosedVariable, &closed);
  gSceneStateManager->SetIntVar(kClosedVariable, closed + 1);
}

// Hides the whole tree, then turns on one set of objects. The steps depend on each other:
// BuildLocations fills the records that the later calls search, and FlagTaskLocation must precede
// ApplyVisitedLocations, which reads hasTask to decide on the indicator.
void cDlgMap::Show(cMenu* owner) {
  HideTree(mRoot);
  mRoot->SetVisible(true);

  const std::string location = mGame != nullptr ? mGame->GetLocationName() : std::string();
  bool plainSet = true;
  for (const char* name : kSecondSetLocations) {
    if (location.find(name) != std::string::npos) {
      plainSet = false;
      break;
    }
  }
  mBackground = Find(SetName(plainSet, "mapBack", "mapBack2"));
  ShowIfPresent(mBackground);
  SceneObject* currentTask = Find(SetName(plainSet, "currentTask", "currentTask2"));
  SceneObject* currentPos = Find(SetName(plainSet, "currentPos", "currentPos2"));
  // The two are shown only as a pair; when one is missing from the scene, the other stays hidden
  // as well.
  if (currentTask != nullptr && currentPos != nullptr) {
    currentTask->SetVisible(true);
    currentPos->SetVisible(true);
  }
  mCloseButton = Find(SetName(plainSet, "btnCloseMap", "btnCloseMap2"));
  ShowIfPresent(mCloseButton);
  mTravelButton = Find("changeLocBtn");
  mFullName = dynamic_cast<SceneText*>(Find("locFullname"));
  ShowIfPresent(mTravelButton, false);
  ShowIfPresent(mFullName, false);

  mRoot->UpdateTransformTree();
  BuildLocations(plainSet);
  // Needed a second time because BuildLocations has added clones to the zones and moved the
  // indicators since the first pass, and PlacePlayer reads zone positions next.
  mRoot->UpdateTransformTree();
  PlacePlayer();
  if (mGame != nullptr) FlagTaskLocation(mGame->mTaskList);
  ApplyVisitedLocations();
  cDialog::Show(owner);
}

// A count over the limit is refused, not clamped: "256" gives 256 locations, while "257", "-1" or
// text that is no number gives 0 and a log line.
int32_t cDlgMap::ReadLocationCount(const SceneObject& parent) {
  const std::string text = GetProperty(parent, "_iNLocations");
  int count = 0;
  if (!ParseInt(text, &count) || count < 0) {
    DebugLog("map: \"%s\" of \"_iNLocations\" is no location count", text.c_str());
    return 0;
  }
  if (count > kMaxLocations) {
    DebugLog("map: %i locations in \"_iNLocations\", more than %i", count, kMaxLocations);
    return 0;
  }
  return count;
}

// Looking for the id first is what keeps a repeated Show from cloning again. Returns null when
// nothing has the id yet and the template or the zone is missing, so callers must check the
// result.
SceneObject* cDlgMap::FindOrCloneInto(const std::string& id, const std::string& templateId, SceneObject* zone) {
  if (SceneObject* existing = Find(id)) return existing;
  SceneObject* pattern = Find(templateId);
  if (pattern == nullptr || zone == nullptr) return nullptr;
  return pattern->Clone(id, zone);
}

// Puts each location in its starting state: picture hidden and lock shown, which
// ApplyVisitedLocations later reverses for the visited ones. Debug mode starts with pictures shown
// and locks hidden. The records are rebuilt from scratch, so an earlier hasTask does not carry
// over. Without the parent object the count stays 0 and no records exist.
void cDlgMap::BuildLocations(bool plainSet) {
  mLocationCount = 0;
  if (SceneObject* parent = Find(SetName(plainSet, "locations", "locations2"))) {
    parent->SetVisible(true);
    mLocationCount = ReadLocationCount(*parent);
  }
  mLocations.assign(static_cast<size_t>(mLocationCount), MapLocation());
  const bool debug = mGame != nullptr && mGame->IsDebugMode();
  for (int32_t i = 0; i < mLocationCount; ++i) {
    MapLocation& record = mLocations[static_cast<size_t>(i)];
    if (SceneObject* named = Find(SetName(plainSet, "location%i", "location2_%i", i))) {
      named->SetVisible(true);
      record.name = ToLowerString(GetProperty(*named, "_sLocationName"));
      record.fullNameKey = ToLowerString(GetProperty(*named, "_sFullname"));
    }
    record.zone = Find(SetName(plainSet, "zone%i", "zone2_%i", i));
    if (record.zone != nullptr) {
      SetZoneHighlight(record.zone, false);
      record.zone->SetVisible(true);
    }
    record.logo = Find(SetName(plainSet, "logo%i", "logo2_%i", i));
    record.picture = Find(SetName(plainSet, "pict%i", "pict2_%i", i));
    ShowIfPresent(record.picture, debug);
    // The clone's id is built from the record's name, so the name has to be read before this
    // point: "loc2_1" gives "loc2_1_haveTasksIndicator" here and "loc2_1_lock" below.
    record.taskIndicator = FindOrCloneInto(record.name + "_haveTasksIndicator", "haveTasksIndicator", record.zone);
    if (record.taskIndicator != nullptr) record.taskIndicator->PlaceAt(ScenePoint(0.0f, 0.0f));
    record.lock = FindOrCloneInto(record.name + "_lock", "lock", record.zone);
    ShowIfPresent(record.lock, !debug);
  }
  ShowIfPresent(Find("logo"));
}

// Goes through world coordinates because a zone may sit deeper in the tree than the objects placed
// beside it. A location without a zone yields a default point.
ScenePoint cDlgMap::ZoneOriginInRoot(const MapLocation& location) const {
  if (location.zone == nullptr) return ScenePoint();
  return mRoot->WorldToLocal(location.zone->GetWorldOrigin());
}

void cDlgMap::PlacePlayer() {
  mPlayer = Find("player");
  if (mPlayer == nullptr || mGame == nullptr) return;
  mPlayer->SetVisible(true);
  const std::string location = mGame->GetLocationName();
  // Searches from the last location down, so when several names fit, the highest index wins. With
  // "loc2_1" at index 1 and "loc2_10" at index 9, the game location "loc2_10" contains both names
  // and is matched to index 9, making mCurrent 10.
  for (int32_t i = mLocationCount - 1; i >= 0; --i) {
    const MapLocation& record = mLocations[static_cast<size_t>(i)];
    if (location.find(record.name) == std::string::npos) continue;
    mPlayer->PlaceAt(ZoneOriginInRoot(record));
    mCurrent = i + 1;
    return;
  }
}

// The outer loop runs over the locations, so map order decides, not link order: with links to
// "loc3_1" and then "loc1_1", and "loc1_1" earlier on the map, "loc1_1" is flagged. At most one
// record is flagged per call, and none without a current task.
void cDlgMap::FlagTaskLocation(TaskList& tasks) {
  const Task* task = tasks.GetCurrentTask();
  if (task == nullptr) return;
  for (MapLocation& record : mLocations) {
    for (const std::string& link : task->locationLinks) {
      if (link.find(record.name) != std::string::npos) {
        record.hasTask = true;
        return;
      }
    }
  }
}

void cDlgMap::ApplyVisitedLocations() {
  if (mGame == nullptr) return;
  for (const VisitedLocation& visited : mGame->mVisitedLocations) {
    const std::string name = ToLowerString(visited.name);
    for (MapLocation& record : mLocations) {
      if (record.name != name) continue;
      // A visited location that is blocked keeps its lock and hidden picture, exactly like one
      // never visited.
      if (visited.blocked != 1) {
        ShowIfPresent(record.picture);
        ShowIfPresent(record.lock, false);
        ShowIfPresent(record.taskIndicator, record.hasTask);
      }
      break;
    }
  }
}

// Calls the base class's move handler directly, skipping the hover search below. mHovered keeps
// the zone from the last plain move, and MouseUp can still select it after a drag.
void cDlgMap::MouseDrag(int32_t x, int32_t y) { cDialog::MouseMove(x, y); }

void cDlgMap::MouseMove(int32_t x, int32_t y) {
  cDialog::MouseMove(x, y);
  if (gSceneStateManager != nullptr) gSceneStateManager->SetCursor("cursor_regular", false);
  if (mHovered != 0) SetZoneHighlight(mLocations[static_cast<size_t>(mHovered - 1)].zone, false);
  mHovered = 0;
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  for (int32_t i = 0; i < mLocationCount; ++i) {
    const MapLocation& record = mLocations[static_cast<size_t>(i)];
    // A locked zone is passed over, not treated as a hit, so an unlocked zone overlapping it can
    // still be hovered.
    if (IsShown(record.lock) || !ObjectContainsPoint(record.zone, px, py)) continue;
    if (mSelected != 0) {
      const SceneObject* popup = mLocations[static_cast<size_t>(mSelected - 1)].logo;
      // The open pop-up shields the zones under it: mHovered was already reset to 0, so a click on
      // the pop-up selects nothing beneath it.
      if (IsShown(popup) && ObjectContainsPoint(popup, px, py)) return;
    }
    mHovered = i + 1;
    SetZoneHighlight(record.zone, true);
    return;
  }
}

void cDlgMap::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  // The travel button is a scene button: its own click begins the close
  // during this release, and the journey must still start.
  const bool closedBefore = IsClosing();
  cDialog::MouseUp(x, y, clickCount);
  if (closedBefore || mGame == nullptr) return;
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  const bool travelAllowed = mGame->mMapStage > 0;
  if (travelAllowed && mSelected != 0) {
    if (ObjectContainsPoint(mTravelButton, px, py)) {
      TravelTo(mSelected);
      return;
    }
    // Closing resets mSelected to 0, so the comparison below also passes for the zone that was
    // selected. A click on that zone outside its pop-up therefore closes the pop-up and opens it
    // again.
    if (!ObjectContainsPoint(mLocations[static_cast<size_t>(mSelected - 1)].logo, px, py)) ClosePopup();
  }
  if (travelAllowed && mHovered != 0 && mHovered != mSelected) Select(mHovered);
  // Checked at every map stage, since the opening map must be closable before travel is allowed.
  // If either object is missing, no release closes the map here.
  if (mBackground != nullptr && mCloseButton != nullptr &&
      (!ObjectContainsPoint(mBackground, px, py) || ObjectContainsPoint(mCloseButton, px, py))) {
    BeginClose();
  }
}

// Expects a 1-based index of an existing location. Choosing the place where the player already
// stands just closes the map, with no location change.
void cDlgMap::TravelTo(int32_t selected) {
  if (selected != mCurrent) {
    mCurrent = selected;
    HideModalMiniGames();
    const std::string& name = mLocations[static_cast<size_t>(selected - 1)].name;
    mGame->ChangeLocation(name, name, false, 0.0f, 0.0f);
  }
  BeginClose();
}

// A modal mini-game left open in the location would cover the journey.
void cDlgMap::HideModalMiniGames() {
  SceneObject* location = mGame->GetLocationRoot();
  if (location == nullptr) return;
  const SceneEffect* fadeOut = FindSceneEffect(kBuiltInFadeOut);
  ForEachMiniGame(location, [fadeOut](SceneBaseGame& game) {
    const MiniGameStatus status = game.GetStatus();
    if (!game.IsModal() || (status != kMiniGameIdle && status != kMiniGameFinished)) return;
    // A game already fading out is left to finish its effect. The null test matters when the fade
    // effect is not found: otherwise a game with no effect would compare equal to it and stay
    // visible.
    if (game.mCurrentEffect != nullptr && game.mCurrentEffect == fadeOut) return;
    game.SetVisible(false);
  });
}

// Call only while something is selected: the index is mSelected - 1, so 0 would reach outside the
// vector. The reset comes last because the logo is looked up through it.
void cDlgMap::ClosePopup() {
  ShowIfPresent(mLocations[static_cast<size_t>(mSelected - 1)].logo, false);
  ShowIfPresent(mTravelButton, false);
  ShowIfPresent(mFullName, false);
  mSelected = 0;
}

// Takes a 1-based index. For a zone origin of (400, 150) the travel button goes to (407, 280) and
// the full name to (393, 20); y grows downwards.
void cDlgMap::Select(int32_t index) {
  mSelected = index;
  const MapLocation& record = mLocations[static_cast<size_t>(index - 1)];
  const ScenePoint origin = ZoneOriginInRoot(record);
  if (record.logo != nullptr) {
    record.logo->PlaceAt(origin);
    record.logo->SetVisible(true);
  }
  if (mTravelButton != nullptr) {
    mTravelButton->PlaceAt(ScenePoint(origin.mX + kPopupOffsetX, origin.mY + kPopupOffsetY));
    mTravelButton->SetVisible(true);
  }
  if (mFullName != nullptr) {
    mFullName->PlaceAt(ScenePoint(origin.mX - kPopupOffsetX, origin.mY - kPopupOffsetY));
    mFullName->SetVisible(true);
    mFullName->SetText(GetFrontEndServices().GetText(record.fullNameKey), true);
  }
  if (record.logo == nullptr) return;
  const SceneQuad top = record.logo->QuadToWorld(record.logo->GetLocalQuad());
  // A top edge at 90 is under the limit of 130, so logo, name and button each move down by 50 and
  // keep their spacing; an edge at exactly 130 stays. The cast in the loop gives the braced list a
  // single element type, which it needs to compile.
  if (top.mCorners[0].mY >= kPopupTopLimit) return;
  for (SceneObject* part : {record.logo, static_cast<SceneObject*>(mFullName), mTravelButton}) {
    if (part == nullptr) continue;
    const ScenePoint at = part->mCombinedTransform.mPosition;
    part->PlaceAt(ScenePoint(at.mX, at.mY + kPopupShift));
  }
}

void cDlgMap::Close() {
  CountOpeningMapClosed();
  cDialog::Close();
}

void cDlgMap::OnCloseRequest(const std::string& name) {
  if (mGame != nullptr) ResumeGameAfterDialog(*mGame);
  cDialog::OnCloseRequest(name);
}

}  // namespace Orvo
