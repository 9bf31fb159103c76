/*
 * Decides whether an adapter can be used for 3D drawing, by trying it. A run opens the stored
 * record, identifies the adapter and stops early if that record holds a pass for the same adapter
 * and memory limits. Otherwise it builds a small device with a render surface and textures, draws
 * one case after another, copies the surface into ARGB pixels and compares them with the expected
 * colours. Failed device calls travel as exceptions and end up as the failure text, while warnings
 * let the run go on. The outcome is written back before everything is released, and passes through
 * the demo stream when services are given.
 */
#include "render/d3d/D3DTester.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "platform/soft3d/Soft3DTypes.h"
#include "render/d3d/D3DTextureGrid.h"
#include "render/d3d/TLVertex.h"
#include "render/display/DisplayServices.h"

namespace Orvo {

namespace {

using platform::RenderState;

// ReadCachedRecord rejects a record with another number, so raising this makes stored passes be
// tested again.
constexpr uint32_t kRecordVersion = 2;
constexpr size_t kRecordTextLimit = 4096;

// The year of a file's last write, or 0.
int32_t FileYear(const std::string& path) {
  // The error_code form does not throw: a file that cannot be read gives year 0, which
  // IsCardSupported treats as older than 2002.
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return 0;
  const auto system = std::chrono::file_clock::to_sys(written);
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(system)};
  return static_cast<int32_t>(date.year());
}

// A line of a card list matches when, trimmed, it is part of the description.
bool ListMatches(std::ifstream& list, const std::string& description) {
  // Blank lines are skipped, so an empty line in a list cannot count as a match. The search
  // ignores case.
  std::string line;
  while (std::getline(list, line)) {
    if (line.size() > 4000) line.resize(4000);
    const std::string fragment = TrimString(line);
    if (!fragment.empty() && FindNoCase(description.c_str(), fragment.c_str()) >= 0) return true;
  }
  return false;
}

// The channel moved so that the mask's top bit lands on bit `top`.
uint32_t Channel(uint32_t pixel, uint32_t mask, int top) {
  // Example: red in a 16-bit pixel with mask 0xF800 has its top bit at 15, so for top 23 it moves
  // left by 8 and 0xF800 becomes 0xF80000. The low bits stay 0: full red reads as 0xF8, not 0xFF,
  // an error of 7 that the limit of 768 in the checks absorbs.
  if (mask == 0) return 0;
  const int high = 31 - std::countl_zero(mask);
  const uint32_t v = pixel & mask;
  // Two branches, because shifting by a negative count is undefined.
  return high > top ? v >> (high - top) : v << (top - high);
}

}  // namespace

// Height comes first. The sizes are zeroed before the check, so a rejected size leaves an empty
// image whose width and height agree with its missing pixels.
void D3DTestImage::Create(int32_t height, int32_t width) {
  mBits.reset();
  mWidth = mHeight = 0;
  if (height <= 0 || width <= 0) return;
  mBits = std::make_unique<uint32_t[]>(static_cast<size_t>(width) * static_cast<size_t>(height));
  mWidth = width;
  mHeight = height;
}

void D3DTestImage::Fill(uint32_t argb) {
  std::fill_n(mBits.get(), static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), argb);
}

D3DTester::~D3DTester() { Release(); }

// Takes effect at the next Run. Both values are compared with the stored record, so changing
// either one forces a new test, but only the minimum is held against the adapter's memory.
void D3DTester::SetVideoMemoryRequirements(uint32_t minimum, uint32_t recommended) {
  mMinVideoMemory = minimum;
  mRecVideoMemory = recommended;
}

// Alpha is ignored. The limit of 768 used by the checks is 3 * 16 * 16: a pixel off by 16 in each
// channel still passes, one off by 17 in each gives 867 and does not.
uint32_t D3DTester::ColorDistance(uint32_t a, uint32_t b) {
  uint32_t sum = 0;
  for (int shift : {16, 8, 0}) {
    const int32_t d = static_cast<int32_t>((a >> shift) & 255u) - static_cast<int32_t>((b >> shift) & 255u);
    sum += static_cast<uint32_t>(d * d);
  }
  return sum;
}

