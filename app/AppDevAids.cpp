// Developer aids: screenshots, the image dump, the video statistics, loading
// progress, the Alt-key filter and the developer keys.

#include <algorithm>
#include <ctime>
#include <set>
#include <vector>

#include "app/AppBase.h"
#include "app/devaids/ImageDump.h"
#include "app/devaids/Screenshot.h"
#include "app/devaids/TweakRegistry.h"
#include "app/widgets/WidgetManager.h"
#include "core/debug/Profiler.h"
#include "core/util/StringUtils.h"
#include "core/util/Timing.h"
#include "app/sound/DSoundManager.h"
#include "render/d3d/D3DTextureGrid.h"
#include "render/display/DDInterface.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

// The developer keys.
constexpr int32_t kKeyR = 'R';
// The function key codes are consecutive, so each is VK_F1 plus its number less one: F8 is seven
// past F1.
constexpr int32_t kKeyF2 = platform::VK_F1 + 1;
constexpr int32_t kKeyF3 = platform::VK_F1 + 2;
constexpr int32_t kKeyF8 = platform::VK_F1 + 7;
constexpr int32_t kKeyF10 = platform::VK_F10;
constexpr int32_t kKeyF11 = platform::VK_F11;

// Passed as a callback to the image dump and the video statistics. An image without texture data
// gives default-constructed figures instead of a null access.
TextureFigures ReadTextureFigures(const MemoryImage& image) {
  const TextureGrid* grid = image.GetTextureData();
  return grid != nullptr ? TextureFigures{grid->mFormat, grid->mTextureMemory} : TextureFigures{};
}

// The message box's icon flags.
constexpr uint32_t kIconError = 0x10;
constexpr uint32_t kIconWarning = 0x30;

}  // namespace

// Without a widget manager no key counts as held; the Ctrl and Alt tests below do the same.
bool OrvoAppBase::IsShiftKeyDown() const { return mWidgetManager && mWidgetManager->IsKeyDown(platform::VK_SHIFT); }

bool OrvoAppBase::IsCtrlKeyDown() const { return mWidgetManager && mWidgetManager->IsKeyDown(platform::VK_CONTROL); }

bool OrvoAppBase::IsAltKeyDown() const { return mWidgetManager && mWidgetManager->IsKeyDown(platform::VK_MENU); }

void OrvoAppBase::TakeScreenshot() {
  if (!WriteScreenshot(mDisplay.get(), GetAppDataFolder()).empty()) {
    // The time spent writing is not made up by extra updates.
    ResetElapsedTime();
  }
}

// Everything is marked dirty first so that DrawFrame repaints the widgets, and the picture taken
// afterwards shows the current state and not an older frame.
void OrvoAppBase::TakeDemoScreenshot() {
  if (mWidgetManager) mWidgetManager->MarkAllDirty();
  DrawFrame();
  TakeScreenshot();
}

void OrvoAppBase::DumpImages() {
  const std::string dataFolder = GetAppDataFolder();
  if (!PrepareImageDumpFolder(dataFolder)) return;
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // asctime ends its text with a newline, so the fallback is a bare newline and the line ending
  // stays the same.
  const std::string timeText = local != nullptr ? std::asctime(local) : "\n";
  // No listed image may go away before its row is written; the copies the
  // dump makes take the same (recursive) lock.
  platform::ScopedLock lock(GetImageLock());
  const std::set<MemoryImage*>& registered = GetMemoryImages();
  // The pointers are copied out so that the list stays fixed during the dump. The lock is
  // recursive and so does not stop this thread from changing the set.
  const std::vector<MemoryImage*> images(registered.begin(), registered.end());
  WriteImageDump(dataFolder, images, ReadTextureFigures, timeText);
}

void OrvoAppBase::ShowVideoStats() {
  VideoStatsInput in;
  if (mDisplay != nullptr && mDisplay->GetDevice() != nullptr) {
    // The box shows 32-bit figures: larger ones read as the largest, unwrapped.
    const platform::DisplayDevice& device = *mDisplay->GetDevice();
    const uint64_t total = device.GetTotalVideoMemory();
    const uint64_t free = device.GetSettings().mVideoMemoryBytes;
    // A total of 6442450944 bytes (6 GiB) is given as 4294967295; a bare cast would wrap it to
    // 2147483648.
    in.mVideoMemoryTotal = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
    in.mVideoMemoryFree = static_cast<uint32_t>(std::min<uint64_t>(free, UINT32_MAX));
  }
  {
    // The lock covers just this block, so it is not held while the text is built and the message
    // box shown. The count takes in each registered image, the texture list only those that have a
    // texture.
    platform::ScopedLock lock(GetImageLock());
    in.mImageCount = static_cast<int32_t>(GetMemoryImages().size());
    for (MemoryImage* image : GetMemoryImages()) {
      const ImageMemoryFigures figures = MeasureImageMemory(*image, ReadTextureFigures);
      if (figures.mHasTexture) in.mTextures.push_back(figures.mTexture);
    }
  }
  in.mAccelerated = Is3DAccelerated();
  in.mRecommended = Is3DRecommended();
  in.mSupported = Is3DSupported();
  in.mSoundCount = soundManager ? soundManager->GetNumSounds() : 0;
  MessageBoxNarrow(BuildVideoStatsText(in), "Video Stats", 0);
}

