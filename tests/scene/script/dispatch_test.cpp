// The dispatch walk: which conditions an event reaches, what fires, which
// actions run, the result bits, task reports and the script context.

#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "scene/script/SceneAction.h"
#include "scene/script/SceneCondition.h"

namespace Orvo::testing {
namespace {

// The probes are created directly with new and not through Make, so their constructors give them
// these type ids themselves.
constexpr int32_t kAnyCondition = 28;
constexpr int32_t kAnyAction = 41;

// Fires on every event (or never) and counts the tests it saw.
class ProbeCondition : public SceneCondition {
 public:
  // The log is borrowed from the fixture, and the answer is returned unchanged by TestEvent, so a
  // test can feed the walk values such as 0, 6 or 10.
  ProbeCondition(std::vector<std::string>* log, int answer) : SceneCondition(nullptr), mLog(log), mAnswer(answer) {
    mTypeId = kAnyCondition;
  }
  // The entry is written before the answer is given. A refusing probe thus shows up in the log
  // too, and a missing entry means that the walk did not reach it.
  int TestEvent(const SceneEvent&) override {
    mLog->push_back("test " + mId);
    return mAnswer;
  }

 private:
  std::vector<std::string>* mLog;
  int mAnswer;
};

// Logs its run with the context it was given and answers as told.
class ProbeAction : public SceneAction {
 public:
  ProbeAction(std::vector<std::string>* log, bool answer) : SceneAction(nullptr), mLog(log), mAnswer(answer) {
    mTypeId = kAnyAction;
  }
  // Logs the context's id, which lets a test see which object the walk passed in. The answer
  // decides whether the walk goes on to this action's children.
  bool Execute(SceneObject* context) override {
    mLog->push_back("run " + mId + " in " + (context != nullptr ? context->mId : "null"));
    return mAnswer;
  }

 private:
  std::vector<std::string>* mLog;
  bool mAnswer;
};

// Reports itself as a game object, the property that stops a click coming from above while other
// events pass.
class ClickableObject : public SceneObject {
 public:
  ClickableObject() : SceneObject(nullptr, true) {}
  bool IsGameObject() const override { return true; }
};

// The tree hangs on root, and the probes in it write to log through a pointer. Members are
// destroyed in reverse order, so log goes before root; a probe must not write to it from a
// destructor.
class DispatchTest : public ScriptTest {
 protected:
  // Creates the object, names it and appends it as the last child. The order of the Add calls is
  // therefore the order the walk visits siblings in, which the expected logs depend on.
  template <typename T, typename... Args>
  T* Add(SceneObject* parent, const std::string& id, Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->mId = id;
    parent->AddChildLast(object);
    return object;
  }
  ProbeCondition* Condition(SceneObject* parent, const std::string& id, int answer = kConditionFired) {
    return Add<ProbeCondition>(parent, id, &log, answer);
  }
  ProbeAction* Action(SceneObject* parent, const std::string& id, bool answer = true) {
    return Add<ProbeAction>(parent, id, &log, answer);
  }

