#pragma once
// The demo player's two developer dialogs: a list of the recording's markers
// and a field for a time before the end. They are widgets drawn over the
// frame and fed with the real keyboard and pointer while playback goes on;
// a dialog reports its result through a callback and then counts as done.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/widgets/Widget.h"

namespace Orvo {

class Font;

class DemoDialog : public Widget {
 public:
  explicit DemoDialog(std::wstring caption);
  ~DemoDialog() override;

  // Typed characters: Escape closes every dialog.
  void KeyChar(wchar_t c) override;
  void Draw(Graphics* g) override;
  // True once the dialog has closed itself.
  bool IsDone() const { return mDone; }

  static constexpr int32_t kCaptionHeight = 18;
  static constexpr int32_t kLineHeight = 14;

 protected:
  void Finish() { mDone = true; }
  // The dialog's inside, below the caption, in its own coordinates.
  virtual void DrawContents(Graphics* g) = 0;
  Font* GetFont();
  // A button face with its text centred.
  void DrawButton(Graphics* g, const IntRect& rect, const std::wstring& text, bool isDefault);

 private:
  std::wstring mCaption;
  std::unique_ptr<Font> mFont;
  bool mDone = false;
};

// "Marker List": every marker after the current update, as its name and the
// time before the end. A double click (or Enter on the selected line) jumps.
class DemoMarkerDialog : public DemoDialog {
 public:
  struct Item {
    std::string mText;
    int32_t mUpdate = 0;
  };

  DemoMarkerDialog(const std::vector<std::pair<std::string, int32_t>>& markers, int32_t currentUpdate,
                   int32_t demoLength, int32_t frameTime, std::function<void(int32_t update)> onJump);

  const std::vector<Item>& GetItems() const { return mItems; }
  int32_t GetSelected() const { return mSelected; }
  // The line under a point in the dialog's coordinates, or -1.
  int32_t ItemAt(int32_t x, int32_t y) const;
  IntRect ListRect() const;

  void MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  void KeyChar(wchar_t c) override;

 protected:
  void DrawContents(Graphics* g) override;

 private:
  void Pick(int32_t index);

  std::vector<Item> mItems;
  int32_t mSelected = -1;
  std::function<void(int32_t)> mOnJump;
};

// "Jump To Time": an edit field, "Ok" and "Cancel". The text starts selected,
// so typing replaces it; Enter is "Ok", Escape "Cancel".
class DemoJumpDialog : public DemoDialog {
 public:
  static constexpr size_t kMaxText = 500;

  DemoJumpDialog(const std::string& text, std::function<void(const std::string& text)> onOk);

  const std::string& GetText() const { return mText; }
  bool IsTextSelected() const { return mTextSelected; }
  IntRect EditRect() const;
  IntRect OkRect() const;
  IntRect CancelRect() const;

  void MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  void KeyChar(wchar_t c) override;

 protected:
  void DrawContents(Graphics* g) override;

 private:
  void Ok();

  std::string mText;
  bool mTextSelected = true;
  std::function<void(const std::string&)> mOnOk;
};

}  // namespace Orvo
