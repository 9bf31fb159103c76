// Scripts whose variable tests set the variables they test: "on_check_var"
// is tested on every event, so "armed == 1 -> counter++" would dispatch into
// itself for ever, and a chain of rules that each set the next variable
// would dispatch every order of them. Of the change events a rule now tests
// only its own variable's, a variable changed again within its chain is
// queued rather than recursed into, and a chain sends a bounded number of
// events. The cases that once overflowed the stack run in a child process,
// so a failure ends the child and the test program goes on to report it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "scene/files/AnimationContainer.h"
#include "tests/scene/files/SceneFileTestSupport.h"

namespace Orvo::testing {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Hears every change event that reaches its scene, in order.
class ChangeRecorder : public SceneObject {
 public:
  ChangeRecorder() : SceneObject(nullptr, true) { mId = "recorder"; }
  bool IsCondition() const override { return true; }
  int TestEvent(const SceneEvent& event) override {
    if (event.type == EVENT_VAR_CHANGED) heard.push_back(event.name);
    return 0;
  }
  std::vector<std::string> heard;
};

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
        // armed's event counts once; counter's own event is not armed's.
        std::fprintf(stderr, "counter=%d\n", Var("counter"));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "counter=1");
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
      ::testing::ExitedWithCode(0), "counter=1");
}

TEST_F(VariableLoopTest, TwoRulesThatFeedEachOtherAcrossScenesStopAtTheChainsLimitWithALogLine) {
  AddRule("loc_a", {{"_sVarName", "ping"}, {"_sOperation", ">"}, {"_iValue", "0"}},
          {{"_sVarName", "pong"}, {"_sOperation", "++"}});
  AddRule("loc_b", {{"_sVarName", "pong"}, {"_sOperation", ">"}, {"_iValue", "0"}},
          {{"_sVarName", "ping"}, {"_sOperation", "++"}});
  CapturedLog log;
  manager->SetIntVar("ping", 1);
  // Each event of one counts the other once more: ping's first event and
  // then the limit's worth of events between them.
  const int limit = SceneStateManager::kMaxChangeEventsPerChain;
  EXPECT_EQ(Var("ping") + Var("pong"), limit + 1);
  EXPECT_TRUE(log.Contains("1000 change events in one chain")) << log.All();
  // The next chain starts afresh.
  manager->SetIntVar("ping", 0);
  manager->SetIntVar("pong", 0);
  manager->SetIntVar("ping", 1);
  EXPECT_EQ(Var("ping") + Var("pong"), limit + 1);
}

TEST_F(VariableLoopTest, AChainOfRulesSendsOneEventPerVariableInTheOrderTheyChange) {
  // step_i > 0 -> step_{i+1}++ for nine steps: once every order of the nine,
  // now ten events, each inside the one before as the scripts expect.
  const int steps = 9;
  for (int i = 1; i <= steps; ++i) {
    AddRule("loc_chain", {{"_sVarName", "step" + std::to_string(i)}, {"_sOperation", ">"}, {"_iValue", "0"}},
            {{"_sVarName", "step" + std::to_string(i + 1)}, {"_sOperation", "++"}});
  }
  auto* counter = new ChangeRecorder;
  // First in the scene, so it hears each event before the rule it sets off.
  manager->FindLoadedScene("loc_chain")->GetRoot().AddChildFirst(counter);
  manager->SetIntVar("step1", 1);
  std::vector<std::string> expected;
  for (int i = 1; i <= steps + 1; ++i) {
    EXPECT_EQ(Var("step" + std::to_string(i)), 1) << i;
    expected.push_back("step" + std::to_string(i));
  }
  EXPECT_EQ(counter->heard, expected);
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
      ::testing::ExitedWithCode(0), "opened=1");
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