  SceneObject root{nullptr, true};
  std::vector<std::string> log;
};

// The hidden lamp cuts off the condition below it although that condition was not hidden itself.
// The second argument of DispatchEvent lifts this, here for the notice of a finished fade-out, an
// effect that can leave its object hidden.
TEST_F(DispatchTest, HiddenObjectsAndTheirSubtreesIgnoreEventsUnlessHiddenAreIncluded) {
  root.mId = "root";
  SceneObject* lamp = Add<SceneObject>(&root, "lamp", nullptr, true);
  Condition(lamp, "cond");
  lamp->SetVisible(false);

  EXPECT_EQ(root.DispatchEvent(SceneEvent(EVENT_INIT), false), 0);
  EXPECT_TRUE(log.empty());

  EXPECT_EQ(root.DispatchEvent(SceneEvent(EVENT_EFFECT_FINISHED, "lamp", std::string("fade_out")), true),
            kConditionFired);
  EXPECT_EQ(log, (std::vector<std::string>{"test cond"}));
}

TEST_F(DispatchTest, ARefusingConditionHidesEverythingBelowIt) {
  ProbeCondition* outer = Condition(&root, "outer", 0);
  Condition(outer, "inner");
  Action(outer, "act");
  Condition(&root, "sibling");

  // "outer" returns 0, so "inner" and "act" leave no entry, yet its sibling is still tested. The
  // result comes from the sibling alone and lacks bit 0 because no action ran.
  EXPECT_EQ(root.DispatchEvent(SceneEvent(EVENT_INIT), false), kConditionFired);
  EXPECT_EQ(log, (std::vector<std::string>{"test outer", "test sibling"}));
}

// Both actions run although the first answers false; that answer only keeps "below_failing" from
// running. The context is "script", the nearest plain ancestor, and not the outer object "door".
TEST_F(DispatchTest, ActionsRunInOrderAndOnlyTrueActionsRunTheirChildren) {
  root.mId = "door";
  SceneObject* script = Add<SceneObject>(&root, "script", nullptr, true);
  ProbeCondition* condition = Condition(script, "cond");
  ProbeAction* failing = Action(condition, "failing", false);
  Action(failing, "below_failing");
  ProbeAction* passing = Action(condition, "passing");
  Action(passing, "below_passing");
  // A condition nested under an action is tested after the actions ran.
  Condition(passing, "nested", 0);

  const int result = root.DispatchEvent(SceneEvent(EVENT_INIT), false);

  // The 1 comes from the actions that answered true. "nested" is tested last and adds nothing, as
  // it answers 0.
  EXPECT_EQ(result, kConditionFired | 1);
  EXPECT_EQ(log, (std::vector<std::string>{"test cond", "run failing in script", "run passing in script",
                                           "run below_passing in script", "test nested"}));
}

// The fired values are combined bit by bit: 6 | 10 is 14. "quiet" does run, but it answers false,
// so bit 0 stays clear and the result is even.
TEST_F(DispatchTest, ResultCarriesTheFiredValuesAndBitZeroOnlyWhenAnActionRan) {
  ProbeCondition* six = Condition(&root, "six", 6);
  Action(six, "quiet", false);
  Condition(&root, "ten", 10);
  EXPECT_EQ(root.DispatchEvent(SceneEvent(EVENT_INIT), false), 6 | 10);
}

TEST_F(DispatchTest, ClicksDoNotEnterClickableChildrenButOtherEventsDo) {
  ClickableObject* item = Add<ClickableObject>(&root, "item");
  Condition(item, "on_item");

  root.DispatchEvent(SceneEvent(EVENT_CLICK), false);
  EXPECT_TRUE(log.empty());

  // The same tree and the same walk with another event type: the item is entered now, so it was
  // the click and not the object that stopped the walk.
  root.DispatchEvent(SceneEvent(EVENT_NO_CLICK, "key"), false);
  EXPECT_EQ(log, (std::vector<std::string>{"test on_item"}));

  // A walk that starts at the clickable object reaches its own conditions.
  log.clear();
  item->DispatchEvent(SceneEvent(EVENT_CLICK), false);
  EXPECT_EQ(log, (std::vector<std::string>{"test on_item"}));
}

// Both conditions fire in each of the two walks, but just one carries _sTask. The single call
// expected at the end shows that the walk without a screen was not stored for later and that a
// condition without a task reports nothing.
TEST_F(DispatchTest, FiredConditionsReportTheirTaskOnlyWithAGameScreen) {
  root.mId = "root";
  ProbeCondition* withTask = Condition(&root, "cond");
  withTask->SetProperty("_sTask", "find_key");
  Condition(&root, "no_task");

  root.DispatchEvent(SceneEvent(EVENT_INIT), false);  // no game screen: nothing to report to

  RecordingGameScreen game;
  SetGameScreen(&game);
  root.DispatchEvent(SceneEvent(EVENT_INIT), false);
  // The path ends in the scene name, which a tree outside a file lacks.
  ASSERT_EQ(game.calls.size(), 1u);
  EXPECT_TRUE(game.calls[0].starts_with("CompleteTask(find_key,cond.root")) << game.calls[0];
}

// From "nested" the search passes an action and a condition before it reaches the chest. A plain
// object is its own context, so the search begins with the object itself and not with its parent.
TEST_F(DispatchTest, ScriptContextIsTheFirstAncestorThatIsNeitherConditionNorAction) {
  root.mId = "chest";
  ProbeCondition* condition = Condition(&root, "cond");
  ProbeAction* action = Action(condition, "act");
  ProbeCondition* nested = Condition(action, "nested");

  EXPECT_EQ(nested->GetScriptContext(), &root);
  EXPECT_EQ(root.GetScriptContext(), &root);

  // A script without a plain ancestor has no context.
  ProbeCondition lonely(&log, kConditionFired);
  EXPECT_EQ(lonely.GetScriptContext(), nullptr);
}

// Conditions compare name, text and value directly, so fields a constructor was not given need
// these fixed values. An uninitialised value or flag would make results vary from run to run.
TEST(SceneEventTest, EventsBuiltWithoutValueOrTextCarryZeroAndEmptyAndAreNotImmediate) {
  const SceneEvent plain(EVENT_WIN);
  EXPECT_EQ(plain.value, 0);
  EXPECT_TRUE(plain.name.empty());
  EXPECT_TRUE(plain.text.empty());
  EXPECT_FALSE(plain.immediate);

  const SceneEvent named(EVENT_CLOSE, "door");
  EXPECT_EQ(named.value, 0);
  const SceneEvent finished(EVENT_ANIMATION_FINISHED, "door", 1);
  EXPECT_EQ(finished.value, 1);
  const SceneEvent combined(EVENT_COMBINATION, "key", std::string("lock"));
  EXPECT_EQ(combined.text, "lock");
  EXPECT_EQ(combined.value, 0);
}

}  // namespace
}  // namespace Orvo::testing
