// The recorded play-through, step by step. Waits follow what the game shows
// (a screen faded in, a location loaded, a dialog up) wherever the game
// tells; fixed waits only cover an animation the walk does not look into.

#include "tools/recordplaythrough/Walk.h"

#include <algorithm>
#include <cstdio>

#include "frontend/app/GameApp.h"
#include "frontend/screens/Fade.h"
#include "frontend/screens/ScreenIndex.h"
#include "gameplay/screen/Game.h"
#include "platform/window/Messages.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "tests/minigames/harness/Solvers.h"
#include "tools/makedemo/GameData.h"
#include "tools/makedemo/story/StoryWalk.h"
#include "tools/recordplaythrough/RealGamePlayer.h"

namespace silva_record {

namespace {

using Orvo::gGame;

// The name the new player types.
constexpr char16_t kPlayerName[] = u"Robin";
// Updates the loading thread gets after it started before the recording
// says it is done: the replay then waits for its own thread at that update.
constexpr int32_t kLoadingAllowance = 300;
// A dialog's scene fades in over 30 updates.
constexpr int32_t kDialogFade = 40;
// After a game has finished, before the way back is taken.
constexpr int32_t kAfterWin = 100;
// The effect scenes (type ids 96 and up) have no puzzle: they are watched
// this long.
constexpr int32_t kFirstShowOnlyType = 96;
constexpr int32_t kShowTime = 300;

class Walk {
 public:
  Walk(Driver& driver, const WalkOptions& options, Milestones* milestones)
      : mDriver(driver), mOptions(options), mMilestones(milestones) {}

  void Play() {
    try {
      PlayAll();
    } catch (const WalkError&) {
      if (mOptions.trace && Orvo::gSceneStateManager != nullptr)
        for (const auto& [name, value] : Orvo::gSceneStateManager->GetIntVars())
          std::fprintf(stderr, "  %s = %d\n", name.c_str(), value);
      throw;
    }
  }

  void PlayAll() {
    FrontEnd();
    for (const demo::story::LocationWalk& location : demo::story::StoryWalk()) {
      if (location.location == "mg_hub") {
        Hub();
      } else if (location.location == "credits") {
        Credits();
      } else {
        Arrive(location.location);
        for (const demo::story::WalkStep& step : location.steps) Step(step);
      }
    }
    Trace("closing the window");
    mDriver.Wait(100);
    mDriver.Close();
  }

 private:
  void Trace(const std::string& text) {
    if (mOptions.trace) std::fprintf(stderr, "[%7d] %s\n", mDriver.Now(), text.c_str());
  }

  void Shot(const std::string& name) {
    Trace("screenshot " + name);
    mDriver.Screenshot();
    mMilestones->names.push_back(name);
  }

  static bool FadeDone() {
    const Orvo::CFade* fade = Orvo::gGameApp != nullptr ? Orvo::gGameApp->GetFade() : nullptr;
    return fade == nullptr || fade->mState == Orvo::kFadeDone;
  }

  void WaitForScreen(int32_t screen, const std::string& what) {
    mDriver.WaitUntil([&] { return Orvo::gCurrentScreenIndex == screen && FadeDone(); }, 3000, what);
  }

  void WaitForLocation(const std::string& location) {
    mDriver.WaitUntil(
        [&] {
          return Orvo::gCurrentScreenIndex == Orvo::kScreenGame && FadeDone() && gGame != nullptr &&
                 gGame->GetLocationName() == location && gGame->mFadeState == 0 && gGame->GetLocationRoot() != nullptr;
        },
        3000, "the location " + location);
    mDriver.Wait(50);
  }

  // A dialog is up once its button shows; its scene fades in meanwhile.
  void WaitForDialog(const std::string& button) {
    mDriver.WaitUntil([&] { return mDriver.FindOnScreen(button) != nullptr; }, 600, "\"" + button + "\"");
    mDriver.Wait(kDialogFade);
  }

  void WaitGone(const std::string& id) {
    mDriver.WaitUntil([&] { return mDriver.FindOnScreen(id) == nullptr; }, 600, "\"" + id + "\" to go");
    mDriver.Wait(20);
  }

  void Click(const demo::Placement& at) { mDriver.Click(at.x, at.y); }

  // The centre of an object of the location (shown or not: the hub's doors
  // are clicked where they stand).
  Orvo::ScenePoint LocationCentre(const std::string& id) {
    RealGamePlayer player(mDriver);
    Orvo::SceneObject* object = player.Find(id);
    if (object == nullptr) throw WalkError{"the location has no \"" + id + "\""};
    return player.CentreOf(*object);
  }

