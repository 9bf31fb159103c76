// The program's display on the graphics card: under an X server with
// OpenGL (xvfb-run with Mesa's llvmpipe) the application starts its 3D path
// on the OpenGL system, draws and presents through it; the developer switch
// -device3d software keeps it on the software device. Its label `gl` runs it
// with the other tests on the card, under xvfb-run.

// Test labels: gl
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/window/MessageBox.h"
#include "render/display/DDInterface.h"
#include "render/graphics/Graphics.h"
#include "tests/app/window/AppWindowFixture.h"

namespace Orvo::test {
namespace {

// Closing an application that switched to 3D during the run asks whether to
// keep it; on the virtual display nobody would answer, so the box says no.
class AnswerNoToBoxes {
 public:
  AnswerNoToBoxes() {
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return int32_t{platform::IDNO}; });
  }
  ~AnswerNoToBoxes() { platform::SetMessageBoxHandler(nullptr); }
  AnswerNoToBoxes(const AnswerNoToBoxes&) = delete;
  AnswerNoToBoxes& operator=(const AnswerNoToBoxes&) = delete;
};

TEST(AppOnTheCard, TheDevelopersSwitchPicksTheSystemThe3DPathRunsOn) {
  AnswerNoToBoxes noAnswers;
  for (const char* choice : {"opengl", "software"}) {
    SCOPED_TRACE(choice);
    auto app = std::make_unique<WindowTestApp>();
    app->HandleCommandLineParam("-device3d", choice);
    app->SwitchScreenMode(true, false, true);
    ASSERT_NE(app->mDisplay, nullptr);
    // Turning the 3D path on starts the display again on the chosen system.
    app->Set3DAcceleration(true, true);
    platform::System3D* system = app->mDisplay->Get3DSystem();
    ASSERT_NE(system, nullptr) << "No OpenGL context could be made (" << app->mDisplay->Get3DSystemError()
                               << "). The gl tests need a display with OpenGL: run them under xvfb-run.";
    EXPECT_STREQ(system->GetKind(), choice);
    ASSERT_TRUE(app->mDisplay->Is3DPath()) << app->mDisplay->GetLastError();
    {
      Graphics g(app->mDisplay->GetScreenImage());
      g.SetColor(RgbaColor(0, 200, 100, 255));
      g.FillRect(0, 0, 40, 30);
    }
    EXPECT_TRUE(app->mDisplay->Present(nullptr)) << app->mDisplay->GetLastError();
    EXPECT_EQ(app->mDisplay->GetDrawSurface()->ReadPixelXrgb(10, 10) & 0xFFFFFFu, 0x00C864u);
    EXPECT_TRUE(app->mErrors.empty());
  }
}

}  // namespace
}  // namespace Orvo::test
