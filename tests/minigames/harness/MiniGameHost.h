#pragma once

// The mini-game test harness: one location with one mini-game, run the way
// the game screen runs it, without the game screen. Every mini-game test
// program, the fuzz target of the saved properties and the test that plays
// every room of the demo stand on it. It links as the library
// silva_mg_harness (name it in the test folder's link.txt); it does not use
// GoogleTest, so a fuzz target links it too.
//
// What it gives:
//   content    a scene file from an XML string (AddScene), read by the real
//              loader from the host's own folder; images made in memory and
//              registered by id (AddImage, with SquareImage and DiscImage
//              for pixel hit tests), or a content folder such as demo/;
//   location   Enter loads a location in the game screen's order: host
//              reset (OnInit), stored state applied, the init event,
//              OnLoaded, then LoadState on the effectively visible objects;
//              SaveGame, Leave, ReEnter and SaveAndReload store the state as
//              the game screen does, destroy the host and read the scene
//              again, with the progress file encoded and decoded between;
//              ProgressBytes and UseProgress carry a progress file to a new
//              host, as a restarted program reads it;
//   game screen UseGameScreen puts the location in the game's own screen
//              (the content's interface scene), which loads, updates and
//              stores it; ChangeLocationThroughGameScreen then leaves it and
//              comes back by the screen's location change through the fade;
//   time       Tick runs 10 ms updates (the game screen's per-update flags
//              reset first), RunUntil ticks until a condition or a limit;
//   input      MouseDown, MouseMove, MouseUp and Click in screen coordinates
//              through the scene host's input path (each is kept as the
//              screen's last pointer position); ClickObject aims at the
//              centre of an object's world quad; PressButton passes a scene
//              button's name down the location as the game screen does
//              ("btn_skip" skips an active game), and a scene button clicked
//              with the mouse reports to the harness, which does the same;
//   sounds     Sounds() lists every sound asked for, in order: "once <id>"
//              for a one-shot through the application object, "loop <id>"
//              and "stop <id>" for looping ones through the game screen;
//   seeds      SetSeeds for the three random sources (the game seed, the
//              effect seed and our shuffle generator), put back when the
//              host goes;
//   stopping   StoppingPlayer (StoppingPlayer.h) runs a solver through the
//              host and stops it after its n-th input, some ticks later or
//              in the middle of a press, so a test can leave the location
//              there (mgcore's leave_anywhere_test does, for every room);
//   status     Game() finds the location's mini-game (the first object of a
//              mini-game type id), Status() its status; the fake game
//              screen's skip bar, skip button, hint and status flags and
//              monologs are readable fields (Screen()).
//
// Writing a game and its tests, start to end:
//   0. The game itself follows the recipe at the top of
//      sceneobjects/minigame/SceneBaseGame.h and minigames/README.md (class
//      in its folder, one line in RegisterMiniGames(), one row in the
//      README's table), using minigames/common for pointer, moves, looks,
//      sounds and random numbers. Its row in the catalogue test
//      (tests/minigames/mgcore/catalogue_test.cpp) names its class.
//   1. The test program (tests/minigames/<label>/): link.txt names
//      silva_mg_harness; the folder's name is the label and starts with
//      "mg" so that `ctest -L ^mg` runs it.
//   2. A fixture: a small scene in an XML string, made by a function in
//      tests/minigames/harness/fixtures/<group>/ (MiniGameFixture: the scene text,
//      the images it names, and the saved properties the game restores, for
//      the fuzz target). Add its row to the fixture table (Fixtures.cpp):
//      the fuzz target mgcore_restore then feeds random strings to every
//      property it lists. Seed its corpus (fuzz/corpus/mgcore_restore/) with
//      a few files whose first byte is the game's type id and whose lines
//      are values of those properties, in order.
//   3. Tests: MiniGameHost host; host.Install(fixture); host.Enter(name);
//      then ticks, clicks and checks of Game(), objects and Sounds(). A game
//      whose deal draws random numbers is tested from fixed seeds
//      (SetSeeds) and its deal read back from the scene, never assumed.
//   4. A solver (tests/minigames/harness/solvers/<group>/<Game>Solver.cpp): reads the
//      deal from the scene and plays the game to a win through the mouse
//      only (no field of the game is written), ticking as a player waits.
//      It takes a MiniGamePlayer& and uses only its calls: the recorded
//      play-through plays the real game with it.
//      Add its row to the solver table (Solvers.cpp). The tests play the
//      fixture with it, and the demo test plays the demo room with it.
//   5. The demo room: tools/makedemo/rooms/<Game>Room.cpp paints the room's
//      pictures, synthesises its sounds and writes its scene (see
//      tools/makedemo/rooms/Room.h); add its line to RoomList.cpp. The hub
//      "mg_hub" then has a door to it, and tests/minigames/mgcore plays it
//      to a win with the solver. Run tools/make_demo.sh and commit demo/;
//      when a rebase conflicts in demo/, take either side and run it again
//      (every file there comes from code).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "minigames/common/RandomSources.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneGeometry.h"
#include "scene/services/GameScreenServices.h"
#include "sceneobjects/minigame/SceneBaseGame.h"
#include "tests/minigames/harness/MiniGamePlayer.h"

