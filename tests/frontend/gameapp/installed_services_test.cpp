// The services that lower libraries declare and the game installs from
// above: started as the program starts it (headless), every getter answers
// with the game's own implementation, a screen-mode switch refits the loaded
// scenes, and after the application is gone every getter is empty again.

#include <algorithm>
#include <functional>

#include "GameAppTestSupport.h"
#include "app/AppBase.h"
#include "render/display/DDInterface.h"
#include "app/SceneServices.h"
#include "app/crash/CrashServices.h"
#include "frontend/app/GameApp.h"
#include "frontend/app/GameDialogHost.h"
#include "frontend/app/GameFrontEnd.h"
#include "frontend/dialogs/DialogHost.h"
#include "frontend/gamedialogs/GameScreenDialogs.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/InstalledDialogServices.h"
#include "platform/system/Clock.h"
#include "platform/system/FakeClock.h"
#include "platform/window/WindowHeadless.h"
#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"
#include "render/font/FontServices.h"
#include "render/graphics/Graphics.h"
#include "render/image/ImageServices.h"
#include "render/image/TriangleRasterizer.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/engineservices/SceneEngineServices.h"
#include "scene/files/AnimationContainer.h"
#include "scene/host/RunTimeObjectServices.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/MiniGameServices.h"
#include "scene/services/PointerServices.h"
#include "scene/services/SceneObjectServices.h"
#include "scene/services/ScriptServices.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/RunTimeObjects.h"
#include "sceneobjects/SceneObjectAnswers.h"

