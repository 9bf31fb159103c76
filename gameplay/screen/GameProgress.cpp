// The player's progress file as the game screen writes and reads it: its own
// fields and lists gathered into one record with the sections of the scene
// state manager, the INT_QUEST inventory, the hint bar and the task list,
// written atomically; read back only when the whole file checks out, then
// applied and the saved location and play mode restored.

#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/sound/SoundManager.h"
#include "gameplay/modes/InventoryInterface.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/GameInventoryAccess.h"
#include "platform/files/KeepAside.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/ByteBuffer.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {
namespace {

template <typename Write>
std::vector<uint8_t> SectionBytes(Write write) {
  ByteBuffer buffer;
  buffer.InitForWriting(0, true);
  write(buffer);
  return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetPosition());
}

// A reader over a section's bytes that the whole-file check has passed.
class SectionReader {
 public:
  explicit SectionReader(const std::vector<uint8_t>& bytes) {
    mBuffer.InitForReading(bytes.data(), static_cast<int32_t>(bytes.size()), false);
  }
  ByteBuffer& operator*() { return mBuffer; }

 private:
  ByteBuffer mBuffer;
};

const char* const kNeedleColours[] = {"yellow", "darkblue", "green", "red", "purple", "blue"};
const char* const kInstalledButtons[] = {"btnMap", "btnDoll", "btnMask", "btnBook", "btnBookNewPage"};

}  // namespace

bool cGame::SaveGame(const std::string& playerName) {
  // A carried scene object is saved in its place, visible.
  SceneObject* carriedObject =
      mCarried.carrying && mCarried.sourceCell == nullptr && !mCarried.notFade ? mCarried.object : nullptr;
  if (carriedObject != nullptr) carriedObject->SetVisible(true);
  AnimationCore* saved = mPreviousHost != nullptr ? mPreviousHost.get() : mLocationHost.get();
  if (saved != nullptr && saved->GetRoot() != nullptr && gSceneStateManager != nullptr)
    gSceneStateManager->StoreScene(*saved->GetRoot());

  ProgressRecord record;
  record.locationName = mLocationName;
  record.sceneName = mSceneName;
  record.tutorialId = mTutorialId;
  record.markedItem = mMarkedItem;
  record.hintButtonShown = mHintButtonShown;
  record.hintChargePaused = mHintChargePaused;
  record.hintBarState = static_cast<uint8_t>(mHintBar.GetState());
  record.hintBarCharge = mHintBar.GetCharge();
  record.balloonLocations = mBalloonLocations;
  record.showDust = mShowDust;
  record.reserved = mReservedBlock;
  if (gSceneStateManager != nullptr) {
    record.objectStates = SectionBytes([](ByteBuffer& out) { gSceneStateManager->WriteObjectStates(out); });
    record.variables = SectionBytes([](ByteBuffer& out) { gSceneStateManager->WriteVariables(out); });
  } else {
    record.objectStates = SectionBytes([](ByteBuffer& out) { out.WriteInt32(0); });
    record.variables = SectionBytes([](ByteBuffer& out) {
      out.WriteInt32(0);
      out.WriteInt32(0);
    });
  }
  const auto* inventory = dynamic_cast<const cInventoryInterface*>(GetMode(kInterfaceQuest));
  record.inventory = SectionBytes([&](ByteBuffer& out) {
    if (inventory != nullptr) {
      inventory->Save(out);
    } else {
      InventoryCellList().Save(out);
    }
  });
  record.tasks = SectionBytes([&](ByteBuffer& out) { mTaskList.Save(out); });
  for (const JournalPage& page : mJournalPages) {
    record.pages.push_back({page.pageName, page.phases, page.revealedPhases, page.current, page.number, page.showDust});
  }
  for (const VisitedLocation& location : mVisitedLocations) record.visited.push_back({location.name, location.blocked});
  // Sounds that resume by themselves after a pause are not kept.
  for (const SoundRecord& sound : mSounds) {
    if (!sound.resume) record.sounds.push_back({sound.name, sound.volume});
  }
  if (carriedObject != nullptr) carriedObject->SetVisible(false);

  // A run that did not start from the player's save (a developer's start at
  // another location, a recorded demo) must not replace it.
  if (mKeepProgressFile) return false;
  const bool written = WriteProgressFile(PlayerProgressFilePath(playerName), record);
  if (!written) {
    DebugLog("The progress of %s could not be saved; the last save is kept", playerName);
    // Once per screen: every location change would say it again.
    if (!mSaveFailureShown) {
      mSaveFailureShown = true;
      GetFrontEndServices().ShowPlayerMessage("Your progress could not be saved. The last save is kept.");
    }
  }
  return written;
}

// A file of another version or a damaged one would be replaced by the new
// game's first save: it is kept aside instead, and the player told.
void cGame::KeepUnreadableSave(const std::string& playerName, const std::string& path, ProgressLoadResult result) {
  const char* const why = result == ProgressLoadResult::kOtherVersion ? "is from another version" : "is damaged";
  const std::string keptAs = platform::KeepFileAside(path);
  if (keptAs.empty()) {
    DebugLog("The progress file of %s %s and could not be kept aside; a new game starts", playerName, why);
  } else {
    DebugLog("The progress file of %s %s; kept as %s, a new game starts", playerName, why, keptAs);
  }
  GetFrontEndServices().ShowPlayerMessage(std::string("Your saved game ") + why +
                                          " and cannot be loaded; a new game starts." +
                                          (keptAs.empty() ? "" : " The old file is kept as " + keptAs + "."));
}

