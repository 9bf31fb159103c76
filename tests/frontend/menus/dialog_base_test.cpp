// The scene dialog base: the fade in and out with the root's and the veil's
// alpha, the closing contract (the first button name wins, later buttons and
// keys are ignored, one click sound), replacing a dialog of the same id,
// the root's visibility after the close, the message dialog's keys, a
// real click reaching the dialog through the widget tree, and no hover left
// over from the last dialog that showed the scene.

#include <gtest/gtest.h>

#include "frontend/dialogs/SceneDialog.h"
#include "frontend/menu/MainMenu.h"
#include "render/graphics/Graphics.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/controls/SceneButton.h"
#include "tests/frontend/menus/MenusTestSupport.h"

namespace Orvo::menus_test {
namespace {

// Writes down the fills drawn into it (the veil).
class FillRecordingImage : public Image {
 public:
  FillRecordingImage() {
    mWidth = 1024;
    mHeight = 768;
  }
  void FillRect(const IntRect& rect, const RgbaColor& color, int32_t) override {
    fills.push_back({rect, color});
  }
  struct Fill {
    IntRect rect;
    RgbaColor color;
  };
  std::vector<Fill> fills;
};

// A dialog whose subclass part writes down the buttons it was handed and
// the close it was asked for.
struct RecordingDialog : public cDialog {
  using cDialog::cDialog;
  void OnCloseRequest(const std::string& name) override {
    closes.push_back(name);
    cDialog::OnCloseRequest(name);
  }
  void OnDialogButton(const std::string& name) override {
    buttons.push_back(name);
    cDialog::OnDialogButton(name);
  }
  static inline std::vector<std::string> closes;
  static inline std::vector<std::string> buttons;
};

class DialogBaseTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    RecordingDialog::closes.clear();
    RecordingDialog::buttons.clear();
  }
  RecordingDialog* ShowCredits() { return OpenDialog<RecordingDialog>(kDialogCredits, nullptr, nullptr); }
};

TEST_F(DialogBaseTest, FadeGivesTheRootAndTheVeilTheirAlpha) {
  cDialog* dialog = ShowCredits();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->mWidth, 1024);
  EXPECT_EQ(dialog->mHeight, 768);
  EXPECT_TRUE(dialog->GetRoot()->mBaseTransform.mVisible);
  struct Case {
    int updates;  // in total so far
    int32_t fade;
    int32_t rootAlpha;
    int32_t veilAlpha;
    bool fading;
  };
  int done = 0;
  for (const Case& c : {Case{0, 0, 0, 0, true}, Case{1, 10, 8, 4, true}, Case{15, 150, 127, 63, true},
                        Case{30, 300, 255, 127, true}, Case{31, 300, 255, 127, false},
                        Case{40, 300, 255, 127, false}}) {
    host.UpdateDialogs(c.updates - done);
    done = c.updates;
    FillRecordingImage image;
    Graphics g(&image);
    dialog->Draw(&g);
    EXPECT_EQ(dialog->GetFade(), c.fade) << c.updates;
    EXPECT_EQ(dialog->IsFading(), c.fading) << c.updates;
    EXPECT_EQ(dialog->GetRoot()->mBaseTransform.mColor.mAlpha, c.rootAlpha) << c.updates;
    EXPECT_EQ(dialog->GetRoot()->FindObject("btnClose")->mEffectiveColor.mAlpha, c.rootAlpha) << c.updates;
    if (c.veilAlpha == 0) continue;  // a fill without alpha draws nothing
    ASSERT_EQ(image.fills.size(), 1u) << c.updates;
    EXPECT_EQ(image.fills[0].rect, IntRect(0, 0, 1024, 768));
    EXPECT_EQ(image.fills[0].color, RgbaColor(0, 0, 0, c.veilAlpha)) << c.updates;
  }
}

TEST_F(DialogBaseTest, OnlyTheFirstButtonCountsAndTheCloseComesAfterThirtyOneUpdates) {
  RecordingDialog* dialog = ShowCredits();
  host.UpdateDialogs(31);
  dialog->OnButtonClick("btnClose");
  dialog->OnButtonClick("btnOther");
  dialog->KeyUp(cDialog::kKeyEnter);
  dialog->BeginClose();
  EXPECT_EQ(RecordingDialog::buttons, std::vector<std::string>{"btnClose"});
  EXPECT_EQ(dialog->GetPressedButton(), "btnClose");
  EXPECT_EQ(host.clicks, 1);
  host.UpdateDialogs(30);
  EXPECT_EQ(host.OpenIds(), std::vector<int32_t>{kDialogCredits}) << "fading out from 300 takes 31 updates";
  EXPECT_EQ(dialog->GetFade(), 0);
  EXPECT_TRUE(RecordingDialog::closes.empty());
  host.UpdateDialogs(1);
  EXPECT_EQ(RecordingDialog::closes, std::vector<std::string>{"btnClose"});
  EXPECT_TRUE(host.OpenIds().empty());
  EXPECT_EQ(host.manager.mBaseModalWidget, nullptr);
}

