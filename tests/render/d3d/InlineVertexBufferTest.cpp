/*
 * Checks how the vertex buffers grow, reserve and copy around their built-in room for 100
 * vertices. Appending past the capacity doubles it and moves the contents to the heap, while
 * Reserve goes to exactly the size asked for. At numbers the vertices, so a lost or misplaced one
 * shows up after a move.
 */
#include "render/d3d/InlineVertexBuffer.h"

#include <gtest/gtest.h>

namespace Orvo {
namespace {

TLVertex At(float i) {
  TLVertex v;
  v.x = i;
  v.y = -i;
  v.u = i / 1000.0f;
  v.diffuse = static_cast<uint32_t>(i);
  return v;
}

TEST(InlineVertexBuffer, StartsInlineWithRoomForHundred) {
  TLVertexBuffer buffer;
  EXPECT_EQ(buffer.Count(), 0u);
  EXPECT_EQ(buffer.Capacity(), 100u);
  EXPECT_TRUE(buffer.UsesInlineStorage());
  for (int i = 0; i < 100; ++i) buffer.Append(At(static_cast<float>(i)));
  EXPECT_TRUE(buffer.UsesInlineStorage());
  EXPECT_EQ(buffer.Capacity(), 100u);
}

TEST(InlineVertexBuffer, GrowthPastHundredMovesToHeapAndKeepsOrder) {
  TLVertexBuffer buffer;
  for (int i = 0; i < 101; ++i) buffer.Append(At(static_cast<float>(i)));
  EXPECT_FALSE(buffer.UsesInlineStorage());
  EXPECT_EQ(buffer.Capacity(), 200u);
  for (int i = 101; i < 450; ++i) buffer.Append(At(static_cast<float>(i)));
  // Doubling runs 100, 200, 400, 800; 450 vertices need the last step.
  EXPECT_EQ(buffer.Capacity(), 800u);
  ASSERT_EQ(buffer.Count(), 450u);
  for (int i = 0; i < 450; ++i) {
    EXPECT_EQ(buffer[i].x, static_cast<float>(i));
    EXPECT_EQ(buffer[i].y, -static_cast<float>(i));
    EXPECT_EQ(buffer[i].diffuse, static_cast<uint32_t>(i));
  }
}

TEST(InlineVertexBuffer, ReserveTakesExactSizeAndNeverShrinks) {
  TLVertex2Buffer buffer;
  // Below the built-in capacity, so nothing changes.
  buffer.Reserve(50);
  EXPECT_TRUE(buffer.UsesInlineStorage());
  EXPECT_EQ(buffer.Capacity(), 100u);
  TLVertex2 v;
  v.u2 = 7;
  buffer.Append(v);
  buffer.Reserve(137);
  EXPECT_FALSE(buffer.UsesInlineStorage());
  EXPECT_EQ(buffer.Capacity(), 137u);
  buffer.Reserve(300);  // heap to heap
  EXPECT_EQ(buffer.Capacity(), 300u);
  buffer.Reserve(10);
  EXPECT_EQ(buffer.Capacity(), 300u);
  ASSERT_EQ(buffer.Count(), 1u);
  EXPECT_EQ(buffer[0].u2, 7.0f);
}

TEST(InlineVertexBuffer, CopiesAreDeepBothInlineAndOnHeap) {
  TLVertexBuffer big;
  for (int i = 0; i < 150; ++i) big.Append(At(static_cast<float>(i)));
  TLVertexBuffer copy(big);
  // Shared storage would make this write show up in the copy.
  big[0].x = 99;
  ASSERT_EQ(copy.Count(), 150u);
  EXPECT_EQ(copy[0].x, 0.0f);
  EXPECT_EQ(copy[149].x, 149.0f);

  TLVertexBuffer small;
  small.Append(At(3));
  // Puts a short inline buffer over one that holds 150 vertices on the heap.
  copy = small;
  ASSERT_EQ(copy.Count(), 1u);
  EXPECT_EQ(copy[0].x, 3.0f);
  // Self-assignment must not lose the contents.
  copy = copy;
  EXPECT_EQ(copy.Count(), 1u);
}

}  // namespace
}  // namespace Orvo
