// Scene files shaped to exhaust the reader: nesting deeper than any scene
// (refused whole, with file and line, before the stack runs out) and a body
// of very many siblings (read whole in linear time, the repeated-id rule
// kept). The files are made here, small to write and large to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/files/AnimationContainer.h"
#include "tests/scene/files/RecordingObject.h"
#include "tests/scene/files/SceneFileTestSupport.h"

namespace Orvo {
namespace {

using testing::CapturedLog;
using testing::RecordingObject;
using testing::ScopedCurrentFolder;
using testing::ScopedMaker;
using testing::TempFolder;

constexpr int32_t kLimitsSpriteType = 1;

class SceneFileLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordingObject::sAlive = 0; }

  bool Load(const std::string& name, const std::string& xml) {
    folder.Write("data/" + name + ".xml", xml);
    return container.Load(name, nullptr);
  }

  TempFolder folder;
  ScopedCurrentFolder current{folder.Root()};
  ScopedMaker sprites{kLimitsSpriteType, &MakeSceneObject<RecordingObject>};
  CapturedLog log;
  AnimationContainer container;
};

// The body on line 1, then one object per line, each inside the last.
std::string NestedScene(int objects) {
  std::string xml = "<body resource_group_id=\"deep\">\n";
  for (int i = 0; i < objects; ++i) xml += "<object type=\"sprite\" id=\"o" + std::to_string(i) + "\"><childs>\n";
  for (int i = 0; i < objects; ++i) xml += "</childs></object>";
  return xml + "\n</body>\n";
}

TEST_F(SceneFileLimitsTest, NestingBeyondTheLimitIsRefusedWholeWithFileAndLine) {
  const int limit = AnimationContainer::kMaxObjectDepth;
  for (int objects : {limit + 1, 10000}) {
    EXPECT_FALSE(Load("deep", NestedScene(objects))) << objects;
    // The object one level too deep stands on line limit + 2.
    EXPECT_EQ(container.GetLoadError(),
              "data\\deep.xml(" + std::to_string(limit + 2) + "): objects nested deeper than " +
                  std::to_string(limit) + " levels");
    EXPECT_TRUE(log.Contains(container.GetLoadError()));
    // Nothing half built stays, and nothing leaks.
    EXPECT_EQ(container.GetRoot().ChildCount(), 0u);
    EXPECT_EQ(container.GetResourceGroupId(), "");
    EXPECT_EQ(RecordingObject::sAlive, 0);
  }
  // At the limit the whole chain loads.
  ASSERT_TRUE(Load("deep", NestedScene(limit))) << container.GetLoadError();
  SceneObject* deepest = container.FindObject("o" + std::to_string(limit - 1));
  ASSERT_NE(deepest, nullptr);
  int levels = 0;
  for (SceneObject* o = deepest; o->mParent != nullptr; o = o->mParent) ++levels;
  EXPECT_EQ(levels, limit - 1);
  EXPECT_EQ(container.GetResourceGroupId(), "deep");
}

TEST_F(SceneFileLimitsTest, HundredThousandSiblingsLoadWholeAndARepeatedIdIsStillDropped) {
  const int count = 100000;
  std::string xml = "<body>\n<object id=\"root\"><childs>\n";
  for (int i = 0; i < count; ++i) xml += "<object type=\"sprite\" id=\"s" + std::to_string(i) + "\"/>\n";
  // Repeats of the first, a middle and the last sibling come after them all.
  for (int i : {0, count / 2, count - 1}) {
    xml += "<object type=\"sprite\" id=\"s" + std::to_string(i) + "\" _sWhich=\"repeat\"/>\n";
  }
  xml += "<object type=\"sprite\" id=\"after\"/>\n</childs></object>\n</body>\n";
  ASSERT_TRUE(Load("siblings", xml)) << container.GetLoadError();

  SceneObject& root = container.GetRoot();
  EXPECT_EQ(root.ChildCount(), static_cast<size_t>(count + 1));
  EXPECT_EQ(RecordingObject::sAlive, count + 1);
  EXPECT_EQ(root.FirstChild()->mId, "s0");
  EXPECT_EQ(root.LastChild()->mId, "after");
  for (int i : {0, count / 2, count - 1}) {
    SceneObject* kept = root.FindChild("s" + std::to_string(i));
    ASSERT_NE(kept, nullptr) << i;
    EXPECT_EQ(GetProperty(*kept, "_sWhich"), "") << i;
  }
  EXPECT_TRUE(log.Contains("\"s" + std::to_string(count / 2) + "\" repeats the id")) << log.All();
  // List order is file order.
  int index = 0;
  for (SceneObject* c = root.FirstChild(); c != nullptr && index < count; c = c->NextSibling(), ++index) {
    ASSERT_EQ(c->mId, "s" + std::to_string(index));
  }
}

// A close asked for while a huge file loads stops the load at the next
// check: the scene is left empty as for a parse error, and the program can
// go on to handle the close.
int gStopChecks = 0;
int gStopAfter = 0;
bool StopWhenAsked() { return ++gStopChecks > gStopAfter; }

TEST_F(SceneFileLimitsTest, AHugeLoadStopsWhenTheProgramIsAskedToClose) {
  std::string xml = "<body>\n<object id=\"root\"><childs>\n";
  for (int i = 0; i < 50000; ++i) xml += "<object type=\"sprite\" id=\"s" + std::to_string(i) + "\"/>\n";
  xml += "</childs></object>\n</body>\n";
  struct Restore {
    ~Restore() { AnimationContainer::SetLoadStopCheck(nullptr); }
  } restore;
  AnimationContainer::SetLoadStopCheck(&StopWhenAsked);
  gStopChecks = 0;
  gStopAfter = 2;
  EXPECT_FALSE(Load("huge", xml));
  // Asked every few thousand objects; the third answer stops it.
  EXPECT_EQ(gStopChecks, 3);
  // The root is the first object, on line 2; the third check comes at the object on line 1 + 3 x 4096.
  const int line = 1 + 3 * AnimationContainer::kObjectsPerStopCheck;
  EXPECT_EQ(container.GetLoadError(),
            "data\\huge.xml(" + std::to_string(line) + "): loading stopped: the program is closing");
  EXPECT_EQ(container.GetRoot().ChildCount(), 0u);
  EXPECT_EQ(RecordingObject::sAlive, 0);
  // Without a close waiting the same file loads whole.
  gStopChecks = 0;
  gStopAfter = 1000;
  ASSERT_TRUE(Load("huge", xml)) << container.GetLoadError();
  EXPECT_EQ(container.GetRoot().ChildCount(), 50000u);
  EXPECT_EQ(gStopChecks, 50001 / AnimationContainer::kObjectsPerStopCheck);
}

}  // namespace
}  // namespace Orvo