TEST_F(DialogBaseTest, ClosingRestoresTheRootsVisibilityFromTheFile) {
  ShowCredits()->Close();
  host.EndUpdate();
  // A new dialog on the same root finds it hidden, as in the file.
  RecordingDialog* again = ShowCredits();
  SceneObject* root = again->GetRoot();
  EXPECT_TRUE(root->mBaseTransform.mVisible);
  again->Close();
  EXPECT_FALSE(root->mBaseTransform.mVisible);
}

TEST_F(DialogBaseTest, ADialogShownWithAnIdThatIsUpReplacesIt) {
  RecordingDialog* first = ShowCredits();
  host.UpdateDialogs(5);
  RecordingDialog* second = ShowCredits();
  EXPECT_EQ(host.Open(kDialogCredits), second);
  ASSERT_EQ(host.killed.size(), 1u);
  EXPECT_EQ(host.killed[0], first);
  EXPECT_EQ(host.manager.mBaseModalWidget, second);
  EXPECT_EQ(second->GetFade(), 0) << "the new one fades in from nothing";
  host.EndUpdate();
  SceneObject* root = second->GetRoot();
  second->Close();
  EXPECT_FALSE(root->mBaseTransform.mVisible) << "hidden again, as in the file, not as the first dialog left it";
}

TEST_F(DialogBaseTest, EnterAndEscCloseAMessageWithAnEmptyNameOtherKeysDoNot) {
  struct Case {
    int32_t key;
    bool closes;
  };
  for (const Case& c : {Case{cDialog::kKeyEnter, true}, Case{cDialog::kKeyEscape, true}, Case{'A', false},
                        Case{32, false}}) {
    auto* message = OpenDialog<cStandartDialog>(kDialogEmptyName, nullptr, nullptr);
    host.UpdateDialogs(31);
    message->KeyUp(c.key);
    EXPECT_EQ(message->IsClosing(), c.closes) << c.key;
    EXPECT_EQ(message->GetPressedButton(), "") << "a key closes with no button's name: " << c.key;
    host.UpdateDialogs(31);
    EXPECT_EQ(host.Open(kDialogEmptyName) == nullptr, c.closes) << c.key;
    if (c.closes) continue;
    message->Close();
    host.EndUpdate();
  }
  EXPECT_EQ(host.clicks, 2);
}

TEST_F(DialogBaseTest, AClickOnASceneButtonThroughTheWidgetTreeClosesOnceFadedIn) {
  RecordingDialog* dialog = ShowCredits();
  auto click = [this] {
    host.manager.MouseMove(500, 600);
    host.manager.MouseDown(500, 600, 1);
    host.manager.MouseUp(500, 600, 1);
  };
  host.UpdateDialogs(10);
  click();
  EXPECT_TRUE(RecordingDialog::buttons.empty()) << "a fading scene's buttons do not answer";
  host.UpdateDialogs(21);
  click();
  EXPECT_EQ(RecordingDialog::buttons, std::vector<std::string>{"btnClose"});
  EXPECT_TRUE(dialog->IsClosing());
}

// The scene outlives its dialog: the button a click left hovered is not
// hovered when the next dialog shows the scene with the pointer elsewhere.
TEST_F(DialogBaseTest, AButtonLeftHoveredByTheLastDialogIsNotHoveredWhenTheSceneShowsAgain) {
  // The main menu holds the scene, as in the game.
  const CMainMenu menu("menu", "Menu");
  ShowCredits();
  host.UpdateDialogs(31);
  host.manager.MouseMove(500, 600);
  host.manager.MouseDown(500, 600, 1);
  host.manager.MouseUp(500, 600, 1);
  host.UpdateDialogs(31);
  ASSERT_TRUE(host.OpenIds().empty());
  auto* button = dynamic_cast<SceneButton*>(ShowCredits()->GetRoot()->FindObject("btnClose"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->mState, SceneButton::kNormal);
  EXPECT_EQ(button->mParent->mHoverChild, nullptr);
}

}  // namespace
}  // namespace Orvo::menus_test
