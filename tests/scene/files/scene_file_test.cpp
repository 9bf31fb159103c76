// Reading scene files into object trees: attribute order, the root that
// top-level objects describe, id-less and repeated ids, animations and
// keys, damaged and misplaced content, and loading from the archive.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakInterface.h"
#include "scene/files/AnimationContainer.h"
#include "tests/scene/files/RecordingObject.h"
#include "tests/scene/files/SceneFileTestSupport.h"

namespace Orvo {
namespace {

using testing::CapturedLog;
using testing::RecordingObject;
using testing::ScopedCurrentFolder;
using testing::ScopedMaker;

constexpr int32_t kSpriteType = 1;

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordingObject::sAlive = 0; }

  // Loads data\<name>.xml from the test data folder.
  bool Load(const std::string& name) { return container.Load(name, nullptr); }

  std::vector<std::string> ChildIds(const SceneObject& parent) const {
    std::vector<std::string> ids;
    for (SceneObject* c = parent.FirstChild(); c != nullptr; c = c->NextSibling()) ids.push_back(c->mId);
    return ids;
  }

  ScopedCurrentFolder folder{SILVA_TEST_DATA_DIR "/scene"};
  ScopedMaker sprites{kSpriteType, &MakeSceneObject<RecordingObject>};
  CapturedLog log;
  AnimationContainer container;
};

TEST_F(SceneFileTest, AttributesApplyInNameOrder) {
  ASSERT_TRUE(Load("attribute_order")) << container.GetLoadError();
  EXPECT_EQ(container.GetSceneName(), "attribute_order");
  EXPECT_EQ(container.GetResourceGroupId(), "loc_03");
  EXPECT_EQ(container.GetTask(), "find_lamp");
  EXPECT_FLOAT_EQ(container.GetSceneWidth(), 1024.0f);
  EXPECT_FLOAT_EQ(container.GetSceneHeight(), 768.0f);

  SceneObject& root = container.GetRoot();
  EXPECT_EQ(root.mId, "root");
  EXPECT_EQ(root.mDrawMode, 1);
  auto* lamp = dynamic_cast<RecordingObject*>(container.FindObject("lamp"));
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->mTypeId, kSpriteType);
  // Document order plays no part: "_" sorts before the lower-case letters.
  EXPECT_EQ(lamp->applied, (std::vector<std::string>{"_sNote", "b_extra", "draw_mode", "id", "type", "visibility"}));
  // What the class does not consume becomes a property.
  EXPECT_EQ(lamp->mProperties, (SceneObject::PropertyMap{{"_sNote", "first"}, {"b_extra", "x"}}));
  EXPECT_EQ(lamp->mParent, &root);
  EXPECT_EQ(lamp->GetContainer(), &container);
}

