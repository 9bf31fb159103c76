// The scene state manager: game variables and their change events, the scene
// cache and its case rule, saved object states, and the cursor stack.

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/effects/SceneEffect.h"
#include "scene/files/AnimationContainer.h"
#include "scene/script/SceneCondition.h"

namespace Orvo::testing {
namespace {

// Counts the variable-change events that reach it.
class VariableProbe : public SceneCondition {
 public:
  // Created with new and not through Make, so it sets a condition type id itself.
  explicit VariableProbe(std::vector<std::string>* log) : SceneCondition(nullptr), mLog(log) { mTypeId = 28; }
  // Logs the scene root's id together with the variable's name, such as "a:door". It reads mParent
  // without a check and so has to be attached to a parent before an event arrives. Returning 0
  // means it does not fire and leaves the dispatch result unchanged.
  int TestEvent(const SceneEvent& event) override {
    if (event.type == EVENT_VAR_CHANGED) mLog->push_back(mParent->mId + ":" + event.name);
    return 0;
  }

 private:
  std::vector<std::string>* mLog;
};

class StateManagerTest : public ScriptTest {
 protected:
  // A loaded (empty) scene whose root carries the id and a probe.
  AnimationContainer* LoadScene(const std::string& name, const std::string& rootId) {
    // Acquiring takes a reference, and the container stays with the manager. The scenes are loaded
    // in the order in which the events are later expected.
    AnimationContainer* container = manager->AcquireScene(name, nullptr);
    container->GetRoot().mId = rootId;
    container->GetRoot().AddChildLast(new VariableProbe(&events));
    return container;
  }

