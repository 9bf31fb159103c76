/*
 * Runs the shared-image registry against a DDInterface on a headless presenter, then checks how
 * cursor kinds and application states turn into a device shape or a drawn cursor. The registry
 * serves twice, as the driver's client through SetDisplay and as the global image service through
 * SetImageServices, so images made during a test register with it and have to go before it does.
 * Teardown therefore releases surfaces first, destroys the registry next and clears the global
 * pointer last. WatchedRegistry hooks the decoding step to probe the display's lock and to slip in
 * a competing load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "app/AppCursors.h"
#include "app/AppImageRegistry.h"
#include "platform/window/DisplayDevice.h"
#include "platform/window/Presenter.h"
#include "render/display/DDImage.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDInterface.h"
#include "render/graphics/Graphics.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

// Fixed answers for the driver: 32 x 24 agrees with the 4:3 ratio, and 3D is not enabled by
// itself, so a test that wants textures has to call Set3DPath.
class FakeDisplay : public DisplayServices {
 public:
  int32_t GetAppWidth() const override { return 32; }
  int32_t GetAppHeight() const override { return 24; }
  int32_t GetColorDepth() const override { return 32; }
  Ratio GetAspectRatio() const override { return Ratio::FromPair(4, 3); }
  bool IsWindows8OrLater() const override { return false; }
  bool IsFlipAllowed() const override { return true; }
  bool IsInPopup() const override { return false; }
  bool IsTest3D() const override { return false; }
  bool IsAutoEnable3D() const override { return false; }
  void SetVSyncBroken(bool) override {}
  void SetScreenRect(const IntRect&) override {}
  void OnNewHardwareTestResult() override {}
};

// Members are declared so that whatever takes an address comes after what it points to: device
// after presenter, driver after services and device. Moving one up would hand out the address of
// an object not yet constructed, and on destruction would leave the user alive longer than the
// thing it uses.
struct AppFixture {
  explicit AppFixture(std::unique_ptr<AppImageRegistry> images = std::make_unique<AppImageRegistry>())
      : device(platform::DisplayDeviceSettings{}, &presenter), driver(&services, &device) {
    registry = std::move(images);
    registry->SetDisplay(&driver);
    SetImageServices(registry.get());
    // An ASSERT macro returns from the function and cannot be used in a constructor, so a failed
    // start is recorded here and the test body still runs.
    EXPECT_EQ(driver.StartDisplay(nullptr, true), RESULT_OK);
  }
  // This body runs before any member is destroyed, so driver is still alive while the registry
  // goes away.
  ~AppFixture() {
    driver.ReleaseSurfaces();  // its images unregister while the registry lives
    registry.reset();
    SetImageServices(nullptr);
  }
  platform::PresenterHeadless presenter;
  FakeDisplay services;
  platform::DisplayDevice device;
  DDInterface driver;
  std::unique_ptr<AppImageRegistry> registry;
};

// A plain memory image drawn on the 3D path becomes a texture; once it is
// gone the display must not keep it among its textured images, or the next
// display restart would touch freed memory.
TEST(AppImageRegistry, DeletedMemoryImageLeavesNoTextureBehind) {
  // Wired by hand because AppFixture starts the display in its constructor, leaving no moment to
  // ask for the 3D path first.
  platform::PresenterHeadless presenter;
  FakeDisplay services;
  platform::DisplayDevice device(platform::DisplayDeviceSettings{}, &presenter);
  DDInterface driver(&services, &device);
  auto registry = std::make_unique<AppImageRegistry>();
  registry->SetDisplay(&driver);
  SetImageServices(registry.get());
  driver.Set3DPath(true);
  ASSERT_EQ(driver.StartDisplay(nullptr, true), RESULT_OK);
  ASSERT_NE(driver.GetD3D(), nullptr);
  {
    // Locals die in reverse order: g stops using its target first, and layer is destroyed at the
    // closing brace, while the display is still running.
    MemoryImage layer;
    std::vector<uint32_t> bits(8 * 8, 0xFF00FF00u);
    layer.SetBits(bits.data(), 8, 8, true);
    Graphics g(driver.GetScreenImage());
    g.DrawImage(&layer, 1, 1);
    driver.GetD3D()->EndScene();
    EXPECT_EQ(driver.GetD3D()->GetTexturedImages().count(&layer), 1u);
  }
  EXPECT_TRUE(driver.GetD3D()->GetTexturedImages().empty());
  driver.ReleaseSurfaces();
  registry.reset();
  SetImageServices(nullptr);
}

TEST(AppImageRegistry, ImagesRegisterForTheirLifetime) {
  AppFixture f;
  MemoryImage* seen = nullptr;
  {
    DDImage image(&f.driver);
    seen = &image;
    EXPECT_TRUE(f.registry->HasMemoryImage(&image));
  }
  // The image is gone by now; its old address serves purely as a lookup key and is not
  // dereferenced here.
  EXPECT_FALSE(f.registry->HasMemoryImage(seen));
}

// An entry is found by name without regard to case, plus variant. Thus "!Scratch" and "!scratch"
// share one entry with a count of 2, while the variant "mirrored" makes a second entry with its
// own image.
TEST(AppImageRegistry, SharedImagesByNameAndVariant) {
  AppFixture f;
  SharedImageHandle a, b, c;
  bool created = false;
  f.registry->GetSharedImage(a, "!Scratch", "", &created);
  EXPECT_TRUE(created);
  ASSERT_NE(a.GetSharedImage(), nullptr);
  EXPECT_EQ(a.GetSharedImage()->GetWidth(), 0);
  f.registry->GetSharedImage(b, "!scratch", "", &created);
  EXPECT_FALSE(created);
  EXPECT_EQ(a.GetEntry(), b.GetEntry());
  EXPECT_EQ(a.GetEntry()->mRefCount, 2);
  f.registry->GetSharedImage(c, "!scratch", "mirrored", &created);
  EXPECT_TRUE(created);
  EXPECT_NE(c.GetSharedImage(), a.GetSharedImage());
  EXPECT_EQ(f.registry->GetSharedImageCount(), 2u);

  // Released and asked for again within one update: the same image.
  MemoryImage* first = a.GetSharedImage();
  // With both handles released the entry has no user but stays in the table until a purge, which
  // is why a third spelling of the name still finds the same image.
  a.Release();
  b.Release();
  EXPECT_TRUE(f.registry->AreSharedImagesChanged());
  f.registry->GetSharedImage(a, "!SCRATCH", "", &created);
  EXPECT_FALSE(created);
  EXPECT_EQ(a.GetSharedImage(), first);
  a.Release();
  // The purge drops the entry a has left and spares the one c still holds, so the count goes from
  // 2 to 1; it also resets the changed flag.
  f.registry->PurgeUnusedSharedImages();
  EXPECT_EQ(f.registry->GetSharedImageCount(), 1u);
  EXPECT_FALSE(f.registry->AreSharedImagesChanged());
  c.Release();
  f.registry->PurgeUnusedSharedImages();
  EXPECT_EQ(f.registry->GetSharedImageCount(), 0u);
}

// The created flag speaks of the table entry, not of the picture: a failed read still reports true
// with a null image. The second request finds that empty entry, whatever the case of its letters.
TEST(AppImageRegistry, UnreadableFileKeepsAnEmptyEntry) {
  AppFixture f;
  SharedImageHandle a, b;
  bool created = false;
  f.registry->GetSharedImage(a, "no/such/file.png", "", &created);
  EXPECT_TRUE(created);
  EXPECT_EQ(a.GetSharedImage(), nullptr);
  f.registry->GetSharedImage(b, "NO/SUCH/FILE.PNG", "", &created);
  EXPECT_FALSE(created);
  EXPECT_EQ(f.registry->LoadDisplayImage("no/such/file.png", true), nullptr);
}

// Decodes with the display's lock free for the main thread to draw, and
// can meet a second load of the same file that finished first.
class WatchedRegistry : public AppImageRegistry {
 public:
  // The probe needs a second thread, since a re-entrant lock would let its owner in again and look
  // free. TryEnter does not wait, so a held lock yields a failed check rather than a hang.
  DDImage* LoadDisplayImage(const std::string& fileName, bool commitBits) override {
    bool taken = false;
    std::thread other([&] {
      platform::CriticalSection* lock = GetImageLock();
      taken = lock->TryEnter();
      if (taken) lock->Leave();
    });
    // Joining first makes the other thread's write to taken visible and complete before it is
    // read.
    other.join();
    // Sticky: one decode under the lock keeps this false for all later loads.
    lockFreeWhileDecoding = lockFreeWhileDecoding && taken;
    ++loads;
    if (racer != nullptr) {
      // Another load of the same file puts its picture in first.
      SharedImageHandle* handle = racer;
      // Cleared before the nested request, which comes back into this same method; left set, it
      // would recurse without end.
      racer = nullptr;
      GetSharedImage(*handle, fileName, "", &racerCreated);
    }
    return AppImageRegistry::LoadDisplayImage(fileName, commitBits);
  }
  bool lockFreeWhileDecoding = true;
  int loads = 0;
  // Handle that receives the competing load; used once, and null means no race.
  SharedImageHandle* racer = nullptr;
  bool racerCreated = false;
};

// Asking for first enters LoadDisplayImage (loads 1), which asks for second and enters it again
// (loads 2). The inner request stores its picture; the outer one then finds that entry, drops its
// own claim and reports created as false.
TEST(AppImageRegistry, FilesAreDecodedWithoutTheLockAndTheFirstPictureInWins) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "silva_registry_dot.png";
  ImageLib::Image dot;
  uint32_t pixel = 0xFF204060u;
  dot.mWidth = 1;
  dot.mHeight = 1;
  dot.mBits = &pixel;
  ASSERT_TRUE(ImageLib::WritePngFile(file.string(), dot));
  // The bits are a local variable lent for the write. Clearing the pointer keeps dot from holding
  // storage it does not own.
  dot.mBits = nullptr;

  auto watched = std::make_unique<WatchedRegistry>();
  // Moving the unique_ptr leaves the object where it is, so this reference stays valid for as long
  // as the fixture holds the registry.
  WatchedRegistry& registry = *watched;
  AppFixture f(std::move(watched));
  SharedImageHandle first, second;
  registry.racer = &second;
  // Starts as true so that the false expected below proves the call wrote it.
  bool created = true;
  registry.GetSharedImage(first, file.string(), "", &created);
  EXPECT_TRUE(registry.lockFreeWhileDecoding);
  EXPECT_EQ(registry.loads, 2);
  EXPECT_TRUE(registry.racerCreated);
  EXPECT_FALSE(created) << "the other load's entry was there first";
  ASSERT_NE(first.GetSharedImage(), nullptr);
  EXPECT_EQ(first.GetSharedImage(), second.GetSharedImage());
  EXPECT_EQ(first.GetSharedImage()->GetBits()[0], pixel);
  EXPECT_EQ(registry.GetSharedImageCount(), 1u);
  first.Release();
  second.Release();
  std::filesystem::remove(file);
}

// Remembers just the last shape shown. It starts as the arrow, so an arrow check means something
// only after another shape has been set.
class RecordingCursor : public platform::CursorDevice {
 public:
  void Show(platform::CursorShape shape) override { mShape = shape; }
  platform::CursorShape mShape = platform::CursorShape::kArrow;
};

// Kinds 12 and 13 both hide the cursor; values outside the table's named kinds, such as 20 and -1,
// fall back to the arrow.
TEST(AppCursors, KindTable) {
  using platform::CursorShape;
  const std::pair<CursorKind, CursorShape> table[] = {
      {0, CursorShape::kArrow},    {1, CursorShape::kPointingHand}, {2, CursorShape::kMagnifier},
      {3, CursorShape::kOpenHand}, {4, CursorShape::kIBeam},        {5, CursorShape::kNo},
      {6, CursorShape::kSizeAll},  {7, CursorShape::kSizeNESW},     {8, CursorShape::kSizeNS},
      {9, CursorShape::kSizeNWSE}, {10, CursorShape::kSizeWE},      {11, CursorShape::kWait},
      {12, CursorShape::kNone},    {13, CursorShape::kNone},        {20, CursorShape::kArrow},
      {-1, CursorShape::kArrow}};
  for (const auto& [kind, shape] : table) EXPECT_EQ(CursorShapeOfKind(kind), shape) << kind;
}

// States pile up without being undone, which shows their rank: a crash overrides playback, and
// playback overrides the drawn image.
TEST(AppCursors, DrawnCursorsAndOverrides) {
  AppFixture f;
  RecordingCursor device;
  AppCursors cursors;
  cursors.SetCursorDevice(&device);
  cursors.SetCursorDisplay(&f.driver);
  DDImage drawn(&f.driver);
  cursors.SetCursorImage(2, &drawn);

  cursors.SetCursorKind(12);
  EXPECT_EQ(device.mShape, platform::CursorShape::kNone);
  EXPECT_EQ(f.driver.GetCursorImage(), nullptr);

  cursors.SetCursorKind(2);  // an image exists but custom cursors are off
  EXPECT_EQ(device.mShape, platform::CursorShape::kMagnifier);
  cursors.SetCustomCursors(true);
  // Once the driver draws the image, the device cursor is hidden so that two cursors do not appear
  // together.
  EXPECT_EQ(f.driver.GetCursorImage(), &drawn);
  EXPECT_EQ(device.mShape, platform::CursorShape::kNone);
  EXPECT_TRUE(cursors.IsForceDraw());
  EXPECT_FALSE(cursors.IsSystemCursorShown());

  // The new state is checked after an explicit RefreshCursor, whereas the kind and custom-cursor
  // setters above are checked directly.
  cursors.SetPlayingBack(true);
  cursors.RefreshCursor();
  EXPECT_EQ(device.mShape, platform::CursorShape::kNo);

  cursors.SetCrashed(true);
  cursors.RefreshCursor();
  EXPECT_EQ(device.mShape, platform::CursorShape::kArrow);
  EXPECT_EQ(f.driver.GetCursorImage(), nullptr);
  EXPECT_TRUE(cursors.IsSystemCursorShown());
}

}  // namespace
}  // namespace Orvo
