// What each condition accepts: one table row per condition set-up and event,
// and the click condition's priorities and item use.

#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "scene/script/conditions/ConditionCheckVar.h"
#include "scene/script/conditions/ConditionClick.h"
#include "scene/script/conditions/NamedConditions.h"

namespace Orvo::testing {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Each row is built, tested once and compared in the loop below. typeId selects the condition
// class that Make creates, attributes configure it, and expected is the complete return value of
// TestEvent, 2 for a condition that fires and 0 for one that refuses.
struct ConditionCase {
  const char* label;
  int32_t typeId;
  Attributes attributes;
  SceneEvent event;
  int expected;
};

class ConditionTableTest : public ScriptTest {};

TEST_F(ConditionTableTest, EachConditionFiresOnlyOnItsEvent) {
  // The comparison rows for "door" rely on this value and read it as the left operand: with 3
  // stored, "<~" against 4 and against 3 fires, while against 2 it refuses. Changing the 3 means
  // recalculating those rows.
  manager->SetIntVar("door", 3);
  // Shared by the check var rows, whose answer comes from the stored variable. Their last row
  // sends type 99 instead and still expects 2, so the event type must not decide the result there.
  // That row also shows that an unreadable _iValue counts as 0, which equals the unset variable.
  const SceneEvent click(EVENT_CLICK);
  const std::vector<ConditionCase> cases = {
      {"no click: carried item differs", 30, {{"_sObjName", "key"}}, SceneEvent(EVENT_NO_CLICK, "rope"), 2},
      {"no click: the named item", 30, {{"_sObjName", "key"}}, SceneEvent(EVENT_NO_CLICK, "key"), 0},
      {"no click: nothing carried", 30, {}, SceneEvent(EVENT_NO_CLICK, ""), 0},
      {"no click: any item without a name", 30, {}, SceneEvent(EVENT_NO_CLICK, "rope"), 2},
      {"no click: other type", 30, {}, SceneEvent(EVENT_CLICK, "rope"), 0},
      {"win: any phase", 31, {}, SceneEvent(EVENT_WIN, "phase2"), 2},
      {"win: its phase", 31, {{"_sInterfacePhase", "phase2"}}, SceneEvent(EVENT_WIN, "phase2"), 2},
      {"win: another phase", 31, {{"_sInterfacePhase", "phase2"}}, SceneEvent(EVENT_WIN, "phase1"), 0},
      {"close: any object", 32, {}, SceneEvent(EVENT_CLOSE, "box"), 2},
      {"close: its object", 32, {{"_sObjName", "box"}}, SceneEvent(EVENT_CLOSE, "box"), 2},
      {"close: another object", 32, {{"_sObjName", "box"}}, SceneEvent(EVENT_CLOSE, "Box"), 0},
      {"skip", 33, {}, SceneEvent(EVENT_SKIP), 2},
      {"skip: other type", 33, {}, SceneEvent(EVENT_WIN), 0},
      {"check var: <~ below", 34, {{"_sVarName", "door"}, {"_sOperation", "<~"}, {"_iValue", "4"}}, click, 2},
      {"check var: <~ equal", 34, {{"_sVarName", "door"}, {"_sOperation", "<~"}, {"_iValue", "3"}}, click, 2},
      {"check var: <~ above", 34, {{"_sVarName", "door"}, {"_sOperation", "<~"}, {"_iValue", "2"}}, click, 0},
      {"check var: > ", 34, {{"_sVarName", "door"}, {"_sOperation", ">"}, {"_iValue", "2"}}, click, 2},
      {"check var: !", 34, {{"_sVarName", "door"}, {"_sOperation", "!"}, {"_iValue", "3"}}, click, 0},
      {"check var: no operation", 34, {{"_sVarName", "door"}, {"_iValue", "3"}}, click, 0},
      {"check var: no name", 34, {{"_sOperation", "~"}}, click, 0},
      {"check var: unset is 0", 34, {{"_sVarName", "nothing"}, {"_sOperation", "~"}}, click, 2},
      {"check var: bad value is 0", 34, {{"_sVarName", "nothing"}, {"_sOperation", "~"}, {"_iValue", "x"}},
       SceneEvent(99), 2},
      {"finish anim: any", 35, {}, SceneEvent(EVENT_ANIMATION_FINISHED, "door", 0), 2},
      {"finish anim: its object", 35, {{"_sObjName", "door"}}, SceneEvent(EVENT_ANIMATION_FINISHED, "door", 1), 2},
      {"finish anim: another", 35, {{"_sObjName", "door"}}, SceneEvent(EVENT_ANIMATION_FINISHED, "lid", 0), 0},
      {"init: any entry", 36, {}, SceneEvent(EVENT_INIT, "", 5), 2},
      {"init: 0 is any entry", 36, {{"_iEnterCount", "0"}}, SceneEvent(EVENT_INIT, "", 5), 2},
      {"init: second entry", 36, {{"_iEnterCount", "2"}}, SceneEvent(EVENT_INIT, "", 2), 2},
      {"init: not the second", 36, {{"_iEnterCount", "2"}}, SceneEvent(EVENT_INIT, "", 1), 0},
      {"message: its prefix", 37, {{"_sDlgPref", "DLG_A"}}, SceneEvent(EVENT_MESSAGE_FINISHED, "DLG_A"), 2},
      {"message: both empty", 37, {}, SceneEvent(EVENT_MESSAGE_FINISHED, ""), 2},
      {"message: empty prefix", 37, {}, SceneEvent(EVENT_MESSAGE_FINISHED, "DLG_A"), 0},
      {"combination", 39, {{"_sObjInv", "lamp"}, {"_sObjMouse", "oil"}},
       SceneEvent(EVENT_COMBINATION, "lamp", std::string("oil")), 2},
      {"combination: swapped", 39, {{"_sObjInv", "lamp"}, {"_sObjMouse", "oil"}},
       SceneEvent(EVENT_COMBINATION, "oil", std::string("lamp")), 0},
      {"events outside 0..10 refused", 32, {}, SceneEvent(11, "box"), 0},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all failing rows by label
  // and the delete is still reached.
  for (const ConditionCase& c : cases) {
    // A fresh condition without a parent for each row keeps attributes from leaking into the next
    // one. With no tree to hold it, the loop has to delete it itself.
    SceneObject* condition = Make(c.typeId, "cond", nullptr, c.attributes);
    EXPECT_EQ(condition->TestEvent(c.event), c.expected) << c.label;
    delete condition;
  }
}

TEST_F(ConditionTableTest, OwnAttributesAreConsumedExceptTheNamesThatAlsoBecomeProperties) {
  // The operation and the value are taken into the condition's own fields and leave no property
  // behind, while _sVarName must stay readable as a property as well.
  SceneObject* check = Make(34, "c", nullptr, {{"_sOperation", "<"}, {"_iValue", "7"}, {"_sVarName", "v"}});
  EXPECT_FALSE(check->HasProperty("_sOperation"));
  EXPECT_FALSE(check->HasProperty("_iValue"));
  EXPECT_EQ(GetProperty(*check, "_sVarName"), "v");
  // Signs add up over several attributes of the same name.
  check->SetAttribute("_sOperation", "~");
  // Make parsed "<" and the later call added "~", so both bits are set. A parser that assigned
  // instead of combining would leave kEqual alone and fail here.
  EXPECT_EQ(static_cast<ConditionCheckVar*>(check)->GetComparisons(),
            ConditionCheckVar::kLess | ConditionCheckVar::kEqual);
  delete check;

  // The two flags are spelled differently on purpose of coverage: "true" and "1" must both read as
  // set.
  SceneObject* click = Make(29, "c", nullptr, {{"_sObjName", "key"}, {"_bNoHint", "true"}, {"_bNotWrong", "1"}});
  EXPECT_EQ(GetProperty(*click, "_sObjName"), "key");
  EXPECT_FALSE(click->HasProperty("_bNoHint"));
  EXPECT_TRUE(static_cast<ConditionClick*>(click)->IsNoHint());
  EXPECT_TRUE(static_cast<ConditionClick*>(click)->IsNotWrong());
  delete click;
}

// The condition sits below the lamp and learns its target during InitTree. The same event is sent
// before and after that walk, so the change from 0 to 2 can come only from the binding.
TEST_F(ConditionTableTest, FinishEffectFiresOnlyForItsOwnObjectOnceBound) {
  SceneObject* lamp = Make(0, "lamp");
  SceneObject* condition = Make(38, "cond", lamp, {{"_sEffectName", "fade_out"}});
  const SceneEvent event(EVENT_EFFECT_FINISHED, "lamp", std::string("fade_out"));
  EXPECT_EQ(condition->TestEvent(event), 0) << "no target before the init walk";
  lamp->InitTree();
  EXPECT_EQ(condition->TestEvent(event), 2);
  // This event and the next differ from the firing one in a single field, first the effect name in
  // text and then the object name, which proves that both are compared.
  EXPECT_EQ(condition->TestEvent(SceneEvent(EVENT_EFFECT_FINISHED, "lamp", std::string("fade_in"))), 0);
  EXPECT_EQ(condition->TestEvent(SceneEvent(EVENT_EFFECT_FINISHED, "door", std::string("fade_out"))), 0);
  delete lamp;
}

// ---- The click condition ----

class ClickConditionTest : public ScriptTest {
 protected:
  // Builds a click condition below the context the way a loaded scene would have it. The
  // change-location child has to be attached before OnLoaded, so that the load step meets the
  // finished subtree. The cast is unchecked and holds because type 29 is the click condition.
  ConditionClick* Click(SceneObject* context, const Attributes& attributes, bool withChangeLocation = false) {
    auto* click = static_cast<ConditionClick*>(Make(29, "click", context, attributes));
    if (withChangeLocation) Make(44, "go", click);
    click->OnLoaded();
    return click;
  }
};

// Ranks conditions on six objects under one room, first with empty hands, then with the key, then
// with the rope. The object ids matter here, because the exit test looks at how the id of the
// condition's context begins.
TEST_F(ClickConditionTest, PrioritiesFollowWhatIsCarriedAndWhatTheConditionWants) {
  SceneObject* room = Make(0, "room");
  SceneObject* exitObject = Make(0, "to_hall", room);
  ConditionClick* plain = Click(Make(0, "vase", room), {});
  ConditionClick* star = Click(Make(0, "cup", room), {{"_sObjName", "*"}});
  ConditionClick* wantsKey = Click(Make(0, "door", room), {{"_sObjName", "key"}});
  ConditionClick* exit = Click(exitObject, {}, true);
  ConditionClick* exitWantsKey = Click(Make(0, "to_cellar", room), {{"_sObjName", "key"}}, true);
  // The id is chosen to begin with "to" although the object leads nowhere. IsExitClick alone
  // therefore says true, and it takes HasChangeLocation as well to give the exit priority 5; this
  // one ranks 1 like the plain vase.
  ConditionClick* toWithoutChange = Click(Make(0, "tower", room), {});

  EXPECT_TRUE(exit->IsExitClick());
  EXPECT_TRUE(exit->HasChangeLocation());
  // "tower" begins with "to" too, but without a location change below it the
  // click is no exit.
  EXPECT_TRUE(toWithoutChange->IsExitClick());
  EXPECT_FALSE(toWithoutChange->HasChangeLocation());

  // The first number is the answer of ClassifyClick() while no game screen is set; the other two
  // are the answers of ClassifyClickOn for "key" and "rope".
  struct Row {
    ConditionClick* condition;
    int nothingCarried;
    int keyCarried;
    int ropeCarried;
  };
  // For the door that wants the key the values are 3 with empty hands, 0 with the key and 4 with
  // the wrong item. An exit gives 5 whatever is carried, except that the exit wanting the key
  // gives 0 for it: a matching item goes before the exit rule. The "*" condition ranks like one
  // that names no item.
  const Row rows[] = {
      {plain, 1, 1, 1}, {star, 1, 1, 1}, {wantsKey, 3, 0, 4}, {exit, 5, 5, 5}, {exitWantsKey, 5, 0, 5},
      {toWithoutChange, 1, 1, 1},
  };
  for (const Row& row : rows) {
    // The parent's id is printed on failure because the conditions themselves are all called
    // "click".
    EXPECT_EQ(row.condition->ClassifyClick(), row.nothingCarried) << row.condition->mParent->mId;
    EXPECT_EQ(row.condition->ClassifyClickOn("key"), row.keyCarried) << row.condition->mParent->mId;
    EXPECT_EQ(row.condition->ClassifyClickOn("rope"), row.ropeCarried) << row.condition->mParent->mId;
  }
  delete room;
}

// Checks two results of an item use together: the returned number, and the requests that reach the
// game screen. The recording screen has to be set before the calls, as the requests are read from
// its log at the end.
TEST_F(ClickConditionTest, ItemUseAnswersAndWhatItAsksOfTheGameScreen) {
  RecordingGameScreen game;
  SetGameScreen(&game);
  SceneObject* room = Make(0, "room");
  ConditionClick* wantsKey = Click(Make(0, "door", room), {{"_sObjName", "key"}});
  ConditionClick* notUse = Click(Make(0, "gate", room), {{"_sObjName", "key"}, {"_bNotUse", "1"}});
  ConditionClick* star = Click(Make(0, "cup", room), {{"_sObjName", "*"}});
  ConditionClick* exit = Click(Make(0, "to_hall", room), {}, true);

  EXPECT_EQ(wantsKey->TestItemUse("rope"), 0);
  // 6 is 4 + 2 and 10 is 8 + 2, so both contain the 2 of a fired condition and differ in the extra
  // bit. _bNotUse turns the 6 for the right item into 10.
  EXPECT_EQ(wantsKey->TestItemUse("key"), 6);
  EXPECT_EQ(notUse->TestItemUse("key"), 10);
  EXPECT_EQ(star->TestItemUse("rope"), 2);
  EXPECT_EQ(star->TestItemUse(""), 2);
  // This exit names no item and still accepts the rope, with the same 10 as the condition marked
  // _bNotUse.
  EXPECT_EQ(exit->TestItemUse("rope"), 10);
  // Six calls leave two requests, in this order, so at least four of the calls ask nothing of the
  // screen. The whole log is compared, and an additional request from one of them would fail here.
  EXPECT_EQ(game.calls, (std::vector<std::string>{"UseCarriedItem()", "MarkCarriedItemUsedThisClick()"}));
  delete room;
}

// The same click takes three ways: without a game screen it fires at once, with one it is
// registered and returns 0, and with the immediate flag it fires again despite the screen.
TEST_F(ClickConditionTest, InsideTheGameScreenAClickRegistersInsteadOfFiring) {
  SceneObject* room = Make(0, "room");
  ConditionClick* click = Click(room, {});
  EXPECT_EQ(click->TestEvent(SceneEvent(EVENT_CLICK)), 2) << "no game screen: decided at once";
  EXPECT_EQ(click->TestEvent(SceneEvent(EVENT_INIT)), 0);

  RecordingGameScreen game;
  SetGameScreen(&game);
  EXPECT_EQ(click->TestEvent(SceneEvent(EVENT_CLICK)), 0);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"RegisterClickCondition()"}));

  SceneEvent immediate(EVENT_CLICK);
  immediate.immediate = true;
  EXPECT_EQ(click->TestEvent(immediate), 2);
  // The count is still 1 from the earlier registration, so an immediate click is answered without
  // being registered a second time.
  EXPECT_EQ(game.calls.size(), 1u);
  delete room;
}