  std::vector<std::string> events;
};

TEST_F(StateManagerTest, VariablesReadAsUnsetUntilWritten) {
  // Starts at 7 to show that a failed read does not leave the caller's variable alone but sets it
  // to 0.
  int32_t value = 7;
  EXPECT_FALSE(manager->GetIntVar("lamp_on", &value));
  EXPECT_EQ(value, 0);
  manager->SetIntVar("lamp_on", -3);
  EXPECT_TRUE(manager->GetIntVar("lamp_on", &value));
  EXPECT_EQ(value, -3);

  EXPECT_EQ(manager->GetStringVar("name"), "");
  manager->SetStringVar("name", "Ada");
  EXPECT_EQ(manager->GetStringVar("name"), "Ada");
  EXPECT_TRUE(events.empty()) << "string variables send no event";

  manager->Clear();
  EXPECT_FALSE(manager->GetIntVar("lamp_on", &value));
  EXPECT_EQ(manager->GetStringVar("name"), "");
}

// Covers three writes: unset to 1 and 1 to 2 send events, 1 to 1 sends none. Comparing the whole
// list also proves that no scene is told twice.
TEST_F(StateManagerTest, AChangedVariableSendsOneEventPerLoadedScene) {
  LoadScene("loc_a", "a");
  LoadScene("loc_b", "b");
  manager->SetIntVar("door", 1);
  EXPECT_EQ(events, (std::vector<std::string>{"a:door", "b:door"}));

  // An unchanged value changes no comparison of any condition: no event.
  events.clear();
  manager->SetIntVar("door", 1);
  EXPECT_TRUE(events.empty());

  manager->SetIntVar("door", 2);
  EXPECT_EQ(events, (std::vector<std::string>{"a:door", "b:door"}));
}

TEST_F(StateManagerTest, HiddenSceneRootsDoNotHearVariableChanges) {
  LoadScene("loc_a", "a");
  AnimationContainer* b = LoadScene("loc_b", "b");
  // Hiding the root is enough to silence the probe, as a change event walks the tree like other
  // events and skips hidden subtrees.
  b->GetRoot().SetVisible(false);
  manager->SetIntVar("door", 1);
  EXPECT_EQ(events, (std::vector<std::string>{"a:door"}));
}

// Two names that differ only in case must give one container with two references. Looking a scene
// up takes no reference: after the lookups, two releases are enough to empty the cache.
TEST_F(StateManagerTest, ScenesAreSharedByCaseInsensitiveNameAndCounted) {
  AnimationContainer* first = manager->AcquireScene("Loc_03", nullptr);
  AnimationContainer* second = manager->AcquireScene("loc_03", nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetCacheKey(), "loc_03");
  EXPECT_EQ(manager->GetReferenceCount(first), 2);
  EXPECT_EQ(manager->FindLoadedScene("LOC_03"), first);
  EXPECT_EQ(manager->FindLoadedScene("loc_04"), nullptr);

  manager->ReleaseScene(first);
  EXPECT_EQ(manager->GetLoadedScenes().size(), 1u);
  manager->ReleaseScene(first);
  EXPECT_TRUE(manager->GetLoadedScenes().empty());
  EXPECT_EQ(manager->FindLoadedScene("loc_03"), nullptr);

  // Lives on the stack and was not acquired, so a release that touched it as if it were cached
  // would damage an object the manager does not own.
  AnimationContainer stranger;
  manager->ReleaseScene(&stranger);  // not cached: ignored
}

// ---- Saved object states ----

class SavedStateTest : public StateManagerTest {
 protected:
  // A saved object with a ten-second looping animation, in the scene.
  SceneObject* AnimatedObject(AnimationContainer* container, const std::string& id) {
    // The game object type is one of the kinds that are saved, and setting the container supplies
    // the scene's part of the saved path, as in "loc_a.lamp". Key 50 is the ten-second end, so the
    // times of 1.0, 1.25 and 2.5 seconds used below lie in the first pass of the loop.
    SceneObject* object = Make(kTypeGameObject, id, &container->GetRoot());
    object->SetContainerTree(container);
    SceneAnimation* animation = object->AddAnimation("");
    animation->AddKey(0);
    animation->AddKey(50);
    animation->SetLoop(true);
    return object;
  }
};

TEST_F(SavedStateTest, AHiddenRunningAnimationAtTwoAndAHalfSecondsIsSavedAndComesBack) {
  AnimationContainer* scene = manager->AcquireScene("loc_a", nullptr);
  SceneObject* lamp = AnimatedObject(scene, "lamp");
  // The seek moves the time but must leave the animation running. The assertion after it guards
  // the setup, because the "_bPlay" checks below would mean nothing for a stopped player.
  lamp->SeekAnimationTree(2.5f, false);
  ASSERT_TRUE(lamp->mPlayer.IsRunning());
  lamp->SetVisible(false);

  manager->SaveObjectStates(scene->GetRoot());

  const SceneStateManager::PropertyMap* state = manager->GetSavedState("loc_a.lamp");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->at("_bVisible"), "0");
  // Saving a live object writes ten decimals, so 2.5 appears as 2.5000000000.
  EXPECT_EQ(state->at("_fTime"), "2.5000000000");
  EXPECT_EQ(state->at("_bPlay"), "1");
  EXPECT_FALSE(state->contains("_sEffectNm"));

