// A notice painted into a story location (a bordered text of the scene, as
// the one beside the shut gate) stays readable when the player asks for a
// hint: no line of it lies under the help balloon's frame. Both as the scene
// files place them, fitted to a 4:3 desktop's window, the notice's lines
// wrapped in its own font as the text object wraps them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontend/text/TextTable.h"
#include "render/font/Font.h"
#include "render/graphics/WrappedLines.h"
#include "scene/factory/SceneTypeIds.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/balloons/SceneBaloon.h"
#include "tests/playthrough/DemoCacheHost.h"
#include "tests/playthrough/InDemoFolderTest.h"

namespace Orvo {
namespace {

struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

std::string Describe(const Box& b) {
  return "(" + std::to_string(static_cast<int>(b.left)) + "," + std::to_string(static_cast<int>(b.top)) + ")-(" +
         std::to_string(static_cast<int>(b.right)) + "," + std::to_string(static_cast<int>(b.bottom)) + ")";
}

Box Bounds(const SceneQuad& quad) {
  Box b{quad.mCorners[0].mX, quad.mCorners[0].mY, quad.mCorners[0].mX, quad.mCorners[0].mY};
  for (const FloatPoint& p : quad.mCorners) {
    b.left = std::min(b.left, p.mX);
    b.top = std::min(b.top, p.mY);
    b.right = std::max(b.right, p.mX);
    b.bottom = std::max(b.bottom, p.mY);
  }
  return b;
}

// A balloon's frame: its quad and the margins the frame pieces add.
Box Frame(const SceneBorder& border) {
  Box b = Bounds(border.GetWorldQuad());
  b.left -= static_cast<float>(border.mMarginX);
  b.right += static_cast<float>(border.mMarginX);
  b.top -= static_cast<float>(border.mMarginY);
  b.bottom += static_cast<float>(border.mMarginY);
  return b;
}

// The lines of a text object as it draws them: broken at its quad's width,
// one line spacing apart from the quad's top (and its vertical offset),
// each as wide as its letters, placed by the alignment.
std::vector<Box> Lines(SceneText& text) {
  std::vector<Box> lines;
  Font* font = text.mFont;
  const std::wstring shown = text.ShownText();
  if (font == nullptr || shown.empty()) return lines;
  const SceneQuad& quad = text.mQuad;
  const float x = quad.mCorners[0].mX;
  const float width = quad.mCorners[1].mX - quad.mCorners[0].mX;
  float y = quad.mCorners[0].mY + text.mVerticalOffset + static_cast<float>(text.mVerticalPos);
  const int32_t spacing = text.mLineSpacing == -1 ? font->GetLineSpacing() : text.mLineSpacing;
  WrappedLines wrapped;
  BreakWrappedLines(*font, shown, static_cast<int32_t>(shown.size()), static_cast<int32_t>(width), 0, false, wrapped);
  for (const WrappedLines::Line& line : wrapped.mLines) {
    const float measured = static_cast<float>(font->StringWidth(shown.substr(line.mFirst, line.mCount)));
    float left = x;
    if (text.mAlignment == 0) left += (width - measured) / 2;
    if (text.mAlignment == 1) left += width - measured;
    SceneQuad box;
    box.mCorners[0] = {left, y};
    box.mCorners[1] = {left + measured, y};
    box.mCorners[2] = {left + measured, y + static_cast<float>(font->GetHeight())};
    box.mCorners[3] = {left, y + static_cast<float>(font->GetHeight())};
    lines.push_back(Bounds(text.QuadToWorld(box)));
    y += static_cast<float>(spacing);
  }
  return lines;
}

class NoticeAndHintBalloon : public DemoScenesTest {
 protected:
  void SetUp() override {
    DemoScenesTest::SetUp();
    ASSERT_TRUE(mTexts.Load("data\\data.txt"));
    SetFrontEndServices(&mServices);
    gResourceCache = &mCache;
    mCache.LoadGroup("data\\resources.xml", "", true);  // the interface's fonts and frame pieces
  }
  void TearDown() override {
    gResourceCache = nullptr;
    SetFrontEndServices(nullptr);
  }

  TextTable mTexts;
  TextTableServices mServices{&mTexts};
  DemoCacheHost mHost;
  ResourceCache mCache{&mHost};
};

TEST_F(NoticeAndHintBalloon, NoLineOfANoticeLiesUnderTheHelpBalloon) {
  AnimationContainer screen;
  ASSERT_TRUE(Load(screen, "interface")) << screen.GetLoadError();
  auto* balloon = dynamic_cast<SceneBaloon*>(screen.FindObject("help_baloon"));
  ASSERT_NE(balloon, nullptr);
  const Box frame = Frame(*balloon);
  int notices = 0;
  for (const char* location : {"intro_main", "intro_hall", "story_garden", "story_library", "story_workshop",
                               "story_gate"}) {
    SCOPED_TRACE(location);
    AnimationContainer scene;
    ASSERT_TRUE(Load(scene, location)) << scene.GetLoadError();
    std::vector<SceneObject*> all;
    const std::function<void(SceneObject&)> walk = [&](SceneObject& object) {
      all.push_back(&object);
      for (SceneObject* c = object.FirstChild(); c != nullptr; c = c->NextSibling()) walk(*c);
    };
    walk(scene.GetRoot());
    for (SceneObject* object : all) {
      // A notice: a bordered text of the scene itself (the balloons that
      // speak are of their own types).
      if (object->mTypeId != kTypeBorder || !object->IsEffectivelyVisible()) continue;
      auto* notice = dynamic_cast<SceneBorder*>(object);
      ASSERT_NE(notice, nullptr);
      ASSERT_NE(notice->mFont, nullptr) << notice->mId;
      const std::vector<Box> lines = Lines(*notice);
      ASSERT_FALSE(lines.empty()) << notice->mId << " shows no text";
      ++notices;
      for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].Overlaps(frame)) << notice->mId << "'s line " << i + 1 << " of " << lines.size() << " "
                                               << Describe(lines[i]) << " lies under the help balloon "
                                               << Describe(frame);
    }
  }
  EXPECT_GE(notices, 1) << "the gate's notice was not found";
}

}  // namespace
}  // namespace Orvo
