#pragma once

// A movable framework dialog: a header, word-wrapped lines and a footer over
// a background (an image drawn as a 3 x 3 grid, or a drawn frame with a
// shadow), and up to two DialogButtons below them. Dragging the dialog keeps
// it on the screen but for an 8-pixel margin. The buttons report to the
// dialog, which passes them on to its DialogListener (the application
// object) and remembers the button that closed it in mResult.
//
// The buttons are the dialog's own. While the dialog is in a widget tree its
// buttons are too, as siblings directly in front of it, so that they get the
// pointer first.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "app/widgets/ButtonListener.h"
#include "app/widgets/Widget.h"

namespace Orvo {

class DialogButton;
class DialogListener;
class Font;
class Graphics;
class Image;

class Dialog : public Widget, public ButtonListener {
 public:
  enum ButtonMode : int32_t { BUTTONS_YES_NO = 1, BUTTONS_OK_CANCEL = 2, BUTTONS_FOOTER = 3 };
  enum ButtonId : int32_t { ID_YES = 1000, ID_NO = 1001, ID_OK = 1000, ID_CANCEL = 1001 };
  enum ColorIndex : int32_t {
    COLOR_HEADER = 0,
    COLOR_LINES = 1,
    COLOR_FOOTER = 2,
    COLOR_BUTTON_TEXT = 3,
    COLOR_BUTTON_TEXT_HILITE = 4,
    COLOR_BKG = 5,
    COLOR_OUTLINE = 6,
  };
  static constexpr int32_t kNoResult = INT_MAX;

  Dialog(Image* componentImage, Image* buttonImage, int32_t id, bool modal, const std::wstring& header,
         const std::wstring& lines, const std::wstring& footer, int32_t buttonMode);
  ~Dialog() override;

  virtual void SetButtonFont(Font* font);
  virtual void SetHeaderFont(Font* font);
  virtual void SetLinesFont(Font* font);
  virtual int32_t GetPreferredHeight(int32_t width);
  virtual bool IsModal();
  // Runs the application's loop until a button closes the dialog, the
  // dialog leaves the widget tree or the loop ends; then kills the dialog
  // when asked. Returns mResult.
  virtual int32_t WaitForResult(bool killWhenDone);

  void Draw(Graphics* g) override;
  void OrderChanged() override;
  void SetColor(int32_t index, const RgbaColor& color) override;
  void Resize(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void MouseButtonDown(int32_t x, int32_t y, int32_t button, int32_t clicks) override;
  void MouseButtonUp(int32_t x, int32_t y, int32_t button, int32_t clicks) override;
  void MouseDrag(int32_t x, int32_t y) override;
  void AttachedToManager(WidgetManager* manager) override;
  void DetachedFromManager(WidgetManager* manager) override;

  void ButtonPress(int32_t id) override;
  void ButtonDepress(int32_t id) override;

  DialogListener* mDialogListener;  // not owned
  Image* mComponentImage;           // not owned
  std::unique_ptr<DialogButton> mYesButton;
  std::unique_ptr<DialogButton> mNoButton;
  std::wstring mHeader;
  std::wstring mLines;
  std::wstring mFooter;
  int32_t mButtonMode;
  std::unique_ptr<Font> mHeaderFont;
  std::unique_ptr<Font> mLinesFont;
  int32_t mLinesJustify = 0;
  int32_t mLineSpacingOffset = 0;
  int32_t mButtonHeight;
  Insets mBackgroundInsets;
  Insets mContentInsets{24, 24, 24, 24};
  int32_t mSpaceAfterHeader = 10;
  int32_t mButtonGap = 8;
  int32_t mButtonSideMargin = 0;
  bool mDragging = false;
  int32_t mDragOffsetX = 0;
  int32_t mDragOffsetY = 0;
  int32_t mId;
  bool mModal;
  int32_t mResult = kNoResult;

 protected:
  void EnsureFonts();
  void SetCursorKind(int32_t kind);
};

}  // namespace Orvo