  // The scene comes back as loaded from its file; the state is applied.
  delete lamp;
  // The new object has the same id in the same scene and hence the same path, but it starts
  // visible and at time 0. Everything checked after the restore must therefore come from the saved
  // state.
  SceneObject* again = AnimatedObject(scene, "lamp");
  again->SetProperty("own", "kept");
  manager->RestoreScene(scene->GetRoot());
  EXPECT_FALSE(again->IsEffectivelyVisible());
  EXPECT_TRUE(again->mPlayer.IsRunning());
  EXPECT_NEAR(again->mPlayer.GetTotalTime(), 2.5f, 1e-4f);
  EXPECT_EQ(GetProperty(*again, "own"), "kept") << "properties the state does not name stay";
  EXPECT_FALSE(scene->IsRestoring());
}

// The first save stores a time that the second one has to remove. If saving only added keys, the
// old second would remain and the animation would jump to it on return.
TEST_F(SavedStateTest, AStoppedAnimationAtItsStartSavesNoTimeAndLosesAnEarlierOne) {
  AnimationContainer* scene = manager->AcquireScene("loc_a", nullptr);
  SceneObject* lamp = AnimatedObject(scene, "lamp");
  lamp->SeekAnimationTree(1.0f, false);
  manager->SaveObjectStates(scene->GetRoot());
  ASSERT_TRUE(manager->GetSavedState("loc_a.lamp")->contains("_fTime"));

  // Both calls are needed: a running animation is saved with _bPlay, and one stopped away from its
  // start is saved with _fTime.
  lamp->StopAnimationTree(false);
  lamp->RewindAnimationTree(false);
  manager->SaveObjectStates(scene->GetRoot());
  const SceneStateManager::PropertyMap* state = manager->GetSavedState("loc_a.lamp");
  EXPECT_FALSE(state->contains("_fTime"));
  EXPECT_FALSE(state->contains("_bPlay"));
  EXPECT_EQ(state->at("_bVisible"), "1");
}

// Both scenes contain a "vase", kept apart by the lower-case scene key in front of the id, even
// for the scene acquired as "Loc_A". The type 0 object and the one marked as created at run time
// leave no state.
TEST_F(SavedStateTest, OnlySavedKindsOfObjectsAreSavedAndPathsSeparateScenes) {
  AnimationContainer* a = manager->AcquireScene("Loc_A", nullptr);
  AnimationContainer* b = manager->AcquireScene("loc_b", nullptr);
  Make(kTypeGameObject, "vase", &a->GetRoot())->SetContainerTree(a);
  Make(kTypeGameObject, "vase", &b->GetRoot())->SetContainerTree(b);
  Make(0, "plain", &a->GetRoot())->SetContainerTree(a);
  SceneObject* runtime = Make(kTypeGameObject, "made_later", &a->GetRoot());
  runtime->SetContainerTree(a);
  runtime->mCreatedAtRunTime = true;

  manager->SaveObjectStates(a->GetRoot());
  manager->SaveObjectStates(b->GetRoot());
  EXPECT_NE(manager->GetSavedState("loc_a.vase"), nullptr);
  EXPECT_NE(manager->GetSavedState("loc_b.vase"), nullptr);
  EXPECT_EQ(manager->GetSavedState("loc_a.plain"), nullptr);
  EXPECT_EQ(manager->GetSavedState("loc_a.made_later"), nullptr);
}

TEST_F(SavedStateTest, ARunningEffectAndAStoppedTimeComeBackWithoutAFinishedNotice) {
  // The state keeps just the effect's name, and restoring finds the registered effect by it. The
  // object must therefore still exist at the restore, where the test expects a pointer to this
  // very effect.
  const SceneEffect fadeOut(SceneEffect::kFadeOut, 500, "test_fade_out");
  AnimationContainer* scene = manager->AcquireScene("loc_a", nullptr);
  SceneObject* lamp = AnimatedObject(scene, "lamp");
  SceneObject* vase = AnimatedObject(scene, "vase");
  lamp->StartEffect(&fadeOut, 3.5f, -2.0f, nullptr);
  lamp->mEffectTime = 120;
  // Seeking and then stopping gives a time without a play flag, the case in which the restore has
  // to show a moment of the animation and not let it run on.
  lamp->SeekAnimationTree(1.25f, false);
  lamp->StopAnimationTree(false);
  {
    // Registered for this block only, so that its name is in the vase's saved state but cannot be
    // found at the restore. The save has to happen inside the block, while the vase still runs the
    // effect.
    const SceneEffect gone(SceneEffect::kFadeIn, 500, "gone_by_now");
    vase->StartEffect(&gone, 0.0f, 0.0f, nullptr);
    manager->SaveObjectStates(scene->GetRoot());
    // Takes the effect off the vase before the block ends, as the vase would otherwise keep a
    // pointer to a destroyed object.
    vase->StartEffect(nullptr, 0.0f, 0.0f, nullptr);
  }
  const SceneStateManager::PropertyMap* saved = manager->GetSavedState("loc_a.lamp");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->at("_sEffectNm"), "test_fade_out");
  EXPECT_EQ(saved->at("_iEffectTime"), "120");
  EXPECT_EQ(saved->at("_vEffectOffset"), "3.500000, -2.000000");
  EXPECT_FALSE(saved->contains("_bPlay"));