TEST_F(SceneFileTest, SecondTopLevelObjectMergesIntoTheRoot) {
  ASSERT_TRUE(Load("two_roots"));
  SceneObject& root = container.GetRoot();
  EXPECT_EQ(root.mId, "first_root");
  EXPECT_EQ(root.mTypeId, 0);  // a type on a top-level object is ignored
  EXPECT_EQ(RecordingObject::sAlive, 0);
  EXPECT_EQ(ChildIds(root), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(GetProperty(root, "_sFrom"), "first");
  EXPECT_EQ(GetProperty(root, "_sAlso"), "second");
  ASSERT_NE(root.GetCurrentAnimation(), nullptr);
  EXPECT_EQ(root.GetCurrentAnimation()->GetId(), "root_anim");
}

TEST_F(SceneFileTest, ObjectsWithoutIds) {
  ASSERT_TRUE(Load("idless"));
  SceneObject& root = container.GetRoot();
  // The sprite takes the empty id first; the bare object after it repeats it.
  ASSERT_EQ(ChildIds(root), (std::vector<std::string>{"", "holder"}));
  EXPECT_EQ(root.FirstChild()->mTypeId, kSpriteType);
  EXPECT_EQ(root.FirstChild()->ChildCount(), 0u);
  EXPECT_TRUE(root.FirstChild()->mAnimations.empty());
  SceneObject* holder = container.FindObject("holder");
  ASSERT_EQ(ChildIds(*holder), (std::vector<std::string>{""}));
  EXPECT_EQ(holder->FirstChild()->mTypeId, 0);
}

TEST_F(SceneFileTest, RepeatedIdIsReadThenDropped) {
  ASSERT_TRUE(Load("duplicates"));
  SceneObject& root = container.GetRoot();
  EXPECT_EQ(ChildIds(root), (std::vector<std::string>{"twin", "other"}));
  EXPECT_EQ(GetProperty(*root.FirstChild(), "_sWhich"), "first");
  EXPECT_EQ(container.FindObject("inside_second"), nullptr);
  // The second twin and what it held are gone, not leaked.
  EXPECT_EQ(RecordingObject::sAlive, 2);
  EXPECT_TRUE(log.Contains("\"twin\"")) << log.All();
  EXPECT_TRUE(log.Contains("data\\duplicates.xml")) << log.All();
}

TEST_F(SceneFileTest, AnimationsAndKeys) {
  ASSERT_TRUE(Load("animations"));
  SceneObject* mover = container.FindObject("mover");
  ASSERT_NE(mover, nullptr);
  ASSERT_EQ(mover->mAnimations.size(), 3u);
  SceneAnimation& walk = *mover->mAnimations[0];
  EXPECT_EQ(mover->GetCurrentAnimation(), &walk);
  EXPECT_EQ(walk.GetId(), "walk");
  EXPECT_FLOAT_EQ(walk.GetFrameTime(), 0.1f);
  EXPECT_TRUE(walk.GetLoop());
  // Two keys: frame 3 holds the later element's values; the bare key is refused.
  EXPECT_EQ(walk.GetKeyCount(), 2u);
  ASSERT_NE(walk.GetKeyAt(3), nullptr);
  EXPECT_FLOAT_EQ(walk.GetKeyAt(3)->mAngle, 2.0f);
  ASSERT_NE(walk.GetKeyAt(0), nullptr);
  // The animation without attributes stays empty: its key is not read.
  EXPECT_EQ(mover->mAnimations[1]->GetId(), "");
  EXPECT_EQ(mover->mAnimations[1]->GetKeyCount(), 0u);
  EXPECT_EQ(mover->mAnimations[2]->GetId(), "second");
  EXPECT_FLOAT_EQ(mover->mAnimations[2]->GetFrameTime(), 0.4f);
}

TEST_F(SceneFileTest, ParseFailureLeavesNothingHalfBuilt) {
  EXPECT_FALSE(Load("broken"));
  EXPECT_EQ(container.GetRoot().ChildCount(), 0u);
  EXPECT_EQ(container.FindObject("fine"), nullptr);
  EXPECT_EQ(container.GetResourceGroupId(), "");
  // The parser's message with the file and line.
  EXPECT_TRUE(std::regex_search(container.GetLoadError(), std::regex(R"(^data\\broken\.xml\(6\): .*Match)")))
      << container.GetLoadError();
  EXPECT_TRUE(log.Contains(container.GetLoadError()));

  EXPECT_FALSE(Load("no_such_scene"));
  EXPECT_EQ(container.GetRoot().ChildCount(), 0u);
  EXPECT_NE(container.GetLoadError().find("no_such_scene"), std::string::npos);

  // A good load afterwards fills the same container.
  EXPECT_TRUE(Load("two_roots"));
  EXPECT_EQ(container.GetRoot().ChildCount(), 2u);
}

// Content that does not stand where the reader can place it is skipped
// whole, with a log line: nothing inside it is re-parented, and nothing
// renames the root.
TEST_F(SceneFileTest, MisplacedContentIsSkipped) {
  ASSERT_TRUE(Load("misplaced"));
  SceneObject& root = container.GetRoot();
  struct Row {
    const char* id;
    bool present;
  };
  const Row rows[] = {
      {"shelf", true},          {"book", true},        {"stray_in_childs", false},
      {"stray_in_object", false}, {"renamer", false},  {"reparented", false},
  };
  for (const Row& row : rows) EXPECT_EQ(container.FindObject(row.id) != nullptr, row.present) << row.id;
  EXPECT_EQ(root.mId, "root");
  EXPECT_EQ(ChildIds(root), (std::vector<std::string>{"shelf"}));
  EXPECT_EQ(ChildIds(*container.FindObject("shelf")), (std::vector<std::string>{"book"}));
  EXPECT_TRUE(container.FindObject("shelf")->mAnimations.empty());
  for (const char* element : {"<group>", "<extras>", "<wrapper>", "<layer>"})
    EXPECT_TRUE(log.Contains(element)) << element << "\n" << log.All();
}

TEST_F(SceneFileTest, BodyIsFoundInsideAWrapper) {
  ASSERT_TRUE(Load("wrapped"));
  EXPECT_EQ(container.GetResourceGroupId(), "wrapped_group");
  EXPECT_EQ(container.GetRoot().mId, "root");
  EXPECT_EQ(container.FindObject("outside_body"), nullptr);
}

TEST_F(SceneFileTest, LoadsFromTheArchive) {
  const std::string scene = "<body><object id=\"packed_root\"><childs><object id=\"inside\"/></childs></object></body>";
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildPakArchive({{"DATA\\PACKED.XML", {scene.begin(), scene.end()}}}, archive));
  testing::TempFolder temp;
  const std::string pakPath = temp.Write("main.pak", std::string(archive.begin(), archive.end()));
  PakInterface pak;
  ASSERT_TRUE(pak.AddArchive(pakPath.c_str()));
  ASSERT_TRUE(Load("packed")) << container.GetLoadError();
  EXPECT_EQ(container.GetRoot().mId, "packed_root");
  EXPECT_NE(container.FindObject("inside"), nullptr);
}

// "scene_size" as written, against a container made without a window
// (scene size 0 x 0 until the file gives one).
TEST_F(SceneFileTest, SceneSizeValues) {
  struct Case {
    const char* value;
    float width, height;
    bool logged;
  };
  const Case cases[] = {
      {"1024,768", 1024.0f, 768.0f, false}, {"800,600,junk", 800.0f, 600.0f, false},
      {"0,768", 0.0f, 0.0f, true},          {"1024,0", 0.0f, 0.0f, true},
      {"-5,5", 0.0f, 0.0f, true},           {"wide", 0.0f, 0.0f, true},
  };
  testing::TempFolder temp;
  ScopedCurrentFolder inTemp(temp.Root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    temp.Write("data/sized.xml", std::string("<body scene_size=\"") + c.value + "\"><object id=\"r\"/></body>");
    AnimationContainer sized;
    CapturedLog sizeLog;
    ASSERT_TRUE(sized.Load("sized", nullptr));
    EXPECT_FLOAT_EQ(sized.GetSceneWidth(), c.width);
    EXPECT_FLOAT_EQ(sized.GetSceneHeight(), c.height);
    EXPECT_EQ(sizeLog.Contains("data\\sized.xml"), c.logged) << sizeLog.All();
  }
}

}  // namespace
}  // namespace Orvo
