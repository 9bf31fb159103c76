// A run recorded live replays faithfully: the program records a player's
// run in one process, its input arriving at real-time pacing as a hand's
// does, and another process replays the recording at fast forward. Every
// update draws the same numbers from the game's generators, and the
// players' files the two runs leave are the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "minigames/RegisterMiniGames.h"
#include "platform/window/WindowHeadless.h"
#include "sceneobjects/controls/SceneTextList.h"
#include "tests/playthrough/LiveRun.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tools/makedemo/GameData.h"
#include "tools/makedemo/story/StoryPlaces.h"
#include "tools/makedemo/story/StoryWalk.h"

namespace Orvo::playthrough {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLiveModeVariable = "SILVA_LIVE_MODE";
constexpr const char* kLiveFolderVariable = "SILVA_LIVE_FOLDER";
constexpr const char* kLiveDemoVariable = "SILVA_LIVE_DEMO";
constexpr const char* kRoom = "mg_animals";

using GameRun = LiveRunApp<GameApp>;
using RoomRun = LiveRunApp<PlayLocationApp>;

template <class App>
void Press(App& app, const demo::Placement& at) {
  app.Click(at.x, at.y);
}

// The hint button; the trace notes the game generator around it.
template <class App>
void Hint(App& app, const std::string& where) {
  const uint32_t before = gGameRandomSeed;
  app.ClickOnScreen("btnHint");
  app.Wait(100);
  app.Note("hint in " + where + " " + std::to_string(before) + " " + std::to_string(gGameRandomSeed));
}

// A new player typed into the name dialog and accepted.
void NameAPlayer(GameRun& app, const std::u16string& name) {
  app.WaitUntil([&] { return app.FindOnScreen("name_edit") != nullptr; }, 6000, "the new player's name");
  app.Wait(40);
  app.Type(name);
  app.ClickOnScreen("btnOk");
  app.WaitUntil([&] { return app.FindOnScreen("name_edit") == nullptr; }, 600, "the name dialog to go");
}

// From the loading screen to the glade: a new player "Robin", what
// `atTheMenu` does there, the opening skipped with a click. `left` is where
// the play area starts in the window.
void StartANewGameToTheGlade(GameRun& app, int32_t left, const std::function<void()>& atTheMenu = {}) {
  // Updates follow the clock: a slow (sanitized, busy) machine loads for
  // many of them, so the limits are far beyond any need.
  app.WaitUntil([&] { return app.mLoadingCompleted.load(); }, 60000, "the loading to complete");
  app.Wait(100);
  app.Click(left + 512, 384);
  app.WaitUntil([&] { return gCurrentScreenIndex == kScreenMainMenu; }, 30000, "the main menu");
  NameAPlayer(app, u"Robin");
  if (atTheMenu) atTheMenu();
  app.Wait(100);
  app.ClickOnScreen("play");
  app.WaitUntil([&] { return app.FindOnScreen("btnNormal") != nullptr; }, 6000, "the difficulty");
  app.Wait(40);
  app.ClickOnScreen("btnNormal");
  app.WaitForLocation("story_opening");
  app.Wait(150);
  app.Click(left + 512, 384);
  app.WaitForLocation("intro_main");
}

// From the splash to the garden's masks, with a hint in the glade and one
// among the masks; the opening is skipped with a click.
void PlayTheGame(GameRun& app) {
  using namespace demo::place;
  using namespace demo::story;
  using namespace demo::story::place;
  StartANewGameToTheGlade(app, 0);
  app.Wait(50);
  Hint(app, "the glade");
  for (const demo::Placement& thing : {kShell, kFlower, kMushroom}) {
    Press(app, thing);
    app.Wait(kWaitFlight);
  }
  app.Wait(100);
  Press(app, kGem);
  app.Wait(kWaitFlight);
  Press(app, kArchToHall);
  app.WaitForLocation("intro_hall");
  app.Wait(50);
  Press(app, demo::InventoryCell(0));
  app.Wait(kWaitLift);
  Press(app, kPedestal);
  app.Wait(500);
  Press(app, kDoorToGlade);
  app.WaitForLocation("intro_main");
  app.Wait(50);
  Press(app, kGladeToGarden);
  app.WaitForLocation("story_garden");
  app.Wait(50);
  for (const demo::Placement& thing : {kGardenAcorn, kGardenSnail, kGardenFeather, kGardenRing}) {
    Press(app, demo::InventoryCell(0));
    app.Wait(kWaitLift);
    Press(app, thing);
    app.Wait(80);
  }
  app.Wait(70);
  app.Note("masks " + std::to_string(gGameRandomSeed));
  Hint(app, "the masks");
  Press(app, kGardenCoin);
  app.Wait(kWaitFlight);
  Press(app, kGardenButton);
  app.Wait(kWaitFlight);
  app.Close();
}

// Alt+Enter as a player presses it: Alt, then Return, let go in turn.
void AltEnter(GameRun& app) {
  using namespace platform;
  app.Post(WM_SYSKEYDOWN, VK_MENU, MakeKeyLParam(0x38, false, true, false, false));
  app.Wait(3);
  app.Post(WM_SYSKEYDOWN, VK_RETURN, MakeKeyLParam(0x1C, false, true, false, false));
  app.Wait(8);
  app.Post(WM_SYSKEYUP, VK_RETURN, MakeKeyLParam(0x1C, false, true, true, true));
  app.Wait(3);
  app.Post(WM_SYSKEYUP, VK_MENU, MakeKeyLParam(0x38, false, false, true, true));
  app.Wait(40);
}

void NoteTheMode(GameRun& app) { app.Note(app.mWindowed ? "windowed" : "full screen"); }

// At the menu, first start (full screen), Robin named: Alt+Enter (a window),
// a second player "Wren" whose own option takes the game full screen,
// Alt+Enter (a window), Robin chosen from the list again, the list closed.
// The mode is noted at every step.
void ChoosePlayersAmidModeSwitches(GameRun& app) {
  NoteTheMode(app);
  AltEnter(app);
  NoteTheMode(app);
  app.ClickOnScreen("btnProfile");
  app.WaitUntil([&] { return app.FindOnScreen("button_new_player") != nullptr; }, 600, "the players");
  app.Wait(40);
  app.ClickOnScreen("button_new_player");
  NameAPlayer(app, u"Wren");
  app.Wait(60);
  NoteTheMode(app);
  AltEnter(app);
  NoteTheMode(app);
  // Robin's line, the list's first.
  const auto* list = dynamic_cast<const SceneTextList*>(app.FindOnScreen("text_list"));
  if (list == nullptr || list->mLineHeight <= 0) throw LiveRunError("the players' list is not up");
  const SceneQuad quad = list->GetWorldQuad();
  app.Click(static_cast<int32_t>(std::lround(QuadCentre(quad).mX)),
            static_cast<int32_t>(quad.mCorners[0].mY) + list->mLineHeight / 2);
  app.Wait(40);
  app.ClickOnScreen("button3");
  app.WaitUntil([&] { return app.FindOnScreen("text_list") == nullptr; }, 600, "the players to close");
  NoteTheMode(app);
}

// A short start on a wide desktop, where the game draws 1280 x 768 and the
// play area stands 128 pixels in from the left: a new player, players chosen
// amid mode switches, the opening skipped with a click, two things found in
// the glade.
void PlayAWideStart(GameRun& app) {
  using namespace demo::place;
  const int32_t left = (app.mWidth - 1024) / 2;
  StartANewGameToTheGlade(app, left, [&] { ChoosePlayersAmidModeSwitches(app); });
  app.Wait(50);
  for (const demo::Placement& thing : {kShell, kFlower}) {
    app.Click(left + thing.x, thing.y);
    app.Wait(demo::story::kWaitFlight);
  }
  app.Note("drawn at " + std::to_string(app.mWidth) + " x " + std::to_string(app.mHeight));
  app.Close();
}

// The developers' start into the animals' room deals it; a click or two.
void PlayTheRoom(RoomRun& app) {
  app.WaitForLocation(kRoom);
  app.Note("dealt " + std::to_string(gGameRandomSeed));
  app.Wait(100);
  app.Click(300, 600);
  app.Wait(100);
  app.Close();
}

// Runs the app to its end, the script failing the test where it cannot go
// on; the trace.
template <class App>
std::string RunToTheEnd(App& app) {
  try {
    app.Run();
  } catch (const LiveRunError& error) {
    ADD_FAILURE() << error.what();
  }
  return app.Trace();
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Not a test of its own: the body of the process that plays or replays.
TEST(LiveRunChild, Runs) {
  const char* mode = std::getenv(kLiveModeVariable);
  const char* folderText = std::getenv(kLiveFolderVariable);
  if (mode == nullptr || folderText == nullptr) GTEST_SKIP() << "runs only as the live replay tests' child";
  const std::string kind(mode);
  const fs::path folder(folderText);
  const char* demoText = std::getenv(kLiveDemoVariable);
  const std::string demo = demoText != nullptr ? demoText : "";
  ScopedReplayFolders folders(fs::path(SILVA_SOURCE_DIR) / "demo", folder / "home", false);
  const ExitHook previousHook = SetExitHook(&RememberReplayExit);
  std::string trace;
  // The wide start is played on a desktop of 1920 x 1080 whose work area
  // takes the game's window (SDL's dummy display is too small for one).
  std::optional<ScopedMainWindowFactory> desktop;
  if (kind == "record-wide-game")
    desktop.emplace([]() -> platform::Window* { return new platform::WindowHeadless(); });
  if (kind == "record-game" || kind == "record-wide-game" || kind == "replay-game") {
    const bool live = kind != "replay-game";
    const bool wide = kind == "record-wide-game";
    auto app = std::make_unique<GameRun>(live ? "-record -demofile=live.dmo" : "-play=\"" + demo + "\"",
                                         live ? GameRun::Script(wide ? PlayAWideStart : PlayTheGame) : nullptr);
    // The dummy display is 1024 x 768; the game takes the desktop to be 16:9.
    if (wide) {
      app->mDesktopWidth = 1920;
      app->mDesktopHeight = 1080;
    }
    app->mDemoFastForward = !live;
    app->InitGame();
    RegisterMiniGames();
    SeedMiniGameRandom(app->mRandomSeed);
    trace = RunToTheEnd(*app);
  } else {
    const bool live = kind == "record-room";
    const std::string line = std::string("-playlocation=") + kRoom + " " +
                             (live ? "-record -demofile=live.dmo" : "-play=\"" + demo + "\"");
    auto app = std::make_unique<RoomRun>(line, live ? RoomRun::Script(PlayTheRoom) : nullptr);
    app->mDemoFastForward = !live;
    app->InitGame(false);
    app->StartPlayLocation();
    trace = RunToTheEnd(*app);
  }
  SetExitHook(previousHook);
  std::ofstream(folder / "trace.txt", std::ios::binary) << trace;
}

struct RunResult {
  std::string trace;                         // the update lines
  std::vector<std::string> notes;            // the script's notes
  std::map<std::string, std::string> saved;  // the per-user data files by name, the demo left out
  fs::path demo;                             // the recording, when one was made
};

RunResult RunChild(const std::string& mode, const fs::path& folder, const fs::path& demo = {}) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string self = std::string(SILVA_BINARY_DIR) + "/" SILVA_TEST_PROGRAM;
  std::string command = std::string(kLiveModeVariable) + "=" + mode + " " + kLiveFolderVariable + "='" +
                        folder.string() + "' ";
  if (!demo.empty()) command += std::string(kLiveDemoVariable) + "='" + demo.string() + "' ";
  command += "'" + self + "' --gtest_filter=LiveRunChild.Runs > '" + (folder / "log.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << mode << ": " << ReadWhole(folder / "log.txt");

  RunResult result;
  std::istringstream lines(ReadWhole(folder / "trace.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("# ", 0) == 0) result.notes.push_back(line.substr(2));
    else result.trace += line + "\n";
  }
  const fs::path data = folder / "home" / "data";
  if (fs::exists(data)) {
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      if (!entry.is_regular_file()) continue;
      if (entry.path().extension() == ".dmo") {
        result.demo = folder / entry.path().filename();
        fs::copy_file(entry.path(), result.demo, fs::copy_options::overwrite_existing);
        continue;
      }
      result.saved[fs::relative(entry.path(), data).string()] = ReadWhole(entry.path());
    }
  }
  return result;
}

fs::path ScratchFolder(const std::string& name) {
  return fs::temp_directory_path() / ("silva_live_" + name + "_" + std::to_string(std::random_device{}()));
}

// The note's last number differs from the one before it: the generator drew.
bool DrewDuring(const std::string& note) {
  std::istringstream words(note);
  std::vector<std::string> all;
  for (std::string word; words >> word;) all.push_back(word);
  return all.size() >= 2 && all[all.size() - 1] != all[all.size() - 2];
}

void ExpectFaithfulReplay(const RunResult& live, const RunResult& replay) {
  ASSERT_FALSE(live.trace.empty());
  EXPECT_TRUE(live.trace == replay.trace) << "the replay drew other numbers (first lines live:\n"
                                          << live.trace.substr(0, 400) << "\nreplay:\n"
                                          << replay.trace.substr(0, 400) << ")";
  ASSERT_FALSE(live.saved.empty());
  EXPECT_EQ(live.saved.size(), replay.saved.size());
  for (const auto& [name, bytes] : live.saved) {
    const auto other = replay.saved.find(name);
    ASSERT_NE(other, replay.saved.end()) << name << " was not saved by the replay";
    EXPECT_TRUE(bytes == other->second) << name << " differs";
  }
}

TEST(LiveReplay, AGamePlayedLiveReplaysDrawForDrawAndSavesTheSameBytes) {
  const fs::path folder = ScratchFolder("game");
  const RunResult live = RunChild("record-game", folder / "live");
  ASSERT_FALSE(live.demo.empty()) << "the live run left no recording";
  // The hints and the masks' order drew from the game generator.
  ASSERT_EQ(live.notes.size(), 3u);
  EXPECT_TRUE(DrewDuring(live.notes[0])) << live.notes[0];
  EXPECT_TRUE(DrewDuring(live.notes[2])) << live.notes[2];
  const RunResult replay = RunChild("replay-game", folder / "replay", live.demo);
  ExpectFaithfulReplay(live, replay);
  // Kept for a look when it failed.
  if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

// The players' file: the current player's name, then each record's name
// with its full-screen flag.
std::string PlayersOf(const RunResult& run) {
  std::string file;
  for (const auto& [name, bytes] : run.saved) {
    if (fs::path(name).filename() == "profilex.dat") file = bytes;
  }
  if (file.size() < 56) return "no players";
  auto name = [&](size_t at) {
    std::string text;
    for (size_t i = at; i + 1 < at + 40 && (file[i] != 0 || file[i + 1] != 0); i += 2) text += file[i];
    return text;
  };
  std::string text = "current " + name(10);
  for (size_t at = 56; at + 84 <= file.size(); at += 84)
    text += ", " + name(at) + (file[at + 40] != 0 ? " full screen" : " windowed");
  return text;
}

// Recorded on a wide desktop at 1280 x 768, replayed headless, where the
// game would draw 1024 x 768: the replay draws at the recording's size and
// leaves the same files. On the way a player's choice switches the mode and
// Alt+Enter switches it back: the replay switches where the live run did (to
// a window too, though SDL's dummy display has no room for one) and keeps
// the Alt+Enter's keys from the players' list, so the same player is chosen,
// keeps the same full-screen flag and plays the same game.
TEST(LiveReplay, ARunRecordedWideReplaysHeadlessToTheSameFiles) {
  const fs::path folder = ScratchFolder("wide");
  const RunResult live = RunChild("record-wide-game", folder / "live");
  ASSERT_FALSE(live.demo.empty()) << "the live run left no recording";
  ASSERT_EQ(live.notes, (std::vector<std::string>{"full screen", "windowed", "full screen", "windowed", "windowed",
                                                  "drawn at 1280 x 768"}));
  ASSERT_EQ(PlayersOf(live), "current Robin, Robin windowed, Wren windowed");
  ASSERT_TRUE(live.saved.count("Hollowmere/Silvaquen/Robin.dat")) << "Robin's game was not saved";
  const RunResult replay = RunChild("replay-game", folder / "replay", live.demo);
  ExpectFaithfulReplay(live, replay);
  EXPECT_EQ(PlayersOf(replay), PlayersOf(live));
  // Kept for a look when it failed.
  if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

TEST(LiveReplay, ARoomDealtLiveIsDealtAlikeOnReplay) {
  const fs::path folder = ScratchFolder("room");
  const RunResult live = RunChild("record-room", folder / "live");
  ASSERT_FALSE(live.demo.empty()) << "the live run left no recording";
  const RunResult replay = RunChild("replay-room", folder / "replay", live.demo);
  ExpectFaithfulReplay(live, replay);
  // Kept for a look when it failed.
  if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

}  // namespace
}  // namespace Orvo::playthrough