// Works in bytes and rounds down to whole megabytes at the end. Example: a 1024 x 768 desktop at
// 32 bits adds 3,145,728 bytes, exactly 3 MB.
uint32_t D3DTester::VideoMemoryMegabytes(const platform::DisplayDevice& display) {
  const platform::DisplayDeviceSettings& s = display.GetSettings();
  // Negative desktop sizes count as 0; cast to unsigned they would become huge.
  const uint64_t screen = uint64_t{s.mPrimaryFormat.mBitCount / 8} * static_cast<uint64_t>(std::max(s.mDesktopWidth, 0)) *
                          static_cast<uint64_t>(std::max(s.mDesktopHeight, 0));
  const uint64_t total = platform::SaturatingAdd(display.GetTotalVideoMemory(), screen);
  return static_cast<uint32_t>(std::min<uint64_t>(total >> 20, std::numeric_limits<uint32_t>::max()));
}

// During demo playback nothing is tested, and the results come from the sync calls at the end.
// Those calls run in recording and playback alike, so their order and number must stay the same.
void D3DTester::Run(platform::DisplayDevice* display, platform::System3D* system, void* window,
                    DisplayServices* services) {
  mServices = services;
  const bool playing = services != nullptr && services->IsPlayingDemo();
  if (!playing) {
    mWriteRecord = false;
    if (Init(display, system, window)) {
      RunTests();
    } else if (!mWriteRecord) {
      // Reached when Init stopped before testing: on a stored pass, or on a failure before the
      // record was consulted. The result is new only if no failure text, not even an empty one,
      // was stored before.
      std::string ignored;
      mNewResult = mRecord == nullptr || !mRecord->ReadString("FailureReason", ignored, kRecordTextLimit);
      mWriteRecord = true;
    }
    // Must come before Release, which drops the record.
    if (mWriteRecord) WriteCachedRecord();
    Release();
  }
  if (services != nullptr) {
    services->SyncDemoString(mFailure);
    services->SyncDemoString(mWarning);
    services->SyncDemoBool(mNewResult);
  }
}

// Negative results are failures; other success codes pass. Init and RunTest catch the exception,
// so any new caller has to run inside one of their try blocks.
void D3DTester::CheckDx(int32_t result, const char* step) {
  if (result < 0)
    throw TestException(std::string("DXError - ") + step + ": " + platform::Soft3DResultText(result));
}

// Returns false so that a caller can record the reason and stop in one statement.
bool D3DTester::Fail(const std::string& text) {
  mFailure = text;
  return false;
}

// Returns true because a warning does not stop the test. Only the latest text is kept.
bool D3DTester::Warn(const std::string& text) {
  mWarning = text;
  return true;
}