  delete lamp;
  lamp = AnimatedObject(scene, "lamp");
  manager->RestoreScene(scene->GetRoot());
  EXPECT_EQ(lamp->mCurrentEffect, &fadeOut);
  EXPECT_EQ(lamp->mEffectTime, 120);
  EXPECT_FLOAT_EQ(lamp->mEffectOffset.mX, 3.5f);
  EXPECT_FLOAT_EQ(lamp->mEffectOffset.mY, -2.0f);
  // Shown at its saved time and stopped while the manager says it seeks.
  EXPECT_FALSE(lamp->mPlayer.IsRunning());
  EXPECT_NEAR(lamp->mPlayer.GetTotalTime(), 1.25f, 1e-4f);
  // The restore uses the manager's seeking state while it positions the animation; it must be
  // switched off again afterwards, or later seeks and plays would be treated as part of a restore.
  EXPECT_FALSE(manager->IsSeeking());
  EXPECT_EQ(vase->mCurrentEffect, nullptr) << "an effect no longer registered does nothing";
}

// These setters work on a path alone, with no object behind it. The time is written here with six
// decimals, 1.500000, unlike the ten that SaveObjectStates uses.
TEST_F(SavedStateTest, StatesOfScenesNotLoadedAreWrittenWithTheirOwnNumberFormats) {
  manager->SetSavedPlayState("loc_z.door", 1, 1.5f);
  manager->SetSavedVisible("loc_z.door", true);
  const SceneStateManager::PropertyMap* state = manager->GetSavedState("loc_z.door");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->at("_fTime"), "1.500000");
  EXPECT_EQ(state->at("_bPlay"), "1");
  EXPECT_EQ(state->at("_bVisible"), "1");
  manager->SetSavedPlay("loc_z.door", false);
  // The pointer was fetched before the last setter ran, so the setter has to change the existing
  // map in place for this line to see "0".
  EXPECT_EQ(state->at("_bPlay"), "0");
}

// ---- Cursors ----

TEST_F(StateManagerTest, PoppingAnEmptyEntryKeepsTheCursorAndRestoresTheShownFlag) {
  SceneObject hand(nullptr, true);
  hand.mId = "cursor_hand";
  manager->AddCursorObject(hand, nullptr);
  SceneObject duplicate(nullptr, true);
  duplicate.mId = "cursor_hand";
  // A marker for telling the two objects with the same id apart; the selected cursor must not
  // carry it.
  duplicate.SetProperty("second", "1");
  manager->AddCursorObject(duplicate, nullptr);  // the first of an id wins

  manager->ShowCursor(false);
  // The entry pushed here holds no cursor and the hidden state. Popping it keeps the hand that was
  // selected later, because there is none to return to, but it does bring back the hidden flag.
  manager->PushCursor();
  manager->ShowCursor(true);
  manager->SetCursor("cursor_hand", false);
  ASSERT_NE(manager->GetCurrentCursor(), nullptr);
  EXPECT_NE(manager->GetCurrentCursor(), &hand) << "a clone is kept";
  EXPECT_FALSE(manager->GetCurrentCursor()->HasProperty("second"));

  manager->PopCursor();
  EXPECT_EQ(manager->GetCurrentCursor()->mId, "cursor_hand");
  EXPECT_FALSE(manager->IsCursorShown());
  EXPECT_EQ(manager->GetCursorStackSize(), 0u);
  manager->PopCursor();  // empty stack: nothing

  manager->SetCursor("cursor_none", false);
  EXPECT_EQ(manager->GetCurrentCursor(), nullptr) << "no cursor object of that name";
}

