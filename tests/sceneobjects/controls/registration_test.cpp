// The factory makes the controls and balloons by their scene type names,
// and the run-time creators add ready-made ones to a scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ControlsTestSupport.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/host/AnimationCore.h"
#include "sceneobjects/RunTimeObjects.h"
#include "sceneobjects/balloons/SceneBaloon.h"
#include "sceneobjects/balloons/SceneBorder.h"
#include "sceneobjects/balloons/SceneDialogBaloon.h"
#include "sceneobjects/balloons/SceneTutorialBaloon.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/controls/SceneEdit.h"
#include "sceneobjects/controls/SceneProgress.h"
#include "sceneobjects/controls/SceneTextList.h"

namespace Orvo::test {
namespace registration_test {

// Checks the two ways scene objects come into being: by type name through the factory, and
// ready-made through the run-time creators. The factory test walks a table of names, and a dynamic
// cast plus the numeric type id must both agree with the row. The creator test fills a resource
// cache first, then adds objects one after another to a single root, so its later checks on ids
// and child order depend on what the earlier calls added.
template <typename T>
bool IsA(SceneObject* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

TEST(ControlTypes, EachTypeNameMakesItsClass) {
  // Each row carries its own instantiation of the cast check as a plain function pointer, because
  // a template argument cannot be picked at run time inside the loop.
  struct Row {
    const char* name;
    int32_t typeId;
    bool (*check)(SceneObject*);
  };
  const Row rows[] = {
      {"text_list", 3, &IsA<SceneTextList>},         {"button", 8, &IsA<SceneButton>},
      {"edit", 9, &IsA<SceneEdit>},                  {"checkbox", 10, &IsA<SceneCheckBox>},
      {"progress", 13, &IsA<SceneProgress>},         {"scene_border", 20, &IsA<SceneBorder>},
      {"scene_baloon", 21, &IsA<SceneBaloon>},       {"tutorial_baloon", 22, &IsA<SceneTutorialBaloon>},
      {"dialog_baloon", 23, &IsA<SceneDialogBaloon>},
  };
  for (const Row& row : rows) {
    std::unique_ptr<SceneObject> object(CreateObjectByTypeName(row.name, nullptr));
    EXPECT_TRUE(row.check(object.get())) << row.name;
    // The cast alone would also accept a derived class, so the id has to match as well.
    EXPECT_EQ(object->mTypeId, row.typeId) << row.name;
  }
  // The balloons of one family are not one another.
  std::unique_ptr<SceneObject> plain(CreateObjectByTypeName("scene_baloon", nullptr));
  EXPECT_FALSE(IsA<SceneTutorialBaloon>(plain.get()));
}

TEST(RunTimeObjects, ButtonsBoxesTextsAndBordersMadeInAScene) {
  FixedWidthFont font(6, 14);
  ScopedGameCache cache;
  cache.host.images["strip.png"] = MakeStrip(4, 20, 10);
  cache.host.images["corner.png"] = MakeImage(8, 8, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
  // The images are put into the host before this call because its loader looks them up by path and
  // returns null for a path it does not hold.
  cache.Load("<Image id=\"STRIP\" path=\"strip.png\" cols=\"4\"/><Image id=\"FR_LU\" path=\"corner.png\"/>");
  Image* strip = cache.cache.GetImage("STRIP");
  ASSERT_NE(strip, nullptr);
  AnimationCore host("no_such_scene", "");
  SceneObject* root = host.GetRoot();

  SceneButton* button = CreateButtonObject(host, "ok", root, ScenePoint(100, 50), L"OK", "NO_FONT", strip, false);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->mCreatedAtRunTime);
  EXPECT_EQ(button->mLabel, L"OK");
  EXPECT_FLOAT_EQ(button->mLabelOffset.mY, 8.0f);
  EXPECT_EQ(button->mAlignment, 0);
  EXPECT_FLOAT_EQ(button->mQuad.mCorners[0].mX, -104.5f);
  EXPECT_FLOAT_EQ(button->mQuad.mCorners[2].mY, 19.5f);
  EXPECT_FLOAT_EQ(button->GetWorldOrigin().mX, 100.0f);
  // Initialised: the four columns give the four states their cells.
  EXPECT_EQ(button->mStateCells[3], 4);

  SceneCheckBox* box = CreateCheckBoxObject(host, "box", root, ScenePoint(10, 20), strip, true);
  ASSERT_NE(box, nullptr);
  // The button was added earlier with false as the last argument, the box with true, and the box
  // now stands ahead of it among the children.
  EXPECT_EQ(root->FirstChild(), box);
  EXPECT_FLOAT_EQ(box->mQuad.mCorners[2].mX, 10.0f);
  EXPECT_FLOAT_EQ(box->mQuad.mCorners[2].mY, 5.0f);
  // The id "box" is already taken under this root, so the second request gives null instead of
  // another object.
  EXPECT_EQ(CreateCheckBoxObject(host, "box", root, ScenePoint(), strip, false), nullptr);

  SceneText* text = CreateTextObject(host, "label", root, ScenePoint(0, 0), L"abc", "NO_FONT", 1, false);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->mText, L"abc");
  EXPECT_EQ(text->mLength, 3);
  EXPECT_EQ(text->mAlignment, 1);

  SceneSprite* sprite = CreateSpriteObject(host, "pic", root, ScenePoint(5, 5), strip, false);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->mSourceRect.mWidth, 20);

  SceneQuad quad;
  quad.SetCentered(60, 30);
  // The prefix "FR" is completed per frame part: FR_LU is in the cache and fills the left-up slot,
  // while the fill has no image and stays null. Passing the box as the last argument places the
  // border before it, which makes the border the first child.
  SceneBorder* border = CreateBorderObject(host, "frame", root, ScenePoint(0, 0), quad, "FR", false, box);
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(root->FirstChild(), border);
  EXPECT_NE(border->mFrameImages[SceneBorder::kLeftUp], nullptr);
  EXPECT_EQ(border->mFrameImages[SceneBorder::kFill], nullptr);
  // The limit is the width of the quad given, 60.
  EXPECT_EQ(border->mMaxWidth, 60);
  EXPECT_TRUE(border->mText.empty());

  // The host's own creators make the same classes.
  EXPECT_NE(dynamic_cast<SceneButton*>(host.CreateButton("ok2", root, 0, 0, L"", "", strip, false)), nullptr);
  // These calls use new ids, since the ones above are still held by the root.
  EXPECT_NE(dynamic_cast<SceneCheckBox*>(host.CreateCheckBox("box2", root, 0, 0, strip, false)), nullptr);
  EXPECT_NE(dynamic_cast<SceneBorder*>(host.CreateBorder("frame2", root, 0, 0, quad, "FR", false, nullptr)), nullptr);
  EXPECT_NE(dynamic_cast<SceneText*>(host.CreateText("label2", root, 0, 0, L"a", "", 0, false)), nullptr);
  EXPECT_NE(dynamic_cast<SceneSprite*>(host.CreateSprite("pic2", root, 0, 0, strip, false)), nullptr);
}

}  // namespace registration_test
}  // namespace Orvo::test
