#pragma once
// Where the application object keeps the demo player's open dialog, if any.
// The dialog stays outside the widget tree: the tree is what the demo
// replays, and a dialog in it would take the recorded input.
#include <memory>

namespace Orvo {

class DemoDialog;

class DemoDialogSlot {
 public:
  DemoDialogSlot();
  ~DemoDialogSlot();
  DemoDialogSlot(const DemoDialogSlot&) = delete;
  DemoDialogSlot& operator=(const DemoDialogSlot&) = delete;

  // Replaces any open dialog.
  void Open(std::unique_ptr<DemoDialog> dialog);
  void Close();
  // Null when none is open.
  DemoDialog* Get() const { return mDialog.get(); }

 private:
  std::unique_ptr<DemoDialog> mDialog;
};

}  // namespace Orvo