TEST_F(StateManagerTest, PoppingAPushedCursorSelectsItAgain) {
  for (const char* id : {"cursor_hand", "cursor_look"}) {
    // Each cursor is destroyed at the end of its turn of the loop, so selecting one afterwards
    // works only from the manager's own clones.
    SceneObject cursor(nullptr, true);
    cursor.mId = id;
    manager->AddCursorObject(cursor, nullptr);
  }
  manager->SetCursor("cursor_hand", false);
  manager->PushCursor();
  manager->SetCursor("cursor_look", false);
  manager->PopCursor();
  ASSERT_NE(manager->GetCurrentCursor(), nullptr);
  EXPECT_EQ(manager->GetCurrentCursor()->mId, "cursor_hand");
}

TEST_F(StateManagerTest, TheOverlayPlacesTheCursorAtTheMouseAndRunsItOnlyAsACustomCursor) {
  SceneObject hand(nullptr, true);
  hand.mId = "cursor_hand";
  SceneAnimation* animation = hand.AddAnimation("");
  animation->AddKey(0);
  animation->AddKey(10);
  manager->AddCursorObject(hand, nullptr);
  manager->SetCursor("cursor_hand", false);
  SceneObject* cursor = manager->GetCurrentCursor();
  ASSERT_NE(cursor, nullptr);
  ASSERT_TRUE(cursor->mPlayer.IsRunning()) << "selecting a cursor plays it";
  // The overlay subtracts this animated offset when it places the cursor: 100 - 5 gives 95 and 50
  // - 5 gives 45. Without the subtraction the offset would be applied on top of the mouse
  // position.
  cursor->mAnimatedTransform.mPosition = ScenePoint(5.0f, 5.0f);

  Graphics g;
  // The flag is global and outlives this test, so its value is kept here and put back at the end
  // for the tests that follow.
  const bool savedCustom = gUseCustomCursors;
  gUseCustomCursors = false;
  EXPECT_FALSE(manager->DrawOverlay(g, 100.0f, 50.0f, true)) << "nothing drawn: no side image, no tooltip";
  EXPECT_FLOAT_EQ(cursor->mBaseTransform.mPosition.mX, 95.0f);
  EXPECT_FLOAT_EQ(cursor->mBaseTransform.mPosition.mY, 45.0f);
  EXPECT_FLOAT_EQ(cursor->mPlayer.GetTotalTime(), 0.0f) << "a system cursor's object is placed, not run";

  gUseCustomCursors = true;
  EXPECT_TRUE(manager->DrawOverlay(g, 100.0f, 50.0f, true)) << "the cursor was drawn";
  // One drawn overlay advances the animation by one step of 0.01 seconds. The call with system
  // cursors added nothing, or the sum would be larger.
  EXPECT_NEAR(cursor->mPlayer.GetTotalTime(), 0.01f, 1e-6f);

  // The pointer off the picture (outside the window, over full screen's
  // bars): the cursor is neither drawn nor run nor moved there.
  EXPECT_FALSE(manager->DrawOverlay(g, 300.0f, 200.0f, false)) << "a cursor was drawn off the picture";
  EXPECT_FLOAT_EQ(cursor->mBaseTransform.mPosition.mX, 95.0f);
  EXPECT_NEAR(cursor->mPlayer.GetTotalTime(), 0.01f, 1e-6f);

  manager->ShowCursor(false);
  EXPECT_FALSE(manager->DrawOverlay(g, 10.0f, 10.0f, true));
  EXPECT_FLOAT_EQ(cursor->mBaseTransform.mPosition.mX, 95.0f) << "a hidden cursor stays";
  gUseCustomCursors = savedCustom;
}

// Every character a solid cell of 6 x 16 pixels in the drawing colour, its
// top at the baseline less the ascent.
class BlockFont : public Font {
 public:
  // Gives the tooltip test exact geometry. With ascent 12 and height 16 a cell reaches from 12
  // pixels above the baseline to 4 below it, and "GEM" is 18 pixels wide.
  BlockFont() {
    mAscent = 12;
    mHeight = 16;
  }
  int32_t StringWidth(const std::wstring& text) override { return 6 * static_cast<int32_t>(text.size()); }
  void DrawString(Graphics* g, int32_t x, int32_t y, const std::wstring& text, const RgbaColor& color,
                  const IntRect&) override {
    g->SetColor(color);
    g->FillRect(x, y - mAscent, StringWidth(text), mHeight);
  }
  Font* Duplicate() override { return new BlockFont(*this); }
};