  // ---- Front end ----
  void FrontEnd() {
    Trace("splash and loading");
    Orvo::GameApp& app = mDriver.App();
    mDriver.WaitUntil([&] { return app.mLoadingStarted.load(); }, 3000, "the loading thread to start");
    mDriver.Wait(kLoadingAllowance);
    mDriver.Command(Orvo::DemoEvent::Command(Orvo::DemoCommand::LoadingDone));
    mDriver.WaitUntil([&] { return app.mLoadingCompleted.load(); }, 3000, "the loading to complete");
    mDriver.Wait(100);
    Trace("a click on the loading screen");
    mDriver.Click(512, 384);
    WaitForScreen(Orvo::kScreenMainMenu, "the main menu");
    Trace("the new player's name");
    WaitForDialog("name_edit");
    mDriver.Type(kPlayerName);
    mDriver.ClickOnScreen("btnOk");
    WaitGone("name_edit");
    mDriver.Wait(100);
    Shot("menu_greeting");
    Trace("the players' list, then back");
    mDriver.ClickOnScreen("btnProfile");
    WaitForDialog("button3");
    mDriver.ClickOnScreen("button3");
    WaitGone("button3");
    Trace("play, normal difficulty");
    mDriver.ClickOnScreen("play");
    WaitForDialog("btnNormal");
    mDriver.ClickOnScreen("btnNormal");
  }

  // ---- The story ----
  // Where a location's steps begin, once it shows: the new game's glade hands
  // over to the opening at once, so the opening is waited for by its name.
  // The first sight of the glade is a milestone; the library, half done, is
  // where the walk pauses, saves, leaves and plays on.
  void Arrive(const std::string& location) {
    Trace("the location " + location);
    WaitForLocation(location);
    if (location == "intro_main" && !mSeenGlade) {
      mSeenGlade = true;
      Shot("first_location");
    }
    if (location == "story_library" && !mResumed) {
      // The pause menu and a save and leave where the story is half done:
      // "play" brings the player back into the library.
      mResumed = true;
      PauseAndResume();
      SaveLeaveAndPlay(location);
    }
  }

  void Step(const demo::story::WalkStep& step) {
    using demo::story::StepKind;
    Trace(step.note);
    switch (step.kind) {
      case StepKind::kClick:
        Click(step.target);
        break;
      case StepKind::kCellThenClick:
        Click(demo::InventoryCell(step.cell));
        mDriver.Wait(demo::story::kWaitLift);
        Click(step.target);
        break;
      case StepKind::kCellOnCell:
        Click(demo::InventoryCell(step.cell));
        mDriver.Wait(demo::story::kWaitLift);
        Click(demo::InventoryCell(step.onCell));
        break;
      case StepKind::kOpenJournal:
        Journal();
        break;
      case StepKind::kOpenMap:
        Map();
        break;
      case StepKind::kTravel:
        // A script may have opened the map already.
        if (mDriver.FindOnScreen("btnCloseMap") == nullptr) mDriver.ClickOnScreen("btnMap");
        WaitForDialog("btnCloseMap");
        Click(step.target);
        // The travel button follows the selected zone: aimed at where it
        // shows, not where the zone's picture suggests.
        mDriver.ClickOnScreen("changeLocBtn");
        break;
      case StepKind::kWait:
        break;
    }
    mDriver.Wait(step.wait);
  }

  // ---- The game screen's dialogs ----
  void Journal() {
    mDriver.ClickOnScreen(mDriver.FindOnScreen("btnBookNewPage") != nullptr ? "btnBookNewPage" : "btnBook");
    WaitForDialog("btnClose");
    Shot("journal");
    mDriver.ClickOnScreen("btnClose");
    WaitGone("btnClose");
  }

  void Map() {
    mDriver.ClickOnScreen("btnMap");
    WaitForDialog("btnCloseMap");
    Shot("map");
    mDriver.ClickOnScreen("btnCloseMap");
    WaitGone("btnCloseMap");
  }

  void PauseAndResume() {
    Trace("pause and resume");
    mDriver.ClickOnScreen("btnMenu");
    WaitForDialog("btnContinue");
    mDriver.ClickOnScreen("btnContinue");
    WaitGone("btnContinue");
  }

