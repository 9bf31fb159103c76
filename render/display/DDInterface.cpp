/*
 * Starts the display, owns its surfaces and puts finished frames on the screen. StartDisplay
 * releases what was there, picks a 3D system, may test it, creates the surfaces, and derives the
 * channel masks and lookup tables from the primary; only then does it set mReady, without which
 * Present refuses. Present hands the frame to the 3D system, shows a surface in place, or copies
 * onto the primary. mShownInPlace ties those last two together, since a partial copy needs the
 * picture last shown. Methods holding mLock call others that take it again, so the lock must allow
 * the same thread to re-enter.
 */
#include "render/display/DDInterface.h"

#include <bit>

#include "core/debug/DebugTrace.h"
#include "render/d3d/D3DInterface.h"
#include "render/d3d/D3DTester.h"
#include "platform/gl/GlSystem.h"
#include "platform/gl/ProcessorRenderer.h"
#include "platform/soft3d/Soft3DSystem.h"
#include "render/display/DDImage.h"
#include "render/d3d/D3DGraphicsPath.h"
#include "render/graphics/Graphics3DPath.h"

namespace Orvo {

bool gDisplayRgbOrder = false;
std::string gLast3DError;

namespace {

using platform::DisplayCall;
using platform::kDisplayOk;

void TraceSize(const wchar_t* format, int32_t width, int32_t height, const Ratio& aspect) {
  DebugTrace(format, static_cast<unsigned long>(width), static_cast<unsigned long>(height), aspect.mNumerator,
             aspect.mDenominator);
}

// Expects the set bits to be contiguous. 0xF800 has 11 zeros below and 16 above, so shift is 11
// and bits is 31 - 16 - 11 + 1 = 5. A zero mask leaves both outputs untouched.
void MaskBits(uint32_t mask, int32_t& bits, int32_t& shift) {
  if (mask == 0) return;
  shift = std::countr_zero(mask);
  bits = 31 - std::countl_zero(mask) - shift + 1;
}

// Maps the sum of two channel values to the sum capped at the channel's maximum. For 5 bits the
// maximum is 31 and there are 63 entries, 0 to 62, enough for 31 + 31; entry 45 holds 31. A width
// outside 1 to 16 gives an empty table.
std::vector<int32_t> SaturationTable(int32_t bits) {
  if (bits <= 0 || bits > 16) return {};
  const int32_t max = (1 << bits) - 1;
  std::vector<int32_t> table(static_cast<size_t>((1 << (bits + 1)) - 1));
  for (size_t i = 0; i < table.size(); ++i) table[i] = std::min(static_cast<int32_t>(i), max);
  return table;
}

}  // namespace

DisplayPixelFormat NativeDisplay::GetPixelFormat() const {
  DisplayPixelFormat f;
  f.mRedMask = mRedMask;
  f.mGreenMask = mGreenMask;
  f.mBlueMask = mBlueMask;
  f.mRedBits = mRedBits;
  f.mGreenBits = mGreenBits;
  f.mBlueBits = mBlueBits;
  f.mRedShift = mRedShift;
  f.mGreenShift = mGreenShift;
  f.mBlueShift = mBlueShift;
  return f;
}

// Case is ignored for the letters A to Z only, independent of the locale. Unknown text returns
// false and leaves out as it was, so a caller can set a default beforehand.
bool ParseDevice3DChoice(const std::string& text, Device3DChoice& out) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "auto") out = Device3DChoice::kAuto;
  else if (lower == "software") out = Device3DChoice::kSoftware;
  else if (lower == "opengl") out = Device3DChoice::kOpenGl;
  else return false;
  return true;
}

// Only an explicit wish for OpenGL can end with no system at all; the automatic choice falls back
// to software. The renderer's name counts only for the automatic choice, so an explicit OpenGL
// choice keeps even a renderer that runs on the processor. mWhy is filled only when a working
// context is turned down.
Device3DDecision DecideDevice3D(Device3DChoice choice, bool haveContext, const std::string& renderer) {
  Device3DDecision d;
  switch (choice) {
    case Device3DChoice::kSoftware: d.mSystem = Device3DSystem::kSoftware; break;
    case Device3DChoice::kOpenGl: d.mSystem = haveContext ? Device3DSystem::kOpenGl : Device3DSystem::kNone; break;
    case Device3DChoice::kAuto:
      if (!haveContext) {
        d.mSystem = Device3DSystem::kSoftware;
      } else if (platform::IsProcessorRenderer(renderer)) {
        // Such a driver's threads spend more per frame than our own
        // rasteriser does, and hold several times the memory.
        d.mSystem = Device3DSystem::kSoftware;
        d.mWhy = "the OpenGL renderer \"" + renderer + "\" draws on the processor";
      } else {
        d.mSystem = Device3DSystem::kOpenGl;
      }
      break;
  }
  return d;
}

