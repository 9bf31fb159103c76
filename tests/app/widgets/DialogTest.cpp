#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/widgets/Dialog.h"
#include "app/widgets/DialogButton.h"
#include "app/widgets/WidgetManager.h"
#include "tests/app/widgets/DialogFakes.h"
#include "tests/app/widgets/WidgetFakes.h"

namespace Orvo::test {
namespace {

using Log = std::vector<std::string>;

// The fonts set here have no log. A test that reads text has to set logging fonts of its own
// afterwards.
std::unique_ptr<Dialog> MakeDialog(int32_t mode, const std::wstring& footer = L"Footer",
                                   Image* buttonImage = nullptr) {
  auto dialog = std::make_unique<Dialog>(nullptr, buttonImage, 5, false, L"Header", L"Some lines", footer, mode);
  FakeFont font;
  dialog->SetHeaderFont(&font);
  dialog->SetLinesFont(&font);
  dialog->SetButtonFont(&font);
  return dialog;
}

// Mode 0 makes no buttons, 1 and 2 make a pair with ids 1000 and 1001, and 3 makes a single button
// captioned with the footer text.
TEST(DialogButtons, ModesMakeTheirButtons) {
  auto none = MakeDialog(0);
  EXPECT_EQ(none->mYesButton, nullptr);
  EXPECT_EQ(none->mNoButton, nullptr);
  auto yesNo = MakeDialog(1);
  EXPECT_EQ(yesNo->mYesButton->mLabel, L"YES");
  EXPECT_EQ(yesNo->mNoButton->mLabel, L"NO");
  EXPECT_EQ(yesNo->mYesButton->mId, 1000);
  EXPECT_EQ(yesNo->mNoButton->mId, 1001);
  auto okCancel = MakeDialog(2);
  EXPECT_EQ(okCancel->mYesButton->mLabel, L"OK");
  EXPECT_EQ(okCancel->mNoButton->mLabel, L"CANCEL");
  auto footer = MakeDialog(3, L"Continue");
  EXPECT_EQ(footer->mYesButton->mLabel, L"Continue");
  EXPECT_EQ(footer->mNoButton, nullptr);
  EXPECT_EQ(footer->mResult, Dialog::kNoResult);
}

TEST(DialogButtons, CaptionColoursFollowTheButtonImage) {
  auto drawn = MakeDialog(2);
  EXPECT_EQ(drawn->GetColor(Dialog::COLOR_BUTTON_TEXT), RgbaColor(0, 0, 0));
  EXPECT_EQ(drawn->mYesButton->GetColor(ButtonWidget::COLOR_LABEL), RgbaColor(0, 0, 0));
  // Declared before the dialog that points to it, so it is destroyed after it.
  SizedImage image("button", 30, 21);
  auto imaged = MakeDialog(2, L"Footer", &image);
  // The image's height becomes the button height; a dialog without one uses 24.
  EXPECT_EQ(imaged->mButtonHeight, 21);
  EXPECT_EQ(imaged->mYesButton->GetColor(ButtonWidget::COLOR_LABEL), RgbaColor(255, 255, 255));
  // A colour set on the dialog reaches the buttons that already exist.
  imaged->SetColor(Dialog::COLOR_BUTTON_TEXT_HILITE, RgbaColor(1, 2, 3));
  EXPECT_EQ(imaged->mNoButton->GetColor(ButtonWidget::COLOR_LABEL_HILITE), RgbaColor(1, 2, 3));
  EXPECT_EQ(drawn->mButtonHeight, 24);
}

// The content starts at 10 + 24 = 34 and is 400 - 48 = 352 wide. Less a gap of 8 that leaves (352
// - 8) / 2 = 172 for each button, the second at 34 + 172 + 8 = 214. The top is 20 + 200 - 24 - 24
// = 172.
TEST(DialogLayout, TwoButtonsShareTheWidthBelowTheContent) {
  auto dialog = MakeDialog(2);
  dialog->Resize(10, 20, 400, 200);
  const IntRect yes = dialog->mYesButton->GetRect();
  const IntRect no = dialog->mNoButton->GetRect();
  EXPECT_EQ(Str(yes), "34,172,172,24");
  EXPECT_EQ(Str(no), "214,172,172,24");
  dialog->mButtonSideMargin = 10;
  dialog->mBackgroundInsets = Insets(4, 4, 4, 4);
  // The rectangle is the same as before, yet Resize has to lay out again to use the new margins.
  // Left is 10 + 24 + 4 + 10 = 48, each width (400 - 48 - 8 - 20 - 8) / 2 = 158, and the top rises
  // by the bottom inset of 4.
  dialog->Resize(10, 20, 400, 200);
  EXPECT_EQ(Str(dialog->mYesButton->GetRect()), "48,168,158,24");
  EXPECT_EQ(Str(dialog->mNoButton->GetRect()), "214,168,158,24");
}

TEST(DialogLayout, OneButtonTakesTheWholeContentWidth) {
  auto dialog = MakeDialog(3);
  dialog->Resize(0, 0, 400, 200);
  // 400 - 48 = 352 wide, with its top at 200 - 24 - 24 = 152.
  EXPECT_EQ(Str(dialog->mYesButton->GetRect()), "24,152,352,24");
}

TEST(DialogLayout, PreferredHeightAddsEachPart) {
  // Content insets 48, header 16, gap 10, one wrapped line 16, footer 8 + 16.
  auto noButtons = MakeDialog(0);
  EXPECT_EQ(noButtons->GetPreferredHeight(400), 48 + 16 + 10 + 16 + 8 + 16);
  auto twoButtons = MakeDialog(1);
  // The buttons add a gap of 8, their height of 24 and another 8 below, 154 in all against 114
  // without them.
  EXPECT_EQ(twoButtons->GetPreferredHeight(400), 48 + 16 + 10 + 16 + 8 + 16 + 8 + 24 + 8);
  // The footer is the caption of the only button, not a line of its own.
  auto footerButton = MakeDialog(3);
  EXPECT_EQ(footerButton->GetPreferredHeight(400), 48 + 16 + 10 + 16 + 8 + 24 + 8);
  // Lines wrap in the width less the insets and 4 pixels.
  twoButtons->mLines = L"aaaa bbbb cccc";  // 84 pixels wide
  EXPECT_EQ(twoButtons->GetPreferredHeight(48 + 4 + 84), 48 + 16 + 10 + 16 + 8 + 16 + 8 + 24 + 8);
  // One pixel less than the text needs wraps it into a second line, so the lines part grows from
  // 16 to 32.
  EXPECT_EQ(twoButtons->GetPreferredHeight(48 + 4 + 83), 48 + 16 + 10 + 32 + 8 + 16 + 8 + 24 + 8);
  // Empty texts take no room, and the gap of 8 above the buttons goes with them. No fonts are set
  // here either.
  auto empty = std::make_unique<Dialog>(nullptr, nullptr, 1, false, L"", L"", L"", 2);
  EXPECT_EQ(empty->GetPreferredHeight(400), 48 + 24 + 8);
}

// The two half-transparent strips form a shadow without overlapping: the right one ends at y 24 +
// 114 = 138, where the bottom one begins. "Header" is 36 wide and centred at (200 - 36) / 2 = 82,
// "Some lines" is 60 wide and centred at 70. The first baseline is 24 + 12 = 36, the second 24 +
// 16 + 10 + 12 = 62.
TEST(DialogDraw, FrameHeaderLinesAndFooter) {
  std::vector<std::string> text;
  auto dialog = MakeDialog(0);
  FakeFont font(&text);
  dialog->SetHeaderFont(&font);
  dialog->SetLinesFont(&font);
  dialog->Resize(0, 0, 200, 150);
  RecordingImage target(300, 300);
  Graphics g(&target);
  dialog->Draw(&g);
  EXPECT_EQ(target.mLog, (Log{"rect 12,12,175,125 255/255/255/255", "fill 13,13,174,124 80/80/80/255",
                              "fill 188,24,12,114 0/0/0/128", "fill 24,138,176,12 0/0/0/128"}));
  // Header centred on the first baseline; the lines (centred by default) below
  // it; the footer after a gap.
  EXPECT_EQ(text, (Log{"text 'Header' at 82,36 255/255/255/255", "text 'Some lines' at 70,62 255/255/0/255",
                       "text 'Footer' at 82,90 255/255/255/255"}));
}

// The button keeps the silent font from MakeDialog, so a "Footer" entry could come only from the
// dialog's own text. The two entries are the header and the lines.
TEST(DialogDraw, FooterOfTheFooterButtonIsNotDrawnAsText) {
  std::vector<std::string> text;
  auto dialog = MakeDialog(3);
  FakeFont font(&text);
  dialog->SetHeaderFont(&font);
  dialog->SetLinesFont(&font);
  dialog->Resize(0, 0, 200, 150);
  RecordingImage target(300, 300);
  Graphics g(&target);
  dialog->Draw(&g);
  EXPECT_EQ(text.size(), 2u);
  for (const std::string& line : text) EXPECT_EQ(line.find("Footer"), std::string::npos) << line;
}

// The 30 by 30 image is cut into pieces of 10 by 10, and the first lands at the left and top
// insets, 5 and 6. rfind with position 0 tests for a prefix, so the count covers every frame
// operation.
TEST(DialogDraw, ComponentImageReplacesTheFrame) {
  SizedImage grid("grid", 30, 30);
  auto dialog = std::make_unique<Dialog>(&grid, nullptr, 1, false, L"", L"", L"", 0);
  FakeFont font;
  dialog->SetHeaderFont(&font);
  dialog->SetLinesFont(&font);
  dialog->mBackgroundInsets = Insets(5, 6, 7, 8);
  dialog->Resize(0, 0, 100, 80);
  RecordingImage target(300, 300);
  Graphics g(&target);
  dialog->Draw(&g);
  ASSERT_FALSE(target.mLog.empty());
  EXPECT_EQ(target.mLog.front(), "blit grid at 5,6 from 0,0,10,10 255/255/255/255");
  EXPECT_EQ(std::count_if(target.mLog.begin(), target.mLog.end(),
                          [](const std::string& s) { return s.rfind("fill", 0) == 0 || s.rfind("rect", 0) == 0; }),
            0);
}

class DialogDrag : public ::testing::Test {
 protected:
  DialogDrag() : mManager(&mHost) {
    mManager.Resize(IntRect(0, 0, 1024, 768), IntRect(0, 0, 1024, 768));
    mDialog = MakeDialog(2);
    mDialog->Resize(256, 153, 512, 300);
    mManager.AddChild(mDialog.get());
  }
  // mDialog is declared last and so destroyed first; it has to leave the manager before that.
  ~DialogDrag() override { mManager.RemoveChild(mDialog.get()); }
  FakeHost mHost;
  WidgetManager mManager;
  std::unique_ptr<Dialog> mDialog;
};

// Drag positions are relative to the dialog, so x -2000 is far left of the screen, where the
// pointer counts as 0; that is 8 pixels into a dialog at -8. At the other end the dialog stops at
// 1024 - 512 + 8 = 520 and the pointer at the last column, 1023, which gives 1023 - 520 = 503 =
// 512 - 9.
TEST_F(DialogDrag, DraggingFarAwayStopsEightPixelsOutside) {
  mDialog->MouseButtonDown(10, 10, MOUSE_BUTTON_LEFT, 1);
  EXPECT_TRUE(mDialog->mDragging);
  mDialog->MouseDrag(-2000, -2000);
  EXPECT_EQ(mDialog->mX, -8);
  EXPECT_EQ(mDialog->mY, -8);
  // The grab point stays inside the dialog.
  EXPECT_EQ(mDialog->mDragOffsetX, 8);
  EXPECT_EQ(mDialog->mDragOffsetY, 8);
  mDialog->MouseDrag(5000, 5000);
  EXPECT_EQ(mDialog->mX, 1024 - 512 + 8);
  EXPECT_EQ(mDialog->mY, 768 - 300 + 8);
  EXPECT_EQ(mDialog->mDragOffsetX, 512 - 9);
  EXPECT_EQ(mDialog->mDragOffsetY, 300 - 9);
  // The buttons travel with the dialog.
  EXPECT_EQ(mDialog->mYesButton->mX, mDialog->mX + 24);
  mDialog->MouseButtonUp(0, 0, MOUSE_BUTTON_LEFT, 1);
  EXPECT_FALSE(mDialog->mDragging);
  // Cursor kind 3 is set once for the whole drag, not per movement, and 0 on release.
  EXPECT_EQ(mHost.mCursorKinds, (std::vector<int32_t>{3, 0}));
}

// The dialog moves by the distance from the grab point: 256 + 130 - 100 = 286 and 153 + 40 - 50 =
// 143. No limit is hit, so the grab point stays as it was.
TEST_F(DialogDrag, ASmallDragMovesByThePointer) {
  mDialog->MouseButtonDown(100, 50, MOUSE_BUTTON_LEFT, 1);
  mDialog->MouseDrag(130, 40);  // dialog coordinates: 30 right, 10 up
  EXPECT_EQ(mDialog->mX, 286);
  EXPECT_EQ(mDialog->mY, 143);
  EXPECT_EQ(mDialog->mDragOffsetX, 100);
  EXPECT_EQ(mDialog->mDragOffsetY, 50);
}

TEST_F(DialogDrag, DoubleClickDoesNotDrag) {
  mDialog->MouseButtonDown(10, 10, MOUSE_BUTTON_LEFT, 2);
  EXPECT_FALSE(mDialog->mDragging);
  // Without a started drag the movement is ignored.
  mDialog->MouseDrag(-2000, -2000);
  EXPECT_EQ(mDialog->mX, 256);
}

// The list runs from back to front. BringToFront has to move the buttons along, or the dialog
// would cover them.
TEST_F(DialogDrag, ButtonsStandDirectlyInFrontOfTheDialog) {
  std::vector<Widget*> order(mManager.mWidgets.begin(), mManager.mWidgets.end());
  EXPECT_EQ(order, (std::vector<Widget*>{mDialog.get(), mDialog->mYesButton.get(), mDialog->mNoButton.get()}));
  FakeHost otherHost;
  RecordingWidget other("other");
  mManager.AddChild(&other);
  mManager.BringToFront(mDialog.get());
  order.assign(mManager.mWidgets.begin(), mManager.mWidgets.end());
  EXPECT_EQ(order, (std::vector<Widget*>{&other, mDialog.get(), mDialog->mYesButton.get(),
                                         mDialog->mNoButton.get()}));
  mManager.RemoveChild(&other);
  // Removing the dialog takes its buttons out as well, which leaves the list empty.
  mManager.RemoveChild(mDialog.get());
  EXPECT_TRUE(mManager.mWidgets.empty());
  // Put back because the fixture's destructor removes it again.
  mManager.AddChild(mDialog.get());
}

TEST(DialogEvents, ButtonsReportToTheListenerAndSetTheResult) {
  RecordingDialogListener listener;
  auto dialog = MakeDialog(2);
  dialog->mDialogListener = &listener;
  dialog->ButtonPress(1000);
  dialog->ButtonDepress(1001);
  // Id 7 belongs to neither button, so it is not reported and does not change the result.
  dialog->ButtonPress(7);
  dialog->ButtonDepress(7);
  EXPECT_EQ(listener.mLog, (Log{"press 5/1000", "depress 5/1001"}));
  EXPECT_EQ(dialog->mResult, 1001);
  // A released button reaches the dialog through the button itself.
  FakeHost host;
  WidgetManager manager(&host);
  manager.AddChild(dialog.get());
  DialogButton* ok = dialog->mYesButton.get();
  // Set by hand because no pointer position was sent; a release off the button would not be
  // reported.
  ok->mIsOver = true;
  ok->MouseButtonDown(1, 1, MOUSE_BUTTON_LEFT, 1);
  ok->MouseButtonUp(1, 1, MOUSE_BUTTON_LEFT, 1);
  EXPECT_EQ(dialog->mResult, 1000);
  EXPECT_EQ(listener.mLog.back(), "depress 5/1000");
  // The manager is destroyed before the dialog, which was declared earlier, so they are separated
  // while both exist.
  manager.RemoveChild(dialog.get());
}

}  // namespace
}  // namespace Orvo::test
