// The INT_QUEST mode on a fixture interface scene with a stand-in game
// screen: items flying in and arriving, the strip scrolling to them and its
// arrows, clicks that take, return and combine items (a click in a gap
// returns the carried one), help texts and glow, removal, multi-piece items
// and stacks, and the saved cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/inventory/InventoryHost.h"
#include "gameplay/inventory/SceneInventory.h"
#include "gameplay/modes/InventoryInterface.h"
#include "gameplay/modes/PlayModeHost.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/InterListener.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/ByteBuffer.h"
#include "sceneobjects/game/SceneFlyItem.h"
#include "tests/gameplay/progress/ProgressTestFolder.h"

namespace Orvo {
namespace inventory_mode_test {

// The game screen as far as the inventory reaches it: every call is written
// down; the carried item is a cell's name with its carried flag.
class StandInGame : public PlayModeHost, public InventoryHost, public InterListener {
 public:
  explicit StandInGame(AnimationCore* interfaceHost) : mInterface(interfaceHost) {}

  AnimationCore* GetInterfaceHost() override { return mInterface; }
  SceneObject* GetLocationRoot() override { return mLocation; }
  std::string GetLocationName() const override { return "loc"; }
  bool IsLocationTransitionRunning() override { return false; }
  InterListener* GetInterListener() override { return this; }
  std::string MakeUniqueName(const std::string& base) override { return base + "_" + std::to_string(++mCounter); }
  void DropCarriedItem() override {
    calls.push_back("drop " + mCarriedName);
    if (mCarriedCell != nullptr) mCarriedCell->carried = false;
    mCarriedCell = nullptr;
    mCarriedName.clear();
  }
  std::string GetCarriedItemName() const override { return mCarriedName; }
  void PlayModeSound(const std::string& soundId) override { calls.push_back("sound " + soundId); }
  cInterface* GetInterface(int32_t /*index*/) override { return nullptr; }
  int32_t GetHintGroupCount() override { return 0; }
  int32_t FindHintGroupByObject(const SceneObject*) override { return -1; }
  int32_t FindHintGroupByName(const std::string&) override { return -1; }
  SceneObject* GetHintGroupFirstObject(int32_t) override { return nullptr; }
  void RemoveHintGroupByObject(const SceneObject*) override {}
  void RemoveHintGroupByObjectId(const std::string&) override {}
  void AddHintAvatarsForGroup(int32_t) override {}
  void AddHintAvatarAtObject(SceneObject*) override {}
  void AddHintMovableAvatar(const std::string&, int32_t) override {}
  std::string GetTutorial() const override { return std::string(); }
  // The mode heard of its landed flight and hands it over.
  void RemoveLandedFlight(SceneObject* item) override {
    arrived.push_back(GetProperty(*item, "type") + " " + GetProperty(*item, "inv_id"));
  }

  void TakeItemFromCell(InventoryCell* cell) override {
    if (mCarriedCell != nullptr) mCarriedCell->carried = false;
    calls.push_back("take " + cell->name);
    mCarriedCell = cell;
    mCarriedName = cell->name;
    cell->carried = true;
  }
  void UseCarriedItem() override { calls.push_back("use " + mCarriedName); }
  void CountInventoryFlight(int32_t delta) override { flights += delta; }
  void PlayItemBurst(float /*x*/, float /*y*/) override { calls.push_back("burst"); }
  void SetTutorial(const std::string& id, bool force) override {
    calls.push_back("tutorial " + id + (force ? " forced" : ""));
  }
  void SetItemMark(const std::string& name) override { calls.push_back("mark " + name); }

  std::vector<std::string> calls;
  std::vector<std::string> arrived;
  int32_t flights = 0;
  SceneObject* mLocation = nullptr;

 private:
  AnimationCore* mInterface;
  InventoryCell* mCarriedCell = nullptr;
  std::string mCarriedName;
  uint32_t mCounter = 0;
};

InventoryItem Item(const std::string& name, int32_t pieces = 1) {
  InventoryItem item;
  item.name = name;
  item.image = "IMAGE_" + name;
  item.helpTextId = "HELP_" + name;
  item.incompleteHelpTextId = "PART_" + name;
  item.pieceCount = pieces;
  item.countStart = 1;
  item.startX = 400.0f;
  item.startY = 100.0f;
  return item;
}

class InventoryModeTest : public ::testing::Test {
 protected:
  InventoryModeTest() {
    host.Reset();
    SceneObject* root = host.GetRoot();
    root->UpdateColorTree();
    root->UpdateTransformTree();
    root->PostLoadTree();
    mode.SetInventoryHost(&game);
    mode.Deactivate();
    mode.Activate("", "", "", "");
  }

  SceneObject* Find(const std::string& id) { return host.FindObject(id); }
  bool Shown(const std::string& id) { return Find(id)->mBaseTransform.mVisible; }
  // Adds and lands the item.
  void Collect(const std::string& name, int32_t pieces = 1) {
    ASSERT_TRUE(mode.AddItem(Item(name, pieces)));
    mode.ItemArrived(name);
  }
  // The centre of the visible slot, in the scene.
  ScenePoint Slot(int32_t slot) { return mode.GetPanel()->SlotCentre(slot); }