// The completed flag wins over the counters, and a start without tasks yet reads as 0. Three of
// four tasks done gives 0.75; five of four is capped at 1.
double OrvoAppBase::GetLoadingProgress() {
  if (mLoadingCompleted) return 1.0;
  if (!mLoadingStarted) return 0.0;
  // One copy serves both the zero test and the division, so the divisor is the value that was
  // tested.
  const int32_t count = mLoadingTaskCount;
  if (count == 0) return 0.0;
  const double progress = static_cast<double>(mLoadingTasksDone) / count;
  return progress < 1.0 ? progress : 1.0;
}

// 'R' is 82, so 82 - 65 + 97 gives 114, which is 'r'; a unit outside A to Z passes through
// unchanged.
bool OrvoAppBase::IsAltKeyHandled(int32_t character) {
  // Alt+Enter and Alt+R. Only ASCII letters change case here: the character
  // may be any UTF-16 unit.
  const int32_t lower = character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
  return lower == '\r' || lower == 'r';
}

// The result does not tell whether something was done: R, F2 and F3 return false even after
// acting, while F8, F10 and F11 return true.
bool OrvoAppBase::HandleDebugKey(int32_t key) {
  const bool shift = IsShiftKeyDown();
  const bool ctrl = IsCtrlKeyDown();
  switch (key) {
    case kKeyR: {
      if (!IsAltKeyDown()) return false;
      // Set before the scan, so that the scan can already report through it. The callback holds
      // this, so it may be called only while the application object lives.
      GetTweakRegistry().SetMessageBox([this](const std::string& text, const std::string& caption,
                                              TweakMessageIcon icon) {
        MessageBoxNarrow(text, caption, icon == TweakMessageIcon::kError ? kIconError : kIconWarning);
      });
      if (ScanTweakableConstants()) {
        // The cast gives null when there is no sound manager or it is of another kind; the click
        // is then played with a null mixer.
        auto* sounds = dynamic_cast<DSoundManager*>(soundManager.get());
        mTweakClick.Play(sounds != nullptr ? sounds->GetMixer() : nullptr);
      } else if (mWidgetManager) {
        // The box took the key-up events of the keys still held.
        mWidgetManager->mKeyDown.fill(0);
      }
      return false;
    }
    case kKeyF2:
      if (IsProfilerActive()) {
        ProfilerStop();
        MessageBoxNarrow(ProfilerReport(), "Perf Results", 0);
        // Reset after the box closes, so the time it stood open is not counted as elapsed.
        ResetElapsedTime();
      } else {
        ResetElapsedTime();
        ProfilerStart();
      }
      return false;
    case kKeyF3:
      if (shift) {
        // The mode alternates between 0 and 1, and with Shift the statistics end up shown even if
        // they were hidden.
        if (++mStatisticsMode >= 2) mStatisticsMode = 0;
        mShowStatistics = true;
      } else {
        mShowStatistics = !mShowStatistics;
      }
      // A full repaint is needed in both directions: hiding the statistics must also restore what
      // they covered.
      if (mWidgetManager) mWidgetManager->MarkAllDirty();
      if (mShowStatistics) {
        // Measuring starts afresh each time the figures are shown or their mode changes.
        StopwatchStart();
        ResetFpsOverlay();
      }
      return false;
    case kKeyF8:
      if (shift) {
        Set3DAcceleration(!Is3DAccelerated(), true);
        // The mode is asked for again after the switch, so the box reports what is in force, not
        // what was requested.
        MessageBoxNarrow(FormatString("3D-Mode: %s", Is3DAccelerated() ? "ON" : "OFF"), "Mode Switch", 0);
      } else {
        ShowVideoStats();
      }
      return true;
    case kKeyF10:
      if (ctrl) {
        // 0.25 has an exact binary form, so the equality test is reliable. A speed other than 0.25
        // goes to 0.25 first.
        mSpeed = mSpeed == 0.25 ? 1.0 : 0.25;
      } else if (shift) {
        mStepMode = 0;
        // Without the reset, the time spent in step mode would count as elapsed once normal
        // running resumes.
        ResetElapsedTime();
      } else {
        mStepMode = 1;
      }
      return true;
    case kKeyF11:
      if (shift) {
        DumpImages();
      } else {
        TakeScreenshot();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace Orvo