namespace gameapp_test {
namespace installed_services {

platform::Window* MakeHeadlessWindow() { return new platform::WindowHeadless(); }
void FailOnExit(int32_t exitCode) { ADD_FAILURE() << "the program exited with code " << exitCode; }

// One service: what its getter answers, and whether that is the game's own.
struct Installed {
  const char* name;
  std::function<const void*()> get;
  std::function<bool(const void*, Orvo::GameApp&)> isTheGames;
};

std::vector<Installed> Services() {
  using namespace Orvo;
  return {
      {"SceneServices", [] { return static_cast<const void*>(GetSceneServices()); },
       [](const void*, GameApp&) { return dynamic_cast<SceneEngineServices*>(GetSceneServices()) != nullptr; }},
      {"FrontEndServices", [] { return static_cast<const void*>(&GetFrontEndServices()); },
       [](const void*, GameApp&) { return dynamic_cast<GameFrontEnd*>(&GetFrontEndServices()) != nullptr; }},
      {"DialogHost", [] { return static_cast<const void*>(GetDialogHost()); },
       [](const void*, GameApp&) { return dynamic_cast<GameDialogHost*>(GetDialogHost()) != nullptr; }},
      {"ScreenDialogServices", [] { return static_cast<const void*>(GetInstalledScreenDialogServices()); },
       [](const void*, GameApp&) {
         return dynamic_cast<GameScreenDialogs*>(GetInstalledScreenDialogServices()) != nullptr;
       }},
      {"ImageServices", [] { return static_cast<const void*>(GetImageServices()); },
       [](const void* got, GameApp& app) { return got == static_cast<ImageServices*>(&app); }},
      {"FontServices", [] { return static_cast<const void*>(GetFontServices()); },
       [](const void* got, GameApp&) { return got != nullptr; }},
      {"CrashServices", [] { return static_cast<const void*>(gCrashApp); },
       [](const void* got, GameApp& app) { return got == static_cast<CrashServices*>(&app); }},
      {"DisplayServices",
       [] {
         return gApp != nullptr && gApp->mDisplay ? static_cast<const void*>(gApp->mDisplay->GetServices()) : nullptr;
       },
       [](const void* got, GameApp& app) { return got == static_cast<DisplayServices*>(&app); }},
      {"RunTimeObjectServices", [] { return static_cast<const void*>(&GetRunTimeObjectServices()); },
       [](const void* got, GameApp&) { return got == &GetSceneObjectCreators(); }},
      {"SceneObjectServices", [] { return static_cast<const void*>(&GetSceneObjectServices()); },
       [](const void* got, GameApp&) { return got == &GetSceneObjectAnswers(); }},
      {"ScriptServices", [] { return static_cast<const void*>(GetScriptServices()); },
       [](const void* got, GameApp&) { return gGame != nullptr && got == static_cast<ScriptServices*>(gGame); }},
      {"PointerServices", [] { return static_cast<const void*>(GetPointerServices()); },
       [](const void* got, GameApp&) { return gGame != nullptr && got == static_cast<PointerServices*>(gGame); }},
      {"MiniGameServices", [] { return static_cast<const void*>(GetMiniGameServices()); },
       [](const void* got, GameApp&) { return gGame != nullptr && got == static_cast<MiniGameServices*>(gGame); }},
  };
}

// Keeps the matrices a drawing hands over.
class MatrixRecordingImage : public Orvo::MemoryImage {
 public:
  void SetMatrices(const float* world, const float* projection, const float* view) override {
    ++handed;
    std::copy(world, world + 16, this->world);
    std::copy(projection, projection + 16, this->projection);
    std::copy(view, view + 16, this->view);
  }
  int handed = 0;
  float world[16] = {};
  float projection[16] = {};
  float view[16] = {};
};

bool SameMatrix(const float* got, const Orvo::Matrix4x4& want) {
  return std::equal(got, got + 16, &want.m[0][0]);
}

class InstalledServicesTest : public SandboxTest {};

TEST_F(InstalledServicesTest, TheRunningGameInstallsEveryServiceAndTakesThemAwayAtExit) {
  Orvo::ScopedMainWindowFactory headless(&MakeHeadlessWindow);
  const Orvo::ExitHook previousExit = Orvo::SetExitHook(&FailOnExit);
  fs::current_path(SILVA_SOURCE_DIR "/demo");
  const void* defaultFrontEnd = &Orvo::GetFrontEndServices();
  {
    auto app = std::make_unique<Orvo::GameApp>();
    app->mSoundDisabled = true;
    app->mCommandLineParsed = true;
    // As the program starts it.
    app->InitGame();
    ASSERT_FALSE(app->mShutdown.load());
    app->SwitchScreen(Orvo::kScreenGame, 0);
    ASSERT_NE(Orvo::gGame, nullptr);

    for (const Installed& service : Services()) {
      SCOPED_TRACE(service.name);
      const void* got = service.get();
      ASSERT_NE(got, nullptr);
      EXPECT_TRUE(service.isTheGames(got, *app)) << "not the game's own implementation";
    }
    EXPECT_NE(Orvo::GetTriangleRasterizer(), nullptr);

    // A full-window screen hands the application's three matrices to the
    // graphics before its scene draws, as the dialogs do.
    MatrixRecordingImage canvas;
    canvas.Create(app->mWidth, app->mHeight);
    {
      Orvo::Graphics g(&canvas);
      Orvo::gGame->Draw(&g);
    }
    EXPECT_GE(canvas.handed, 1);
    EXPECT_TRUE(SameMatrix(canvas.world, app->mWorldMatrix));
    EXPECT_TRUE(SameMatrix(canvas.projection, app->mProjectionMatrix));
    EXPECT_TRUE(SameMatrix(canvas.view, app->mViewMatrix));
    EXPECT_NE(app->mProjectionMatrix.m[0][0], 0.0f);

    // The options' cursor box: the drawn cursor and the system one by turns,
    // never both and never neither.
    for (bool custom : {false, true}) {
      SCOPED_TRACE(custom ? "custom cursor on" : "custom cursor off");
      Orvo::GetDialogHost()->SetCustomCursor(custom);
      EXPECT_EQ(Orvo::gUseCustomCursors, custom) << "the overlay would draw the scene's cursor by the old choice";
      EXPECT_EQ(app->GetCursorKind(), custom ? 12 : 0);
    }

    // A screen-mode switch fits every loaded scene to the window again.
    const std::vector<Orvo::AnimationContainer*>& scenes = Orvo::gSceneStateManager->GetLoadedScenes();
    ASSERT_FALSE(scenes.empty());
    for (Orvo::AnimationContainer* scene : scenes) scene->GetRoot().mBaseTransform.mScale = Orvo::ScenePoint(7, 7);
    app->SwitchScreenMode(!app->mWindowed, true, false);
    for (Orvo::AnimationContainer* scene : scenes) {
      SCOPED_TRACE(scene->GetSceneName());
      EXPECT_LT(scene->GetRoot().mBaseTransform.mScale.mX, 7.0f) << "not refitted";
    }
  }
  EXPECT_EQ(Orvo::GetSceneServices(), nullptr);
  EXPECT_EQ(&Orvo::GetFrontEndServices(), defaultFrontEnd);
  EXPECT_EQ(Orvo::GetDialogHost(), nullptr);
  EXPECT_EQ(Orvo::GetInstalledScreenDialogServices(), nullptr);
  EXPECT_EQ(Orvo::GetImageServices(), nullptr);
  EXPECT_EQ(Orvo::GetFontServices(), nullptr);
  EXPECT_EQ(Orvo::gCrashApp, nullptr);
  EXPECT_EQ(Orvo::GetScriptServices(), nullptr);
  EXPECT_EQ(Orvo::GetPointerServices(), nullptr);
  EXPECT_EQ(Orvo::GetMiniGameServices(), nullptr);
  Orvo::SetExitHook(previousExit);
}

// Counts how often the frame drawing draws it.
class DrawCounter : public Orvo::Widget {
 public:
  void Draw(Orvo::Graphics* /*g*/) override { ++draws; }
  int draws = 0;
};

// The drawn cursor lies over the finished picture: where it moves, the
// picture under it must be drawn anew, and a still screen under a still
// pointer is not drawn again.
TEST_F(InstalledServicesTest, TheDrawnCursorMovingRedrawsThePictureUnderIt) {
  platform::FakeClock clock(100000);
  platform::ScopedClockSource clockScope(&clock);
  Orvo::ScopedMainWindowFactory headless(&MakeHeadlessWindow);
  const Orvo::ExitHook previousExit = Orvo::SetExitHook(&FailOnExit);
  fs::current_path(SILVA_SOURCE_DIR "/demo");
  {
    auto app = std::make_unique<Orvo::GameApp>();
    app->mSoundDisabled = true;
    app->mCommandLineParsed = true;
    app->InitGame();
    ASSERT_FALSE(app->mShutdown.load());
    // The menu's scene declares the game's cursor.
    app->SwitchScreen(Orvo::kScreenMainMenu, 0);
    Orvo::gUseCustomCursors = true;
    Orvo::gSceneStateManager->SetCursor("cursor_regular", true);
    ASSERT_NE(Orvo::gSceneStateManager->GetCurrentCursor(), nullptr);
    ASSERT_NE(app->mDisplay, nullptr);
    // The pointer is in the window, as its first message there leaves it:
    // off the picture no cursor is drawn.
    app->mMouseInWindow = true;

    auto counter = std::make_unique<DrawCounter>();
    counter->Resize(0, 0, app->mWidth, app->mHeight);
    app->mWidgetManager->AddChild(counter.get());
    app->mWidgetManager->MarkAllDirty();
    app->DrawFrame();
    const int first = counter->draws;
    ASSERT_GE(first, 1);
    app->DrawFrame();
    EXPECT_EQ(counter->draws, first) << "a still screen under a still pointer was drawn again";
    app->mDisplay->SetCursorPos(300, 200);
    app->DrawFrame();
    EXPECT_EQ(counter->draws, first + 1) << "the cursor moved over a picture that was not drawn anew";
    app->DrawFrame();
    EXPECT_EQ(counter->draws, first + 1);
    app->mWidgetManager->RemoveChild(counter.get());
  }
  Orvo::SetExitHook(previousExit);
}

}  // namespace installed_services
}  // namespace gameapp_test
