// The child list and searches, the layer sort, and the walks: which objects
// each visits, in which order, and what hides or shields a subtree.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "render/graphics/Graphics.h"
#include "scene/model/SceneObject.h"
#include "tests/scene/SceneTestObjects.h"

namespace Orvo {
namespace {

using testing::ChildIds;
using testing::Log;
using testing::LoggingObject;
using testing::MakeObject;

TEST(SceneChildListTest, AddInsertDetachAndDuplicates) {
  std::unique_ptr<SceneObject> root(MakeObject("root"));
  SceneObject* a = root->AddChildLast(MakeObject("a"));
  SceneObject* c = root->AddChildLast(MakeObject("c"));
  EXPECT_EQ(root->AddChildLast(nullptr), nullptr);
  root->AddChildFirst(MakeObject("first"));
  std::unique_ptr<SceneObject> b(MakeObject("b"));
  root->InsertChildBefore(b.release(), c);
  EXPECT_EQ(ChildIds(*root), "first a b c");
  EXPECT_EQ(a->mParent, root.get());

  // A duplicate id gives the existing child and adds nothing.
  std::unique_ptr<SceneObject> twin(MakeObject("a"));
  EXPECT_EQ(root->AddChildLast(twin.get()), a);
  EXPECT_EQ(root->AddChildFirst(twin.get()), a);
  EXPECT_EQ(ChildIds(*root), "first a b c");
  EXPECT_EQ(twin->mParent, nullptr);

  // Detaching looks the id up: the twin detaches the real child.
  EXPECT_EQ(root->DetachChild(twin.get()), a);
  std::unique_ptr<SceneObject> detached(a);
  EXPECT_EQ(a->mParent, nullptr);
  EXPECT_EQ(root->DetachChild(twin.get()), nullptr);
  EXPECT_EQ(ChildIds(*root), "first b c");

  // Before a sibling that is not a child: at the end.
  std::unique_ptr<SceneObject> stranger(MakeObject("zz"));
  root->InsertChildBefore(detached.release(), stranger.get());
  EXPECT_EQ(ChildIds(*root), "first b c a");
  EXPECT_EQ(root->FindChild("c"), c);
  EXPECT_EQ(root->FindChild("C"), nullptr);
  root->DeleteChildren();
  EXPECT_EQ(root->ChildCount(), 0u);
}

// The first child of an id in list order, looked up child by child: what
// FindChild answers from its index on long lists.
SceneObject* FirstWithId(const SceneObject& parent, const std::string& id) {
  for (SceneObject* c = parent.FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (c->mId == id) return c;
  }
  return nullptr;
}

TEST(SceneChildListTest, IndexedLookupsOfLongListsMatchAPlainSearch) {
  // Random adds at both ends, inserts that may repeat an id, detaches,
  // deletes, renames and layer sorts, on a list that grows past the indexed
  // length and shrinks below it again; every id is looked up after each step.
  std::mt19937 random(45);
  std::unique_ptr<SceneObject> root(MakeObject("root"));
  std::vector<std::unique_ptr<SceneObject>> loose;
  const auto id = [&random] { return "c" + std::to_string(random() % 120); };
  const auto pick = [&random](SceneObject& parent) {
    SceneObject* c = parent.FirstChild();
    for (size_t n = random() % std::max<size_t>(parent.ChildCount(), 1); c != nullptr && n > 0; --n)
      c = c->NextSibling();
    return c;
  };
  for (int step = 0; step < 6000; ++step) {
    const int grow = step < 2000 ? 7 : step < 4000 ? 5 : 3;  // fill, hold, empty
    const unsigned what = random() % 10;
    if (what < static_cast<unsigned>(grow)) {
      std::unique_ptr<SceneObject> child(MakeObject(id()));
      SceneObject* placed = nullptr;
      if (what == 0) {
        SceneObject* before = pick(*root);
        root->InsertChildBefore(child.get(), before);
        placed = child.get();
      } else {
        placed = what % 2 ? root->AddChildLast(child.get()) : root->AddChildFirst(child.get());
      }
      if (placed == child.get()) child.release();
    } else if (SceneObject* victim = pick(*root)) {
      if (what == 7) {
        loose.emplace_back(root->DetachChild(victim));
      } else if (what == 8) {
        victim->SetAttribute("id", id());
      } else if (step % 97 == 0) {
        victim->mProperties["_iLayer"] = std::to_string(random() % 3);
        root->SortChildrenByLayer();
      } else {
        delete victim;
      }
    }
    for (int i = 0; i < 120; ++i) {
      const std::string name = "c" + std::to_string(i);
      ASSERT_EQ(root->FindChild(name), FirstWithId(*root, name)) << "step " << step << " " << name;
    }
  }
}

TEST(SceneChildListTest, SearchesArePreOrderDepthFirst) {
  std::unique_ptr<SceneObject> root(MakeObject("x"));
  SceneObject* first = root->AddChildLast(MakeObject("first", 3));
  SceneObject* deep = first->AddChildLast(MakeObject("target", 5));
  SceneObject* later = root->AddChildLast(MakeObject("target", 5));
  root->AddChildLast(MakeObject("x"));
  EXPECT_EQ(root->FindObject("x"), root.get());  // itself before a descendant
  EXPECT_EQ(root->FindObject("target"), deep);   // a child's subtree before its later siblings
  EXPECT_EQ(root->FindObject("none"), nullptr);
  EXPECT_EQ(root->FindByType(5), deep);
  EXPECT_EQ(root->FindByType(3), first);
  EXPECT_EQ(later->FindByType(0), nullptr);
}

TEST(SceneLayerSortTest, LayeredChildrenSortStablyInTheirOwnSlots) {
  const struct {
    std::vector<const char*> layers;  // per child a, b, c, d ...; null = no property
    const char* expected;
  } cases[] = {
      {{"5", nullptr, "1"}, "c b a"},
      {{"2", "1", "2"}, "b a c"},
      {{"3", "", "1"}, "c b a"},  // an empty value keeps its place
      {{nullptr, "9", nullptr, "-2"}, "a d c b"},
      {{"x", "-1", "7abc"}, "b a c"},  // not numeric counts 0; leading digits count
      {{nullptr, nullptr}, "a b"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<SceneObject> root(MakeObject("root"));
    std::string id = "a";
    for (const char* layer : c.layers) {
      SceneObject* child = root->AddChildLast(MakeObject(id));
      if (layer != nullptr) child->SetProperty("_iLayer", layer);
      ++id[0];
    }
    root->SortChildrenByLayer();
    EXPECT_EQ(ChildIds(*root), c.expected);
    for (SceneObject* child = root->FirstChild(); child != nullptr; child = child->NextSibling()) {
      EXPECT_EQ(child->mParent, root.get());
    }
  }
}

// A parent with two overlapping children, each with one child of its own.
struct InputTree {
  Log log;
  std::unique_ptr<LoggingObject> root = std::make_unique<LoggingObject>("root", &log);
  LoggingObject* low = Add(root.get(), "low");
  LoggingObject* lowKid = Add(low, "lowKid");
  LoggingObject* top = Add(root.get(), "top");
  LoggingObject* topKid = Add(top, "topKid");

  LoggingObject* Add(SceneObject* parent, const char* id) {
    auto* o = new LoggingObject(id, &log);
    parent->AddChildLast(o);
    o->UpdateColor();
    return o;
  }
  std::string Take() {
    std::string joined;
    for (const std::string& s : log) joined += (joined.empty() ? "" : " ") + s;
    log.clear();
    return joined;
  }
};

TEST(SceneInputWalkTest, PressesAndReleasesGoFromTheTopDown) {
  InputTree t;
  EXPECT_FALSE(t.root->DispatchMouseDown(1, 1, 1));
  EXPECT_EQ(t.Take(), "root:down top:down topKid:down low:down lowKid:down");
  t.low->mTakesDown = true;
  t.topKid->mTakesDown = true;
  EXPECT_TRUE(t.root->DispatchMouseDown(1, 1, 1));
  EXPECT_EQ(t.Take(), "root:down top:down topKid:down");  // the later (top) child first

  EXPECT_FALSE(t.root->MouseDownCaptureTree(1, 1, 1));
  EXPECT_EQ(t.Take(), "root:capture top:capture topKid:capture low:capture lowKid:capture");
  t.top->mTakesFallback = true;
  EXPECT_TRUE(t.root->MouseDownFallbackTree(1, 1, 1));
  EXPECT_EQ(t.Take(), "topKid:fallback top:fallback");  // children before the object

  t.lowKid->mTakesUp = true;
  EXPECT_TRUE(t.root->MouseUpTree(1, 1, 1));
  EXPECT_EQ(t.Take(), "root:up top:up topKid:up low:up lowKid:up");

  // The broadcast reaches every object even after one answered.
  t.root->mTakesBroadcast = true;
  EXPECT_TRUE(t.root->MouseUpBroadcastTree(1, 1, 1));
  EXPECT_EQ(t.Take(), "root:broadcast low:broadcast lowKid:broadcast top:broadcast topKid:broadcast");
  t.root->mTakesBroadcast = false;
  t.lowKid->mTakesBroadcast = true;
  EXPECT_TRUE(t.root->MouseUpBroadcastTreeChildrenFirst(1, 1, 1));
  EXPECT_EQ(t.Take(), "lowKid:broadcast");
  t.lowKid->mTakesBroadcast = false;
  EXPECT_FALSE(t.root->MouseUpBroadcastTreeChildrenFirst(1, 1, 1));
  EXPECT_EQ(t.Take(), "lowKid:broadcast low:broadcast topKid:broadcast top:broadcast root:broadcast");

  t.root->MouseMoveTree(1, 1);
  EXPECT_EQ(t.Take(), "root:move low:move lowKid:move top:move topKid:move");
  t.root->KeyDownTree(13);
  EXPECT_EQ(t.Take(), "root:key low:key lowKid:key top:key topKid:key");
}

TEST(SceneInputWalkTest, HiddenObjectsAndRunningEffectsShieldTheirSubtree) {
  InputTree t;
  t.top->mCurrentEffect = reinterpret_cast<const SceneEffect*>(&t);  // any effect; never stepped here
  t.low->SetVisible(false);
  EXPECT_FALSE(t.lowKid->mEffectiveVisible);
  EXPECT_FALSE(t.root->DispatchMouseDown(1, 1, 1));
  EXPECT_FALSE(t.root->MouseDownCaptureTree(1, 1, 1));
  EXPECT_FALSE(t.root->MouseDownFallbackTree(1, 1, 1));
  EXPECT_FALSE(t.root->MouseUpTree(1, 1, 1));
  EXPECT_FALSE(t.root->MouseUpBroadcastTree(1, 1, 1));
  t.root->MouseMoveTree(1, 1);
  t.root->KeyDownTree(1);
  EXPECT_EQ(t.Take(), "root:down root:capture root:fallback root:up root:broadcast root:move root:key");
  t.top->mCurrentEffect = nullptr;

  // Notifications and set-up reach everything, hidden or not.
  t.root->InitTree();
  EXPECT_EQ(t.Take(), "root:init low:init lowKid:init top:init topKid:init");
  t.root->LoadStateTree();
  t.root->SaveStateTree();
  EXPECT_EQ(t.log.size(), 10u);
  t.log.clear();
  // Game load and save skip hidden subtrees.
  t.root->GameLoadedTree();
  t.root->GameSavingTree();
  EXPECT_EQ(t.Take(), "root:load top:load topKid:load root:save top:save topKid:save");
}

TEST(SceneUpdateWalkTest, HiddenMiniGamesRestOtherHiddenObjectsRun) {
  InputTree t;
  t.low->mTypeId = 60;  // a mini-game
  t.low->SetVisible(false);
  t.top->SetVisible(false);  // a plain hidden object
  t.root->UpdateTree(0.01f);
  EXPECT_EQ(t.Take(), "root:update top:update topKid:update");
  t.low->SetVisible(true);
  t.root->UpdateTree(0.01f);
  EXPECT_EQ(t.Take(), "root:update low:update lowKid:update top:update topKid:update");

  // A hidden object's animation keeps running.
  testing::AddMoveAnimation(*t.top, 0.1f, {{0, 0}, {1, 10}});
  ASSERT_TRUE(t.top->mPlayer.Play(false));
  for (int i = 0; i < 5; ++i) t.root->UpdateTree(0.01f);
  EXPECT_GT(t.top->mAnimatedTransform.mPosition.mX, 4.0f);
}

TEST(SceneUpdateWalkTest, DrawSkipsInvisibleSubtreesAndPostLoadHidesDebugObjects) {
  InputTree t;
  t.top->SetProperty("_bDebug", "1");
  t.low->SetProperty("_bDebug", "true");  // only "1" counts
  t.low->mBaseTransform.mColor = RgbaColor(1, 2, 3, 4);
  t.root->PostLoadTree();
  EXPECT_EQ(t.low->mSavedBaseColor, RgbaColor(1, 2, 3, 4));
  EXPECT_FALSE(t.top->mEffectiveVisible);
  Graphics g;
  t.root->DrawTree(g);
  EXPECT_EQ(t.Take(), "root:draw low:draw lowKid:draw");
}

TEST(SceneTreeTest, ListenersAndDirtyMarksReachTheWholeSubtree) {
  InputTree t;
  testing::RecordingListener listener;
  t.root->SetListenerTree(&listener);
  InterListener* inter = reinterpret_cast<InterListener*>(&listener);  // only compared
  t.root->SetInterListenerTree(inter);
  t.root->MarkTransformDirtyTree();
  for (SceneObject* o : {static_cast<SceneObject*>(t.root.get()), static_cast<SceneObject*>(t.lowKid),
                         static_cast<SceneObject*>(t.topKid)}) {
    EXPECT_EQ(o->mObjectListener, &listener);
    EXPECT_EQ(o->mInterListener, inter);
    EXPECT_TRUE(o->mTransformDirty);
  }
  // Parents go first, so each child takes its parent's new matrix.
  t.root->mBaseTransform.mPosition = {10, 0};
  t.top->mBaseTransform.mPosition = {0, 5};
  t.root->UpdateTree(0.01f);
  EXPECT_FLOAT_EQ(t.topKid->GetWorldOrigin().mX, 10);
  EXPECT_FLOAT_EQ(t.topKid->GetWorldOrigin().mY, 5);
  EXPECT_EQ(listener.mEvents.size(), 5u);  // one transform notice each
}

}  // namespace
}  // namespace Orvo