// With positive denominators this is true exactly when b is the narrower shape. For a = 16:9 and b
// = 4:3, 9 * 4 / 3 = 12 is below 16, so true; with the two swapped, both tests fail and the answer
// is false. A zero denominator also gives false.
bool AspectsDiffer(const Ratio& a, const Ratio& b) {
  if (a.mDenominator == 0 || b.mDenominator == 0) return false;
  return a.mDenominator * b.mNumerator / b.mDenominator < a.mNumerator ||
         b.mNumerator < a.mNumerator * b.mDenominator / a.mDenominator;
}

// m3DSystem takes its first value from mOwn3DSystem. Members are initialised in the order of their
// declaration, so mOwn3DSystem has to be declared before it.
DDInterface::DDInterface(DisplayServices* services, platform::DisplayDevice* device)
    : mServices(services),
      mDevice(device),
      mOwn3DSystem(std::make_unique<platform::Soft3DSystem>()),
      m3DSystem(mOwn3DSystem.get()),
      mD3D(std::make_unique<D3DInterface>()),
      mGraphicsPath(std::make_unique<D3DGraphicsPath>(this)) {
  SetGraphics3DPath(mGraphicsPath.get());
}

// ReleaseSurfaces still uses mD3D, so it runs before mD3D goes. m3DSystem is cleared before the
// OpenGL system it may point to is destroyed. The global graphics path and error services are
// reset only if they are still the ones set from here, so another owner's registration survives.
DDInterface::~DDInterface() {
  ReleaseSurfaces();
  if (m3DSystem == mGlSystem.get()) m3DSystem = nullptr;
  mGlSystem.reset();
  if (GetGraphics3DPath() == mGraphicsPath.get()) SetGraphics3DPath(nullptr);
  if (GetD3DErrorServices() == mServices) SetD3DErrorServices(nullptr);
  mD3D.reset();
  mTester.reset();
  mImages.clear();
}

void DDInterface::ReleaseImageTextures(MemoryImage* image) { mD3D->ReleaseImageTextures(image); }

std::string DDInterface::GetResultName(DisplayResult result) {
  switch (result) {
    case RESULT_OK: return "RESULT_OK";
    case RESULT_FAIL: return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL: return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL: return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL: return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL: return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH: return "RESULT_INVALID_COLORDEPTH";
    default: return "RESULT_UNKNOWN";
  }
}

// True means failure, so callers can return straight from the if. A success leaves the previous
// mLastError in place.
bool DDInterface::CheckDxResult(const char* step, int32_t result) {
  if (result >= 0) return false;
  mLastError = std::string(step) + ": " + platform::DisplayResultText(result);
  return true;
}

// Works only while mHaveDevice is set. out is emptied first, so after a failure the caller holds
// no surface.
int32_t DDInterface::CreateSurface(const SurfaceDesc& desc, platform::SurfacePtr& out) {
  platform::ScopedLock lock(&mLock);
  out.reset();
  if (mDevice == nullptr || !mHaveDevice) return platform::kDisplayGenericError;
  const int32_t result = mDevice->CreateSurface(desc.mWidth, desc.mHeight, desc.mMemory, out);
  if (result < 0) return result;
  const platform::SurfaceFormat primary = mDevice->GetSettings().mPrimaryFormat;
  // True when blue has the lowest mask and red the highest, as with 0xFF, 0xFF00 and 0xFF0000. The
  // global is refreshed by each surface that is created.
  gDisplayRgbOrder = primary.mBlueMask < primary.mGreenMask && primary.mGreenMask < primary.mRedMask;
  // The depth tested is the primary's, not that of the new surface; at a depth other than 16 or 32
  // the surface just made is given back.
  if (primary.mBitCount != 16 && primary.mBitCount != 32) {
    out.reset();
    return platform::kDisplayInvalidPixelFormat;
  }
  return result;
}

