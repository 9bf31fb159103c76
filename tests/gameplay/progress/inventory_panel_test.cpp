// The inventory panel object: its layout from the quad and properties (a
// row of no slots or no width holds no cell and divides by nothing), the
// cell under a point, the smooth scroll, and the drawing of cells into a
// memory image.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/inventory/InventoryCellList.h"
#include "gameplay/inventory/SceneInventory.h"
#include "scene/factory/ObjectFactory.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace inventory_panel_test {

// A panel of the given width and height centred on (originX, originY), laid out.
std::unique_ptr<SceneInventory> MakePanel(float width, float height, const char* slots = nullptr,
                                          const char* gap = nullptr, float originX = 400.0f,
                                          float originY = 100.0f) {
  auto panel = std::make_unique<SceneInventory>(nullptr, true);
  panel->mQuad.SetCentered(width, height);
  panel->mBaseTransform.mPosition = {originX, originY};
  if (slots != nullptr) panel->SetProperty("_iInventoryCellNum", slots);
  if (gap != nullptr) panel->SetProperty("_iInventoryGap", gap);
  panel->UpdateColorTree();
  panel->UpdateTransformTree();
  panel->OnLoaded();
  return panel;
}

// Complete cells named c0, c1...
void AddCells(InventoryCellList& cells, int count) {
  for (int i = 0; i < count; ++i) cells.GetOrCreateCell("c" + std::to_string(i))->collected = 1;
}

TEST(InventoryPanel, LaysOutItsSlotsFromTheQuadAndProperties) {
  struct Case {
    const char* slots;
    const char* gap;
    float width;
    int32_t slotCount;
    float gapValue;
    float cellWidth;
  };
  const Case cases[] = {
      {nullptr, nullptr, 700.0f, 7, 10.0f, 91.0f},  // floor((700 - 60) / 7)
      {"5", "20", 700.0f, 5, 20.0f, 124.0f},
      {"many", "wide", 700.0f, 7, 10.0f, 91.0f},  // not numbers: defaults
      {"0", nullptr, 700.0f, 1, 10.0f, 700.0f},   // fewer than one slot is one
      {"-3", nullptr, 700.0f, 1, 10.0f, 700.0f},
      {"7", "0", 5.0f, 7, 0.0f, 0.0f},            // narrower than its slots
  };
  for (const Case& c : cases) {
    auto panel = MakePanel(c.width, 80.0f, c.slots, c.gap);
    EXPECT_EQ(panel->GetSlotCount(), c.slotCount) << (c.slots ? c.slots : "-");
    EXPECT_EQ(panel->GetGap(), c.gapValue) << (c.slots ? c.slots : "-");
    EXPECT_EQ(panel->GetCellWidth(), c.cellWidth) << (c.slots ? c.slots : "-");
  }
  // Slot centres in the world: (w + gap) k + w / 2 - W / 2 from the panel's origin.
  auto panel = MakePanel(690.0f, 80.0f);
  EXPECT_FLOAT_EQ(panel->SlotCentre(0).mX, 400.0f - 345.0f + 45.0f);
  EXPECT_FLOAT_EQ(panel->SlotCentre(6).mX, 400.0f - 345.0f + 645.0f);
  EXPECT_FLOAT_EQ(panel->SlotCentre(6).mY, 100.0f);
}

TEST(InventoryPanel, FindsTheCellUnderAPointButNotInAGap) {
  // Cells 90 wide with gaps of 10, from x = 55 on.
  auto panel = MakePanel(690.0f, 80.0f);
  InventoryCellList cells;
  AddCells(cells, 3);
  cells.GetOrCreateCell("partial")->needed = 3;  // one of three pieces
  cells.CellAt(3)->collected = 1;
  InventoryCell* stack = cells.GetOrCreateCell("stack");  // an empty stack
  stack->needed = -1;
  stack->collected = 0;
  panel->SetOwner(nullptr, &cells);
  struct Case {
    float x;
    const char* cell;  // CellAt
    const char* item;  // ItemAt
  };
  // Cell i covers x 55 + 100 i .. 145 + 100 i.
  const Case cases[] = {
      {56.0f, "c0", "c0"},          {144.0f, "c0", "c0"},
      {145.5f, nullptr, nullptr},   {150.0f, nullptr, nullptr},  // in the gap
      {154.5f, nullptr, nullptr},   {156.0f, "c1", "c1"},
      {360.0f, nullptr, "partial"},                              // incomplete
      {460.0f, nullptr, nullptr},                                // the empty stack
      {560.0f, nullptr, nullptr},                                // beyond the last cell
      {40.0f, nullptr, nullptr},                                 // outside the panel
  };
  auto nameOf = [](const InventoryCell* cell) { return cell != nullptr ? cell->name : std::string("-"); };
  for (const Case& c : cases) {
    EXPECT_EQ(nameOf(panel->CellAt(ScenePoint(c.x, 100.0f))), c.cell ? c.cell : "-") << c.x;
    EXPECT_EQ(nameOf(panel->ItemAt(ScenePoint(c.x, 100.0f))), c.item ? c.item : "-") << c.x;
  }
  EXPECT_EQ(panel->CellAt(ScenePoint(100.0f, 150.0f)), nullptr);  // below the panel

  // A layout with no cell width answers no cell instead of dividing by zero.
  auto narrow = MakePanel(5.0f, 80.0f, "7", "0");
  narrow->SetOwner(nullptr, &cells);
  EXPECT_EQ(narrow->CellAt(ScenePoint(400.0f, 100.0f)), nullptr);
  narrow->SetScrollTarget(2);
  narrow->UpdateTree(0.01f);
  MemoryImage target;
  target.Create(8, 8);
  Graphics g(&target);
  narrow->Draw(g);
}