// False means either a failure or a stored pass that makes testing needless; Run tells them apart
// by mWriteRecord and mFailure.
bool D3DTester::Init(platform::DisplayDevice* display, platform::System3D* system, void* /*window*/) {
  try {
    // Comes first, since it clears the record and the pointers that are set below.
    Release();
    mDriverYear = 0;
    if (mServices != nullptr) mRecord = mServices->OpenHardwareTestRecord();
    if (display == nullptr || system == nullptr) return Fail("No DirectDrawCreateEx");
    mDisplay = display;
    mSystem = system;

    platform::AdapterIdentity identity;
    CheckDx(mSystem->GetDeviceIdentifier(identity), "GetDeviceIdentifier");
    mDisplayGuid = identity.mGuid;
    mDriverName = identity.mDriver;
    mDescription = identity.mDescription;

    // Checked before the stored record, so a pass remembered earlier cannot hide too little
    // memory.
    if (VideoMemoryMegabytes(*mDisplay) < mMinVideoMemory) return Fail("Not enough video memory.");

    if (ReadCachedRecord()) return false;
    mWriteRecord = true;
    // ReadCachedRecord may have loaded the texts of an earlier failure; left in place, they would
    // survive a test that now passes.
    mFailure.clear();
    mWarning.clear();

    if (!mDriverName.empty()) {
      // A driver name without a folder is looked up in the current folder. The year has to be
      // known before IsCardSupported is asked.
      const bool hasFolder = mDriverName.find_first_of("/\\") != std::string::npos;
      mDriverYear = FileYear(hasFolder ? mDriverName : AddTrailingSlash(".") + mDriverName);
    }
    if (!IsCardSupported(mDescription)) Warn(FormatString("Unsupported video card: %s", mDescription));

    CheckDx(mSystem->QueryInterface(), "QueryInterface IID_IDirect3D7");
    CheckDx(mDisplay->SetCooperativeLevel(false), "SetCooperativeLevel");
    // The same 100 x 100 size as the read-back image, large enough for the 64 x 64 test square.
    CheckDx(mDisplay->CreateSurface(100, 100, platform::SurfaceMemory::kVideo, mRenderSurface),
            "CreateSurface (Primary)");
    mReadBack.Create(100, 100);
    CheckDx(mSystem->CreateDevice(mRenderSurface, mDevice), "CreateDevice");

    std::vector<platform::TexturePixelFormat> formats;
    CheckDx(mDevice->EnumTextureFormats(formats), "EnumTextureFormats");
    int32_t offered = 0;
    for (const auto& f : formats) offered |= ClassifyTexturePixelFormat(f);
    m32BitTextures = (offered & kTextureA8R8G8B8) != 0;
    // Lacking 32-bit textures costs only a warning if the 16-bit format is there; DrawImage then
    // packs its texels to 4 bits a channel.
    if (!m32BitTextures) {
      Warn("A8R8G8B8 texture format not supported.");
      if ((offered & kTextureA4R4G4B4) == 0) return Fail("A4R4G4B4 and A8R8G8B8 texture formats not supported.");
    }
    const platform::TexturePixelFormat format = m32BitTextures ? platform::TexturePixelFormat::A8R8G8B8()
                                                               : platform::TexturePixelFormat::A4R4G4B4();
    CheckDx(mSystem->CreateTexture(64, 64, format, mTexture1), "CreateSurface (TextureSurface1)");
    CheckDx(mSystem->CreateTexture(64, 64, format, mTexture2), "CreateSurface (TextureSurfacd2)");
    return true;
  } catch (const TestException& e) {
    mFailure = e.GetMessage();
    return false;
  }
}

// True only for a stored pass. A matching record with a failure text returns false, so the adapter
// is tested again, but mNewResult is then already false.
bool D3DTester::ReadCachedRecord() {
  mNewResult = true;
  if (mRecord == nullptr) return false;
  uint32_t value = 0;
  if (!mRecord->ReadDword("Version", value) || value != kRecordVersion) return false;
  if (!mRecord->ReadDword("MinVidMemory", value) || value != mMinVideoMemory) return false;
  if (!mRecord->ReadDword("RecVidMemory", value) || value != mRecVideoMemory) return false;
  std::vector<uint8_t> guid;
  // The size is compared first, because std::equal reads as many bytes from mDisplayGuid as the
  // stored value has.
  if (!mRecord->ReadBinary("DisplayGUID", guid) || guid.size() != mDisplayGuid.size() ||
      !std::equal(guid.begin(), guid.end(), mDisplayGuid.begin()))
    return false;
  if (!mRecord->ReadString("FailureReason", mFailure, kRecordTextLimit)) return false;
  if (!mRecord->ReadString("Warning", mWarning, kRecordTextLimit)) return false;
  mNewResult = false;
  return mFailure.empty();
}

// Names and values must match what ReadCachedRecord expects, or no stored pass is ever recognised.
void D3DTester::WriteCachedRecord() {
  if (mRecord == nullptr) return;
  mRecord->WriteDword("Version", kRecordVersion);
  mRecord->WriteDword("MinVidMemory", mMinVideoMemory);
  mRecord->WriteDword("RecVidMemory", mRecVideoMemory);
  mRecord->WriteBinary("DisplayGUID", std::vector<uint8_t>(mDisplayGuid.begin(), mDisplayGuid.end()));
  mRecord->WriteString("FailureReason", mFailure);
  mRecord->WriteString("Warning", mWarning);
}