namespace Orvo {

class AnimationCore;
class InterListener;
class cGame;
class SceneObject;
class SceneStateManager;
class cParticleSystem;

namespace mgtest {

class HarnessApp;
class HarnessCache;

// How many picture files the harness has decoded in this process. Each file
// is decoded once and copied into every host that asks for it: a host that
// asks for pictures decoded before adds nothing.
int PictureFilesDecoded();

// The game screen as the mini-games see it: what they ask is answered, what
// they tell it is kept in fields; sounds go to the host's list.
class HarnessScreen : public GameScreenServices {
 public:
  explicit HarnessScreen(std::vector<std::string>* sounds);
  ~HarnessScreen() override;

  int32_t PlaySound(const std::string& soundId, float volume, bool resumeAfterPause, bool loop) override;
  void StopSound(const std::string& soundId) override;
  bool ShowMonolog(const std::string& textId) override;
  std::string GetCarriedItemName() const override { return carriedItem; }
  bool GetLastPointer(ScenePoint* point) const override;
  cParticleSystem* GetParticleSystem() override;
  bool IsDebugMode() const override { return debugMode; }
  void CountSkipRequest() override { ++skipRequests; }
  void ResetSkipRequests() override { skipRequests = 0; }
  void SetSkipReady(bool ready) override { skipReady = ready; }
  void SetSkipBar(float value) override { skipBar = value; }
  void SetSkipButton(int32_t state, bool transition, int32_t alpha) override;
  void SetHintAllowed(bool allowed) override { hintAllowed = allowed; }
  int32_t GetMiniGameStatus() const override { return miniGameStatus; }
  void SetMiniGameStatus(int32_t status) override { miniGameStatus = status; }
  void ChangeInterface(const std::string& type, const std::string&, const std::string&, const std::string&,
                       const std::string&, bool) override {
    interfaces.push_back(type);
  }
  void RequestSaveAndQuit() override { ++saveAndQuitRequests; }

  // What the game screen resets before the location updates.
  void StartUpdate();

  std::string carriedItem;
  // Where the last mouse message the host passed down went, screen
  // coordinates; none before the first.
  bool pointerMoved = false;
  ScenePoint pointer;
  bool debugMode = false;
  int32_t skipRequests = 0;
  bool skipReady = false;
  float skipBar = 0.0f;
  int32_t skipButtonState = 0;
  int32_t skipButtonAlpha = 0;
  bool hintAllowed = true;
  int32_t miniGameStatus = 0;
  std::vector<std::string> monologs;
  // The play modes asked for, in order, and the save-and-return requests.
  std::vector<std::string> interfaces;
  int32_t saveAndQuitRequests = 0;

 private:
  std::vector<std::string>* mSounds;
  std::unique_ptr<cParticleSystem> mParticles;
};

// A small scene, its images and what the game restores from saved state.
struct MiniGameFixture {
  std::string name;      // scene file and root object
  std::string sceneXml;  // the whole file
  // Images by id, made afresh for every host.
  std::vector<std::pair<std::string, std::function<std::unique_ptr<MemoryImage>()>>> images;
  // Saved properties the game reads back: object id and property name.
  std::vector<std::pair<std::string, std::string>> restoredProperties;
  int32_t gameTypeId = 0;
};

// The solvers play it through MiniGamePlayer, the recorded play-through
// plays the real game through the same interface.
class MiniGameHost : public MiniGamePlayer {
 public:
  // Registers the scene object classes and the mini-games, installs the
  // game screen, a state manager, a resource cache and an application
  // object that records one-shot sounds, and keeps the seeds to put back.
  // contentFolder: where scene files and image files are read (a folder of
  // its own when empty; AddScene and AddImage fill it).
  explicit MiniGameHost(const std::filesystem::path& contentFolder = {});
  ~MiniGameHost() override;
  MiniGameHost(const MiniGameHost&) = delete;
  MiniGameHost& operator=(const MiniGameHost&) = delete;

  // ---- Content ----
  // Writes "data/<name>.xml".
  void AddScene(const std::string& name, const std::string& xml);
  // Before the first Enter (else it throws): the id's image in every scene.
  void AddImage(const std::string& id, std::unique_ptr<MemoryImage> image);
  // The scene and images of a fixture.
  void Install(const MiniGameFixture& fixture);
  // Loads a game resource list of the content folder ("data\resources.xml"
  // of the demo): its groups load with their scenes, preloaded ones now.
  void UseResourceList(const std::string& listPath);