  SceneStateManager manager;
  progress_testing::ProgressCurrentFolder folder{SILVA_TEST_DATA_DIR "/progress"};
  AnimationCore host{"inventory_ui", "Root"};
  StandInGame game{&host};
  cInventoryInterface mode{&game, 0, "INT_QUEST"};
};

TEST_F(InventoryModeTest, ActivationShowsThePanelAndHidesTheTexts) {
  ASSERT_NE(mode.GetPanel(), nullptr);
  EXPECT_EQ(mode.GetPanel()->GetOwner(), &mode);
  EXPECT_TRUE(Shown("InventoryArea"));
  EXPECT_FALSE(Shown("right_text"));
  EXPECT_FALSE(Shown("center_text"));
  EXPECT_FALSE(Shown("arrowLeft"));
  EXPECT_FALSE(Shown("arrowRight"));
  mode.Deactivate();
  EXPECT_FALSE(Shown("InventoryArea"));
}

TEST_F(InventoryModeTest, AFoundItemFliesToItsCell) {
  ASSERT_TRUE(mode.AddItem(Item("stick")));
  EXPECT_EQ(game.flights, 1);
  EXPECT_EQ(mode.FindCell("stick")->inFlight, 1);
  for (int i = 0; i < 2000 && game.arrived.empty(); ++i) host.Update();
  EXPECT_EQ(game.arrived, (std::vector<std::string>{"fly_to_inv stick"}));
}

TEST_F(InventoryModeTest, TheEighthItemScrollsTheStripByOneCell) {
  for (int i = 0; i < 7; ++i) Collect("item" + std::to_string(i));
  EXPECT_EQ(mode.GetCells().GetFirstVisible(), 0);
  EXPECT_FALSE(Shown("arrowLeft"));
  Collect("item7");
  EXPECT_EQ(mode.GetCells().GetFirstVisible(), 1);
  EXPECT_TRUE(Shown("arrowLeft"));
  EXPECT_FALSE(Shown("arrowRight"));
  EXPECT_EQ(game.flights, 0);  // every launch landed

  // The arrows move the strip one cell, never past either end.
  mode.OnPanelButton("arrowLeft");
  EXPECT_EQ(mode.GetCells().GetFirstVisible(), 0);
  EXPECT_TRUE(Shown("arrowRight"));
  mode.OnPanelButton("arrowLeft");
  EXPECT_EQ(mode.GetCells().GetFirstVisible(), 0);
  mode.OnPanelButton("arrowRight");
  mode.OnPanelButton("arrowRight");
  EXPECT_EQ(mode.GetCells().GetFirstVisible(), 1);
  mode.OnPanelButton("btnMap");
  EXPECT_EQ(mode.GetCells().GetFirstVisible(), 1);

  // A removal pulls the strip back so the last slot stays filled.
  mode.RemoveItem("item3");
  EXPECT_EQ(mode.GetCells().GetFirstVisible(), 0);
  EXPECT_FALSE(Shown("arrowLeft"));
  EXPECT_EQ(mode.FindCell("item3"), nullptr);
}

TEST_F(InventoryModeTest, ClicksTakeReturnAndCombineItems) {
  Collect("stick");
  Collect("glue");
  Collect("rope");
  game.calls.clear();
  // Take, put back, take another in place of the carried one.
  mode.ClickAt(Slot(0));
  mode.ClickAt(Slot(0));
  mode.ClickAt(Slot(2));
  mode.ClickAt(Slot(1));
  EXPECT_EQ(game.calls, (std::vector<std::string>{"take stick", "drop stick", "take rope", "take glue"}));
  game.calls.clear();

  // Glue on the stick is a combination of the interface scene, but only
  // while a location is loaded.
  mode.ClickAt(Slot(0));
  SceneObject location(nullptr, true);
  game.mLocation = &location;
  mode.ClickAt(Slot(1));  // glue again
  mode.ClickAt(Slot(0));
  EXPECT_EQ(game.calls, (std::vector<std::string>{"take stick", "take glue", "use glue"}));
  game.calls.clear();

  // The gap between two cells is no cell: the carried item goes back. So
  // does a click beside the panel, but not one on a shown arrow.
  const ScenePoint gap((Slot(0).mX + Slot(1).mX) / 2.0f, Slot(0).mY);
  mode.ClickAt(gap);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"drop glue"}));
  Find("arrowLeft")->SetVisible(true);
  mode.ClickAt(ScenePoint(25.0f, 500.0f));
  mode.ClickAt(ScenePoint(400.0f, 100.0f));
  EXPECT_EQ(game.calls, (std::vector<std::string>{"drop glue", "drop "}));
  game.calls.clear();

  // A hidden cell takes no click at all.
  mode.ShowItem("stick", false);
  mode.ClickAt(Slot(0));
  EXPECT_TRUE(game.calls.empty());
}