// The blocking list wins over everything. If the allowing list can be opened, it decides alone;
// year and names count only without it.
bool D3DTester::IsCardSupported(const std::string& description) const {
  if (std::ifstream blocked("vhwb.dat"); blocked && ListMatches(blocked, description)) return false;
  if (std::ifstream allowed("vhw.dat"); allowed) return ListMatches(allowed, description);
  if (mDriverYear >= 2002) return true;
  // The space in "ati " keeps words such as "compatible" from matching.
  for (const char* name : {"nvidia", "radeon", "ati "})
    if (FindNoCase(description.c_str(), name) >= 0) return true;
  return false;
}

// The device goes before the surface and textures it uses. Failure, warning and driver year stay,
// as they are read after Run.
void D3DTester::Release() {
  mDevice.reset();
  mRenderSurface.reset();
  mTexture1.reset();
  mTexture2.reset();
  mSystem = nullptr;
  mDisplay = nullptr;
  mRecord.reset();
}

struct D3DTester::BlendTest {
  uint32_t mSrcBlend;
  const char* mSrcText;
  uint32_t mDestBlend;
  const char* mDestText;
  bool mAlphaModulate;
  // Each pair is the texel colour filling the image and the vertex colour it is drawn with.
  uint32_t mFirst, mFirstColor;
  uint32_t mSecond, mSecondColor;  // mSecond 0: the stripes at (-2, -2)
  uint32_t mExpected;
  // A null text selects the stripe case in RunTest.
  const char* mFailure;
  const char* mWarning;
};

void D3DTester::RunTests() {
  const char* kSrcAlpha = "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA";
  const char* kInvSrcAlpha = "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA";
  // Expected values, worked out: 0x80FF0000 over blue gives red 255 * 128 / 255 = 128 and blue 255
  // * 127 / 255 = 127, one step from 0x7F007F. Adding 0x40 to 0x40 gives 0x80. In the third case
  // 0x80 at half alpha adds about 0x40 to 0x40. The fourth repeats the first, but its half alpha
  // comes from the vertex colour, so it works only if texture and vertex alpha are multiplied.
  const BlendTest tests[] = {
      {platform::kBlendSrcAlpha, kSrcAlpha, platform::kBlendInvSrcAlpha, kInvSrcAlpha, false, 0xFF0000FFu, 0xFFFFFFFFu,
       0x80FF0000u, 0xFFFFFFFFu, 0x7F007Fu, "Alpha blend Not Supported", "Alpha blend test not uniform."},
      {platform::kBlendOne, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE", platform::kBlendOne,
       "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE", false, 0xFF404040u, 0xFFFFFFFFu, 0xFF404040u, 0xFFFFFFFFu,
       0x808080u, "Additive blend not supported.", "Additive blend test not uniform."},
      {platform::kBlendSrcAlpha, kSrcAlpha, platform::kBlendOne, "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE", false,
       0xFF404040u, 0xFFFFFFFFu, 0x80808080u, 0xFFFFFFFFu, 0x808080u, "AlphaAdd blend not supported.",
       "AlphaAdd blend test not uniform."},
      {platform::kBlendSrcAlpha, kSrcAlpha, platform::kBlendInvSrcAlpha, kInvSrcAlpha, true, 0xFF0000FFu, 0xFFFFFFFFu,
       0xFFFF0000u, 0x80FFFFFFu, 0x7F007Fu, "AlphaModulated blend not supported.",
       "AlphaModulated blend test not uniform."},
      {platform::kBlendSrcAlpha, kSrcAlpha, platform::kBlendInvSrcAlpha, kInvSrcAlpha, false, 0, 0, 0, 0, 0, nullptr,
       "Clip problem detected."},
  };
  // Stops at the first failure, whose text is then the reason reported.
  for (const BlendTest& test : tests)
    if (!RunTest(test)) return;
}

