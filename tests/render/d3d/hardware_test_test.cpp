/*
 * Checks the tester that decides whether a graphics adapter is fit for 3D drawing, by running it
 * against a software display and 3D system whose settings, flaws and faults a test can change.
 * TesterRun holds one such set-up: a test first alters the services, system or display, then calls
 * Run, then reads the failure text, the warning and the record left in the fake store. Injected
 * faults serve two ends: making a chosen call fail, and proving, by still being pending after Run,
 * that a call was not made. The last test goes through the driver and checks what it does with the
 * result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "d3d_fixture.h"

namespace Orvo::test {
namespace {

using platform::Soft3DCall;

// A tester run against a display and 3D system of the given settings.
struct TesterRun {
  // The memory size is in bytes, so 600 << 20 is 600 MB. The desktop size counts too, because the
  // tester adds the screen to that figure (see VideoMemoryAddsTheScreen).
  explicit TesterRun(const platform::SurfaceFormat& format = platform::SurfaceFormat::Xrgb8888()) {
    platform::DisplayDeviceSettings settings;
    settings.mPrimaryFormat = format;
    settings.mDesktopWidth = 1024;
    settings.mDesktopHeight = 768;
    settings.mVideoMemoryBytes = 600ull << 20;
    display = std::make_unique<platform::DisplayDevice>(settings);
    // PassedRecord stores the GUID of this same identity, so a prepared record matches the adapter
    // until a test changes one of the two.
    system.GetSettings().mIdentity = platform::DefaultAdapterIdentity();
  }
  // Settings and faults must be in place before this call, since the whole hardware test happens
  // inside it. A new tester is made each time, so no earlier result carries over, while the
  // services and their record stay.
  void Run() {
    tester = std::make_unique<D3DTester>();
    // The thresholds are megabytes and must be set before Run, which checks the adapter against
    // them and writes them into the record.
    tester->SetVideoMemoryRequirements(services.mMinVideo, services.mRecVideo);
    tester->Run(display.get(), &system, nullptr, &services);
  }
  // Valid only after Run; until then tester is null.
  const std::string& Failure() const { return tester->GetFailureReason(); }
  const std::string& Warning() const { return tester->GetWarning(); }

  // Members are destroyed in reverse order, so the tester goes before the display, the system and
  // the services whose addresses it was given.
  Fake3DServices services;
  platform::Soft3DSystem system;
  std::unique_ptr<platform::DisplayDevice> display;
  std::unique_ptr<D3DTester> tester;
};

TEST(HardwareTest, FiveDrawingsPassOnTheDeviceAndTheRecordIsWritten) {
  // The drawings must pass in 16-bit layouts as well, where a channel keeps only 5 or 6 bits and
  // the colours read back are coarser than in 32 bits.
  for (const auto& format : {platform::SurfaceFormat::Xrgb8888(), platform::SurfaceFormat::Rgb565(),
                             platform::SurfaceFormat::Rgb555()}) {
    TesterRun run(format);
    run.Run();
    EXPECT_EQ(run.Failure(), "");
    EXPECT_EQ(run.Warning(), "");
    EXPECT_TRUE(run.tester->IsNewResult());
    EXPECT_GE(run.tester->GetDriverYear(), 2002) << "the driver file is this program";
    const FakeRecordStore& r = run.services.mRecord;
    // at() throws when a value is missing. operator[] would insert an empty string instead, and
    // the checks for "" below would then pass even if nothing had been written.
    EXPECT_EQ(r.mDwords.at("Version"), 2u);
    // 8 and 16 are the thresholds the fake services hold by default. They are part of the record
    // because a later start with other thresholds must test again (see CachedRecord).
    EXPECT_EQ(r.mDwords.at("MinVidMemory"), 8u);
    EXPECT_EQ(r.mDwords.at("RecVidMemory"), 16u);
    EXPECT_EQ(r.mBinaries.at("DisplayGUID").size(), 16u);
    EXPECT_EQ(r.mStrings.at("FailureReason"), "");
    EXPECT_EQ(r.mStrings.at("Warning"), "");
  }
}

TEST(HardwareTest, EachFlawGivesItsText) {
  // In each row exactly one of the two texts is set. Both are compared, so a failure must not
  // leave a warning behind and a warning must not turn into a failure.
  struct Case {
    uint32_t flaws;
    const char* failure;
    const char* warning;
  };
  const Case cases[] = {
      {platform::kFlawAlphaBlend, "Alpha blend Not Supported", ""},
      {platform::kFlawAdditiveBlend, "Additive blend not supported.", ""},
      {platform::kFlawAlphaAddBlend, "AlphaAdd blend not supported.", ""},
      {platform::kFlawAlphaModulate, "AlphaModulated blend not supported.", ""},
      // Warnings: the test goes on and passes; the last warning is kept.
      {platform::kFlawClipping, "", "Clip problem detected."},
      {platform::kFlawNoise, "", "AlphaModulated blend test not uniform."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flaws);
    TesterRun run;
    // One flaw per run, on a fresh system, so that a text can come from no other flaw.
    run.system.GetSettings().mFlaws = c.flaws;
    run.Run();
    EXPECT_EQ(run.Failure(), c.failure);
    EXPECT_EQ(run.Warning(), c.warning);
  }
}

TEST(HardwareTest, EveryFailureTextIsReached) {
  struct Case {
    const char* name;
    std::function<void(TesterRun&)> arrange;
    const char* failure;
  };
  // Makes an arrange step that lets skip calls of the given function through and fails the next
  // one. With kSetRenderState and skip 2, the first two states are set and the third, the
  // destination blend, fails. The inner lambda captures by value because it runs after this one
  // has returned and its parameters are gone.
  auto fault = [](Soft3DCall call, int32_t result, int32_t skip = 0) {
    return [=](TesterRun& run) { run.system.GetFaults().Inject(call, result, 1, skip); };
  };
  // The skip values follow the order in which the tester makes its calls: render states 0 to 3
  // belong to the first set-up, 5 and 6 to the additive blend. Adding, removing or moving such a
  // call in the tester shifts these numbers. In the "memory" row the adapter has 600 MB plus a 3
  // MB screen, 603 in all, so a minimum of 604 is just out of reach.
  const Case cases[] = {
      {"no display", [](TesterRun& run) { run.display.reset(); }, "No DirectDrawCreateEx"},
      {"memory", [](TesterRun& run) { run.services.mMinVideo = 604; }, "Not enough video memory."},
      {"formats",
       [](TesterRun& run) { run.system.GetSettings().mTextureFormats = {platform::TexturePixelFormat::R5G6B5()}; },
       "A4R4G4B4 and A8R8G8B8 texture formats not supported."},
      {"24 bits",
       [](TesterRun& run) {
         // The display is replaced as a whole because its format is given at construction. The
         // inner braces hold the bit count and then the red, green and blue masks.
         run.display = std::make_unique<platform::DisplayDevice>(
             platform::DisplayDeviceSettings{{24, 0xFF0000u, 0xFF00u, 0xFFu}});
       },
       "Can't test 24-bit mode."},
      {"8 bits",
       [](TesterRun& run) {
         // The masks split the byte into 3 bits of red, 3 of green and 2 of blue.
         run.display =
             std::make_unique<platform::DisplayDevice>(platform::DisplayDeviceSettings{{8, 0xE0u, 0x1Cu, 0x03u}});
       },
       "Invalid Color Depth"},
      {"identifier", fault(Soft3DCall::kGetDeviceIdentifier, platform::kDisplayGenericError),
       "DXError - GetDeviceIdentifier: DDERR_GENERIC"},
      {"query", fault(Soft3DCall::kQueryInterface, platform::kDisplayNoHardware),
       "DXError - QueryInterface IID_IDirect3D7: DDERR_NODIRECTDRAWHW"},
      {"cooperative", [](TesterRun& run) { run.display->InjectFault(platform::DisplayCall::kSetCooperativeLevel, -7); },
       "DXError - SetCooperativeLevel: DDERR_NOEXCLUSIVEMODE"},
      {"surface", [](TesterRun& run) { run.display->InjectFault(platform::DisplayCall::kCreateSurface, -4); },
       "DXError - CreateSurface (Primary): DDERR_OUTOFVIDEOMEMORY"},
      {"device", fault(Soft3DCall::kCreateDevice, platform::kDisplayOutOfMemory),
       "DXError - CreateDevice: DDERR_OUTOFMEMORY"},
      {"enumerate", fault(Soft3DCall::kEnumTextureFormats, platform::kSoft3DInvalidCall),
       "DXError - EnumTextureFormats: D3DERR_INVALIDCALL"},
      {"texture 1", fault(Soft3DCall::kCreateTexture, platform::kDisplayOutOfVideoMemory),
       "DXError - CreateSurface (TextureSurface1): DDERR_OUTOFVIDEOMEMORY"},
      {"texture 2", fault(Soft3DCall::kCreateTexture, platform::kDisplayOutOfVideoMemory, 1),
       "DXError - CreateSurface (TextureSurfacd2): DDERR_OUTOFVIDEOMEMORY"},
      {"begin", fault(Soft3DCall::kBeginScene, platform::kSoft3DSceneInScene), "DXError - : D3DERR_SCENE_IN_SCENE"},
      {"clear", fault(Soft3DCall::kClear, platform::kDisplaySurfaceBusy), "DXError - Clear: DDERR_SURFACEBUSY"},
      {"alpha blend state", fault(Soft3DCall::kSetRenderState, platform::kSoft3DInvalidCall),
       "DXError - D3DRENDERSTATE_ALPHABLENDENABLE, TRUE: D3DERR_INVALIDCALL"},
      {"source blend", fault(Soft3DCall::kSetRenderState, platform::kSoft3DInvalidCall, 1),
       "DXError - D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA: D3DERR_INVALIDCALL"},
      {"dest blend", fault(Soft3DCall::kSetRenderState, platform::kSoft3DInvalidCall, 2),
       "DXError - D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA: D3DERR_INVALIDCALL"},
      {"cull", fault(Soft3DCall::kSetRenderState, platform::kSoft3DInvalidCall, 3),
       "DXError - D3DRENDERSTATE_CULLMODE, D3DCULL_NONE: D3DERR_INVALIDCALL"},
      {"additive source", fault(Soft3DCall::kSetRenderState, platform::kSoft3DInvalidCall, 5),
       "DXError - D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE: D3DERR_INVALIDCALL"},
      {"additive dest", fault(Soft3DCall::kSetRenderState, platform::kSoft3DInvalidCall, 6),
       "DXError - D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE: D3DERR_INVALIDCALL"},
      {"alpha op", fault(Soft3DCall::kSetTextureStageState, platform::kSoft3DInvalidCall),
       "DXError - D3DTSS_ALPHAOP, D3DTOP_MODULATE: D3DERR_INVALIDCALL"},
      {"lock", fault(Soft3DCall::kLockTexture, platform::kDisplaySurfaceLost),
       "DXError - Lock Texture: DDERR_SURFACELOST"},
      {"unlock", fault(Soft3DCall::kUnlockTexture, platform::kDisplaySurfaceLost),
       "DXError - Texture Unlock: DDERR_SURFACELOST"},
      {"bind", fault(Soft3DCall::kSetTexture, platform::kSoft3DInvalidCall),
       "DXError - SetTexture theTexture: D3DERR_INVALIDCALL"},
      {"draw", fault(Soft3DCall::kDrawPrimitive, platform::kSoft3DInvalidCall),
       "DXError - DrawPrimitive: D3DERR_INVALIDCALL"},
      {"unbind", fault(Soft3DCall::kSetTexture, platform::kSoft3DInvalidCall, 1),
       "DXError - SetTexture NULL: D3DERR_INVALIDCALL"},
      {"end", fault(Soft3DCall::kEndScene, platform::kSoft3DSceneNotInScene),
       "DXError - EndScene: D3DERR_SCENE_NOT_IN_SCENE"},
      {"read back",
       [](TesterRun& run) { run.display->InjectFault(platform::DisplayCall::kLock, platform::kDisplaySurfaceBusy); },
       "DXError - CopyPrimary Lock: DDERR_SURFACEBUSY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TesterRun run;
    // Must come before Run, which takes the display pointer at that moment; the "no display" row
    // leaves it null.
    c.arrange(run);
    run.Run();
    EXPECT_EQ(run.Failure(), c.failure);
    // Written even after a failure, so the next start tests again.
    EXPECT_EQ(run.services.mRecord.mStrings["FailureReason"], c.failure);
  }
}

TEST(HardwareTest, WarningsWithoutFailure) {
  {
    // Only A4R4G4B4: warned, and the tiles go up in 16 bits.
    TesterRun run;
    // Replaces the whole list, so the 32-bit format is no longer offered. One of the two alpha
    // formats is enough to pass; the "formats" row above has neither and fails.
    run.system.GetSettings().mTextureFormats = {platform::TexturePixelFormat::A4R4G4B4()};
    run.Run();
    EXPECT_EQ(run.Failure(), "");
    EXPECT_EQ(run.Warning(), "A8R8G8B8 texture format not supported.");
  }
  {
    // An unknown adapter with an old driver.
    TesterRun run;
    // Both changes are needed for the warning. A driver file that can't be found gives year 0, and
    // without card lists this description is accepted only from year 2002 on (see CardLists); a
    // known name would pass with an old driver too.
    run.system.GetSettings().mIdentity.mDriver = "no-such-driver.dll";
    run.system.GetSettings().mIdentity.mDescription = "S3 Savage";
    run.Run();
    EXPECT_EQ(run.tester->GetDriverYear(), 0);
    EXPECT_EQ(run.Failure(), "");
    EXPECT_EQ(run.Warning(), "Unsupported video card: S3 Savage");
  }
}

TEST(HardwareTest, VideoMemoryAddsTheScreen) {
  platform::DisplayDeviceSettings settings;
  settings.mVideoMemoryBytes = 600ull << 20;
  settings.mDesktopWidth = 1024;
  settings.mDesktopHeight = 768;
  const platform::DisplayDevice display(settings);
  // The screen takes 1024 x 768 x 4 = 3145728 bytes, exactly 3 MB, on top of the 600.
  EXPECT_EQ(D3DTester::VideoMemoryMegabytes(display), 603u);
  // With the largest 64-bit size, adding the screen must not wrap round to a small number, and the
  // megabytes, about 2^44, don't fit the 32-bit result.
  settings.mVideoMemoryBytes = ~0ull;
  EXPECT_EQ(D3DTester::VideoMemoryMegabytes(platform::DisplayDevice(settings)), 0xFFFFFFFFu) << "saturates";
}

TEST(HardwareTest, ColourDistance) {
  // The distance is the sum of the squared channel differences, without a root: 1 + 16 x 16 + 1 =
  // 258. The next line gives 17 x 17 x 2 = 578, and the last one 32 x 32 = 1024.
  EXPECT_EQ(D3DTester::ColorDistance(0x801080u, 0x7F007Fu), 258u);
  EXPECT_EQ(D3DTester::ColorDistance(0x900090u, 0x7F007Fu), 578u);
  EXPECT_EQ(D3DTester::ColorDistance(0xFF7F207Fu, 0x7F007Fu), 1024u) << "alpha ignored";
}

TEST(HardwareTest, CardLists) {
  // The lists are looked up by relative name, so the test works in an empty folder of its own. The
  // current folder belongs to the whole process and has to be put back for the tests that follow.
  const std::filesystem::path saved = std::filesystem::current_path();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("silva_card_lists_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  D3DTester tester;
  // Neither list.
  tester.SetDriverYear(2001);
  // With no list, some names pass whatever the driver's age; other cards depend on the year,
  // refused at 2001 and accepted at 2002.
  EXPECT_TRUE(tester.IsCardSupported("RADEON 7000"));
  EXPECT_TRUE(tester.IsCardSupported("Some ATI card"));
  EXPECT_FALSE(tester.IsCardSupported("S3 Savage"));
  tester.SetDriverYear(2002);
  EXPECT_TRUE(tester.IsCardSupported("S3 Savage"));
  // Only the listed cards.
  std::ofstream("vhw.dat") << "  savage \n\n";
  // The temporary stream closes at the end of its statement, so the file is complete by now, and
  // the same tester notices it. Case and the spaces around an entry don't count. The empty line
  // must not become an entry, since an empty text is found in every name and would let the RADEON
  // through.
  EXPECT_TRUE(tester.IsCardSupported("S3 SAVAGE 4"));
  EXPECT_FALSE(tester.IsCardSupported("RADEON 7000"));
  // The block list wins.
  std::ofstream("vhwb.dat") << "matrox\nsavage 4\n";
  // This name matches both lists, "savage" and "savage 4". The next one matches only the list of
  // supported cards.
  EXPECT_FALSE(tester.IsCardSupported("S3 Savage 4"));
  EXPECT_TRUE(tester.IsCardSupported("S3 Savage 3"));
  // The checks above are EXPECTs, which don't leave the function, so this clean-up runs even when
  // one fails. The folder is left before it is removed, because some systems refuse to delete the
  // current one.
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(folder);
}

// The record a passed run writes, for the adapter of TesterRun.
void PassedRecord(TesterRun& run, const std::string& failure, const std::string& warning) {
  // Fills the maps directly, with the values a run with default services would write. Call it
  // before any change that is meant to make the record stale.
  FakeRecordStore& r = run.services.mRecord;
  r.mDwords = {{"Version", 2}, {"MinVidMemory", 8}, {"RecVidMemory", 16}};
  const auto guid = platform::DefaultAdapterIdentity().mGuid;
  r.mBinaries["DisplayGUID"] = std::vector<uint8_t>(guid.begin(), guid.end());
  r.mStrings = {{"FailureReason", failure}, {"Warning", warning}};
}

TEST(HardwareTest, CachedRecord) {
  {
    // A complete record of a pass: nothing is tested, the recorded warning
    // comes back with new result false and the same values are written back.
    TesterRun run;
    PassedRecord(run, "", "Alpha blend test not uniform.");
    run.system.GetFaults().Inject(Soft3DCall::kCreateDevice, platform::kDisplayGenericError);
    run.Run();
    EXPECT_EQ(run.Failure(), "");
    EXPECT_EQ(run.Warning(), "Alpha blend test not uniform.");
    EXPECT_FALSE(run.tester->IsNewResult());
    // Check still returns the injected result, so nothing has used the fault up.
    EXPECT_EQ(run.system.GetFaults().Check(Soft3DCall::kCreateDevice), platform::kDisplayGenericError)
        << "no device was created";
    // Six values make up a record: three numbers, the GUID and two texts.
    EXPECT_EQ(run.services.mRecord.mWrites, 6);
    EXPECT_EQ(run.services.mRecord.mStrings["Warning"], "Alpha blend test not uniform.");
  }
  {
    // A record of a failure: tested again, new result stays false.
    TesterRun run;
    PassedRecord(run, "Alpha blend Not Supported", "");
    run.Run();
    EXPECT_EQ(run.Failure(), "");
    EXPECT_FALSE(run.tester->IsNewResult());
    EXPECT_EQ(run.services.mRecord.mStrings["FailureReason"], "");
  }
  // Another threshold or adapter makes the record incomplete: a new result.
  const std::function<void(TesterRun&)> changes[] = {
      [](TesterRun& run) { run.services.mMinVideo = 9; }, [](TesterRun& run) { run.services.mRecVideo = 32; },
      [](TesterRun& run) { run.system.GetSettings().mIdentity.mGuid[3] ^= 1; },
      [](TesterRun& run) { run.services.mRecord.mDwords["Version"] = 1; },
      [](TesterRun& run) { run.services.mRecord.mStrings["Warning"] = std::string(4096, 'w'); }};
  // Each change is applied to a complete record of a pass, so it alone causes the new test. The
  // raised thresholds, 9 and 32, are still far below the 603 MB present, hence no failure. The
  // last change stores a warning of 4096 characters, which is not accepted as a recorded text.
  for (const auto& change : changes) {
    TesterRun run;
    PassedRecord(run, "", "");
    change(run);
    run.Run();
    EXPECT_EQ(run.Failure(), "");
    EXPECT_TRUE(run.tester->IsNewResult());
  }
  {
    // Without a key nothing is read or written.
    TesterRun run;
    run.services.mHasRecordKey = false;
    run.Run();
    EXPECT_TRUE(run.tester->IsNewResult());
    EXPECT_EQ(run.services.mRecord.mWrites, 0);
  }
}

TEST(HardwareTest, DemoPlaybackTakesTheRecordedValues) {
  TesterRun run;
  run.services.mPlaying = true;
  // Read back in the order they are recorded: the failure, then the warning, with the new-result
  // flag as the bool.
  run.services.mDemoStrings = {"Alpha blend Not Supported", "Clip problem detected."};
  run.services.mDemoBool = true;
  run.system.GetFaults().Inject(Soft3DCall::kGetDeviceIdentifier, platform::kDisplayGenericError);
  run.Run();
  EXPECT_EQ(run.Failure(), "Alpha blend Not Supported");
  EXPECT_EQ(run.Warning(), "Clip problem detected.");
  EXPECT_TRUE(run.tester->IsNewResult());
  EXPECT_EQ(run.system.GetFaults().Check(Soft3DCall::kGetDeviceIdentifier), platform::kDisplayGenericError)
      << "the adapter was not asked";
  EXPECT_EQ(run.services.mRecord.mWrites, 0);

  // Recording keeps the three values in order.
  TesterRun recorded;
  recorded.system.GetSettings().mFlaws = platform::kFlawClipping;
  recorded.Run();
  EXPECT_EQ(recorded.services.mDemoStrings, (std::vector<std::string>{"", "Clip problem detected."}));
  EXPECT_TRUE(recorded.services.mDemoBool);
}

TEST(HardwareTest, TheDriverTurnsThe3DPathOnFromTheResult) {
  struct Case {
    bool autoEnable;
    uint32_t flaws;
    bool threeD;
  };
  for (const Case& c : {Case{true, 0, true}, Case{true, platform::kFlawClipping, false},
                        Case{true, platform::kFlawAlphaBlend, false}, Case{false, 0, false}}) {
    D3DFixture f;
    f.services.mAutoEnable3D = c.autoEnable;
    // With automatic 3D off, the test is asked for explicitly. It still runs and reports one new
    // result, but a pass alone doesn't turn the 3D path on.
    f.services.mTest3D = !c.autoEnable;
    f.system.GetSettings().mFlaws = c.flaws;
    ASSERT_EQ(f.driver->StartDisplay(nullptr, true), RESULT_OK);
    // A warning is enough to keep 3D off: the clipping flaw passes the hardware test, yet the
    // driver stays on the other path.
    EXPECT_EQ(f.driver->Is3DPath(), c.threeD);
    EXPECT_EQ(f.services.mNewResults, 1);
    EXPECT_EQ(f.Screen()->IsOn3DPath(), c.threeD);
    // Once per driver.
    ASSERT_EQ(f.driver->StartDisplay(nullptr, true), RESULT_OK);
    EXPECT_EQ(f.services.mNewResults, 1);
  }
}

}  // namespace
}  // namespace Orvo::test
