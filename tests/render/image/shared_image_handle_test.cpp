/*
 * Pins how SharedImageHandle counts references to a SharedImageEntry and when it deletes an image.
 * Each test runs with a fake services object installed, whose sharedChanged counter shows when an
 * entry lost its last reference. A handle gives up its entry when it takes an unshared image, and
 * it deletes that image only after SetOwnsUnshared(true). CountedImage makes such deletions
 * visible.
 */
#include <gtest/gtest.h>

#include "memory_image_fake_services.h"
#include "render/image/SharedImage.h"

namespace Orvo {
namespace {

using testing::FakeImageServices;

class SharedImageHandleTest : public ::testing::Test {
 protected:
  // Installed before the test body and taken out again before the member is destroyed, so the
  // global pointer does not outlive the fake.
  void SetUp() override { SetImageServices(&services); }
  void TearDown() override { SetImageServices(nullptr); }
  FakeImageServices services;
};

// Counts its own destruction.
class CountedImage : public MemoryImage {
 public:
  CountedImage(ImageServices* services, int* deaths) : MemoryImage(services), mDeaths(deaths) {}
  ~CountedImage() override { ++*mDeaths; }

 private:
  int* mDeaths;
};

TEST_F(SharedImageHandleTest, HandlesCountTheEntry) {
  MemoryImage image(&services);
  SharedImageEntry entry;
  entry.mImage = &image;
  {
    SharedImageHandle a;
    a.AssignEntry(&entry);
    EXPECT_EQ(entry.mRefCount, 1);
    SharedImageHandle b(a);
    EXPECT_EQ(entry.mRefCount, 2);
    SharedImageHandle c;
    c.AssignHandle(b);
    EXPECT_EQ(entry.mRefCount, 3);
    EXPECT_EQ(c.GetImage(), &image);
    EXPECT_EQ(c.GetSharedImage(), &image);
    EXPECT_EQ(c.AsMemoryImage(), &image);
    a.AssignEntry(&entry);  // the same entry again never touches 0
    EXPECT_EQ(entry.mRefCount, 3);
    EXPECT_EQ(services.sharedChanged, 0);
  }
  // Leaving the block destroyed c, b and a in turn, which takes the count from 3 to 0.
  EXPECT_EQ(entry.mRefCount, 0);
  EXPECT_EQ(services.sharedChanged, 1);  // once, at the last release
}

TEST_F(SharedImageHandleTest, ReleasingAnEmptyHandleChangesNothing) {
  SharedImageHandle empty;
  empty.Release();
  empty.Release();
  EXPECT_EQ(services.sharedChanged, 0);
  EXPECT_EQ(empty.GetImage(), nullptr);
  EXPECT_EQ(empty.GetSharedImage(), nullptr);
  EXPECT_EQ(empty.AsMemoryImage(), nullptr);
}

TEST_F(SharedImageHandleTest, OwnedUnsharedImageDiesWithItsOwnerOnly) {
  // Declared ahead of the handles, so the counter still exists when an owned image's destructor
  // writes to it.
  int deaths = 0;
  SharedImageEntry entry;
  {
    SharedImageHandle owner;
    owner.AssignUnshared(new CountedImage(&services, &deaths));
    owner.SetOwnsUnshared(true);
    owner.AssignEntry(&entry);  // releasing the old content deletes the owned image
    EXPECT_EQ(deaths, 1);

    owner.AssignUnshared(new CountedImage(&services, &deaths));
    owner.SetOwnsUnshared(true);
    {
      SharedImageHandle copy(owner);
      EXPECT_FALSE(copy.OwnsUnshared());
      EXPECT_EQ(copy.GetImage(), owner.GetImage());
    }
    EXPECT_EQ(deaths, 1);  // the copy did not own it
  }
  EXPECT_EQ(deaths, 2);
}

TEST_F(SharedImageHandleTest, UnsharedImageWinsAndAssignHandleDropsIt) {
  MemoryImage shared(&services), unshared(&services);
  SharedImageEntry entry;
  entry.mImage = &shared;
  SharedImageHandle a;
  a.AssignEntry(&entry);
  SharedImageHandle b(a);
  b.AssignUnshared(&unshared);
  EXPECT_EQ(b.GetImage(), &unshared);
  EXPECT_EQ(b.GetSharedImage(), nullptr);  // AssignUnshared released the entry
  EXPECT_EQ(entry.mRefCount, 1);
  SharedImageHandle c(a);
  c.AssignUnshared(&unshared);
  SharedImageHandle d;
  d.AssignHandle(c);  // takes the entry, not the unshared image
  EXPECT_EQ(d.GetImage(), nullptr);
  d.AssignHandle(a);
  EXPECT_EQ(d.GetImage(), &shared);
  // The two references are a and d; b and c each gave theirs up when they took the unshared image.
  EXPECT_EQ(entry.mRefCount, 2);
}

TEST_F(SharedImageHandleTest, ReassigningTheOwnedImageKeepsItAlive) {
  int deaths = 0;
  auto* image = new CountedImage(&services, &deaths);
  SharedImageHandle handle;
  handle.AssignUnshared(image);
  handle.SetOwnsUnshared(true);
  // The same pointer again: deleting the old content first would leave the handle with a freed
  // image.
  handle.AssignUnshared(image);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(handle.GetImage(), image);
  // Ownership is stated once more, so that the release must delete the image, and exactly once.
  handle.SetOwnsUnshared(true);
  handle.Release();
  EXPECT_EQ(deaths, 1);
}

}  // namespace
}  // namespace Orvo