  void SaveLeaveAndPlay(const std::string& location) {
    Trace("save and leave, then play");
    mDriver.ClickOnScreen("btnMenu");
    WaitForDialog("btnExit");
    mDriver.ClickOnScreen("btnExit");
    WaitForScreen(Orvo::kScreenMainMenu, "the main menu after saving");
    mDriver.Wait(100);
    mDriver.ClickOnScreen("play");
    WaitForLocation(location);
  }

  // ---- The hub ----
  std::vector<std::string> HubRooms() {
    std::vector<std::string> rooms;
    Orvo::SceneObject* root = gGame->GetLocationRoot();
    std::vector<Orvo::SceneObject*> stack = {root};
    while (!stack.empty()) {
      Orvo::SceneObject* object = stack.back();
      stack.pop_back();
      for (Orvo::SceneObject* c = object->FirstChild(); c != nullptr; c = c->NextSibling()) stack.push_back(c);
      const std::string& id = object->mId;
      if (id.rfind("to_", 0) == 0 && id != "to_intro_hall" && id != "to_credits") rooms.push_back(id.substr(3));
    }
    std::sort(rooms.begin(), rooms.end());
    return rooms;
  }

  bool Wanted(const std::string& room) const {
    if (mOptions.rooms.empty()) return true;
    for (const std::string& r : mOptions.rooms)
      if (r == room) return true;
    return false;
  }

  void Hub() {
    // The hall's step into the gallery has been taken.
    WaitForLocation("mg_hub");
    Shot("hub");
    bool wonShot = false;
    for (const std::string& room : HubRooms()) {
      if (!Wanted(room)) continue;
      Trace("room " + room);
      mDriver.Click(LocationCentre("to_" + room));
      WaitForLocation(room);
      PlayRoom(room);
      if (!wonShot && room != mOptions.skippedRoom && HasGame()) {
        Shot("won_puzzle");
        wonShot = true;
      }
      mDriver.ClickOnScreen("to_mg_hub");
      WaitForLocation("mg_hub");
    }
    Trace("back to the hall");
    mDriver.Click(LocationCentre("to_intro_hall"));
  }

  bool HasGame() {
    RealGamePlayer player(mDriver);
    return player.Game() != nullptr;
  }

  void PlayRoom(const std::string& room) {
    RealGamePlayer player(mDriver);
    Orvo::SceneBaseGame* game = player.Game();
    if (game == nullptr) {
      mDriver.Wait(200);
      return;
    }
    if (room == mOptions.skippedRoom) {
      Skip(player, room);
    } else {
      const Orvo::mgtest::MiniGameSolver solve = Orvo::mgtest::FindSolver(game->mTypeId);
      if (solve == nullptr) {
        // The effect scenes are looked at, never won.
        if (game->mTypeId < kFirstShowOnlyType) throw WalkError{"no solver for the game of " + room};
        Trace("looking at " + room);
        mDriver.Wait(kShowTime);
        return;
      }
      std::string why;
      if (!solve(player, &why)) {
        // The real game's screen is not the harness's: where a solver's
        // moves do not win here, the player skips as any player may.
        std::fprintf(stderr, "recordplaythrough: the solver did not win %s (%s); skipped instead\n", room.c_str(),
                     why.c_str());
        Skip(player, room);
      }
    }
    mDriver.WaitUntil([&] { return Orvo::mgtest::IsSolved(player); }, 3000, room + " to be won");
    // The win's show runs until the game calls itself finished, which the
    // progress keeps.
    mDriver.WaitUntil([&] { return player.Status() == Orvo::kMiniGameFinished; }, 6000, room + " to finish");
    mDriver.Wait(kAfterWin);
  }

  void Skip(RealGamePlayer& player, const std::string& room) {
    Trace("skipping " + room + " once the skip button is ready");
    mDriver.WaitUntil([&] { return gGame->mSkipReady; }, 12000, "the skip button of " + room);
    mDriver.Wait(50);
    player.PressButton("btn_skip");
  }

  // ---- The end ----
  void Credits() {
    Trace("the credits");
    WaitForLocation("credits");
    mDriver.Wait(200);
    Shot("credits");
    mDriver.Click(512, 384);
    WaitForScreen(Orvo::kScreenMainMenu, "the main menu after the credits");
    mDriver.Wait(100);
  }

  Driver& mDriver;
  const WalkOptions& mOptions;
  Milestones* mMilestones;
  bool mSeenGlade = false;
  bool mResumed = false;
};

}  // namespace

void PlayWalk(Driver& driver, const WalkOptions& options, Milestones* milestones) {
  Walk(driver, options, milestones).Play();
}

}  // namespace silva_record
