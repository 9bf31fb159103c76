// The object factory: the two type tables, the stand-ins for classes not
// registered, and makers registered from above.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "scene/factory/ObjectFactory.h"
#include "scene/factory/ObjectTypeTables.h"
#include "tests/scene/files/RecordingObject.h"

namespace Orvo {
namespace {

using testing::RecordingObject;
using testing::ScopedMaker;

// typeid compares the exact dynamic class, so an object of a derived class gives false where a
// dynamic_cast to SceneObject would succeed.
bool IsPlainObject(const SceneObject& object) { return typeid(object) == typeid(SceneObject); }

TEST(ObjectFactory, TypeNamesGiveTheirIds) {
  struct Case {
    const char* name;
    int32_t typeId;
    bool condition, action;
  };
  // A name not found falls back to id 0, the id of "dummy", so the caller still gets an object and
  // not null. "game_clock" also gives 0 here because mini-game names stand in a table of their
  // own.
  const Case cases[] = {
      {"dummy", 0, false, false},         {"sprite", 1, false, false},       {"progress", 13, false, false},
      {"spark", 12, false, false},        {"script", 7, false, false},       {"inventory", 27, false, false},
      {"on_click", 29, true, false},      {"on_combination", 39, true, false}, {"finish_quest", 43, false, true},
      {"set_tutorial", 53, false, true},  {"controller", 6, false, false},
      // Exact names only: no case folding, no trimming.
      {"Sprite", 0, false, false},        {"sprite ", 0, false, false},      {"", 0, false, false},
      {"minigame", 0, false, false},      {"game_clock", 0, false, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<SceneObject> object(CreateObjectByTypeName(c.name, nullptr));
    EXPECT_EQ(object->mTypeId, c.typeId) << c.name;
    EXPECT_EQ(object->IsCondition(), c.condition) << c.name;
    EXPECT_EQ(object->IsAction(), c.action) << c.name;
  }
}

TEST(ObjectFactory, GameTypeNamesGiveMiniGameIds) {
  struct Case {
    const char* name;
    int32_t typeId;
  };
  // Unknown names give 55, the id of the mini-game base, and a name from the object table such as
  // "sprite" counts as unknown.
  const Case cases[] = {{"game_medallion", 56}, {"game_clock", 62}, {"game_credits", 100},
                        {"game_puzzle_2", 90},  {"game_nothing", 55}, {"sprite", 55}};
  for (const Case& c : cases) {
    std::unique_ptr<SceneObject> object(CreateMiniGameByTypeName(c.name, nullptr));
    EXPECT_EQ(object->mTypeId, c.typeId) << c.name;
    EXPECT_TRUE(object->IsMiniGame()) << c.name;
  }
}

TEST(ObjectFactory, TablesHoldEachNameOnceWithinTheirRanges) {
  EXPECT_EQ(gObjectTypeTable.size(), 51u);
  EXPECT_EQ(gMiniGameTypeTable.size(), 45u);
  // One set of names serves both loops, so a mini-game name that repeats an object name fails too.
  // The ids set covers the object table alone.
  std::set<std::string> names;
  std::set<int32_t> ids;
  for (const SceneTypeRow& row : gObjectTypeTable) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_TRUE(ids.insert(row.typeId).second) << row.name;
    // The range without 28 has 53 ids and the table has 51 distinct ones, so two ids in it have no
    // name.
    EXPECT_TRUE(row.typeId >= 0 && row.typeId <= 53 && row.typeId != 28) << row.name;
  }
  for (size_t r = 0; r < gMiniGameTypeTable.size(); ++r) {
    EXPECT_TRUE(names.insert(gMiniGameTypeTable[r].name).second) << gMiniGameTypeTable[r].name;
    // The id follows from the row's position: row 0 is 56, row 34 is 90 ("game_puzzle_2") and row
    // 44 is 100 ("game_credits"). A row put in or taken out before the end shifts the ids of those
    // after it and fails here.
    EXPECT_EQ(gMiniGameTypeTable[r].typeId, 56 + static_cast<int32_t>(r));
  }
  EXPECT_STREQ(FindTypeName(gObjectTypeTable, 13), "progress");
  EXPECT_EQ(FindTypeName(gObjectTypeTable, 28), nullptr);
}

TEST(ObjectFactory, IdsWithoutAClassMakePlainObjectsCarryingTheId) {
  // Ids outside the tables, such as -3 and 5000, go the same way: the factory makes an object and
  // leaves the id on it as given.
  for (int32_t id : {0, 7, 12, 28, 40, 41, 54, -3, 101, 5000}) {
    std::unique_ptr<SceneObject> object(CreateSceneObject(id, nullptr));
    EXPECT_EQ(object->mTypeId, id);
    EXPECT_TRUE(IsPlainObject(*object)) << id;
  }
}

TEST(ObjectFactory, RegisteredMakersBuildTheirClasses) {
  // A refused registration returns false. Both ids tried here lie outside the tables, one below 0
  // and one just past the last mini-game.
  EXPECT_FALSE(RegisterSceneObjectMaker(101, &MakeSceneObject<RecordingObject>));
  EXPECT_FALSE(RegisterSceneObjectMaker(-1, &MakeSceneObject<RecordingObject>));
  // A made-up address will do, since the object just stores its host and the test compares the
  // pointer.
  auto* host = reinterpret_cast<AnimationCore*>(0x40);  // never dereferenced
  {
    ScopedMaker sprites(1, &MakeSceneObject<RecordingObject>);
    std::unique_ptr<SceneObject> sprite(CreateObjectByTypeName("sprite", host));
    ASSERT_NE(dynamic_cast<RecordingObject*>(sprite.get()), nullptr);
    EXPECT_EQ(sprite->mTypeId, 1);
    EXPECT_EQ(sprite->mOwner, host);
  }
  // The scope above has put the previous maker for id 1 back, so the same name gives the plain
  // class again.
  std::unique_ptr<SceneObject> plain(CreateObjectByTypeName("sprite", host));
  EXPECT_EQ(dynamic_cast<RecordingObject*>(plain.get()), nullptr);

  // Mini-games not yet registered are made by the mini-game base's maker.
  ScopedMaker base(55, &MakeSceneObject<RecordingObject>);
  // Id 62 has no maker of its own, so the one for 55 builds the object, which still carries 62.
  std::unique_ptr<SceneObject> clock(CreateMiniGameByTypeName("game_clock", host));
  ASSERT_NE(dynamic_cast<RecordingObject*>(clock.get()), nullptr);
  EXPECT_EQ(clock->mTypeId, 62);
  std::unique_ptr<SceneObject> spark(CreateSceneObject(12, host));
  // The fallback to the maker of 55 is for mini-games. Id 12 lies outside their range and stays a
  // plain object.
  EXPECT_EQ(dynamic_cast<RecordingObject*>(spark.get()), nullptr);
}

TEST(ObjectFactory, ControllerIsBuiltByTheEngine) {
  std::unique_ptr<SceneObject> controller(CreateObjectByTypeName("controller", nullptr));
  // No maker is registered for id 6 in this test, so the special class has to come from the
  // factory itself.
  EXPECT_FALSE(IsPlainObject(*controller));
  EXPECT_EQ(controller->mTypeId, 6);
}

}  // namespace
}  // namespace Orvo