  // ---- Location ----
  // False (and no location) when the scene does not load.
  bool Enter(const std::string& scene, const std::string& rootId = std::string());
  // What the game screen does when the player leaves: the location's state
  // stored as a save stores it (SceneStateManager::StoreScene), the host
  // destroyed.
  void Leave();
  // What the game screen does when it writes the progress file: the
  // location's state stored (StoreScene), the file encoded. The location
  // stays.
  void SaveGame();
  // The last progress file (or the present state when none was written)
  // decoded into a new state manager, as a game loaded from disk. Needs no
  // location.
  void LoadProgress();
  // The bytes of the last progress file written (empty before the first).
  const std::vector<uint8_t>& ProgressBytes() const { return mProgress; }
  // A progress file written elsewhere (another host, as by an earlier run of
  // the program) becomes this host's: LoadProgress then reads it.
  void UseProgress(std::vector<uint8_t> progress) { mProgress = std::move(progress); }
  // Leave, the progress file written and read back, Enter again.
  bool ReEnter();
  // The same, but the saved objects are stored as they stand, without
  // asking the games for their state: for a test that writes a saved value
  // by hand, as an older or damaged progress file would hold it.
  bool ReEnterWithValuesAsSet();
  // SaveGame, the host destroyed, the file read back, Enter again: a game
  // quit and continued.
  bool SaveAndReload();
  bool IsEntered() const { return Location() != nullptr; }

  // ---- The game screen ----
  // Before the first Enter (else it throws): the location is the game
  // screen's own, in the content's interface scene "interface" as the game
  // runs it. The screen loads it (Enter), updates it with itself (Tick) and
  // stores it when it changes location; input still goes to the location's
  // host, the screen noting the pointer as its own input does, so the play
  // is the same as without it. No progress file is written. Leave, SaveGame,
  // LoadProgress and the ways back through a progress file are the host's
  // own and throw in this mode.
  void UseGameScreen();
  // The game screen's location change to the location it shows: the
  // darkening fade, the location stored and destroyed at the dark point,
  // loaded again, and the fade back; false when it does not come back.
  bool ChangeLocationThroughGameScreen();
  cGame* GameScreen() const { return mGameScreen.get(); }

  SceneObject* Root() const;
  SceneObject* Find(const std::string& id) const override;
  // The location's mini-game: the first object of a type id 55..100.
  SceneBaseGame* Game() const override;
  AnimationCore* Host() const { return Location(); }
  SceneStateManager& State() { return *mState; }

  // ---- Time ----
  // Runs the location's updates (RunUntil waits for a condition).
  void Tick(int32_t count = 1) override;
  int64_t TicksRun() const { return mTicks; }

  // ---- Input, screen coordinates ----
  // (Click, Drag and ClickObject are made of these, in MiniGamePlayer.)
  void MouseMove(float x, float y) override;
  void MouseDown(float x, float y, int32_t clickCount = 1) override;
  void MouseUp(float x, float y, int32_t clickCount = 1) override;
  // A scene button's name, passed down the location.
  void PressButton(const std::string& name) override;

  // ---- Sounds ----
  const std::vector<std::string>& Sounds() const { return mSounds; }
  int32_t CountSound(const std::string& entry) const;
  void ClearSounds() { mSounds.clear(); }

  // ---- Seeds and screen ----
  void SetSeeds(const MiniGameSeeds& seeds) { SetMiniGameSeeds(seeds); }
  HarnessScreen& Screen() { return *mScreen; }

  // ---- Images made in memory ----
  // One colour, opaque where the alpha byte says so.
  static std::unique_ptr<MemoryImage> SquareImage(int32_t width, int32_t height, uint32_t argb);
  // A disc of the colour on transparent corners: pixel hit tests miss there.
  static std::unique_ptr<MemoryImage> DiscImage(int32_t diameter, uint32_t argb);

 private:
  void WriteResourceList();
  void EncodeProgress();
  void ReadResourceListOnce();
  // The location's host: the host's own, or the game screen's.
  AnimationCore* Location() const;
  void RefuseWithGameScreen(const char* what) const;

  std::filesystem::path mFolder;
  bool mOwnFolder = false;
  std::filesystem::path mSavedCurrent;
  MiniGameSeeds mSavedSeeds;
  std::vector<std::string> mSounds;
  std::unique_ptr<HarnessApp> mApp;
  std::unique_ptr<HarnessScreen> mScreen;
  std::unique_ptr<SceneStateManager> mState;
  std::unique_ptr<HarnessCache> mCacheHost;
  std::unique_ptr<AnimationCore> mHost;
  std::unique_ptr<cGame> mGameScreen;
  // Scene buttons report their clicks here, as they do to the game screen.
  std::unique_ptr<InterListener> mButtonClicks;
  std::string mScene;
  std::string mRootId;
  std::string mResourceList;
  std::vector<std::string> mImageIds;
  std::vector<uint8_t> mProgress;
  int64_t mTicks = 0;
};

// The rooms the hub's doors lead to ("to_<room>" objects anywhere below the
// hub's root), in scene order, the hall's door left out.
inline std::vector<std::string> RoomsBehindTheHubsDoors(SceneObject* root) {
  std::vector<std::string> rooms;
  const std::function<void(SceneObject*)> walk = [&](SceneObject* object) {
    for (SceneObject* c = object->FirstChild(); c != nullptr; c = c->NextSibling()) {
      if (c->mId.starts_with("to_") && c->mId != "to_intro_hall") rooms.push_back(c->mId.substr(3));
      walk(c);
    }
  };
  if (root != nullptr) walk(root);
  return rooms;
}

}  // namespace mgtest
}  // namespace Orvo