TEST(InventoryPanel, ScrollsAtAFixedStepAndStopsOnTheTarget) {
  struct Case {
    float width;  // seven cells and six gaps of 10
    int32_t index;
    float step;
    int updates;
  };
  const Case cases[] = {
      {690.0f, 4, 8.0f, 50},   // 400 units: 2 % of the distance
      {200.0f, 1, 1.0f, 30},   // 30 units: one unit per update
      {200.0f, 0, 0.0f, 0},    // already there
  };
  for (const Case& c : cases) {
    auto panel = MakePanel(c.width, 80.0f);
    panel->SetScrollTarget(c.index);
    EXPECT_FLOAT_EQ(panel->GetScrollStep(), c.step) << c.width;
    int updates = 0;
    while (panel->GetScrollPosition() != panel->GetScrollTarget() && updates < 1000) {
      panel->UpdateTree(0.01f);
      ++updates;
    }
    EXPECT_EQ(updates, c.updates) << c.width;
    EXPECT_EQ(panel->GetScrollStep(), 0.0f) << c.width;
  }
  // Back from 400 to 0 and a distance under one unit.
  auto panel = MakePanel(690.0f, 80.0f);
  panel->SetScrollTarget(4);
  for (int i = 0; i < 50; ++i) panel->UpdateTree(0.01f);
  panel->SetScrollTarget(0);
  EXPECT_FLOAT_EQ(panel->GetScrollStep(), -8.0f);
  // A new target in the same direction keeps a faster step.
  panel->SetScrollTarget(3);
  EXPECT_FLOAT_EQ(panel->GetScrollStep(), -8.0f);
  // Under one unit away the step is the distance.
  auto near = MakePanel(690.0f, 80.0f);
  near->SetScrollTarget(0);
  EXPECT_EQ(near->GetScrollStep(), 0.0f);
}

constexpr uint32_t kRed = 0xFFFF0000u;

std::unique_ptr<MemoryImage> Solid(int32_t width, int32_t height, uint32_t colour) {
  auto image = std::make_unique<MemoryImage>();
  image->Create(width, height);
  for (int32_t i = 0; i < width * height; ++i) image->GetBits()[i] = colour;
  image->BitsChanged();
  return image;
}

TEST(InventoryPanel, DrawsTheVisibleCellsPicturesInTheirSlots) {
  // Three slots of 20 with gaps of 10 on a panel 80 wide at x 0..80, y 0..20.
  auto panel = MakePanel(80.0f, 20.0f, "3", "10", 40.0f, 10.0f);
  auto picture = Solid(10, 10, kRed);
  InventoryCellList cells;
  AddCells(cells, 5);
  for (const auto& cell : cells.GetCells()) cell->image = picture.get();
  cells.CellAt(1)->hidden = true;
  panel->SetOwner(nullptr, &cells);

  auto pixels = [&]() {
    auto target = Solid(80, 20, 0xFF000000u);
    Graphics g(target.get());
    panel->Draw(g);
    std::string row;
    for (int32_t x = 0; x < 80; x += 5) row += (target->GetBits()[10 * 80 + x] & 0x00FF0000u) >= 0x00FE0000u ? '#' : '.';
    return row;
  };
  // Cells at strip 0..20, 30..50 (hidden) and 60..80; pictures 10 wide in
  // their middles; one row sampled every 5 pixels.
  EXPECT_EQ(pixels(), ".##..........##.");
  cells.CellAt(1)->hidden = false;
  cells.CellAt(2)->carried = true;
  EXPECT_EQ(pixels(), ".##....##.......");
  cells.CellAt(2)->carried = false;
  // Scrolling towards the second cell, 10 units on: the first picture is cut
  // at the panel's left edge, and the fourth cell is still beyond the right.
  panel->SetScrollTarget(1);
  for (int i = 0; i < 10; ++i) panel->UpdateTree(0.01f);
  ASSERT_EQ(panel->GetScrollPosition(), 10.0f);
  EXPECT_EQ(pixels(), "#....##....##...");
  // An invisible panel draws nothing.
  panel->SetVisible(false);
  EXPECT_EQ(pixels(), "................");
}

TEST(InventoryPanel, PieceCountsFollowTheCollectedPieces) {
  InventoryCell three("three");
  three.needed = 3;
  three.countStart = 1;
  const char* expected[] = {"1 / 3", "2 / 3", ""};
  for (int collected = 1; collected <= 3; ++collected) {
    three.collected = collected;
    EXPECT_EQ(three.PieceCountText(), std::wstring(expected[collected - 1], expected[collected - 1] +
                                                   std::char_traits<char>::length(expected[collected - 1])));
  }
  InventoryCell stack("stack");
  stack.needed = -1;
  stack.collected = 3;
  stack.countStart = 1;
  EXPECT_EQ(stack.PieceCountText(), L"3");
  EXPECT_TRUE(stack.IsComplete());
  stack.collected = 0;
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_FALSE(stack.IsComplete());
}

TEST(InventoryPanel, SceneFilesBuildItAsTypeInventory) {
  std::unique_ptr<SceneObject> made(CreateObjectByTypeName("inventory", nullptr));
  ASSERT_NE(dynamic_cast<SceneInventory*>(made.get()), nullptr);
  EXPECT_EQ(made->mTypeId, 27);
}

}  // namespace inventory_panel_test
}  // namespace Orvo
