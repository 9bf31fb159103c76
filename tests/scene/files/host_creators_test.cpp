// The host's typed creators: without the library of the object classes they
// make nothing; with creators installed each call arrives with its
// position, names and flags. The particle system is made through its
// attributes, whatever class the factory holds for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/Format.h"
#include "scene/host/AnimationCore.h"
#include "scene/host/RunTimeObjectServices.h"
#include "scene/model/SceneObject.h"
#include "tests/scene/files/RecordingObject.h"

namespace Orvo {
namespace host_creators_test {

// Writes every call down and makes a plain object under the parent.
class CreatorLog : public RunTimeObjectServices {
 public:
  // The newest log becomes the global services, and the destructor sets them to null without
  // restoring an earlier one. Two logs must therefore not overlap.
  CreatorLog() { SetRunTimeObjectServices(this); }
  ~CreatorLog() override { SetRunTimeObjectServices(nullptr); }

  SceneObject* CreateSprite(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                            Image* image, bool atFront) override {
    // The image is written down as 0 or 1 for null or not, and %g drops trailing zeros, so 1.5 and
    // 2 come out as "1.5,2".
    calls.push_back(FormatString("sprite %s %g,%g %d %d", id, position.mX, position.mY, image != nullptr, atFront));
    return Make(host, id, parent);
  }
  SceneObject* CreateText(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                          const std::wstring& text, const std::string& fontId, int32_t alignment,
                          bool atFront) override {
    // The wide text goes through the same %s as the narrow font id, and plain letters such as "Hi"
    // come out unchanged.
    calls.push_back(
        FormatString("text %s %g,%g %s %s %d %d", id, position.mX, position.mY, text, fontId, alignment, atFront));
    return Make(host, id, parent);
  }
  SceneObject* CreateButton(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                            const std::wstring& label, const std::string& fontId, Image* image, bool atFront) override {
    calls.push_back(FormatString("button %s %g,%g %s %s %d %d", id, position.mX, position.mY, label, fontId,
                                 image != nullptr, atFront));
    return Make(host, id, parent);
  }
  SceneObject* CreateCheckBox(AnimationCore& host, const std::string& id, SceneObject* parent,
                              const ScenePoint& position, Image* image, bool atFront) override {
    calls.push_back(FormatString("checkbox %s %g,%g %d %d", id, position.mX, position.mY, image != nullptr, atFront));
    return Make(host, id, parent);
  }
  SceneObject* CreateBorder(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                            const SceneQuad& quad, const std::string& imagePrefix, bool atFront,
                            SceneObject* beforeSibling) override {
    // One corner stands for the whole quad. With SetCentered(40, 20), corner 2 has x = 20, half
    // the width. The sibling is written as its id, or "-" when there is none.
    calls.push_back(FormatString("border %s %g,%g %g %s %d %s", id, position.mX, position.mY, quad.mCorners[2].mX,
                                 imagePrefix, atFront, beforeSibling != nullptr ? beforeSibling->mId : "-"));
    return Make(host, id, parent);
  }

  std::vector<std::string> calls;