TEST_F(InventoryModeTest, HelpTextsAndGlowFollowThePointer) {
  Collect("stick");
  ASSERT_TRUE(mode.AddItem(Item("map", 2)));
  mode.ItemArrived("map");
  std::string help = "unchanged";
  mode.GetHelpAt(Slot(0), &help);
  EXPECT_EQ(help, "HELP_stick");
  EXPECT_EQ(mode.GetHoveredCell(), mode.FindCell("stick"));
  for (int i = 0; i < 25; ++i) mode.Tick();
  EXPECT_EQ(mode.FindCell("stick")->glow, 200);
  mode.GetHelpAt(Slot(1), &help);
  EXPECT_EQ(help, "PART_map");  // one of two pieces
  EXPECT_EQ(mode.GetHoveredCell(), nullptr);
  mode.Tick();
  EXPECT_EQ(mode.FindCell("stick")->glow, 190);
  help = "unchanged";
  mode.GetHelpAt(Slot(4), &help);
  EXPECT_EQ(help, "unchanged");
}

TEST_F(InventoryModeTest, MultiPieceItemsCompleteOnTheirLastPiece) {
  InventoryItem part = Item("amulet", 3);
  part.completeImage = "IMAGE_amulet_whole";
  for (int piece = 1; piece <= 3; ++piece) {
    ASSERT_TRUE(mode.AddItem(part));
    mode.ItemArrived("amulet");
    InventoryCell* cell = mode.FindCell("amulet");
    if (piece < 3) {
      EXPECT_EQ(cell->PieceCountText(), piece == 1 ? L"1 / 3" : L"2 / 3");
      EXPECT_EQ(cell->imageId, "IMAGE_amulet");
    } else {
      EXPECT_EQ(cell->PieceCountText(), L"");
      EXPECT_EQ(cell->imageId, "IMAGE_amulet_whole");
    }
  }
  EXPECT_EQ(game.calls.back(), "sound SOUND_MERGEITEMS");
  EXPECT_EQ(game.calls[game.calls.size() - 2], "burst");
  // A complete item is refused; its object is still hidden.
  SceneObject found(nullptr, true);
  part.object = &found;
  EXPECT_FALSE(mode.AddItem(part));
  EXPECT_FALSE(found.mBaseTransform.mVisible);
  // With "not fade" the object stays.
  SceneObject kept(nullptr, true);
  InventoryItem notFading = Item("coin", -1);
  notFading.object = &kept;
  notFading.notFade = true;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(mode.AddItem(notFading));
    mode.ItemArrived("coin");
  }
  EXPECT_TRUE(kept.mBaseTransform.mVisible);
  EXPECT_EQ(mode.FindCell("coin")->PieceCountText(), L"3");
  // An arrival for a cell that is gone only lowers the flight count.
  const int32_t flights = game.flights;
  mode.ItemArrived("nothing");
  EXPECT_EQ(game.flights, flights - 1);
}

TEST_F(InventoryModeTest, TheTutorialStickStartsTheFirstTutorial) {
  Collect("loc1_1_stick");
  const std::vector<std::string> tail(game.calls.end() - 2, game.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"tutorial tut01", "mark loc1_1_stick"}));
  mode.ShowItemMark(mode.FindCell("loc1_1_stick"));
  EXPECT_TRUE(mode.FindCell("loc1_1_stick")->itemMark);
  EXPECT_TRUE(Shown("item_mark"));
  mode.HideItemMark();
  EXPECT_FALSE(Shown("item_mark"));
}

TEST_F(InventoryModeTest, SavedCellsComeBackWithPiecesInFlightCollected) {
  Collect("stick");
  ASSERT_TRUE(mode.AddItem(Item("amulet", 3)));
  ASSERT_TRUE(mode.AddItem(Item("amulet", 3)));  // both still flying
  ByteBuffer saved;
  saved.InitForWriting(0, true);
  mode.Save(saved);

  cInventoryInterface other{&game, 0, "INT_QUEST"};
  other.SetInventoryHost(&game);
  ByteBuffer reader;
  reader.InitForReading(saved.GetData(), saved.GetPosition(), false);
  ASSERT_TRUE(other.Load(reader));
  ASSERT_EQ(other.GetCells().GetCount(), 2);
  const InventoryCell* amulet = other.FindCell("amulet");
  ASSERT_NE(amulet, nullptr);
  EXPECT_EQ(amulet->collected, 2);
  EXPECT_EQ(amulet->inFlight, 0);
  EXPECT_EQ(amulet->needed, 3);
  EXPECT_EQ(amulet->helpTextId, "HELP_amulet");
  EXPECT_EQ(amulet->incompleteHelpTextId, "");  // not saved

  // A damaged section changes nothing.
  ByteBuffer cut;
  cut.InitForReading(saved.GetData(), saved.GetPosition() - 1, false);
  EXPECT_FALSE(other.Load(cut));
  EXPECT_EQ(other.GetCells().GetCount(), 2);
}

}  // namespace inventory_mode_test
}  // namespace Orvo
