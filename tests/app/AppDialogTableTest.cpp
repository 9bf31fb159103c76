/*
 * Checks the application's table of open dialogs: showing, replacing and killing them by id, their
 * placement, the modal base and the forwarding of their buttons. DialogApp replaces the fonts with
 * fakes and logs the callbacks, so that order and ids can be compared as text. A killed dialog
 * normally leaves the table and the widget manager at once but waits in a queue for its deletion,
 * which is why the tests may still read it after the kill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/widgets/Dialog.h"
#include "app/widgets/DialogButton.h"
#include "app/widgets/WidgetManager.h"
#include "tests/app/widgets/DialogFakes.h"

namespace Orvo::test {
namespace {

using Log = std::vector<std::string>;

class DialogApp : public OrvoAppBase {
 public:
  // The positions expected in the tests are worked out from this screen size.
  DialogApp() {
    mWidth = 1024;
    mHeight = 768;
    mWidgetManager->Resize(IntRect(0, 0, 1024, 768), IntRect(0, 0, 1024, 768));
  }
  ~DialogApp() override {
    // The ids are collected first, because killing a dialog removes its entry from the map and
    // would upset a loop running over it.
    std::vector<int32_t> ids;
    for (const auto& [id, dialog] : mDialogMap) ids.push_back(id);
    for (int32_t id : ids) KillDialogById(id);
    // Killing only queues the dialogs; this call frees them while the application still exists.
    DeleteQueuedWidgets();
  }
  Dialog* CreateDialog(int32_t id, bool modal, const std::wstring& header, const std::wstring& lines,
                       const std::wstring& footer, int32_t buttonMode) override {
    Dialog* dialog = OrvoAppBase::CreateDialog(id, modal, header, lines, footer, buttonMode);
    FakeFont font;
    dialog->SetHeaderFont(&font);
    dialog->SetLinesFont(&font);
    dialog->SetButtonFont(&font);
    return dialog;
  }
  void ButtonPress(int32_t id) override { mLog.push_back("press " + std::to_string(id)); }
  void ButtonDepress(int32_t id) override { mLog.push_back("depress " + std::to_string(id)); }
  void DialogAdded(Dialog* dialog) override { mLog.push_back("added " + std::to_string(dialog->mId)); }
  void DialogRemoved(Dialog* dialog) override { mLog.push_back("removed " + std::to_string(dialog->mId)); }
  bool IsQueuedForDeletion(const Widget* widget) const {
    for (const auto& record : mDeferredDeletes) {
      if (record.second == widget) return true;
    }
    return false;
  }
  Log mLog;
};

TEST(AppDialogTable, DialogWithoutSizeGetsHalfTheScreen) {
  DialogApp app;
  Dialog* dialog = app.ShowDialog(4, false, L"Header", L"Lines", L"", 2);
  ASSERT_NE(dialog, nullptr);
  // Half of 1024 is 512, which leaves 256 on each side. The top, 153, is 768 / 5 rounded down.
  EXPECT_EQ(dialog->mWidth, 512);
  EXPECT_EQ(dialog->mX, 256);
  EXPECT_EQ(dialog->mY, 153);
  EXPECT_EQ(dialog->mHeight, dialog->GetPreferredHeight(512));
  EXPECT_EQ(dialog->mDialogListener, &app);
  EXPECT_EQ(app.GetDialog(4), dialog);
  EXPECT_EQ(app.GetDialogCount(), 1);
  EXPECT_TRUE(app.mWidgetManager->HasChild(dialog));
  EXPECT_TRUE(app.mWidgetManager->HasChild(dialog->mYesButton.get()));
}

TEST(AppDialogTable, AGivenSizeIsKept) {
  DialogApp app;
  Dialog* dialog = app.CreateDialog(2, false, L"", L"", L"", 0);
  // Sizing the dialog before AddDialog is what keeps the default placement from being applied.
  dialog->Resize(10, 20, 300, 100);
  app.AddDialog(dialog);
  EXPECT_EQ(Str(dialog->GetRect()), "10,20,300,100");
  EXPECT_EQ(app.GetDialog(2), dialog);
}

TEST(AppDialogTable, ShowingAnIdAgainReplacesTheDialog) {
  DialogApp app;
  Dialog* first = app.ShowDialog(9, false, L"A", L"", L"", 0);
  Dialog* second = app.ShowDialog(9, false, L"B", L"", L"", 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(app.GetDialog(9), second);
  EXPECT_EQ(app.GetDialogCount(), 1);
  // The list and the map are separate records of the same dialogs, and the replaced one must leave
  // both.
  EXPECT_EQ(app.mDialogList.size(), 1u);
  EXPECT_FALSE(app.mWidgetManager->HasChild(first));
  EXPECT_TRUE(app.IsQueuedForDeletion(first));
}

TEST(AppDialogTable, KillingAnUnknownIdChangesNothing) {
  DialogApp app;
  Dialog* dialog = app.ShowDialog(1, false, L"", L"", L"", 0);
  EXPECT_FALSE(app.KillDialogEx(2, true, true));
  EXPECT_EQ(app.GetDialogCount(), 1);
  EXPECT_TRUE(app.mWidgetManager->HasChild(dialog));
  EXPECT_TRUE(app.mDeferredDeletes.empty());
}

TEST(AppDialogTable, KillingWithoutRemovingLeavesTheWidget) {
  DialogApp app;
  Dialog* dialog = app.ShowDialog(1, false, L"", L"", L"", 0);
  // A value other than 0, to show that the kill itself resets the result.
  dialog->mResult = -1;
  EXPECT_TRUE(app.KillDialogEx(1, false, false));
  EXPECT_EQ(dialog->mResult, 0);
  EXPECT_EQ(app.GetDialog(1), nullptr);
  EXPECT_TRUE(app.mDialogList.empty());
  EXPECT_TRUE(app.mWidgetManager->HasChild(dialog));
  EXPECT_FALSE(app.IsQueuedForDeletion(dialog));
  // Neither removed nor queued by the kill, the dialog still belongs to the test, which must take
  // it out of the manager before deleting it.
  app.mWidgetManager->RemoveChild(dialog);
  delete dialog;
}

TEST(AppDialogTable, ModalDialogsBecomeTheModalBase) {
  DialogApp app;
  Dialog* dialog = app.ShowDialog(3, true, L"", L"", L"", 2);
  EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, dialog);
  EXPECT_TRUE(app.KillDialog(dialog));
  EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, nullptr);
  EXPECT_EQ(app.mLog, (Log{"added 3", "removed 3"}));
  EXPECT_TRUE(app.IsQueuedForDeletion(dialog));
  // The buttons are children of the manager in their own right, so they have to leave together
  // with the dialog.
  EXPECT_FALSE(app.mWidgetManager->HasChild(dialog->mYesButton.get()));
}

TEST(AppDialogTable, DialogButtonsArriveAsApplicationButtons) {
  DialogApp app;
  Dialog* dialog = app.ShowDialog(5, false, L"", L"", L"", 2);
  dialog->ButtonPress(1000);
  dialog->ButtonDepress(1000);
  dialog->ButtonPress(1001);
  // 1002 is neither the yes nor the no button, so it adds nothing to the log.
  app.DialogButtonPress(5, 1002);
  // Yes (1000) arrives as 2000 plus the dialog id and no (1001) as 3000 plus it, which gives 2005
  // and 3005 for dialog 5.
  EXPECT_EQ(app.mLog, (Log{"press 2005", "depress 2005", "press 3005"}));
  // Button 1001 was pressed but not released, so the result is still that of 1000.
  EXPECT_EQ(dialog->mResult, 1000);
}

TEST(AppDialogTable, WaitForResultEndsWhenTheDialogLeaves) {
  DialogApp app;
  Dialog* dialog = app.ShowDialog(6, false, L"", L"", L"", 2);
  // With the result already there, the wait returns without any input. Its argument true also
  // takes the dialog out of the table.
  dialog->mResult = 1001;
  EXPECT_EQ(dialog->WaitForResult(true), 1001);
  EXPECT_EQ(app.GetDialog(6), nullptr);
}

}  // namespace
}  // namespace Orvo::test