// Where the overlay drew on a grey picture: the text's white cells and the
// backing's dark box, as bounding boxes (left, top, right, bottom inclusive).
struct TooltipDrawn {
  int32_t text = 0;
  // The box starts inside out, with minima above and maxima below any coordinate of the picture,
  // so the first pixel found sets all four sides without a special case.
  int32_t textBox[4] = {1 << 20, 1 << 20, -1, -1};
  int32_t backing = 0;
  int32_t backingBox[4] = {1 << 20, 1 << 20, -1, -1};
  // The bounds are inclusive on both sides, so sharing a single row or column counts as touching.
  // The counts are checked first, because a box without pixels has no meaningful sides.
  bool Touches(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    const auto overlaps = [&](const int32_t* b) { return b[0] <= right && b[2] >= left && b[1] <= bottom && b[3] >= top; };
    return (text > 0 && overlaps(textBox)) || (backing > 0 && overlaps(backingBox));
  }
};

constexpr uint32_t kGrey = 0xFF808080u;

// Sorts pixels by colour alone, ignoring alpha: pure white is text, untouched grey is background,
// and all else counts as backing. This needs a text colour of exact white; a blended text edge
// would be counted as backing.
TooltipDrawn FindTooltip(MemoryImage& image) {
  TooltipDrawn drawn;
  const uint32_t* bits = image.GetBits();
  for (int32_t y = 0; y < image.GetHeight(); ++y) {
    for (int32_t x = 0; x < image.GetWidth(); ++x) {
      const uint32_t p = bits[y * image.GetWidth() + x] & 0xFFFFFF;
      int32_t* box = nullptr;
      if (p == 0xFFFFFF) {
        ++drawn.text;
        box = drawn.textBox;
      } else if (p != (kGrey & 0xFFFFFF)) {
        ++drawn.backing;
        box = drawn.backingBox;
      }
      if (box == nullptr) continue;
      box[0] = std::min(box[0], x);
      box[1] = std::min(box[1], y);
      box[2] = std::max(box[2], x);
      box[3] = std::max(box[3], y);
    }
  }
  return drawn;
}

