// The game screen's own keys: Escape opens the pause menu, the digits jump
// to four fixed locations where the content has them, and in the debug mode
// (switched by the typed keyword) a few developer keys reveal, skip and dump.
// The scenes see every key release before the screen reacts to it.

#include "gameplay/screen/GameKeyboard.h"

#include "app/AppBase.h"
#include "core/util/StringUtils.h"
#include "gameplay/screen/Game.h"
#include "scene/files/AnimationContainer.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneTextHelpers.h"
#include "scene/script/SceneEvent.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {
namespace {

std::wstring gDebugKeyword = kDefaultDebugKeyword;

enum Key : int32_t {
  kKeyEscape = 27,
  kKeyH = 'H',
  kKeyM = 'M',
  kKeyQ = 'Q',
  kKeyS = 'S',
  kKeyT = 'T',
  kKeyW = 'W',
  kKeyF1 = 112,
  kKeyF5 = 116,
};

// The locations of the digit keys 1 to 4.
constexpr const char* kJumpLocations[] = {"intro_main", "loc1_1_final_slide", "loc_26_slideshow", "outro_main"};

void ShowDebugObjects(SceneObject& object, bool shown) {
  if (object.GetBoolProperty("_bDebug")) object.SetVisible(shown);
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling())
    ShowDebugObjects(*child, shown);
}

// Exit zones are the objects whose id begins with "to"; the ones shown here
// carry "_bCheat", so hiding them again leaves the others alone.
void RevealExitZones(SceneObject& object, bool reveal) {
  if (object.mId.starts_with("to")) {
    if (reveal && !object.mBaseTransform.mVisible) {
      object.SetProperty("_bCheat", "1");
      object.SetVisible(true);
    } else if (!reveal && GetProperty(object, "_bCheat") == "1") {
      object.SetProperty("_bCheat", "0");
      object.SetVisible(false);
    }
  }
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling())
    RevealExitZones(*child, reveal);
}

// The debug log holds lines, so a text of several goes in line by line.
void LogLines(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    DebugLog("%s", text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::wstring ReadDebugKeywordSetting() {
  std::string word;
  if (gApp == nullptr || !gApp->ReadRegistryString(kDebugKeywordSetting, &word) || word.empty())
    return kDefaultDebugKeyword;
  return StringToWide(word);
}

void SetDebugKeyword(const std::wstring& word) { gDebugKeyword = word.empty() ? kDefaultDebugKeyword : word; }

const std::wstring& GetDebugKeyword() { return gDebugKeyword; }

void cGame::KeyChar(wchar_t character) {
  cMenu::KeyChar(character);
  AppendTypedKey(character);
  if (ConsumeTypedWord(gDebugKeyword)) gDebugMode = !gDebugMode;
}

void cGame::KeyUp(int32_t key) {
  cMenu::KeyUp(key);
  if (mLocationHost != nullptr) mLocationHost->KeyUp(key);

  if (key >= '1' && key <= '4') {
    const char* location = kJumpLocations[key - '1'];
    // Content without that location would leave the player in an empty one
    // with no way out, saved there.
    if (!SceneFileExists(location)) {
      DebugLog("Key %c: the content has no location %s", static_cast<char>(key), location);
      return;
    }
    ChangeLocation(location, location, false, 0.0f, 0.0f);
    return;
  }
  if (key == kKeyEscape) {
    OnButtonClick("btnMenu");
    return;
  }
  if (!gDebugMode) return;

  SceneObject* location = GetLocationRoot();
  switch (key) {
    case kKeyH:
      mHintButtonShown = true;
      mDebugButtons = !mDebugButtons;
      break;
    case kKeyM:
      mDebugButtons = !mDebugButtons;
      for (const char* id : {"btnMap", "btnMask"}) {
        if (SceneObject* button = FindInterfaceObject(id)) button->SetVisible(mDebugButtons);
      }
      break;
    case kKeyQ:
      if (mLocationHost != nullptr && !mLocationHost->GetLayers().empty()) {
        SceneObject* top = mLocationHost->GetLayers().back();
        if (top->IsMiniGame()) {
          if (auto* game = dynamic_cast<SceneBaseGame*>(top)) game->Skip();
        }
      }
      break;
    case kKeyS:
      if (mHintBar.GetState() == HintBar::kCharging) mHintBar.ChargeNearlyFull();
      break;
    case kKeyT:
      if (location != nullptr) LogLines(mTaskList.Dump());
      break;
    case kKeyW:
      if (location != nullptr) location->DispatchEvent(SceneEvent(EVENT_WIN, mPhase), false);
      break;
    case kKeyF1:
      if (location != nullptr) ShowDebugObjects(*location, !mDebugObjects);
      mDebugObjects = !mDebugObjects;
      break;
    case kKeyF5:
      mExitZoneDebug = !mExitZoneDebug;
      ApplyExitZoneDebug();
      break;
    default:
      break;
  }
}

void cGame::ApplyExitZoneDebug() {
  if (SceneObject* location = GetLocationRoot()) RevealExitZones(*location, mExitZoneDebug);
}

}  // namespace Orvo
