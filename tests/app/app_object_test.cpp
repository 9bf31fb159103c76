/*
 * Builds the application object without starting it and checks its defaults, the global pointer it
 * sets and clears, its clamping table and its dialog button ids. Each test makes its own object,
 * since gApp follows the object's lifetime.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/AppBase.h"

namespace Orvo {
namespace {

// A derived application that overrides nothing but records button ids.
class RecordingApp : public OrvoAppBase {
 public:
  void ButtonPress(int32_t id) override { mPressed.push_back(id); }
  void ButtonDepress(int32_t id) override { mDepressed.push_back(id); }
  std::vector<int32_t> mPressed;
  std::vector<int32_t> mDepressed;
};

TEST(AppObject, PlainDerivedClassIsComplete) {
  OrvoAppBase app;
  EXPECT_EQ(gApp, &app);
  EXPECT_FALSE(app.ChangeDirHook("somewhere"));
  EXPECT_FALSE(app.PreviewKey('A', false, false));
  EXPECT_EQ(app.mProductName, "Product");
  EXPECT_EQ(app.mWidth, 640);
  EXPECT_EQ(app.mHeight, 480);
  EXPECT_EQ(app.mFrameTime, 10);
  EXPECT_NE(app.mWidgetManager, nullptr);
  EXPECT_NE(app.mResourceManager, nullptr);
}

TEST(AppObject, GlobalPointerClearedByDestructor) {
  { OrvoAppBase app; }
  EXPECT_EQ(gApp, nullptr);
}

// The index is the sum of two channels, at most 255 + 255 = 510, so the table needs no range check
// for it.
TEST(AppObject, SaturateTableClampsChannelSums) {
  OrvoAppBase app;
  EXPECT_EQ(app.mSaturateTable[0], 0);
  EXPECT_EQ(app.mSaturateTable[255], 255);
  EXPECT_EQ(app.mSaturateTable[256], 255);
  EXPECT_EQ(app.mSaturateTable[511], 255);
}

// Button 1000 adds 2000 to the dialog's id and 1001 adds 3000, so dialog 7 gives 2007 and 3007;
// 1002 reports nothing.
TEST(AppObject, DialogOkAndCancelBecomeButtonIds) {
  RecordingApp app;
  app.DialogButtonPress(7, 1000);
  app.DialogButtonPress(7, 1001);
  app.DialogButtonPress(7, 1002);
  app.DialogButtonDepress(3, 1000);
  EXPECT_EQ(app.mPressed, (std::vector<int32_t>{2007, 3007}));
  EXPECT_EQ(app.mDepressed, (std::vector<int32_t>{2003}));
}

}  // namespace
}  // namespace Orvo