bool cGame::LoadGame(const std::string& playerName) {
  ProgressRecord record;
  const std::string path = PlayerProgressFilePath(playerName);
  const ProgressLoadResult result = ReadProgressFile(path, &record);
  if (result != ProgressLoadResult::kLoaded) {
    if (result != ProgressLoadResult::kMissing) KeepUnreadableSave(playerName, path, result);
    return false;
  }

  mLocationName = record.locationName;
  mSceneName = record.sceneName;
  mTutorialId = record.tutorialId;
  mMarkedItem = record.markedItem;
  mHintButtonShown = record.hintButtonShown;
  mHintChargePaused = record.hintChargePaused;
  mHintBar.Restore(record.hintBarState, record.hintBarCharge);
  mBalloonLocations.insert(mBalloonLocations.end(), record.balloonLocations.begin(), record.balloonLocations.end());
  mShowDust = record.showDust;
  mReservedBlock = record.reserved;
  if (gSceneStateManager != nullptr) {
    SectionReader states(record.objectStates);
    gSceneStateManager->ReadObjectStates(*states);
    SectionReader variables(record.variables);
    gSceneStateManager->ReadVariables(*variables);
  }
  if (auto* inventory = dynamic_cast<cInventoryInterface*>(GetMode(kInterfaceQuest))) {
    SectionReader cells(record.inventory);
    inventory->Load(*cells);
  }
  SectionReader tasks(record.tasks);
  mTaskList.LoadState(*tasks);
  mJournalPages.clear();
  for (const JournalPageRecord& page : record.pages) {
    mJournalPages.push_back(
        JournalPage{page.showDust, page.current, page.number, page.pageName, page.phases, page.revealedPhases});
  }
  mVisitedLocations.clear();
  for (const VisitedLocationRecord& location : record.visited) {
    mVisitedLocations.push_back(VisitedLocation{location.name, location.blocked});
  }
  StopAllSounds();
  for (const RememberedSoundRecord& sound : record.sounds) {
    const int id = gApp != nullptr ? gApp->GetSoundIdByName(sound.name) : -1;
    if (id < 0) continue;
    SoundManager* manager = gApp->GetSoundManager();
    SoundInstanceRef instance =
        manager != nullptr ? manager->GetSoundInstance(static_cast<unsigned>(id)) : SoundInstanceRef();
    if (instance.expired()) continue;
    mSounds.push_back(SoundRecord{std::move(instance), sound.name, sound.volume, false});
  }

  LoadLocation();
  for (const auto& mode : mModes) {
    if (mode != nullptr) mode->AfterLoad();
  }
  std::string last[5];
  const char* const suffixes[] = {"_LAST_TYPE", "_LAST_PHASE", "_LAST_PARAM1", "_LAST_PARAM2", "_LAST_PARAM3"};
  if (gSceneStateManager != nullptr) {
    for (int i = 0; i < 5; ++i) last[i] = gSceneStateManager->GetStringVar(mLocationName + suffixes[i]);
  }
  ChangeInterface(last[0], last[1], last[2], last[3], last[4], true);

  FrontEndServices& frontEnd = GetFrontEndServices();
  if (!mTutorialId.empty()) {
    if (SceneObject* location = GetLocationRoot()) location->HideTutorialTree(mTutorialId);
    mRoot->HideTutorialTree(mTutorialId);
    if (frontEnd.GetShowTutorials()) SetTutorial(mTutorialId, true);
  }
  if (frontEnd.GetShowTutorials() && (mCurrentModeIndex == kInterfaceQuest || mCurrentModeIndex == kInterfacePare)) {
    ShowInventoryItemMark(mCurrentMode, mMarkedItem);
  }
  ResumeSounds();

  if (GetLocationRoot() != nullptr && gSceneStateManager != nullptr) {
    auto installed = [&](const std::string& variable) {
      int32_t value = 0;
      return gSceneStateManager->GetIntVar(variable, &value) && value > 0;
    };
    for (const char* colour : kNeedleColours) {
      if (!installed(std::string("install_needle_") + colour)) continue;
      if (SceneObject* needle = FindInterfaceObject(colour)) needle->SetVisible(true);
    }
    for (const char* button : kInstalledButtons) {
      if (!installed(std::string("install_") + button)) continue;
      if (SceneObject* object = FindInterfaceObject(button)) object->SetVisible(true);
    }
    // The two journal buttons stand in one place: with a page unread the
    // plain one, shown by the interface scene itself, gives way, or both
    // would show and reading the journal could not swap them back.
    if (installed("install_btnBookNewPage")) {
      if (SceneObject* book = FindInterfaceObject("btnBook")) book->SetVisible(false);
    }
  }
  return true;
}

}  // namespace Orvo
