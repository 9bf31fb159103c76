// Drawing a frame on the 2D path only over the rows that changed: the
// widgets and the overlays are recorded, compared with the last frame's
// record, and drawn into the screen over the rows where the two differ.
// A still location whose glow and particles move in a few rows then costs
// those rows, not the whole screen; the whole-frame path in DrawFrame stays
// as the reference this is tested against.
#include "app/AppBase.h"
#include "app/SceneServices.h"
#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"
#include "platform/system/Clock.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/graphics/Graphics.h"
#include "render/image/FrameRecord.h"

namespace Orvo {
namespace {

// Changed areas closer than this many rows and columns are drawn as one:
// each area draws every command that reaches it again.
constexpr int32_t kAreaGap = 16;

}  // namespace

bool OrvoAppBase::DrawsChangedRows() {
  if (!mDrawChangedRows || !mDisplay || !mWidgetManager || Is3DAccelerated()) return false;
  DDImage* screen = mDisplay->GetScreenImage();
  return screen != nullptr && mWidgetManager->mImage == screen && screen->GetWidth() > 0 &&
         screen->GetHeight() > 0;
}

bool OrvoAppBase::DrawFrameChangedRows(uint32_t now, int32_t overlayX, int32_t overlayY, bool overlayPointerOver,
                                       bool timedPresent, bool changed) {
  DDImage* screen = mDisplay->GetScreenImage();
  WidgetManager& manager = *mWidgetManager;
  // The same decisions as the whole frame: what it draws, and whether it
  // presents (then with the overlays over the widgets).
  if (mOverlayDrawn &&
      (overlayX != mOverlayX || overlayY != mOverlayY || manager.mDirty || timedPresent || mForceDraw)) {
    manager.MarkAllDirty();
  }
  bool drawn = false;
  for (const Widget* child : manager.mWidgets) drawn = drawn || (child->mVisible && child->mDirty);
  const bool present = (drawn || timedPresent || mForceDraw) && static_cast<int32_t>(now - mNextDrawTick.load()) >= 0;
  if (!drawn && !present) {
    // Nothing to draw; the pass still ends as every draw pass does.
    mDrawing = true;
    manager.DrawScreen();
    mDrawing = false;
    mLastDrawEmpty = true;
    mNeedDraw = false;
    return false;
  }

  const int32_t width = screen->GetWidth();
  const int32_t height = screen->GetHeight();
  if (!mFrameNow || mFrameScreen != screen || mFrameNow->GetWidth() != width || mFrameNow->GetHeight() != height) {
    mFrameNow = std::make_unique<FrameRecord>(screen, width, height);
    mFrameLast = std::make_unique<FrameRecord>(screen, width, height);
    mFrameLastValid = false;
  }
  FrameRecord& record = *mFrameNow;
  record.Begin();
  mDrawing = true;
  manager.DrawScreenInto(&record);
  mDrawing = false;
  const uint32_t drawnAt = platform::TickMs();
  bool overlayDrawn = false;
  if (present) {
    if (mShowStatistics && mStatsImage) {
      Graphics g(&record);
      g.DrawImage(mStatsImage.get(), mWidth - mStatsImage->GetWidth() - 10,
                  mHeight - mStatsImage->GetHeight() - 10);
      if (mPlayingDemo && mDemoTimeImage) {
        g.DrawImage(mDemoTimeImage.get(), mWidth - mDemoTimeImage->GetWidth() - 10,
                    mHeight - mStatsImage->GetHeight() - mDemoTimeImage->GetHeight() - 15);
      }
    }
    Graphics g(&record);
    DrawDebugConsole(g);
    overlayDrawn = DrawSceneOverlay(g, static_cast<float>(overlayX), static_cast<float>(overlayY), overlayPointerOver);
    DrawDemoDialog(&g);
  }
  record.End();

  // The last frame's record tells the screen's rows only while nothing else
  // has drawn into the screen since. A frame that drew nothing leaves the
  // screen as the last one left it.
  uint64_t bits = 0;
  uint64_t surface = 0;
  screen->GetContentStamp(&bits, &surface);
  const bool lastHolds = mFrameLastValid && mFrameScreen == screen && bits == mFrameScreenBits &&
                         surface == mFrameScreenSurface;
  if (!record.Commands().empty() || !lastHolds) {
    if (!record.DrewDirectly()) {
      const DrawAreas areas = ChangedAreas(record, lastHolds ? mFrameLast.get() : nullptr, width, height, kAreaGap);
      // Each area locks only itself, so the presenter looks at it alone.
      record.Replay(areas, [screen](const DrawArea& area) {
        screen->SetLockRows(area.mTop, area.mBottom, area.mLeft, area.mRight);
      });
      screen->ClearLockRows();
      ++mChangedRowFrames;
      for (const DrawArea& area : areas) mChangedRowsDrawn += area.mBottom - area.mTop;
    }
    screen->GetContentStamp(&mFrameScreenBits, &mFrameScreenSurface);
    mFrameScreen = screen;
    mFrameNow.swap(mFrameLast);
    mFrameLastValid = true;
  }

  if (!present) {
    mLastDrawEmpty = true;
    mNeedDraw = false;
    return false;
  }
  ++mDrawCount;
  mLastDrawEmpty = false;
  if (drawn && changed) NoteDrawnChange();
  mDrawTime += static_cast<int32_t>(drawnAt - now);
  mOverlayDrawn = overlayDrawn;
  mOverlayX = overlayX;
  mOverlayY = overlayY;
  mOverlayPointerOver = overlayPointerOver;
  FinishPresent(now);
  return true;
}

}  // namespace Orvo
