// The developers' start (-playlocation) shows the game's own pointer as the
// whole game does: the cursor picture of the loading screen's scene drawn
// pixel-exact at the pointer in the program's screenshots, the system
// pointer hidden, and a tooltip beside the cursor when the game sets one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/devaids/Screenshot.h"
#include "core/util/StringUtils.h"
#include "render/image/files/ImageLib.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"

namespace Orvo {
namespace play_location_cursor_test {

namespace fs = std::filesystem;

constexpr int32_t kEnter = 300;  // the location loaded and faded in

// The cursor picture's opaque pixels found in the screenshot with their top
// left corner at the pointer, of all its opaque pixels.
struct CursorFound {
  int32_t matching = 0;
  int32_t opaque = 0;
};

CursorFound FindCursor(const ImageLib::Image& shot, const ImageLib::Image& cursor, int32_t px, int32_t py) {
  CursorFound found;
  for (int y = 0; y < cursor.GetHeight(); ++y) {
    for (int x = 0; x < cursor.GetWidth(); ++x) {
      const uint32_t c = cursor.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(cursor.GetWidth()) + x];
      if ((c >> 24) != 0xFF) continue;
      ++found.opaque;
      const int sx = px + x;
      const int sy = py + y;
      if (sx < 0 || sy < 0 || sx >= shot.GetWidth() || sy >= shot.GetHeight()) continue;
      const uint32_t s = shot.GetBits()[static_cast<size_t>(sy) * static_cast<size_t>(shot.GetWidth()) + sx];
      if ((s & 0xFFFFFF) == (c & 0xFFFFFF)) ++found.matching;
    }
  }
  return found;
}

// Light pixels in a band right of the cursor picture and under it, where the
// tooltip's text goes.
int32_t BrightBeside(const ImageLib::Image& shot, int32_t px, int32_t py) {
  int32_t bright = 0;
  for (int y = std::max(py - 40, 0); y < std::min(py + 70, shot.GetHeight()); ++y) {
    for (int x = std::max(px + 34, 0); x < std::min(px + 300, shot.GetWidth()); ++x) {
      const uint32_t p = shot.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(shot.GetWidth()) + x];
      if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 600) ++bright;
    }
  }
  return bright;
}

struct Seen {
  int32_t cursorKind = -1;     // the application's cursor kind at the end
  bool customCursors = false;  // the flag the scene overlay draws by
  std::string withTooltip;     // a screenshot with a tooltip text set
};

TEST(PlayLocationCursor, TheGamesCursorIsDrawnAtThePointerAndTheSystemPointerHidden) {
  const fs::path content = fs::path(SILVA_SOURCE_DIR) / "demo";
  std::unique_ptr<ImageLib::Image> cursor =
      ImageLib::ReadImage((content / "images" / "loading" / "cursor.png").string(), false);
  ASSERT_NE(cursor, nullptr);

  const struct {
    const char* name;
    const char* switches;
    int32_t x, y;
  } cases[] = {
      {"the first location, over the scene", "", 300, 260},
      {"a story location, over the panel", "-playlocation=story_garden", 300, 700},
      {"the gallery, over a door", "-playlocation=mg_hub", 520, 190},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(&c - cases);
    const fs::path home = fs::path(testing::TempDir()) / ("silva_play_cursor_" + tag);
    const fs::path file = home.parent_path() / ("silva_play_cursor_" + tag + ".dmo");
    // On the 3D path, as the recorded play-through of the whole game draws.
    playthrough::ScriptedDemo script(true);
    script.Wait(kEnter).MoveTo(c.x, c.y).Wait(60).Screenshot().Wait(20);
    script.Write(file);

    Seen seen;
    std::string dataFolder;
    playthrough::ReplayOptions options;
    options.switches = c.switches;
    const playthrough::ReplayOutcome outcome = playthrough::ReplayDemo(
        content, home, file, false,
        [&](PlayLocationApp& app) {
          dataFolder = GetAppDataFolder();
          seen.cursorKind = app.GetCursorKind();
          seen.customCursors = gUseCustomCursors;
          // The game sets a tooltip over what has one; it is drawn in the
          // font the game binds at its start.
          if (gSceneStateManager == nullptr) return;
          gSceneStateManager->SetTooltipText(L"HOW TO PLAY");
          app.mWidgetManager->MarkAllDirty();
          app.DrawFrame();
          seen.withTooltip = WriteScreenshot(app.mDisplay.get(), dataFolder);
          gSceneStateManager->SetTooltipText(L"");
        },
        options);
    std::error_code ignored;
    fs::remove(file, ignored);
    ASSERT_TRUE(outcome.started);

    EXPECT_TRUE(seen.customCursors);
    EXPECT_EQ(CursorShapeOfKind(seen.cursorKind), platform::CursorShape::kNone)
        << "the system pointer shows (cursor kind " << seen.cursorKind << ")";
    std::unique_ptr<ImageLib::Image> shot =
        ImageLib::ReadImage((fs::path(dataFolder) / "_screenshots" / "image1.png").string(), false);
    ASSERT_NE(shot, nullptr) << "no screenshot from the demo's key";
    const CursorFound found = FindCursor(*shot, *cursor, c.x, c.y);
    ASSERT_GT(found.opaque, 50);
    EXPECT_EQ(found.matching, found.opaque) << "the drawn cursor is not at the pointer";

    std::unique_ptr<ImageLib::Image> tooltip = ImageLib::ReadImage(seen.withTooltip, false);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_GT(BrightBeside(*tooltip, c.x, c.y), BrightBeside(*shot, c.x, c.y) + 100) << "no tooltip beside the cursor";
    fs::remove_all(home, ignored);
  }
}

}  // namespace play_location_cursor_test
}  // namespace Orvo