bool D3DTester::RunTest(const BlendTest& test) {
  try {
    CheckDx(mDevice->BeginScene(), "");
    CheckDx(mDevice->Clear(0xFF000000u, 1.0f, 0), "Clear");
    CheckDx(mDevice->SetRenderState(RenderState::kAlphaBlendEnable, 1), "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE");
    CheckDx(mDevice->SetRenderState(RenderState::kSrcBlend, test.mSrcBlend), test.mSrcText);
    CheckDx(mDevice->SetRenderState(RenderState::kDestBlend, test.mDestBlend), test.mDestText);
    // With culling off, the winding of the quads in DrawImage does not matter.
    CheckDx(mDevice->SetRenderState(RenderState::kCullMode, platform::kCullNone), "D3DRENDERSTATE_CULLMODE, D3DCULL_NONE");
    // Not switched back, so it also holds for the stripe case that follows; opaque texels and
    // vertices keep that one unaffected.
    if (test.mAlphaModulate)
      CheckDx(mDevice->SetTextureStageState(0, platform::StageState::kAlphaOp, platform::kOpModulate),
              "D3DTSS_ALPHAOP, D3DTOP_MODULATE");
    D3DTestImage image;
    if (test.mFailure != nullptr) {
      image.Fill(test.mFirst);
      DrawImage(image, test.mFirstColor, 0, 0);
      image.Fill(test.mSecond);
      DrawImage(image, test.mSecondColor, 0, 0);
    } else {
      for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x)
          image.GetBits()[static_cast<size_t>(y) * 64 + static_cast<size_t>(x)] = (x & 1) != 0 ? 0xFFFFFFFFu : 0xFF000000u;
      // The shift is even, so odd columns stay white: image column x + 2 lands on surface column
      // x. The square then covers columns and rows 0 to 61.
      DrawImage(image, 0xFFFFFFFFu, -2, -2);
    }
    CheckDx(mDevice->EndScene(), "EndScene");
    ReadBack();
  } catch (const TestException& e) {
    // Closes the scene left open by the failed step. The result is not checked, so the first error
    // remains the one reported.
    mDevice->EndScene();
    mFailure = e.GetMessage();
    return false;
  }
  return test.mFailure != nullptr ? CheckUniform(test.mExpected, test.mFailure, test.mWarning) : CheckStripes();
}

// Cuts the image into tiles of at most 64 x 64 and sends each through mTexture1. A 100-pixel-wide
// image would give tiles 64 and 36 wide.
void D3DTester::DrawImage(const D3DTestImage& image, uint32_t color, int32_t x, int32_t y) {
  for (int32_t ty = 0; ty < image.GetHeight(); ty += 64)
    for (int32_t tx = 0; tx < image.GetWidth(); tx += 64) {
      const int32_t w = std::min(64, image.GetWidth() - tx), h = std::min(64, image.GetHeight() - ty);
      platform::TextureLock lock;
      CheckDx(mTexture1->Lock(lock), "Lock Texture");
      const size_t bytes = m32BitTextures ? 4 : 2;
      // The quad below is 64 x 64 even for a smaller tile, so the unused texels are cleared to
      // transparent instead of showing the previous contents.
      if (w < 64 || h < 64)
        for (int32_t r = 0; r < lock.mHeight; ++r)
          std::memset(lock.mBits + static_cast<size_t>(r) * static_cast<size_t>(lock.mPitch), 0,
                      static_cast<size_t>(lock.mWidth) * bytes);
      for (int32_t r = 0; r < h && r < lock.mHeight; ++r) {
        uint8_t* out = lock.mBits + static_cast<size_t>(r) * static_cast<size_t>(lock.mPitch);
        for (int32_t c = 0; c < w && c < lock.mWidth; ++c) {
          const uint32_t p = image.At(tx + c, ty + r);
          if (m32BitTextures) {
            std::memcpy(out + static_cast<size_t>(c) * 4, &p, 4);
          } else {
            // Keeps the top 4 bits of each channel: 0x80FF0000 becomes 0x8F00.
            const uint16_t v = static_cast<uint16_t>(((p >> 16) & 0xF000u) | ((p >> 12) & 0x0F00u) |
                                                     ((p >> 8) & 0x00F0u) | ((p >> 4) & 0x000Fu));
            std::memcpy(out + static_cast<size_t>(c) * 2, &v, 2);
          }
        }
      }
      CheckDx(mTexture1->Unlock(), "Texture Unlock");
      CheckDx(mDevice->SetTexture(0, mTexture1), "SetTexture theTexture");
      // Pixel centres lie on whole coordinates in Direct3D 7, so the half-pixel shift makes each
      // pixel sample the centre of one texel. Without it, filtering could blend neighbouring
      // stripes.
      const float X = static_cast<float>(x + tx) - 0.5f, Y = static_cast<float>(y + ty) - 0.5f;
      auto vertex = [&](float vx, float vy, float u, float v) { return MakeTLVertex(vx, vy, color, u, v); };
      const TLVertex quad[4] = {vertex(X, Y, 0, 0), vertex(X, Y + 64, 0, 1), vertex(X + 64, Y, 1, 0),
                                vertex(X + 64, Y + 64, 1, 1)};
      CheckDx(mDevice->DrawPrimitive(platform::Primitive::kTriangleStrip, platform::kFvfTLVertex, quad, 4),
              "DrawPrimitive");
      CheckDx(mDevice->SetTexture(0, nullptr), "SetTexture NULL");
    }
}