void DDInterface::ClearSurface(platform::DisplaySurface* surface) {
  if (surface == nullptr) return;
  platform::SurfaceLock lock;
  if (surface->Lock(lock) != kDisplayOk) return;
  // The row length comes from mRGBBitCount, which StartDisplay sets: a width of 640 at 16 bits
  // clears 1280 bytes. Going row by row leaves any padding between width and pitch alone, and the
  // minimum keeps a fill inside its row.
  const size_t rowBytes = static_cast<size_t>(mRGBBitCount / 8) * static_cast<size_t>(surface->GetWidth());
  for (int32_t y = 0; y < lock.mHeight; ++y)
    std::fill_n(lock.mBits + static_cast<size_t>(y) * static_cast<size_t>(lock.mPitch),
                std::min(rowBytes, static_cast<size_t>(lock.mPitch)), uint8_t{0});
  surface->Unlock();
}

// Needs the masks and bit counts to be set already, so StartDisplay calls it after MaskBits.
void DDInterface::BuildTables() {
  mRedAddTable = SaturationTable(mRedBits);
  mGreenAddTable = SaturationTable(mGreenBits);
  mBlueAddTable = SaturationTable(mBlueBits);
  mChannelScaleTable.assign(3 * 256, 0);
  const uint32_t masks[3] = {mRedMask, mGreenMask, mBlueMask};
  // Turns an 8-bit value into channel bits already in place, at c * 256 + v. For a green mask of
  // 0x07E0 and v = 128, 128 * 2016 / 255 = 1011, and masking leaves 992, which is 31 of 63. The
  // 64-bit product leaves room for a mask in the top byte.
  for (size_t c = 0; c < 3; ++c)
    for (uint32_t v = 0; v < 256; ++v)
      mChannelScaleTable[c * 256 + v] = static_cast<int32_t>(static_cast<uint32_t>(
          (static_cast<uint64_t>(v) * masks[c] / 255u) & masks[c]));
}

