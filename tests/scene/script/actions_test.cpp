// The actions: variables, animations and visibility of named objects (here,
// in another loaded scene, or in the saved state of a scene not loaded),
// items for the inventory and the mouse, and the calls to the game screen.

#include <memory>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "scene/effects/SceneEffect.h"
#include "scene/files/AnimationContainer.h"
#include "scene/script/actions/ActionSetVar.h"
#include "scene/script/actions/ActionSetVisible.h"
#include "scene/script/actions/InventoryActions.h"
#include "scene/services/SceneObjectServices.h"

namespace Orvo::testing {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Type ids handed to CreateSceneObject, which picks the class from them; the attribute test below
// relies on 48 giving an ActionSetVisible. Other types appear as plain numbers in the tests.
constexpr int32_t kPlayAnimation = 45;
constexpr int32_t kSetVisible = 48;
constexpr int32_t kSetVar = 49;

class ActionsTest : public ScriptTest {
 protected:
  // An unset variable reads as 0 here. Where unset and 0 must be told apart, a test calls
  // GetIntVar itself and checks its answer.
  int32_t Var(const std::string& name) {
    int32_t value = 0;
    manager->GetIntVar(name, &value);
    return value;
  }
  // An object with a looping two-key animation, under the parent.
  SceneObject* Animated(const std::string& id, SceneObject* parent) {
    // The keys lie at 0 and 10 and the animation loops, so it does not run out by itself and a
    // stopped player can be put down to the action under test.
    SceneObject* object = Make(0, id, parent);
    SceneAnimation* animation = object->AddAnimation("");
    animation->AddKey(0);
    animation->AddKey(10);
    animation->SetLoop(true);
    return object;
  }
  // Makes an action, executes it once and deletes it. The parent places the action in the tree
  // where named objects are looked up; the context is the script's own object, used when no name
  // is given. Either may be null.
  bool Run(int32_t typeId, SceneObject* parent, const Attributes& attributes, SceneObject* context) {
    SceneObject* action = Make(typeId, "action", parent, attributes);
    // The result is kept first because the action is deleted before returning, which also keeps
    // spent actions from piling up under the parent between runs.
    const bool result = action->Execute(context);
    delete action;
    return result;
  }
};

// Covers each operation from the same starting value, then a variable that was never set, an
// absent name and the upper end of the range.
TEST_F(ActionsTest, SetVarComputesFromTheCurrentValue) {
  struct Row {
    const char* operation;
    const char* value;  // null: no "_iValue"
    int32_t expected;
  };
  // Starting from 5, "++" and "--" step by one to 6 and 4 without needing a value. "+" with no
  // value or with "x" adds 0 and stays at 5, while the unknown "*" stores the 3 itself instead of
  // 15.
  const Row rows[] = {
      {"~", "3", 3}, {"++", nullptr, 6}, {"--", nullptr, 4}, {"+", "3", 8},
      {"-", "3", 2}, {"+", nullptr, 5},  {"+", "x", 5},      {"*", "3", 3},  // unknown: assign
  };
  for (const Row& row : rows) {
    // Set again for each row, so no row depends on the result of the one before.
    manager->SetIntVar("v", 5);
    Attributes attributes = {{"_sVarName", "v"}, {"_sOperation", row.operation}};
    // A null value leaves the attribute out altogether, which is a different case from passing
    // unreadable text such as "x".
    if (row.value != nullptr) attributes.push_back({"_iValue", row.value});
    EXPECT_TRUE(Run(kSetVar, nullptr, attributes, nullptr));
    EXPECT_EQ(Var("v"), row.expected) << row.operation << " " << (row.value ? row.value : "-");
  }

  // "+" without a value still sets a variable that was unset.
  int32_t value = 1;
  // The local value starts at 1, so reading 0 back proves that the variable was really stored.
  EXPECT_TRUE(Run(kSetVar, nullptr, {{"_sVarName", "fresh"}, {"_sOperation", "+"}}, nullptr));
  EXPECT_TRUE(manager->GetIntVar("fresh", &value));
  EXPECT_EQ(value, 0);

  EXPECT_TRUE(Run(kSetVar, nullptr, {{"_iValue", "4"}}, nullptr)) << "no name: nothing, children still run";
  // The two are "v" and "fresh": an action without a name must not create a variable under an
  // empty one.
  EXPECT_EQ(manager->GetIntVars().size(), 2u);

  // The largest int32_t plus one must come out as the smallest, -2147483648. Plain signed addition
  // would be undefined behaviour in C++, so the step has to be computed in a way that wraps.
  manager->SetIntVar("edge", 0x7fffffff);
  Run(kSetVar, nullptr, {{"_sVarName", "edge"}, {"_sOperation", "++"}}, nullptr);
  EXPECT_EQ(Var("edge"), static_cast<int32_t>(0x80000000u)) << "wraps, no overflow";
}

// The steps build on each other: each one starts from the player state that the previous one left
// in door and its child handle.
TEST_F(ActionsTest, PlayAnimationOperationsReachTheTargetAndItsSubtree) {
  SceneObject* root = Make(0, "root");
  SceneObject* door = Animated("door", root);
  SceneObject* handle = Animated("handle", door);

  // No "_sOperation" is given, so this shows the default: play, for the target and everything
  // below it.
  EXPECT_TRUE(Run(kPlayAnimation, root, {{"_sObjName", "door"}}, nullptr));
  EXPECT_TRUE(door->mPlayer.IsRunning());
  EXPECT_TRUE(handle->mPlayer.IsRunning());

  EXPECT_TRUE(Run(kPlayAnimation, root, {{"_sObjName", "door"}, {"_sOperation", "pause"}}, nullptr));
  EXPECT_TRUE(door->mPlayer.IsPaused());
  EXPECT_TRUE(handle->mPlayer.IsPaused());
  EXPECT_TRUE(Run(kPlayAnimation, root, {{"_sObjName", "door"}, {"_sOperation", "continue"}}, nullptr));
  EXPECT_FALSE(handle->mPlayer.IsPaused());

  // Stopping both is also the setup for the next step; were handle still running, play_single
  // could not be shown to leave it alone.
  EXPECT_TRUE(Run(kPlayAnimation, root, {{"_sObjName", "door"}, {"_sOperation", "stop"}}, nullptr));
  EXPECT_FALSE(door->mPlayer.IsRunning());
  EXPECT_FALSE(handle->mPlayer.IsRunning());

  EXPECT_TRUE(Run(kPlayAnimation, root, {{"_sObjName", "door"}, {"_sOperation", "play_single"}}, nullptr));
  EXPECT_TRUE(door->mPlayer.IsRunning());
  EXPECT_FALSE(handle->mPlayer.IsRunning()) << "play_single leaves the children";

  // play_wait_end does not restart a running animation.
  door->UpdateTree(0.5f);
  // The time reached after half a second of updating; a restart would put it back to 0.
  const float before = door->mPlayer.GetTotalTime();
  // With a time of 0 a restarted and an untouched animation would look the same, so the test stops
  // here in that case.
  ASSERT_GT(before, 0.0f);
  EXPECT_TRUE(Run(kPlayAnimation, root, {{"_sObjName", "door"}, {"_sOperation", "play_wait_end"}}, nullptr));
  EXPECT_FLOAT_EQ(door->mPlayer.GetTotalTime(), before);

  // A name without a scene prefix is looked up among the objects at hand, and a miss is a failure.
  // A name in a scene that is not loaded succeeds instead, as the next test shows.
  EXPECT_FALSE(Run(kPlayAnimation, root, {{"_sObjName", "window"}}, nullptr)) << "no such object";

  // Without "_sObjName" the script's own object is the target.
  door->StopAnimationTree(true);
  // The animation was stopped just before, so a running player can only come from this call, which
  // finds door through the context.
  EXPECT_TRUE(Run(kPlayAnimation, root, {}, door));
  EXPECT_TRUE(door->mPlayer.IsRunning());
  delete root;
}

// Names have the form scene, dot, object. With no scene of that name loaded, the action writes
// properties to the saved state and reports success, without checking that such an object exists.
TEST_F(ActionsTest, AnotherSceneNotLoadedKeepsTheChangeInItsSavedStateUnderItsLowerCaseName) {
  SceneObject* root = Make(0, "root");
  EXPECT_TRUE(Run(kPlayAnimation, root, {{"_sObjName", "Loc_Z.door"}}, nullptr));
  // Fetched once and read again after later runs, so the checks also show that those runs write
  // into this same map.
  const SceneStateManager::PropertyMap* door = manager->GetSavedState("loc_z.door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->at("_bPlay"), "1");
  // Saved values are text, and the time carries six decimals.
  EXPECT_EQ(door->at("_fTime"), "0.000000");
  // The scene is spelled a third way here and still reaches the same entry; pausing is saved as
  // "_bPlay" being "0".
  Run(kPlayAnimation, root, {{"_sObjName", "LOC_Z.door"}, {"_sOperation", "pause"}}, nullptr);
  EXPECT_EQ(door->at("_bPlay"), "0");
  EXPECT_TRUE(Run(kPlayAnimation, root, {{"_sObjName", "loc_z.door"}, {"_sOperation", "end"}}, nullptr));
  EXPECT_EQ(door->at("_bPlay"), "0") << "other operations change nothing";

  // Only the scene part is put in lower case: "LOC_Z.Lamp" is saved as "loc_z.Lamp", and looking
  // up "loc_z.lamp" would be a different key.
  EXPECT_TRUE(Run(kSetVisible, root, {{"_sObjName", "LOC_Z.Lamp"}, {"_bVisible", "0"}}, nullptr));
  ASSERT_NE(manager->GetSavedState("loc_z.Lamp"), nullptr) << "the object id keeps its case";
  EXPECT_EQ(manager->GetSavedState("loc_z.Lamp")->at("_bVisible"), "0");
  delete root;
}

TEST_F(ActionsTest, ALoadedSceneIsChangedDirectlyWhateverTheCaseOfItsName) {
  // Both scenes come from the manager, and the objects hang below their roots, so this test
  // deletes none of them itself.
  AnimationContainer* other = manager->AcquireScene("loc_b", nullptr);
  SceneObject* lamp = Animated("lamp", &other->GetRoot());
  AnimationContainer* own = manager->AcquireScene("loc_a", nullptr);
  SceneObject* script = Make(0, "script", &own->GetRoot());
  // Done after lamp and script are linked, so the call can reach them from the root.
  own->GetRoot().SetContainerTree(own);
  other->GetRoot().SetContainerTree(other);

  EXPECT_TRUE(Run(kPlayAnimation, script, {{"_sObjName", "LOC_B.lamp"}}, nullptr));
  EXPECT_TRUE(lamp->mPlayer.IsRunning());
  // No saved entry exists, so the running player was changed directly and not through the saved
  // state.
  EXPECT_EQ(manager->GetSavedState("loc_b.lamp"), nullptr);

  EXPECT_TRUE(Run(kSetVisible, script, {{"_sObjName", "Loc_B.lamp"}, {"_bVisible", "false"}}, nullptr));
  EXPECT_FALSE(lamp->IsEffectivelyVisible());

  // The action's own scene named with another case is still its own scene.
  SceneObject* vase = Make(0, "vase", &own->GetRoot());
  // Own-scene names take the same rule for case: "LOC_A" matches "loc_a", vase is hidden at once
  // and nothing is saved for it.
  EXPECT_TRUE(Run(kSetVisible, script, {{"_sObjName", "LOC_A.vase"}, {"_bVisible", "0"}}, nullptr));
  EXPECT_FALSE(vase->IsEffectivelyVisible());
  EXPECT_EQ(manager->GetSavedState("loc_a.vase"), nullptr);
}

// ---- Visibility with effects ----

class SetVisibleTest : public ActionsTest {
 protected:
  // Builds the effects by type and name, then a root holding box, which holds lid and an event
  // object that counts.
  SetVisibleTest() {
    for (const auto& [type, name] : std::vector<std::pair<int32_t, const char*>>{
             {1, "fade_in"}, {2, "fade_out"}, {3, "scale_in"}, {4, "scale_out"}, {5, "crumble"}, {9, "sparks"}}) {
      // Constructing an effect is all it takes here for FindSceneEffect to find it by name. Each
      // is held by pointer, so its address stays the same while the vector grows; the tests
      // compare those addresses.
      effects.push_back(std::make_unique<SceneEffect>(type, 500, name));
    }
    root = Make(0, "root");
    box = Make(0, "box", root);
    lid = Make(0, "lid", box);
    // Hears what the action tells the box's scripts.
    SceneObject* onInit = Make(36, "on_init", box);
    // Each event that reaches box adds one to "inits", which starts out unset and so counts from
    // 0.
    Make(kSetVar, "count_init", onInit, {{"_sVarName", "inits"}, {"_sOperation", "++"}});
  }
  // The tree goes first, in the destructor's body; the effects that box may still point to are
  // members and are destroyed after it.
  ~SetVisibleTest() override { delete root; }

  std::vector<std::unique_ptr<SceneEffect>> effects;
  SceneObject* root;
  SceneObject* box;
  SceneObject* lid;
};

TEST_F(SetVisibleTest, ShowAndHideStartTheBuiltInOrTheNamedEffectByItsType) {
  struct Row {
    const char* effect;
    const char* shownWith;  // null: no effect
    const char* hiddenWith;
  };
  // The name picks a family and the direction picks the member: "fade_out" shows with fade_in and
  // hides with fade_out, just as "fade" does. Crumble serves both ways. The type 9 effect "sparks"
  // and an unknown name start nothing, so hiding with them takes effect at once.
  const Row rows[] = {
      {"fade_out", "fade_in", "fade_out"},  {"fade", "fade_in", "fade_out"},   {"scale_out", "scale_in", "scale_out"},
      {"scale", "scale_in", "scale_out"},   {"crumble", "crumble", "crumble"}, {"sparks", nullptr, nullptr},
      {"no_such_effect", nullptr, nullptr},
  };
  for (const Row& row : rows) {
    // Clears the effect left by the previous row; otherwise a stale pointer could pass for one
    // that this row started.
    box->StartEffect(nullptr, 0.0f, 0.0f, nullptr);
    box->SetVisible(false);
    EXPECT_TRUE(Run(kSetVisible, root, {{"_sObjName", "box"}, {"_sEffect", row.effect}}, nullptr)) << row.effect;
    EXPECT_TRUE(box->IsEffectivelyVisible()) << row.effect;
    EXPECT_EQ(box->mCurrentEffect, row.shownWith ? FindSceneEffect(row.shownWith) : nullptr) << row.effect;

    // The show step above may have left an effect running, so it is cleared again before hiding.
    box->StartEffect(nullptr, 0.0f, 0.0f, nullptr);
    EXPECT_TRUE(Run(kSetVisible, root, {{"_sObjName", "box"}, {"_sEffect", row.effect}, {"_bVisible", "0"}}, nullptr));
    EXPECT_EQ(box->mCurrentEffect, row.hiddenWith ? FindSceneEffect(row.hiddenWith) : nullptr) << row.effect;
    // With an effect the box stays visible until the effect hides it.
    EXPECT_EQ(box->IsEffectivelyVisible(), row.hiddenWith != nullptr) << row.effect;
  }
}

TEST_F(SetVisibleTest, ShowingRestoresTheLoadedColourOnlyWithoutAnEffect) {
  // A new object's red is 255, so a red of 10 reveals the restore, and the 40 shows that alpha is
  // copied as well.
  box->mSavedBaseColor = RgbaColor(10, 20, 30, 40);
  box->SetVisible(false);
  // No effect starts for "sparks", yet the colour stays: naming a known effect is enough to skip
  // the restore.
  Run(kSetVisible, root, {{"_sObjName", "box"}, {"_sEffect", "sparks"}}, nullptr);
  EXPECT_EQ(box->mBaseTransform.mColor.mRed, 255) << "a type 9 effect keeps the colour";
  box->SetVisible(false);
  Run(kSetVisible, root, {{"_sObjName", "box"}}, nullptr);
  EXPECT_EQ(box->mBaseTransform.mColor.mRed, 10);
  EXPECT_EQ(box->mBaseTransform.mColor.mAlpha, 40);
}

// A scene's own on_init runs before the loaded colour is remembered: an
// object it shows must keep the colour it was loaded with, not turn black.
TEST_F(SetVisibleTest, ShowingBeforeTheLoadedColourIsRememberedKeepsItsColour) {
  // Nothing sets mSavedBaseColor in this test, so the action has to tell a colour that was never
  // remembered from a real one.
  box->SetVisible(false);
  Run(kSetVisible, root, {{"_sObjName", "box"}}, nullptr);
  EXPECT_EQ(box->mBaseTransform.mColor, RgbaColor(255, 255, 255, 255));
}

// The count goes 1, 1, 2: the first show fires the event, the checked one does not, and the
// unchecked one fires it again although box is already visible.
TEST_F(SetVisibleTest, ShowingTellsTheObjectsScriptsUnlessTheCheckFindsItShown) {
  box->SetVisible(false);
  EXPECT_TRUE(Run(kSetVisible, root, {{"_sObjName", "box"}}, nullptr));
  EXPECT_EQ(Var("inits"), 1);
  EXPECT_TRUE(Run(kSetVisible, root, {{"_sObjName", "box"}, {"_bCheck", "1"}}, nullptr));
  EXPECT_EQ(Var("inits"), 1) << "already shown: no event, still true";
  EXPECT_TRUE(Run(kSetVisible, root, {{"_sObjName", "box"}}, nullptr));
  EXPECT_EQ(Var("inits"), 2);

  EXPECT_TRUE(Run(kSetVisible, root, {{"_sObjName", "lid"}, {"_bVisible", "0"}}, nullptr));
  EXPECT_FALSE(lid->IsEffectivelyVisible());
  EXPECT_FALSE(Run(kSetVisible, root, {{"_sObjName", "nothing"}}, nullptr));
  // Without a name the script's own object is the target.
  EXPECT_TRUE(Run(kSetVisible, root, {{"_bVisible", "0"}}, lid));
  // With neither a name nor a context there is no target, which fails like a name that is not
  // found.
  EXPECT_FALSE(Run(kSetVisible, root, {{"_bVisible", "1"}}, nullptr)) << "no name and no context";
}

// The value is kept as a number, not reduced to a flag: 7 and -1 survive as they are, while the
// words become 1 and 0 and unreadable text becomes 0.
TEST_F(SetVisibleTest, VisibleAttributeTakesWordsDigitsAndNumbers) {
  struct Row {
    const char* value;
    int32_t visible;
  };
  const Row rows[] = {{"true", 1}, {"1", 1}, {"false", 0}, {"0", 0}, {"7", 7}, {"x", 0}, {"-1", -1}};
  for (const Row& row : rows) {
    SceneObject* action = Make(kSetVisible, "a", nullptr, {{"_bVisible", row.value}});
    EXPECT_EQ(static_cast<ActionSetVisible*>(action)->GetVisible(), row.visible) << row.value;
    delete action;
  }
}

// ---- Items ----

// Sprites are the objects whose id begins with "sprite".
class SpriteQueries : public SceneObjectServices {
 public:
  // Answers the actions' question for an object's image: "sprite_key" gives "IMG_sprite_key". For
  // other objects it returns false and leaves the string untouched.
  bool GetSpriteImageId(const SceneObject& object, std::string* imageId) override {
    if (!object.mId.starts_with("sprite")) return false;
    *imageId = "IMG_" + object.mId;
    return true;
  }
};

class ItemActionsTest : public ActionsTest {
 protected:
  // Installs both services, then makes one object that has an image and one that has none, for the
  // two outcomes of the lookup.
  ItemActionsTest() {
    SetGameScreen(&game);
    SetSceneObjectServices(&queries);
    root = Make(0, "root");
    Make(0, "sprite_key", root);
    Make(0, "text_note", root);
  }
  ~ItemActionsTest() override {
    // The base fixture clears only the game screen and the profile, so this pointer is cleared
    // here, before queries is destroyed.
    SetSceneObjectServices(nullptr);
    delete root;
  }

  RecordingGameScreen game;
  SpriteQueries queries;
  SceneObject* root;
};

TEST_F(ItemActionsTest, PutToInventoryFillsTheItemFromTheActionsProperties) {
  // The counts and offsets are given as text and arrive as numbers, with -1 passed through
  // unclamped. "_bNotDrop" accepts "yes" as true.
  EXPECT_TRUE(Run(47, root,
                  {{"_sObjName", "sprite_key"},
                   {"_sInvName", "key"},
                   {"_icountAllElem", "3"},
                   {"_iCountUse", "-1"},
                   {"_icountStart", "2"},
                   {"_fMouseDeltaX", "1.5"},
                   {"_bNotDrop", "yes"},
                   {"_bMouseReplace", "0"},
                   {"_sContexHelpID", "HELP"},
                   {"_imgSobr", "IMG_DONE"},
                   {"_imgFly", "IMG_FLY"}},
                  nullptr));
  // A hard stop, because reading items[0] of an empty vector would be undefined.
  ASSERT_EQ(game.items.size(), 1u);
  const InventoryItem& item = game.items[0];
  EXPECT_EQ(item.name, "key");
  // The item points at the very object in the tree, not at a copy.
  EXPECT_EQ(item.object, root->FindObject("sprite_key"));
  // No "_imgInv" was given, so the image comes from the sprite lookup.
  EXPECT_EQ(item.image, "IMG_sprite_key");
  EXPECT_EQ(item.pieceCount, 3);
  EXPECT_EQ(item.useCount, -1);
  EXPECT_EQ(item.countStart, 2);
  EXPECT_FLOAT_EQ(item.mouseOffsetX, 1.5f);
  EXPECT_TRUE(item.notDrop);
  EXPECT_FALSE(item.mouseReplace);
  EXPECT_FALSE(item.notFade);
  EXPECT_EQ(item.helpTextId, "HELP");
  EXPECT_EQ(item.completeImage, "IMG_DONE");
  EXPECT_EQ(item.flyImage, "IMG_FLY");

  // The action returns the game screen's answer unchanged, and the refused item has still been
  // handed over, hence two items below.
  game.inventoryAnswer = false;
  EXPECT_FALSE(Run(47, root, {{"_sObjName", "sprite_key"}}, nullptr)) << "the game screen's answer";
  ASSERT_EQ(game.items.size(), 2u);
  EXPECT_EQ(game.items[1].pieceCount, 1) << "absent counts read as 1";
  EXPECT_EQ(game.items[1].useCount, 1);
}

// A target that exists but has no image fails, unless "_imgInv" supplies one. In the third call
// the name matches nothing, and the lookup does not fall back to the context: the item goes out
// with a null object and succeeds.
TEST_F(ItemActionsTest, AnItemWithoutAnImageAimedAtATextFailsAndAddsNothing) {
  EXPECT_FALSE(Run(47, root, {{"_sObjName", "text_note"}}, nullptr));
  EXPECT_TRUE(Run(47, root, {{"_sObjName", "text_note"}, {"_imgInv", "IMG_NOTE"}}, nullptr));
  EXPECT_TRUE(Run(47, root, {{"_sObjName", "none"}}, root->FindObject("text_note"))) << "no object, no image";
  // Two items from three calls: the failing one never reached the game screen.
  ASSERT_EQ(game.items.size(), 2u);
  EXPECT_EQ(game.items[0].image, "IMG_NOTE");
  EXPECT_EQ(game.items[1].object, nullptr);
}

// A context of type 8 forces notFade, even against an explicit "0". The last call has no context
// and shows that the property alone is enough.
TEST_F(ItemActionsTest, AButtonsScriptPutsItemsThatDoNotFade) {
  SceneObject* button = Make(8, "btn", root);
  Run(47, root, {{"_imgInv", "I"}}, button);
  Run(47, root, {{"_imgInv", "I"}, {"_bNotFade", "0"}}, button);
  Run(47, root, {{"_imgInv", "I"}, {"_bNotFade", "true"}}, nullptr);
  ASSERT_EQ(game.items.size(), 3u);
  EXPECT_TRUE(game.items[0].notFade);
  EXPECT_TRUE(game.items[1].notFade);
  EXPECT_TRUE(game.items[2].notFade);
}

TEST_F(ItemActionsTest, PutOnMouseNeedsATargetThatHasAnImage) {
  EXPECT_TRUE(Run(50, root, {{"_sObjName", "sprite_key"}, {"_sInvName", "key"}}, nullptr));
  // The order matters: the item is first put on the mouse and then marked as used for the current
  // click.
  EXPECT_EQ(game.calls, (std::vector<std::string>{"PutItemOnMouse(key)", "MarkCarriedItemUsedThisClick()"}));
  EXPECT_EQ(game.items.at(0).image, "IMG_sprite_key");
  EXPECT_FALSE(game.items.at(0).customShow);

  // Emptied so that the final check speaks only for the two calls that follow.
  game.calls.clear();
  EXPECT_FALSE(Run(50, root, {{"_sObjName", "text_note"}}, nullptr));
  // No name and no context counts as nothing to do and succeeds, unlike a target found without an
  // image.
  EXPECT_TRUE(Run(50, root, {}, nullptr)) << "no target: nothing, true";
  EXPECT_TRUE(game.calls.empty());
}

// ---- Calls to the game screen ----

TEST_F(ActionsTest, GameScreenActionsPassTheirPropertiesOnAndDoNothingWithoutOne) {
  SceneObject* root = Make(0, "root");
  EXPECT_TRUE(Run(44, root, {{"_sLocationName", "loc_2.hall"}}, nullptr)) << "no game screen";

  RecordingGameScreen game;
  // With "tut03" current, the change that requires "tut02" is dropped, the one that requires
  // "tut03" passes, and the one without a condition passes too.
  game.tutorial = "tut03";
  SetGameScreen(&game);
  // The name is split at its last dot, so "A.b.Hall" becomes scene "a.b" and "Hall". With no dot
  // the current location is used, and absent coordinates are sent as 0.
  Run(44, root, {{"_sLocationName", "loc_2.hall"}, {"_bNotScale", "1"}}, nullptr);
  Run(44, root, {{"_sLocationName", "hall"}}, nullptr);
  Run(44, root, {{"_sLocationName", "A.b.Hall"}}, nullptr);  // the scene in lower case, the rest as written
  // Parameters left out are passed as empty strings, which is why the expected line has commas
  // with nothing between them.
  Run(51, root, {{"_sInterfaceType", "ispy"}, {"_sInterfacePhase", "p1"}, {"_sParam2", "x"}}, nullptr);
  Run(52, root, {{"_sObjName", "page3"}, {"_sPhaseName", "ph"}, {"_sDiary", "3"}, {"_showDust", "1"}}, nullptr);
  Run(53, root, {{"_sTutorial", "tut04"}, {"_sCondition", "tut02"}}, nullptr);
  Run(53, root, {{"_sTutorial", "tut04"}, {"_sCondition", "tut03"}}, nullptr);
  Run(53, root, {{"_sTutorial", "tut05"}}, nullptr);
  // Types 42 and 43 without properties succeed and call nothing; any call would lengthen the list
  // compared below.
  EXPECT_TRUE(Run(42, root, {}, nullptr));
  EXPECT_TRUE(Run(43, root, {}, nullptr));
  EXPECT_EQ(game.calls, (std::vector<std::string>{
                            "ChangeLocation(loc_2,hall,1,0,0)",
                            "ChangeLocation(loc_home,hall,0,0,0)",
                            "ChangeLocation(a.b,Hall,0,0,0)",
                            "ChangeInterface(ispy,p1,,x,,0)",
                            "AddJournalPage(page3,ph,0,0,3,1)",
                            "SetTutorial(tut04,0)",
                            "SetTutorial(tut05,0)",
                        }));
  delete root;
}

}  // namespace
}  // namespace Orvo::testing
