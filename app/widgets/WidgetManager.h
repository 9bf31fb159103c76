#pragma once
// The root of the widget tree and the single entry point for its input,
// updates and drawing: keyboard focus, the widget under the mouse, the mouse
// capture, modal states that shut out the widgets below a modal widget, the
// keys held down and the overlays drawn after the main pass.
#include <array>
#include <climits>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>
#include "app/widgets/WidgetContainer.h"

namespace Orvo {

class Graphics;
class Image;
class MemoryImage;
class WidgetHost;

struct ModalRecord {
  Widget* mModalWidget = nullptr;
  Widget* mPrevBaseModalWidget = nullptr;
  Widget* mPrevFocusWidget = nullptr;
  FlagsMod mPrevBelowModalFlagsMod;
};

class WidgetManager : public WidgetContainer {
 public:
  static constexpr int32_t kKeyCount = 255;
  static constexpr int32_t kKeyTab = 9;
  static constexpr int32_t kLowestPriorityNone = INT32_MAX;

  explicit WidgetManager(WidgetHost* app);
  ~WidgetManager() override;

  void ForgetWidget(Widget* widget) override;
  void SetFocus(Widget* widget) override;

  void Resize(const IntRect& mouseDestRect, const IntRect& screenRect);
  ModalFlags GetFlags() const;
  bool UpdateFrame();
  void UpdateFrameFraction(float fraction);
  bool DrawScreen();
  // The same pass drawn into another image standing for the screen (a
  // frame record); the screen image is neither locked nor touched.
  bool DrawScreenInto(Image* target);
  void FlushDeferredOverlays(int32_t priorityLimit);
  // Queues a widget's overlay for the draw pass in progress.
  void AddDeferredOverlay(Widget* widget, int32_t priority);

  void MousePosition(int32_t x, int32_t y);
  void MouseMove(int32_t x, int32_t y);
  void MouseDrag(int32_t x, int32_t y);
  void MouseDown(int32_t x, int32_t y, int32_t clickCount);
  void MouseUp(int32_t x, int32_t y, int32_t clickCount);
  void MouseExit();
  void MouseWheel(int32_t steps);
  void KeyDown(int32_t key);
  void KeyUp(int32_t key);
  void KeyChar(wchar_t c);

  void GotFocus();
  void LostFocus();
  void DropMouseCapture();
  void RehupMouse();
  // Modal records forget a widget leaving the tree.
  void ForgetModalReferences(const Widget* widget);

  void AddBaseModal(Widget* widget, const FlagsMod& belowModalFlagsMod);
  void AddBaseModal(Widget* widget);
  void RemoveBaseModal(Widget* widget);

  Widget* GetWidgetAt(int32_t x, int32_t y, int32_t* localX, int32_t* localY);
  bool IsKeyDown(int32_t key) const { return key >= 0 && key < kKeyCount && mKeyDown[static_cast<size_t>(key)] != 0; }

  Widget* mCtrlTabWidget = nullptr;
  Graphics* mCurG = nullptr;
  WidgetHost* mApp = nullptr;
  MemoryImage* mImage = nullptr;
  Widget* mPopupWidget = nullptr;
  std::vector<std::pair<Widget*, int32_t>> mDeferredOverlayWidgets;
  int32_t mMinDeferredOverlayPriority = kLowestPriorityNone;
  bool mHasFocus = true;
  Widget* mFocusWidget = nullptr;
  Widget* mLastDownWidget = nullptr;
  Widget* mOverWidget = nullptr;
  Widget* mBaseModalWidget = nullptr;
  FlagsMod mLostFocusFlagsMod;
  FlagsMod mBelowModalFlagsMod;
  FlagsMod mDefaultBelowModalFlagsMod{0, WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS};
  std::list<ModalRecord> mPreModalInfoList;
  IntRect mScreenRect;
  IntRect mMouseDestRect;
  bool mMouseIn = false;
  int32_t mLastMouseX = 0;
  int32_t mLastMouseY = 0;
  uint32_t mDownButtons = 0;
  uint32_t mActualDownButtons = 0;
  int32_t mLastInputUpdateCnt = 0;
  std::array<uint8_t, kKeyCount> mKeyDown{};
  int32_t mLastDownButtonId = 0;
  uint32_t mWidgetFlags = WIDGETFLAGS_UPDATE | WIDGETFLAGS_DRAW | WIDGETFLAGS_CLIP | WIDGETFLAGS_ALLOW_MOUSE |
                          WIDGETFLAGS_ALLOW_FOCUS;

 private:
  Widget* KeyTarget() const;
  void EnterWidget(Widget* widget);
  void LeaveOverWidget();
  // Sends a mouse-up for each held button and drops the capture.
  void ReleasePressedWidget();
  void SetBaseModal(Widget* widget, const FlagsMod& mod);
};

}  // namespace Orvo