// The tooltip of an inventory item stands on a backing of its own, just
// above the item (below it when the item is at the top), centred on it and
// touching none of its pixels; the tooltip of a thing of the scene keeps its
// place under the cursor, on the same backing.
TEST_F(StateManagerTest, ATooltipStandsOnItsBackingAndBesideTheItemItNames) {
  SceneObject arrow(nullptr, true);
  arrow.mId = "cursor_regular";
  arrow.AddAnimation("")->AddKey(0);
  manager->AddCursorObject(arrow, nullptr);
  manager->SetCursor("cursor_regular", false);
  BlockFont font;
  // The manager is given the address of a local font, so the font has to exist for as long as
  // tooltips are drawn with it.
  manager->SetTooltipFont(&font);
  const bool savedCustom = gUseCustomCursors;
  gUseCustomCursors = false;

  struct Case {
    const char* name;
    // The maximum is exclusive: a cell from 100 to 160 ends at pixel 159, which is why 1 is taken
    // off where the covered area is tested.
    ScenePoint itemMin, itemMax;  // the item's cell on the screen
    bool above;
  } cases[] = {
      {"a cell low on the screen", {100.0f, 140.0f}, {160.0f, 190.0f}, true},
      {"a cell at the top of the screen", {100.0f, 2.0f}, {160.0f, 50.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryImage image;
    image.Create(300, 200);
    // The pixels are written directly, behind the image's back, and BitsChanged then reports this
    // before a Graphics draws on it.
    std::fill(image.GetBits(), image.GetBits() + 300 * 200, kGrey);
    image.BitsChanged();
    Graphics g(&image);
    manager->SetTooltipBeside(L"GEM", c.itemMin, c.itemMax);
    // The pointer in the middle of the cell.
    EXPECT_TRUE(manager->DrawOverlay(g, 130.0f, (c.itemMin.mY + c.itemMax.mY) / 2, true));
    const TooltipDrawn drawn = FindTooltip(image);
    // Three cells of 6 x 16 pixels make 288. A smaller count would mean that text was clipped at
    // the picture's edge or painted over by the backing.
    EXPECT_EQ(drawn.text, 3 * 6 * 16) << "the text is not whole";
    ASSERT_GT(drawn.backing, 0) << "no backing";
    // The four comparisons are strict, so the backing must extend past the text by at least one
    // pixel on each side.
    EXPECT_LT(drawn.backingBox[0], drawn.textBox[0]);
    EXPECT_LT(drawn.backingBox[1], drawn.textBox[1]);
    EXPECT_GT(drawn.backingBox[2], drawn.textBox[2]);
    EXPECT_GT(drawn.backingBox[3], drawn.textBox[3]);
    EXPECT_FALSE(drawn.Touches(100, static_cast<int32_t>(c.itemMin.mY), 159, static_cast<int32_t>(c.itemMax.mY) - 1))
        << "the tooltip covers the item";
    if (c.above) {
      EXPECT_LT(drawn.backingBox[3], c.itemMin.mY);
    } else {
      EXPECT_GT(drawn.backingBox[1], c.itemMax.mY);
    }
    // The right side is inclusive, hence the + 1. For 18 pixels around 130 the box runs from 121
    // to 138, and 121 + 138 + 1 is 260.
    EXPECT_EQ(drawn.textBox[0] + drawn.textBox[2] + 1, 2 * 130) << "not centred on the item";
  }

  // A thing of the scene: the text by the cursor, from the pointer's x.
  MemoryImage image;
  image.Create(300, 200);
  std::fill(image.GetBits(), image.GetBits() + 300 * 200, kGrey);
  image.BitsChanged();
  Graphics g(&image);
  manager->SetTooltipText(L"DOOR");
  EXPECT_TRUE(manager->DrawOverlay(g, 40.0f, 60.0f, true));
  const TooltipDrawn drawn = FindTooltip(image);
  EXPECT_EQ(drawn.text, 4 * 6 * 16);
  // Unlike the item's tooltip this text is not centred: its left edge is the pointer's x of 40.
  EXPECT_EQ(drawn.textBox[0], 40);
  ASSERT_GT(drawn.backing, 0) << "no backing";
  EXPECT_LT(drawn.backingBox[0], drawn.textBox[0]);
  EXPECT_LT(drawn.backingBox[1], drawn.textBox[1]);
  EXPECT_GT(drawn.backingBox[2], drawn.textBox[2]);
  EXPECT_GT(drawn.backingBox[3], drawn.textBox[3]);
  gUseCustomCursors = savedCustom;
}

// The arguments after the name are the custom cursor flag and the shown flag. Either custom
// cursors or a hidden cursor gives 12 whatever the name. The names are matched with their case, so
// "Cursor_Hand" falls back to 0 like an empty name.
TEST(CursorKindTest, SystemCursorFollowsTheNameUnlessCustomCursorsOrHidden) {
  struct Row {
    const char* name;
    int32_t kind;
  };
  const Row rows[] = {
      {"cursor_go", 6},    {"cursor_exit", 6},    {"cursor_look", 2},
      {"cursor_quest", 1}, {"cursor_talk", 1},    {"cursor_question", 1},
      {"cursor_hand", 3},  {"cursor_regular", 0}, {"", 0},
      {"Cursor_Hand", 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SceneStateManager::CursorKindFor(row.name, false, true), row.kind) << row.name;
    EXPECT_EQ(SceneStateManager::CursorKindFor(row.name, true, true), 12) << row.name;
    EXPECT_EQ(SceneStateManager::CursorKindFor(row.name, false, false), 12) << row.name;
  }
}

}  // namespace
}  // namespace Orvo::testing
