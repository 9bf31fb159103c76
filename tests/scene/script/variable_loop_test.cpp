// Scripts whose variable tests set the variables they test: "on_check_var"
// is tested on every event, so "armed == 1 -> counter++" would dispatch into
// itself for ever. Each case runs in a child process, so a failure ends the
// child with a stack overflow and the test program goes on to report it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "scene/files/AnimationContainer.h"

namespace Orvo::testing {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

class VariableLoopTest : public ScriptTest {
 protected:
  // In a loaded scene: on_check_var (test) -> set_var (change).
  void AddRule(const std::string& scene, const Attributes& test, const Attributes& change) {
    AnimationContainer* container = manager->FindLoadedScene(scene);
    if (container == nullptr) container = manager->AcquireScene(scene, nullptr);
    SceneObject* room = container->GetRoot().FindChild("room");
    if (room == nullptr) room = Make(0, "room", &container->GetRoot());
    SceneObject* check = Make(34, "check" + std::to_string(room->ChildCount()), room, test);
    Make(49, "set", check, change);
  }

  int32_t Var(const std::string& name) {
    int32_t value = 0;
    manager->GetIntVar(name, &value);
    return value;
  }
};

TEST_F(VariableLoopTest, ARuleThatCountsOnEveryEventStopsAtItsOwnEvent) {
  AddRule("loc_loop", {{"_sVarName", "armed"}, {"_sOperation", "~"}, {"_iValue", "1"}},
          {{"_sVarName", "counter"}, {"_sOperation", "++"}});
  EXPECT_EXIT(
      {
        manager->SetIntVar("armed", 1);
        // armed's event counts once, counter's own event once more; the
        // change inside counter's event is stored without a new event.
        std::fprintf(stderr, "counter=%d\n", Var("counter"));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "counter=2");
}

TEST_F(VariableLoopTest, TheSameRuleReadFromASceneFileEnds) {
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(SILVA_TEST_DATA_DIR "/scene/script");
  AnimationContainer* scene = manager->AcquireScene("variable_loop", nullptr);
  std::filesystem::current_path(saved);
  ASSERT_NE(scene->GetRoot().FindObject("count"), nullptr) << "the file was read";
  EXPECT_EXIT(
      {
        manager->SetIntVar("armed", 1);
        std::fprintf(stderr, "counter=%d\n", Var("counter"));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "counter=2");
}

TEST_F(VariableLoopTest, TwoRulesThatFeedEachOtherAcrossScenesEnd) {
  AddRule("loc_a", {{"_sVarName", "ping"}, {"_sOperation", ">"}, {"_iValue", "0"}},
          {{"_sVarName", "pong"}, {"_sOperation", "++"}});
  AddRule("loc_b", {{"_sVarName", "pong"}, {"_sOperation", ">"}, {"_iValue", "0"}},
          {{"_sVarName", "ping"}, {"_sOperation", "++"}});
  EXPECT_EXIT(
      {
        manager->SetIntVar("ping", 1);
        std::fprintf(stderr, "ping=%d pong=%d\n", Var("ping"), Var("pong"));
        std::exit(Var("ping") > 1 && Var("pong") > 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "ping=");
}

TEST_F(VariableLoopTest, ARuleThatAssignsTheValueItTestsSendsNoSecondEvent) {
  AddRule("loc_loop", {{"_sVarName", "door"}, {"_sOperation", "~"}, {"_iValue", "1"}},
          {{"_sVarName", "door"}, {"_sOperation", "~"}, {"_iValue", "1"}});
  AddRule("loc_loop", {{"_sVarName", "door"}, {"_sOperation", "~"}, {"_iValue", "1"}},
          {{"_sVarName", "opened"}, {"_sOperation", "++"}});
  EXPECT_EXIT(
      {
        manager->SetIntVar("door", 1);
        std::fprintf(stderr, "opened=%d\n", Var("opened"));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "opened=2");
}

TEST_F(VariableLoopTest, ASingleChangeStillReachesEveryLoadedScene) {
  AddRule("loc_a", {{"_sVarName", "bell"}, {"_sOperation", "~"}, {"_iValue", "1"}},
          {{"_sVarName", "heard_a"}, {"_sOperation", "~"}, {"_iValue", "1"}});
  AddRule("loc_b", {{"_sVarName", "bell"}, {"_sOperation", "~"}, {"_iValue", "1"}},
          {{"_sVarName", "heard_b"}, {"_sOperation", "~"}, {"_iValue", "1"}});
  manager->SetIntVar("bell", 1);
  EXPECT_EQ(Var("heard_a"), 1);
  EXPECT_EQ(Var("heard_b"), 1);
}

}  // namespace
}  // namespace Orvo::testing