// Stops at the first step that fails and leaves mReady false. Surfaces made up to that point stay
// until the next ReleaseSurfaces, which a new start or the destructor calls.
DisplayResult DDInterface::StartDisplay(void* window, bool windowed) {
  platform::ScopedLock lock(&mLock);
  mReady = false;
  ReleaseSurfaces();

  if (CheckDxResult("DirectDrawCreateEx", mDevice->Check(DisplayCall::kCreate))) return RESULT_DD_CREATE_FAIL;
  if (CheckDxResult("QueryrInterface IID_IDirectDraw", mDevice->Check(DisplayCall::kQueryInterface)))
    return RESULT_DD_CREATE_FAIL;
  // Has to be set before the first CreateSurface, which refuses without it; it also tells
  // ReleaseSurfaces to reset the cooperative level.
  mHaveDevice = true;

  // The system must be chosen before the test, which runs on m3DSystem, and the test must come
  // before the surfaces, because it can change m3DPath and with it the memory they are created in.
  Choose3DSystem(window);
  if (RunHardwareTest(window) && mTester->IsNewResult()) mServices->OnNewHardwareTestResult();

  mWindow = window;
  mWidth = mServices->GetAppWidth();
  mHeight = mServices->GetAppHeight();
  mAspect.Set(mWidth, mHeight);
  mDesktopWidth = mDevice->GetSettings().mDesktopWidth;
  mDesktopHeight = mDevice->GetSettings().mDesktopHeight;
  // Full screen fills the window as it really is, which is the desktop
  // unless the request for the desktop's size was not granted.
  int32_t fullScreenWidth = 0, fullScreenHeight = 0;
  if (!windowed && mServices->GetFullScreenSize(&fullScreenWidth, &fullScreenHeight) && fullScreenWidth > 0 &&
      fullScreenHeight > 0) {
    mDesktopWidth = fullScreenWidth;
    mDesktopHeight = fullScreenHeight;
  }
  mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
  // The display starts out equal to the application's size; only the full-screen aspect branch
  // below changes it.
  mDisplayWidth = mWidth;
  mDisplayHeight = mHeight;
  mDisplayAspect = mAspect;
  mAspectAdjusted = false;
  mPresentX = mPresentY = 0;
  mPresentWidth = mWidth;
  mPresentHeight = mHeight;
  mServices->SetScreenRect(IntRect(0, 0, mWidth, mHeight));
  mColorDepth = mServices->GetColorDepth();
  mIsWindowed = windowed;
  TraceSize(L"Application requests %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect);

  const platform::SurfaceMemory drawMemory =
      m3DPath ? platform::SurfaceMemory::kVideo : platform::SurfaceMemory::kSystem;
  if (!windowed && !mServices->IsWindows8OrLater()) {
    TraceSize(L"Desktop is           %4lu x %4lu [%2d:%2d]\n", mDesktopWidth, mDesktopHeight, mDesktopAspect);
    if (m3DPath && AspectsDiffer(mDesktopAspect, mAspect)) {
      mDisplayWidth = mDesktopWidth;
      mDisplayHeight = mDesktopHeight;
      mDisplayAspect = mDesktopAspect;
      mAspectAdjusted = true;
      mPresentY = 0;
      mPresentHeight = mDesktopHeight;
      // Keeps the full desktop height and centres the picture. An 800 x 600 application on a 1920
      // x 1080 desktop gets a width of 1080 * 800 / 600 = 1440 and starts at (1920 - 1440) / 2 =
      // 240. This fits because AspectsDiffer is true only for an application narrower than the
      // desktop.
      mPresentWidth = mHeight > 0 ? mDesktopHeight * mWidth / mHeight : 0;
      mPresentX = (mDesktopWidth - mPresentWidth) / 2;
    }
    TraceSize(L"Display is           %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect);
    if (CheckDxResult("SetCooperativeLevel FullScreen", mDevice->SetCooperativeLevel(true)))
      return RESULT_EXCLUSIVE_FAIL;
    if (CheckDxResult("SetDisplayMode FullScreen", mDevice->SetDisplayMode(mDisplayWidth, mDisplayHeight, mColorDepth)))
      return RESULT_DISPCHANGE_FAIL;
    if (CheckDxResult("CreateSurface FullScreen Primary",
                      mDevice->CreatePrimary(mDisplayWidth, mDisplayHeight, mPrimarySurface)))
      return RESULT_SURFACE_FAIL;
    if (CheckDxResult("GetAttachedSurface", mDevice->GetAttachedBackBuffer(*mPrimarySurface, mBackSurface)))
      return RESULT_SURFACE_FAIL;
    // Present draws only inside the centred rectangle, so the bars at the sides have to be filled
    // once here, on both surfaces.
    if (mAspectAdjusted) {
      mPrimarySurface->FillRaw(nullptr, 0);
      mBackSurface->FillRaw(nullptr, 0);
    }
    if (CheckDxResult("CreateSurface FullScreen DrawSurface",
                      CreateSurface(SurfaceDesc{mWidth, mHeight, drawMemory}, mDrawSurface)))
      return RESULT_SURFACE_FAIL;
    if (CheckDxResult("CreateClipper FullScreen", mDevice->Check(DisplayCall::kCreateClipper))) return RESULT_FAIL;
  } else {
    DebugTrace(L"Hack aspect is                   [%2d:%2d]\n", mServices->GetAspectRatio().mNumerator,
               mServices->GetAspectRatio().mDenominator);
    TraceSize(L"Window is            %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect);
    mDevice->SetCooperativeLevel(false);
    int32_t primary = mDevice->CreatePrimary(mDisplayWidth, mDisplayHeight, mPrimarySurface);
    if (primary >= 0) {
      const uint32_t depth = mDevice->GetSettings().mPrimaryFormat.mBitCount;
      if (depth != 16 && depth != 32) {
        mPrimarySurface.reset();
        return RESULT_INVALID_COLORDEPTH;
      }
    }
    // The device may refuse the format itself instead of handing out a primary of the wrong depth;
    // both cases give the caller the same result.
    if (primary == platform::kDisplayInvalidPixelFormat) return RESULT_INVALID_COLORDEPTH;
    if (CheckDxResult("CreateSurface Windowed Primary", primary)) return RESULT_SURFACE_FAIL;
    if (CheckDxResult("CreateSurface Windowed DrawSurface",
                      CreateSurface(SurfaceDesc{mWidth, mHeight, drawMemory}, mDrawSurface)))
      return RESULT_SURFACE_FAIL;
    if (CheckDxResult("CreateClipper Windowed", mDevice->Check(DisplayCall::kCreateClipper))) return RESULT_FAIL;
  }
  TraceSize(L"Draw buffer is       %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect);

  uint32_t hz = 0;
  const int32_t frequency = mDevice->GetMonitorFrequency(hz);
  // An unreadable or low rate becomes 60 and a rate above 100 becomes 100, and either marks
  // vertical sync as broken. This also keeps hz from being zero in the division below, where 60
  // gives 16 whole milliseconds.
  if (frequency < 0 || hz < 60) {
    mServices->SetVSyncBroken(true);
    hz = 60;
  } else if (hz > 100) {
    mServices->SetVSyncBroken(true);
    hz = 100;
  }
  mRefreshRate = hz;
  mMillisPerRefresh = 1000 / hz;

  if (CheckDxResult("CreateSurface OldCursorArea",
                    CreateSurface(SurfaceDesc{mCursorWidth, mCursorHeight, platform::SurfaceMemory::kSystem},
                                  mOldCursorArea)))
    return RESULT_SURFACE_FAIL;
  if (CheckDxResult("CreateSurface NewCursorArea",
                    CreateSurface(SurfaceDesc{mCursorWidth, mCursorHeight, platform::SurfaceMemory::kSystem},
                                  mNewCursorArea)))
    return RESULT_SURFACE_FAIL;
  // The image adopts the surface created just above, so both cursor surfaces must exist before
  // their images do.
  mOldCursorAreaImage = std::make_unique<DDImage>(this);
  mOldCursorAreaImage->AdoptSurface(mOldCursorArea);
  mOldCursorAreaImage->SetAlphaFlags(false, false);
  mNewCursorAreaImage = std::make_unique<DDImage>(this);
  mNewCursorAreaImage->AdoptSurface(mNewCursorArea);
  mNewCursorAreaImage->SetAlphaFlags(false, false);

  // The primary decides the format for the whole class: masks, shifts and tables all follow from
  // it.
  const platform::SurfaceFormat format = mPrimarySurface->GetFormat();
  if (format.mBitCount != 16 && format.mBitCount != 32) return RESULT_INVALID_COLORDEPTH;
  mRGBBitCount = format.mBitCount;
  mRedMask = format.mRedMask;
  mGreenMask = format.mGreenMask;
  mBlueMask = format.mBlueMask;
  MaskBits(mRedMask, mRedBits, mRedShift);
  MaskBits(mGreenMask, mGreenBits, mGreenShift);
  MaskBits(mBlueMask, mBlueBits, mBlueShift);
  BuildTables();

  // Called with the value it already has, for its side effects: it creates the back surface if
  // there is none yet, as in a window, and builds mScreenImage. It needs mWidth and mHeight from
  // above.
  SetDrawToVideoMemory(mDrawToVideoMemory);

  // The error services are registered before Init, so they are already in place while it runs.
  if (m3DPath) {
    SetD3DErrorServices(mServices);
    if (!mD3D->Init(this)) {
      mLastError = "3D init error: " + gLast3DError;
      return RESULT_3D_FAIL;
    }
  }
  ++mStartCount;
  // Set last, so that Present does nothing until every surface and table exists.
  mReady = true;
  return RESULT_OK;
}

// Leaves m3DSystem on the software system, the OpenGL system or null, and the reason for not using
// OpenGL, if there is one, in m3DSystemError. A context that is still alive is used again on a
// later start.
void DDInterface::Choose3DSystem(void* window) {
  // A system a test put in place stays.
  if (m3DSystem != nullptr && m3DSystem != mOwn3DSystem.get() && m3DSystem != mGlSystem.get()) return;
  // A lost context (a driver reset, a window made anew) is replaced.
  if (mGlSystem != nullptr && mGlSystem->IsLost()) mGlSystem.reset();
  const Device3DChoice choice = mServices->GetDevice3DChoice();
  // Software is the starting value, so the early returns below and the software case leave a
  // usable system behind.
  m3DSystem = mOwn3DSystem.get();
  m3DSystemError.clear();
  if (choice == Device3DChoice::kSoftware) {
    mGlSystem.reset();
    return;
  }
  // Once the automatic choice has passed over a renderer on the processor,
  // later starts do not make a context only to drop it again.
  if (choice == Device3DChoice::kAuto && !mGlPassedOver.empty()) {
    // Dropping the context here is harmless to m3DSystem, which already points to the software
    // system.
    mGlSystem.reset();
    m3DSystemError = mGlPassedOver;
    return;
  }
  if (mGlSystem == nullptr && window != nullptr) {
    mGlSystem = platform::GlSystem::Create(static_cast<platform::Window*>(window), m3DSystemError);
  } else if (mGlSystem == nullptr) {
    m3DSystemError = "no window";
  }
  // Only the OpenGL system is kept there.
  const std::string renderer =
      mGlSystem != nullptr ? static_cast<platform::GlSystem*>(mGlSystem.get())->GetRendererName() : "";
  const Device3DDecision decision = DecideDevice3D(choice, mGlSystem != nullptr, renderer);
  // mWhy is set only when the automatic choice rejects a renderer, so mGlPassedOver stays empty
  // after a mere failure to create a context, and the next start tries again.
  if (!decision.mWhy.empty()) mGlPassedOver = m3DSystemError = decision.mWhy;
  switch (decision.mSystem) {
    case Device3DSystem::kOpenGl:
      DebugTrace(L"3D system: OpenGL, %hs\n", renderer.c_str());
      m3DSystem = mGlSystem.get();
      break;
    case Device3DSystem::kSoftware:
      if (!decision.mWhy.empty()) DebugTrace(L"3D system: software, %hs\n", decision.mWhy.c_str());
      mGlSystem.reset();
      break;
    case Device3DSystem::kNone:
      // With no system at all the pointer is null, which Present checks for before using it.
      m3DSystem = nullptr;
      m3DSystemError = "no OpenGL: " + m3DSystemError;
      break;
  }
}

// Runs at most once in the life of this object, as mTester is kept. The return value says whether
// the test ran, not whether it passed.
bool DDInterface::RunHardwareTest(void* window) {
  if (mTester != nullptr) return false;
  if (!mServices->IsTest3D() && !mServices->IsAutoEnable3D()) return false;
  mTester = std::make_unique<D3DTester>();
  mTester->SetVideoMemoryRequirements(mServices->GetMinVideoMemory(), mServices->GetRecommendedVideoMemory());
  mTester->Run(mDevice, m3DSystem, window, mServices);
  const bool failed = !mTester->GetFailureReason().empty();
  const bool warned = !mTester->GetWarning().empty();
  // A clean result turns the 3D path on only with automatic enabling. A failure turns it off in
  // every case, but a warning does so only when the result is new; a warning known from before
  // leaves the setting as it was.
  if (mServices->IsAutoEnable3D() && !failed && !warned) m3DPath = true;
  if (failed) m3DPath = false;
  if (mTester->IsNewResult() && (failed || warned)) m3DPath = false;
  return true;
}

// Replaces mScreenImage with one on the back surface or on the draw surface. If no back surface
// can be created, the flag falls back to false and drawing stays on the draw surface.
void DDInterface::SetDrawToVideoMemory(bool on) {
  platform::ScopedLock lock(&mLock);
  mDrawToVideoMemory = on;
  // In full screen the back surface already came with the primary, so this creates one only where
  // that is missing.
  if (!mBackSurface) {
    if (CreateSurface(SurfaceDesc{mWidth, mHeight, platform::SurfaceMemory::kVideo}, mBackSurface) < 0)
      mDrawToVideoMemory = false;
  }
  mScreenImage.reset();
  mScreenImage = std::make_unique<DDImage>(this);
  mScreenImage->AdoptSurface(mDrawToVideoMemory ? mBackSurface : mDrawSurface);
  mScreenImage->SetVideoMemoryFlags(mDrawToVideoMemory);
  mScreenImage->SetAlphaFlags(false, false);
}

// The set holds plain pointers and deletes nothing; RemoveImage takes an image out again.
void DDInterface::AddImage(DDImage* image) {
  platform::ScopedLock lock(&mLock);
  mImages.insert(image);
}

void DDInterface::RemoveImage(DDImage* image) {
  platform::ScopedLock lock(&mLock);
  mImages.erase(image);
}

// Textures go first, then the images, then the surfaces they adopted. It can be called again with
// nothing left to release, as StartDisplay does on a first start.
void DDInterface::ReleaseSurfaces() {
  platform::ScopedLock lock(&mLock);
  mReady = false;
  mD3D->ReleaseAllTextures();
  mOldCursorAreaImage.reset();
  mNewCursorAreaImage.reset();
  mOldCursorArea.reset();
  mNewCursorArea.reset();
  mScreenImage.reset();
  // This is a second hold on a frame surface, so it has to be let go along with the surface
  // itself.
  mShownInPlace.reset();
  mDrawSurface.reset();
  mBackSurface.reset();
  mPrimarySurface.reset();
  if (mHaveDevice) mDevice->SetCooperativeLevel(false);
  mHaveDevice = false;
}

// Returns true only when the image changes, so a caller can skip work for the same one. The
// pointer is stored without taking ownership.
bool DDInterface::SetCursorImage(Image* image) {
  platform::ScopedLock lock(&mLock);
  if (image == mCursorImage) return false;
  mCursorImage = image;
  return true;
}

// The wanted position changes at once. The drawn position follows only outside a present; on the
// 3D path, Present itself takes over the wanted position before ending the scene.
void DDInterface::SetCursorPos(int32_t x, int32_t y) {
  mCursorX = x;
  mCursorY = y;
  if (!mPresenting) {
    platform::ScopedLock lock(&mLock);
    mDrawnCursorX = mCursorX;
    mDrawnCursorY = mCursorY;
  }
}

// Returns true when the frame was shown. mPresenting is set for the duration and has to be cleared
// on every way out, including the early returns.
bool DDInterface::Present(const IntRect* rect) {
  platform::ScopedLock lock(&mLock);
  if (!mReady) return false;
  mPresenting = true;
  if (m3DPath) {
    // A recorded 3D error costs this one frame and switches the 3D path off, so the next call goes
    // on to the surface branches.
    if (!gLast3DError.empty()) {
      mPresenting = false;
      m3DPath = false;
      return false;
    }
    mDrawnCursorX = mCursorX;
    mDrawnCursorY = mCursorY;
    mD3D->EndScene();
    // The system then shows the whole frame and rect plays no part; PresentBy3DSystem clears
    // mPresenting itself.
    if (m3DSystem != nullptr && m3DSystem->PresentsFrames()) return PresentBy3DSystem();
  }
  platform::SurfaceRect source{0, 0, mWidth, mHeight};
  platform::SurfaceRect dest{mPresentX, mPresentY, mPresentX + mPresentWidth, mPresentY + mPresentHeight};
  // A partial rectangle is used only when nothing is scaled, as source and destination are then
  // the same. With an adjusted aspect the whole frame is drawn instead.
  if (rect != nullptr && !mAspectAdjusted) {
    source = platform::SurfaceRect{rect->mX, rect->mY, rect->mX + rect->mWidth, rect->mY + rect->mHeight};
    dest = source;
  }
  // The window's client area is the primary itself: no screen offset.

  bool failed = false;
  if (mIsWindowed || mServices->IsWindows8OrLater()) {
    const platform::SurfacePtr& frame = mDrawToVideoMemory ? mBackSurface : mDrawSurface;
    int32_t result = mDevice->Check(DisplayCall::kBlt);
    // The whole frame onto a primary of its size: show the frame itself.
    const bool whole = source.mLeft == 0 && source.mTop == 0 && source.mRight == frame->GetWidth() &&
                       source.mBottom == frame->GetHeight() && frame->GetWidth() == mPrimarySurface->GetWidth() &&
                       frame->GetHeight() == mPrimarySurface->GetHeight() && dest.mLeft == 0 && dest.mTop == 0 &&
                       dest.mRight == source.mRight && dest.mBottom == source.mBottom;
    if (result >= 0) result = whole ? PresentInPlace(frame) : CopyToPrimary(dest, frame, source);
    failed = CheckDxResult("Redraw Windowed", result);
  } else if (!mServices->IsInPopup() && mServices->IsFlipAllowed()) {
    int32_t result = kDisplayOk;
    // The back surface is what gets shown, unless the whole draw surface can stand in for it. If
    // drawing already goes to video memory, the back surface holds the frame and nothing needs
    // copying.
    const platform::SurfacePtr* shown = &mBackSurface;
    if (!mDrawToVideoMemory) {
      result = mDevice->Check(DisplayCall::kBlt);
      const bool whole = source.mLeft == 0 && source.mTop == 0 && source.mRight == mWidth &&
                         source.mBottom == mHeight && dest.mLeft == 0 && dest.mTop == 0 &&
                         dest.mRight == mWidth && dest.mBottom == mHeight;
      if (whole) {
        // The whole frame unscaled: the draw surface is shown itself, as
        // copying it into the back buffer would only show the same picture.
        shown = &mDrawSurface;
      } else if (result >= 0) {
        // After the draw surface was shown in place the back buffer is stale:
        // the rest of it takes that picture (as it is now) first.
        if (mShownInPlace == mDrawSurface) result = mBackSurface->Blt(nullptr, *mDrawSurface, nullptr, false);
        // With an adjusted aspect this is where the scaling happens: an 800 x 600 frame fills
        // columns 240 to 1680 of a 1920-wide back surface.
        if (result >= 0) result = mBackSurface->Blt(&dest, *mDrawSurface, &source, false);
      }
    }
    // A flip that keeps the back buffer's content: the front would get a
    // copy, so the back buffer (or the frame) is shown as it is.
    if (result >= 0) result = PresentInPlace(*shown);
    mPresenting = false;
    failed = CheckDxResult("Redraw FullScreen Flip", result);
  } else {
    // During a popup, or when flips are not allowed, the draw surface is copied onto the visible
    // primary instead of being flipped in.
    int32_t result = mDevice->Check(DisplayCall::kBlt);
    if (result >= 0) result = CopyToPrimary(dest, mDrawSurface, source);
    failed = CheckDxResult("Redraw FullScreen Blt", result);
  }
  mPresenting = false;
  return !failed;
}

// Shows a surface without copying it into the primary, whose own pixels are then out of date.
// mShownInPlace records this for later partial copies, and only after success, so a failed present
// leaves the old record standing.
int32_t DDInterface::PresentInPlace(const platform::SurfacePtr& frame) {
  // As the copy it stands for, a locked surface refuses.
  if (frame->IsLocked() || mPrimarySurface->IsLocked()) return platform::kDisplaySurfaceBusy;
  const int32_t result = mDevice->PresentPrimary(*frame);
  if (result >= 0) mShownInPlace = frame;
  return result;
}

int32_t DDInterface::CopyToPrimary(const platform::SurfaceRect& dest, const platform::SurfacePtr& source,
                                   const platform::SurfaceRect& sourceRect) {
  // A copy onto part of the primary keeps the rest as last shown; after a
  // frame shown in place that is the shown surface's picture (as it is now:
  // drawing since then shows in the rest too).
  if (mShownInPlace != nullptr) {
    const int32_t result = mPrimarySurface->Blt(nullptr, *mShownInPlace, nullptr, false);
    if (result < 0) return result;
    // Cleared only after the full copy has worked, so after a failure the next call tries it
    // again.
    mShownInPlace.reset();
  }
  // The copy changes only the primary's pixels; PresentPrimary then puts them on screen, and is
  // skipped if the copy failed.
  int32_t result = mPrimarySurface->Blt(&dest, *source, &sourceRect, false);
  if (result >= 0) result = mDevice->PresentPrimary(*mPrimarySurface);
  return result;
}

// The card shows the whole frame letterboxed in the window and swaps; the
// window's pointer mapping uses the same letterbox.
bool DDInterface::PresentBy3DSystem() {
  // Picks the same surface that mScreenImage draws to, so the frame shown is the one last drawn.
  const platform::SurfacePtr& frame = mDrawToVideoMemory ? mBackSurface : mDrawSurface;
  int32_t result = mDevice->Check(DisplayCall::kFlip);
  if (result >= 0)
    result = m3DSystem->Present(frame, platform::SurfaceRect{0, 0, mWidth, mHeight}, mServices->WantsVSync());
  mPresenting = false;
  // The step name follows the same condition as the branches in Present, so mLastError reads the
  // same whichever route showed the frame.
  return !CheckDxResult(mIsWindowed || mServices->IsWindows8OrLater() ? "Redraw Windowed" : "Redraw FullScreen Flip",
                        result);
}

}  // namespace Orvo
