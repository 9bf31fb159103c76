// The game's own cursor in the program's pictures: the recorded play-through
// replayed as the program runs it, cut in the hall once the gem lies in the
// inventory, then the pointer held over the gem's cell and over the
// location. Every screenshot shows the drawn cursor image where the demo put
// the pointer, the arrow's point on the pointer's very pixel (where a click
// lands), and over the gem its help text as a tooltip under it. Each cursor
// picture of the demo (the arrow, the hand, the look) points there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "app/devaids/Screenshot.h"
#include "core/util/BitBuffer.h"
#include "core/util/ProductInfo.h"
#include "core/util/StringUtils.h"
#include "platform/window/Messages.h"
#include "render/image/files/ImageLib.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "tests/playthrough/CursorInShot.h"
#include "tests/playthrough/GameReplay.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"
#include "tools/makedemo/GameData.h"
#include "tools/makedemo/story/StoryPlaces.h"

namespace Orvo {
namespace drawn_cursor_test {

namespace fs = std::filesystem;

struct TimedEvent {
  int32_t update = 0;
  DemoEvent event;
};

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream's events with their updates; the fillers that bridge long
// gaps are left out (writing them again makes new ones).
std::vector<TimedEvent> ReadEvents(Buffer& stream) {
  std::vector<TimedEvent> events;
  int32_t update = 0;
  while (DemoHeaderFits(stream)) {
    TimedEvent timed;
    ReadDemoEventStart(stream, update, timed.event);
    if (!ReadDemoEventPayload(stream, timed.event)) break;
    timed.update = update;
    if (!timed.event.Is(DemoCommand::Filler)) events.push_back(timed);
  }
  return events;
}

bool Inside(const demo::Placement& at, int32_t x, int32_t y) {
  return x >= at.x - at.w / 2 && x < at.x + at.w / 2 && y >= at.y - at.h / 2 && y < at.y + at.h / 2;
}

// The pointer as the events leave it.
struct Pointer {
  int32_t x = 0;
  int32_t y = 0;
  void Follow(const DemoEvent& e) {
    if (e.Is(DemoCommand::MousePosition)) {
      x = e.mX;
      y = e.mY;
    } else if (e.Is(DemoMessage::MouseMove)) {
      x += e.mX;
      y += e.mY;
    }
  }
};

bool IsPress(const DemoEvent& e) { return e.Is(DemoMessage::MouseButton) && e.mFlag; }
bool IsScreenshotKey(const DemoEvent& e) { return e.Is(DemoCommand::KeyDown) && e.mValue == platform::VK_F11; }

DemoEvent At(DemoCommand code, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
  DemoEvent e = DemoEvent::Command(code);
  e.mX = x;
  e.mY = y;
  e.mValue = value;
  return e;
}

using playthrough::BrightBeside;
using playthrough::CursorFound;
using playthrough::CursorPoint;
using playthrough::FindCursor;
using playthrough::FindCursorPoint;
using playthrough::PixelAt;

TEST(DrawnCursorReplay, ScreenshotsShowTheGamesCursorAtThePointerAndTheTooltipOverTheGem) {
  const fs::path content = fs::path(SILVA_SOURCE_DIR) / "demo";
  const std::vector<uint8_t> bytes = ReadBytes(content / "playthrough.dmo");
  DemoFileHeader header;
  Buffer stream;
  std::string error;
  ASSERT_TRUE(ParseDemoFile(bytes.data(), bytes.size(), kProductVersion, header, stream, error)) << error;
  const std::vector<TimedEvent> events = ReadEvents(stream);

  // The cut: the first event after the click on the arch into the hall (made
  // after the gem was taken); the walk waited for the hall before it.
  Pointer pointer;
  std::vector<std::pair<int32_t, int32_t>> shotsAt;  // the pointer at each screenshot key
  bool gemTaken = false;
  bool archPressed = false;
  size_t cut = 0;
  for (size_t i = 0; i < events.size() && cut == 0; ++i) {
    const DemoEvent& e = events[i].event;
    pointer.Follow(e);
    if (IsScreenshotKey(e)) shotsAt.emplace_back(pointer.x, pointer.y);
    if (IsPress(e) && Inside(demo::place::kGem, pointer.x, pointer.y)) gemTaken = true;
    if (IsPress(e) && gemTaken && Inside(demo::place::kArchToHall, pointer.x, pointer.y)) archPressed = true;
    if (archPressed && e.Is(DemoMessage::MouseButton) && !e.mFlag) cut = i + 1;
  }
  ASSERT_GT(cut, 0u) << "the play-through never walks from the gem through the arch";
  ASSERT_LT(cut, events.size());
  ASSERT_FALSE(shotsAt.empty()) << "no milestone before the hall";

  // The pointer over the gem's cell, a screenshot; over the location, another.
  const demo::Placement cell = demo::InventoryCell(0);
  const std::pair<int32_t, int32_t> overLocation{300, 260};
  int32_t now = events[cut].update;
  std::vector<TimedEvent> appended = {
      {now, At(DemoCommand::MousePosition, cell.x, cell.y)},
      {now + 60, At(DemoCommand::KeyDown, 0, 0, platform::VK_F11)},
      {now + 61, At(DemoCommand::KeyUp, 0, 0, platform::VK_F11)},
      {now + 70, At(DemoCommand::MousePosition, overLocation.first, overLocation.second)},
      {now + 130, At(DemoCommand::KeyDown, 0, 0, platform::VK_F11)},
      {now + 131, At(DemoCommand::KeyUp, 0, 0, platform::VK_F11)},
      {now + 140, At(DemoCommand::Close)},
  };
  shotsAt.emplace_back(cell.x, cell.y);
  shotsAt.push_back(overLocation);

  Buffer cutStream;
  int32_t last = 0;
  int32_t count = 0;
  for (size_t i = 0; i < cut; ++i) {
    WriteDemoTimeField(cutStream, events[i].update, last, count);
    WriteDemoEventBody(cutStream, events[i].event);
  }
  for (const TimedEvent& timed : appended) {
    WriteDemoTimeField(cutStream, timed.update, last, count);
    WriteDemoEventBody(cutStream, timed.event);
  }
  header.mDemoLength = appended.back().update;  // the close is the last update
  std::erase_if(header.mMarkers, [&](const DemoMarker& m) { return m.second > header.mDemoLength; });
  const fs::path scratch = fs::path(testing::TempDir()) / ("silva_drawn_cursor_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path demoFile = scratch / "cut.dmo";
  {
    const std::vector<uint8_t> file = BuildDemoFile(header, cutStream);
    std::ofstream(demoFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }

  const playthrough::GameReplayOutcome outcome = playthrough::ReplayGame(content, scratch / "home", demoFile);
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.updates, outcome.demoLength);

  std::unique_ptr<ImageLib::Image> cursor =
      ImageLib::ReadImage((content / "images" / "loading" / "cursor.png").string(), false);
  ASSERT_NE(cursor, nullptr);
  const CursorPoint point = FindCursorPoint(*cursor);
  EXPECT_EQ(point.x, 0) << "the arrow's point is not the picture's top left pixel";
  EXPECT_EQ(point.y, 0) << "the arrow's point is not the picture's top left pixel";
  std::vector<std::unique_ptr<ImageLib::Image>> shots;
  for (size_t i = 0; i < shotsAt.size(); ++i) {
    const fs::path png = fs::path(outcome.dataFolder) / "_screenshots" / ("image" + std::to_string(i + 1) + ".png");
    shots.push_back(ImageLib::ReadImage(png.string(), false));
    ASSERT_NE(shots.back(), nullptr) << png;
    const auto [px, py] = shotsAt[i];
    SCOPED_TRACE("screenshot " + std::to_string(i + 1) + " at " + std::to_string(px) + "," + std::to_string(py));
    const CursorFound found = FindCursor(*shots.back(), *cursor, px, py);
    ASSERT_GT(found.opaque, 50);
    EXPECT_EQ(found.matching, found.opaque) << "the drawn cursor is not at the pointer";
    EXPECT_EQ(PixelAt(*shots.back(), px, py), point.colour) << "the arrow's point is not on the pointer's pixel";
  }
  const ImageLib::Image& overGem = *shots[shots.size() - 2];
  const ImageLib::Image& overScene = *shots.back();
  const int32_t tooltip = BrightBeside(overGem, cell.x, cell.y);
  const int32_t none = BrightBeside(overScene, cell.x, cell.y);
  EXPECT_GT(tooltip, none + 200) << "no tooltip text beside the cursor over the gem";

  const fs::path kept = fs::path(SILVA_BINARY_DIR) / "test_scratch";
  fs::create_directories(kept);
  std::error_code ignored;
  fs::copy_file(fs::path(outcome.dataFolder) / "_screenshots" / ("image" + std::to_string(shotsAt.size() - 1) + ".png"),
                kept / "drawn_cursor_tooltip.png", fs::copy_options::overwrite_existing, ignored);
  fs::remove_all(scratch, ignored);
}

// Each cursor picture the demo's scenes declare, drawn where the pointer
// is: in the workshop over the oil can the scene itself picks the hand; the
// look (what oiling the wheel leaves over it) and the plain arrow are then
// selected as the scene's scripts select them. In each screenshot the
// picture's point lies on the pointer's pixel and the rest follows it.
TEST(DrawnCursorReplay, EveryCursorPicturesPointIsOnThePointersPixel) {
  const fs::path content = fs::path(SILVA_SOURCE_DIR) / "demo";
  const int32_t px = demo::story::place::kWorkshopOilCan.x;
  const int32_t py = demo::story::place::kWorkshopOilCan.y;
  const std::string tag = std::to_string(getpid());
  const fs::path home = fs::path(testing::TempDir()) / ("silva_cursor_points_" + tag);
  const fs::path file = fs::path(testing::TempDir()) / ("silva_cursor_points_" + tag + ".dmo");
  playthrough::ScriptedDemo script(true);
  script.Wait(300).MoveTo(px, py).Wait(60).Screenshot().Wait(20);
  script.Write(file);

  std::string dataFolder;
  std::string hovered;
  std::vector<std::pair<std::string, std::string>> shots;  // cursor, screenshot
  playthrough::ReplayOptions options;
  options.switches = "-playlocation=story_workshop";
  const playthrough::ReplayOutcome outcome = playthrough::ReplayDemo(
      content, home, file, false,
      [&](PlayLocationApp& app) {
        dataFolder = GetAppDataFolder();
        if (gSceneStateManager == nullptr) return;
        const SceneObject* current = gSceneStateManager->GetCurrentCursor();
        if (current != nullptr) hovered = current->mId;
        for (const char* name : {"cursor_look", "cursor_regular"}) {
          gSceneStateManager->SetCursor(name, false);
          app.mWidgetManager->MarkAllDirty();
          app.DrawFrame();
          shots.emplace_back(name, WriteScreenshot(app.mDisplay.get(), dataFolder));
        }
      },
      options);
  std::error_code ignored;
  fs::remove(file, ignored);
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(hovered, "cursor_hand") << "the oil can did not give the hand";
  shots.insert(shots.begin(), {"cursor_hand", (fs::path(dataFolder) / "_screenshots" / "image1.png").string()});

  const std::pair<std::string, std::string> pictures[] = {
      {"cursor_regular", "cursor.png"}, {"cursor_hand", "cursor_hand.png"}, {"cursor_look", "cursor_look.png"}};
  for (const auto& [name, shotPath] : shots) {
    SCOPED_TRACE(name);
    std::string pictureName;
    for (const auto& [id, png] : pictures)
      if (id == name) pictureName = png;
    std::unique_ptr<ImageLib::Image> picture =
        ImageLib::ReadImage((content / "images" / "loading" / pictureName).string(), false);
    ASSERT_NE(picture, nullptr) << pictureName;
    const CursorPoint point = FindCursorPoint(*picture);
    EXPECT_EQ(point.x, 0) << "the point is not the picture's top left pixel";
    EXPECT_EQ(point.y, 0) << "the point is not the picture's top left pixel";
    std::unique_ptr<ImageLib::Image> shot = ImageLib::ReadImage(shotPath, false);
    ASSERT_NE(shot, nullptr) << shotPath;
    EXPECT_EQ(PixelAt(*shot, px, py), point.colour) << "the point is not on the pointer's pixel";
    const CursorFound found = FindCursor(*shot, *picture, px, py);
    ASSERT_GT(found.opaque, 50);
    EXPECT_EQ(found.matching, found.opaque) << "the drawn cursor is not this picture at the pointer";
  }
  fs::remove_all(home, ignored);
}

}  // namespace drawn_cursor_test
}  // namespace Orvo
