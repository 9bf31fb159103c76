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
#include "tests/playthrough/CursorInShot.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"

namespace Orvo {
namespace play_location_cursor_test {

namespace fs = std::filesystem;

constexpr int32_t kEnter = 300;  // the location loaded and faded in

using playthrough::BrightBeside;
using playthrough::CursorFound;
using playthrough::FindCursor;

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
