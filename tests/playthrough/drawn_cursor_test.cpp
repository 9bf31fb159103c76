// The game's own cursor in the program's pictures: the recorded play-through
// replayed as the program runs it, cut in the hall once the gem lies in the
// inventory, then the pointer held over the gem's cell and over the
// location. Every screenshot shows the drawn cursor image where the demo put
// the pointer, the arrow's point on the pointer's very pixel (where a click
// lands), and over the gem its help text as a tooltip on a backing of its
// own just above the gem's cell, hiding no part of it. Each cursor picture
// of the demo (the arrow, the hand, the look) points there.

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
#include "tests/playthrough/HallCut.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"
#include "tools/makedemo/GameData.h"
#include "tools/makedemo/story/StoryPlaces.h"

namespace Orvo {
namespace drawn_cursor_test {

namespace fs = std::filesystem;

using playthrough::At;
using playthrough::Inside;
using playthrough::TimedEvent;

using playthrough::CursorFound;
using playthrough::CursorPoint;
using playthrough::FindCursor;
using playthrough::FindCursorPoint;
using playthrough::PixelAt;

TEST(DrawnCursorReplay, ScreenshotsShowTheGamesCursorAtThePointerAndTheTooltipOverTheGem) {
  const fs::path content = fs::path(SILVA_SOURCE_DIR) / "demo";
  playthrough::HallCut hall;
  std::string error;
  ASSERT_TRUE(playthrough::CutInHall(content, &hall, &error)) << error;
  std::vector<std::pair<int32_t, int32_t>> shotsAt = hall.shotsAt;
  ASSERT_FALSE(shotsAt.empty()) << "no milestone before the hall";

  // The pointer over the gem's cell, a screenshot; over the location, another.
  const demo::Placement cell = demo::InventoryCell(0);
  const std::pair<int32_t, int32_t> overLocation{300, 260};
  const int32_t now = hall.now;
  const std::vector<TimedEvent> appended = {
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
  const fs::path scratch = fs::path(testing::TempDir()) / ("silva_drawn_cursor_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path demoFile = scratch / "cut.dmo";
  playthrough::WriteHallCut(hall, appended, demoFile);

  // Over the gem, just before its screenshot: the frame as drawn, and again
  // without the tooltip (its font taken away for that one frame).
  const int32_t overGemUpdate = now + 59;
  std::unique_ptr<ImageLib::Image> withTooltip;
  std::unique_ptr<ImageLib::Image> withoutTooltip;
  const auto frame = [&scratch](GameApp& app) {
    app.mWidgetManager->MarkAllDirty();
    app.DrawFrame();
    return ImageLib::ReadImage(WriteScreenshot(app.mDisplay.get(), (scratch / "frames").string() + "/"), false);
  };
  const playthrough::GameReplayOutcome outcome = playthrough::ReplayGame(
      content, scratch / "home", demoFile, false, [&](GameApp& app) {
        if (app.mUpdateCount != overGemUpdate || gSceneStateManager == nullptr) return;
        withTooltip = frame(app);
        Font* font = gSceneStateManager->GetTooltipFont();
        gSceneStateManager->SetTooltipFont(nullptr);
        withoutTooltip = frame(app);
        gSceneStateManager->SetTooltipFont(font);
      });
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

  // The tooltip's pixels: where the two frames over the gem differ.
  ASSERT_NE(withTooltip, nullptr) << "the replay never reached the update over the gem";
  ASSERT_NE(withoutTooltip, nullptr);
  int32_t changed = 0;
  int32_t onCell = 0;
  int32_t left = withTooltip->GetWidth(), top = withTooltip->GetHeight(), right = -1, bottom = -1;
  for (int y = 0; y < withTooltip->GetHeight(); ++y) {
    for (int x = 0; x < withTooltip->GetWidth(); ++x) {
      if (PixelAt(*withTooltip, x, y) == PixelAt(*withoutTooltip, x, y)) continue;
      ++changed;
      if (Inside(cell, x, y)) ++onCell;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GT(changed, 200) << "no tooltip drawn over the gem";
  EXPECT_EQ(onCell, 0) << "the tooltip covers the gem's cell";
  EXPECT_LT(bottom, cell.y - cell.h / 2) << "the tooltip is not above the gem's cell";
  EXPECT_TRUE(left <= cell.x && right >= cell.x) << "the tooltip is not over the gem's cell";
  // A backing fills the tooltip's box; letters alone leave most of it as it was.
  const int32_t box = (right - left + 1) * (bottom - top + 1);
  EXPECT_GE(changed * 100, box * 95) << "the tooltip has no backing: " << changed << " of " << box
                                     << " pixels of its box changed";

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