// Each row is checked through three doors: IsTutorialBlocked, an ordinary click and an immediate
// click. All must agree, since a gate applied to one click path alone would let the other through.
TEST_F(ClickConditionTest, TheTutorialGateBlocksClicksOutsideTheCurrentStep) {
  RecordingGameScreen game;
  RecordingProfile profile;
  SetGameScreen(&game);
  SetFrontEndServices(&profile);
  // tutorial is the step the game screen reports, tips is the profile's setting for showing
  // tutorials, and properties holds exactly one attribute, which the failure message reads as
  // properties[0].
  struct Row {
    const char* tutorial;
    bool tips;
    Attributes properties;
    bool blocked;
  };
  // _sTutorialNoneLess compares the number in the step's name: for "tut_5" the limit 7 blocks, 5
  // and 3 do not. "intro" has no number and is blocked even by 0, while an empty step name is not
  // blocked by 9. With tips off _sTutorial no longer blocks, but _sTutorialReq does, even when it
  // names the current step. An empty _sTutorial demands nothing.
  const std::vector<Row> rows = {
      {"tut_5", true, {{"_sTutorialNoneLess", "7"}}, true},
      {"tut_5", true, {{"_sTutorialNoneLess", "3"}}, false},
      {"tut_5", true, {{"_sTutorialNoneLess", "5"}}, false},
      {"intro", true, {{"_sTutorialNoneLess", "0"}}, true},
      {"tut_5", true, {{"_sTutorial", "tut_5"}}, false},
      {"tut_5", true, {{"_sTutorial", "tut_4"}}, true},
      {"tut_5", true, {{"_sTutorialReq", "tut_4"}}, true},
      {"tut_5", true, {{"_sTutorialNone", "tut_5"}}, true},
      {"tut_5", true, {{"_sTutorialNone", "tut_4"}}, false},
      {"tut_5", true, {{"_sTutorial", ""}}, false},
      {"tut_5", false, {{"_sTutorial", "tut_4"}}, false},
      {"tut_5", false, {{"_sTutorialReq", "tut_5"}}, true},
      {"", true, {{"_sTutorialReq", "x"}}, true},
      {"", true, {{"_sTutorialNoneLess", "9"}}, false},
  };
  for (const Row& row : rows) {
    game.tutorial = row.tutorial;
    profile.showTutorials = row.tips;
    SceneObject* context = Make(0, "vase");
    ConditionClick* click = Click(context, row.properties);
    EXPECT_EQ(click->IsTutorialBlocked(), row.blocked) << row.tutorial << " " << row.properties[0].first;
    // A blocked click neither registers nor fires.
    game.calls.clear();
    // With a game screen set, an unblocked click is logged as a registration. The log is therefore
    // empty exactly when the row is blocked, which is why it was cleared just before.
    click->TestEvent(SceneEvent(EVENT_CLICK));
    EXPECT_EQ(game.calls.empty(), row.blocked);
    SceneEvent immediate(EVENT_CLICK);
    immediate.immediate = true;
    EXPECT_EQ(click->TestEvent(immediate), row.blocked ? 0 : 2);
    delete context;
  }
  // The same step and requirement are blocked in the table above, so the false expected here is
  // due to the missing screen alone.
  SetGameScreen(nullptr);
  game.tutorial = "tut_5";
  SceneObject* context = Make(0, "vase");
  EXPECT_FALSE(Click(context, {{"_sTutorialReq", "tut_4"}})->IsTutorialBlocked()) << "no game screen";
  delete context;
}

}  // namespace
}  // namespace Orvo::testing
