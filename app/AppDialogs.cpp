// The application's table of framework dialogs.

#include "app/AppBase.h"
#include "app/widgets/Dialog.h"
#include "app/widgets/WidgetManager.h"

namespace Orvo {

// Builds the dialog without registering it. ShowDialog hands the result to AddDialogWithId, and a
// null result is passed back unregistered.
Dialog* OrvoAppBase::CreateDialog(int32_t id, bool modal, const std::wstring& header, const std::wstring& lines,
                                  const std::wstring& footer, int32_t buttonMode) {
  return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

Dialog* OrvoAppBase::ShowDialog(int32_t id, bool modal, const std::wstring& header, const std::wstring& lines,
                                const std::wstring& footer, int32_t buttonMode) {
  // The old dialog with this id goes before the new one is built, so the two do not exist in the
  // tables together.
  KillDialogById(id);
  Dialog* dialog = CreateDialog(id, modal, header, lines, footer, buttonMode);
  if (dialog != nullptr) AddDialogWithId(id, dialog);
  return dialog;
}

Dialog* OrvoAppBase::GetDialog(int32_t id) {
  auto it = mDialogMap.find(id);
  return it == mDialogMap.end() ? nullptr : it->second;
}

void OrvoAppBase::AddDialog(Dialog* dialog) {
  if (dialog != nullptr) AddDialogWithId(dialog->mId, dialog);
}

void OrvoAppBase::AddDialogWithId(int32_t id, Dialog* dialog) {
  if (dialog == nullptr) return;
  KillDialogById(id);
  // Zero width means not yet sized. In an 800 by 600 application the dialog becomes 400 wide, at x
  // 200 and y 120.
  if (dialog->mWidth == 0) {
    const int32_t width = mWidth / 2;
    const int32_t height = dialog->GetPreferredHeight(width);
    dialog->Resize((mWidth - width) / 2, mHeight / 5, width, height);
  }
  // The map, the list and the widget manager must agree; KillDialogEx takes the dialog out of all
  // three.
  mDialogMap[id] = dialog;
  mDialogList.push_back(dialog);
  mWidgetManager->AddChild(dialog);
  if (dialog->IsModal()) {
    mWidgetManager->AddBaseModal(dialog);
    DialogAdded(dialog);
  }
}

bool OrvoAppBase::KillDialog(Dialog* dialog) { return dialog != nullptr && KillDialogById(dialog->mId); }

bool OrvoAppBase::KillDialogById(int32_t id) { return KillDialogEx(id, true, true); }

bool OrvoAppBase::KillDialogEx(int32_t id, bool removeWidget, bool deleteDialog) {
  auto it = mDialogMap.find(id);
  if (it == mDialogMap.end()) return false;
  Dialog* dialog = it->second;
  // A dialog closed while its result is still -1 ends with 0; a result already set is kept.
  if (dialog->mResult == -1) dialog->mResult = 0;
  mDialogList.remove(dialog);
  mDialogMap.erase(it);
  // A dialog to be deleted is taken from the manager even if removeWidget is false, or the manager
  // would keep a dead pointer.
  if (removeWidget || deleteDialog) mWidgetManager->RemoveChild(dialog);
  if (dialog->IsModal()) {
    DialogRemoved(dialog);
    mWidgetManager->RemoveBaseModal(dialog);
  }
  // Deletion is deferred, so code still running inside the dialog can finish first.
  if (deleteDialog) DeferWidgetDelete(dialog);
  return true;
}

int32_t OrvoAppBase::GetDialogCount() { return static_cast<int32_t>(mDialogMap.size()); }

}  // namespace Orvo