// Call after EndScene. Converts the surface to opaque ARGB in mReadBack, whatever its channel
// masks are.
void D3DTester::ReadBack() {
  CheckDx(mDisplay->Check(platform::DisplayCall::kLock), "CopyPrimary Lock");
  platform::SurfaceLock lock;
  CheckDx(mRenderSurface->Lock(lock), "CopyPrimary Lock");
  const uint32_t depth = lock.mFormat.mBitCount;
  if (depth != 16 && depth != 32) {
    // The throw would skip the unlock at the end, so the surface is unlocked here.
    mRenderSurface->Unlock();
    throw TestException(depth == 24 ? "Can't test 24-bit mode." : "Invalid Color Depth");
  }
  const int32_t w = std::min(lock.mWidth, mReadBack.GetWidth()), h = std::min(lock.mHeight, mReadBack.GetHeight());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Zeroed because a 16-bit pixel fills only two of the four bytes.
      uint32_t p = 0;
      std::memcpy(&p, lock.mBits + static_cast<size_t>(y) * static_cast<size_t>(lock.mPitch) + static_cast<size_t>(x) * (depth / 8),
                  depth / 8);
      mReadBack.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(mReadBack.GetWidth()) + static_cast<size_t>(x)] =
          0xFF000000u | Channel(p, lock.mFormat.mRedMask, 23) | Channel(p, lock.mFormat.mGreenMask, 15) |
          Channel(p, lock.mFormat.mBlueMask, 7);
    }
  mRenderSurface->Unlock();
}

// Looks at the top left 10 x 10 pixels, well inside the drawn square. A single pixel beyond the
// limit fails the test; pixels that are close enough but not identical only cause the warning.
bool D3DTester::CheckUniform(uint32_t expected, const char* failure, const char* warning) {
  int32_t wrong = 0;
  bool allEqual = true;
  const uint32_t first = mReadBack.At(0, 0);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      const uint32_t p = mReadBack.At(x, y);
      if (ColorDistance(p, expected) > 768) ++wrong;
      allEqual = allEqual && p == first;
    }
  if (wrong > 0) return Fail(failure);
  if (!allEqual) Warn(warning);
  return true;
}

// Limited to the 62 x 62 pixels the shifted square covers. A wrong stripe only warns, so this
// returns true either way.
bool D3DTester::CheckStripes() {
  for (int32_t y = 0; y < 62; ++y)
    for (int32_t x = 0; x < 62; ++x)
      if (ColorDistance(mReadBack.At(x, y), (x & 1) != 0 ? 0xFFFFFFu : 0u) > 768) return Warn("Clip problem detected.");
  return true;
}

}  // namespace Orvo
