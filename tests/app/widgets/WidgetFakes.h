/*
 * Provides a widget that writes down the events it gets and a host that writes down cursor
 * changes. Several widgets can share one log vector; the name before the colon tells them apart
 * and the vector keeps the order across them. Update, KeyDown and the focus methods also run the
 * Widget version, while the other overrides replace it.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "app/widgets/Widget.h"
#include "app/widgets/WidgetHost.h"
#include "app/widgets/WidgetManager.h"

namespace Orvo::test {

// Records every event it receives as a short text.
class RecordingWidget : public Widget {
 public:
  explicit RecordingWidget(std::string name, std::vector<std::string>* log = nullptr) : mName(std::move(name)), mLog(log) {}

  // A widget without a log takes events silently.
  void Note(const std::string& what) {
    if (mLog != nullptr) mLog->push_back(mName + ":" + what);
  }
  void Update() override {
    Widget::Update();
    Note("update");
    // Runs last, after the base update and the log entry. The check is needed because calling an
    // empty std::function throws.
    if (mOnUpdate) mOnUpdate();
  }
  void MouseEnter() override { Note("enter"); }
  void MouseLeave() override { Note("leave"); }
  void MouseMove(int32_t x, int32_t y) override { Note("move " + std::to_string(x) + "," + std::to_string(y)); }
  void MouseDrag(int32_t x, int32_t y) override { Note("drag " + std::to_string(x) + "," + std::to_string(y)); }
  void MouseButtonDown(int32_t, int32_t, int32_t button, int32_t clicks) override {
    // The x separates button and clicks and is no hex prefix: "down 0x1" is button 0 with one
    // click. The position is left out.
    Note("down " + std::to_string(button) + "x" + std::to_string(clicks));
  }
  void MouseButtonUp(int32_t, int32_t, int32_t button, int32_t clicks) override {
    Note("up " + std::to_string(button) + "x" + std::to_string(clicks));
  }
  void MouseWheel(int32_t steps) override { Note("wheel " + std::to_string(steps)); }
  void KeyDown(int32_t key) override {
    // Noted before the base call, so entries caused by the base handling follow this one.
    Note("keydown " + std::to_string(key));
    Widget::KeyDown(key);
  }
  void KeyUp(int32_t key) override { Note("keyup " + std::to_string(key)); }
  // Logged as a number so that control characters stay readable; a tab gives "char 9".
  void KeyChar(wchar_t c) override { Note("char " + std::to_string(static_cast<int>(c))); }
  void GotFocus() override {
    // The base runs first, so the widget's focus state is handled before the entry is made.
    Widget::GotFocus();
    Note("gotfocus");
  }
  void LostFocus() override {
    Widget::LostFocus();
    Note("lostfocus");
  }

  std::string mName;
  std::vector<std::string>* mLog;
  std::function<void()> mOnUpdate;
};

// Keeps every kind in order, repeats included, so needless cursor changes would show up.
class FakeHost : public WidgetHost {
 public:
  void SetCursorKind(int32_t kind) override { mCursorKinds.push_back(kind); }
  std::vector<int32_t> mCursorKinds;
};

}  // namespace Orvo::test
