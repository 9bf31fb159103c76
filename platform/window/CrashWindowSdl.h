#pragma once

// A plain window for the crash reporter: a header, a text box (read-only or
// editable, scrollable), an optional note, push buttons and check boxes,
// drawn with SDL and FreeType. It knows nothing of crashes: the caller
// describes what to show and gets back clicks, typing and closing. Its
// operations are virtual, so a scripted hand can stand in for the window.

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct DialogRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct DialogButton {
  int id = 0;
  std::string label;
  DialogRect rect;
  bool enabled = true;
  bool checkBox = false;
  bool checked = false;
};

struct DialogView {
  std::string title;
  int width = 400;
  int height = 300;
  std::string header;
  DialogRect headerRect;
  std::string body;
  DialogRect bodyRect;
  bool bodyEditable = false;
  bool bodyBordered = true;
  bool bodyMonospace = false;
  std::vector<DialogButton> buttons;
};

struct DialogEvent {
  enum class Kind { None, Button, Close, TextChanged };
  Kind kind = Kind::None;
  int button = 0;
  std::string text;  // the whole edited text for TextChanged
};

class CrashWindowPresenter {
 public:
  CrashWindowPresenter();
  virtual ~CrashWindowPresenter();
  CrashWindowPresenter(const CrashWindowPresenter&) = delete;
  CrashWindowPresenter& operator=(const CrashWindowPresenter&) = delete;

  // False when there is no display to show a window on.
  virtual bool Open();
  // Shows the view, re-creating the window when its title or size changed.
  virtual void Show(const DialogView& view);
  // The next input, waiting at most timeoutMs.
  virtual DialogEvent NextEvent(int timeoutMs);
  // A system box with Retry and Cancel: true for Retry.
  virtual bool AskRetry(const std::string& title, const std::string& text);
  virtual void SetClipboardText(const std::string& text);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