 private:
  // Goes through the host's creation by type name, not its typed creators, so the call doesn't
  // come back into this log. The host puts the new object under the parent.
  SceneObject* Make(AnimationCore& host, const std::string& id, SceneObject* parent) {
    return host.CreateObject("dummy", id, parent, false, nullptr);
  }
};

TEST(HostCreators, WithoutTheObjectLibraryNothingIsMade) {
  // No scene file of this name is needed: the host has a root object to hang children on all the
  // same.
  AnimationCore host("no_such_scene", "");
  SceneObject* root = host.GetRoot();
  SceneQuad quad;
  // With no services installed, each typed creator returns null and leaves the root's children as
  // they were.
  EXPECT_EQ(host.CreateSprite("a", root, 1, 2, nullptr, false), nullptr);
  EXPECT_EQ(host.CreateText("b", root, 1, 2, L"x", "F", 0, false), nullptr);
  EXPECT_EQ(host.CreateButton("c", root, 1, 2, L"x", "F", nullptr, false), nullptr);
  EXPECT_EQ(host.CreateCheckBox("d", root, 1, 2, nullptr, false), nullptr);
  EXPECT_EQ(host.CreateBorder("e", root, 1, 2, quad, "P", false, nullptr), nullptr);
  EXPECT_EQ(root->ChildCount(), 0u);
}

TEST(HostCreators, EachCallArrivesWithItsArguments) {
  // Declared before the host, so it is destroyed after it and the services stay installed for the
  // host's whole life.
  CreatorLog log;
  AnimationCore host("no_such_scene", "");
  SceneObject* root = host.GetRoot();
  SceneQuad quad;
  // Gives the quad a known size, so that its corner can be recognised in the log.
  quad.SetCentered(40, 20);
  SceneObject* sprite = host.CreateSprite("pic", root, 1.5f, 2, nullptr, true);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->mParent, root);
  host.CreateText("label", root, 3, 4, L"Hi", "FONT_A", 1, false);
  host.CreateButton("ok", root, 5, 6, L"OK", "FONT_B", nullptr, true);
  host.CreateCheckBox("box", root, 7, 8, nullptr, false);
  // The sprite made above is passed as the sibling to stand before. The log writes down its id,
  // "pic", but Make doesn't place the new object by it.
  host.CreateBorder("frame", root, 9, 10, quad, "BAL", false, sprite);
  // Each entry reads id, position, then the other arguments in call order. In "sprite pic 1.5,2 0
  // 1" the 0 means no image and the 1 means at the front.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"sprite pic 1.5,2 0 1", "text label 3,4 Hi FONT_A 1 0",
                                                 "button ok 5,6 OK FONT_B 0 1", "checkbox box 7,8 0 0",
                                                 "border frame 9,10 20 BAL 0 pic"}));
  // One child for each of the five calls, so the objects made by the log really hang under the
  // root.
  EXPECT_EQ(root->ChildCount(), 5u);
}

TEST(HostCreators, ParticleSystemTakesItsCountsAndPosition) {
  AnimationCore host("no_such_scene", "");
  SceneObject* root = host.GetRoot();
  {
    // Type id 14 is the particle system. With the recording class in its place, the attributes the
    // host sets can be read back in order.
    testing::ScopedMaker maker(14, &MakeSceneObject<testing::RecordingObject>);
    // After the id and parent come the position 30, 40, then 500 particles, 4 emitters and the
    // front flag.
    auto* made =
        dynamic_cast<testing::RecordingObject*>(host.CreateParticleSystem("sparks", root, 30, 40, 500, 4, true));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mTypeId, 14);
    // Compared as a whole list: the particle count comes first, the emitter count second, and the
    // position doesn't arrive as an attribute.
    EXPECT_EQ(made->applied, (std::vector<std::string>{"_iNumPart", "_iNumEmitter"}));
    EXPECT_TRUE(made->mCreatedAtRunTime);
    EXPECT_EQ(root->FirstChild(), made);
    // The root adds no offset of its own, so the world origin equals the position passed in.
    const ScenePoint origin = made->GetWorldOrigin();
    EXPECT_FLOAT_EQ(origin.mX, 30.0f);
    EXPECT_FLOAT_EQ(origin.mY, 40.0f);
    // A class that does not take the counts keeps them as properties.
    EXPECT_EQ(GetProperty(*made, "_iNumPart"), "500");
    EXPECT_EQ(GetProperty(*made, "_iNumEmitter"), "4");
    // The id "sparks" is already in use under this root, and asking for it again gives null and
    // not a second object.
    EXPECT_EQ(host.CreateParticleSystem("sparks", root, 0, 0, 1, 1, false), nullptr);
  }
  // The root owns what was created under it, so the test deletes the objects through the root and
  // not one by one.
  root->DeleteChildren();
}

}  // namespace host_creators_test
}  // namespace Orvo
