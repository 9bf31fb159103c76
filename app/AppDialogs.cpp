// The application's table of framework dialogs.

#include "app/AppBase.h"

namespace Orvo {

Dialog* OrvoAppBase::CreateDialog(int32_t id, bool modal, const std::wstring& header, const std::wstring& lines,
                                  const std::wstring& footer, int32_t buttonMode) {
  (void)id;
  (void)modal;
  (void)header;
  (void)lines;
  (void)footer;
  (void)buttonMode;
  return nullptr;
}

Dialog* OrvoAppBase::ShowDialog(int32_t id, bool modal, const std::wstring& header, const std::wstring& lines,
                                const std::wstring& footer, int32_t buttonMode) {
  KillDialogById(id);
  Dialog* dialog = CreateDialog(id, modal, header, lines, footer, buttonMode);
  if (dialog) AddDialogWithId(id, dialog);
  return dialog;
}

Dialog* OrvoAppBase::GetDialog(int32_t id) {
  auto it = mDialogMap.find(id);
  return it == mDialogMap.end() ? nullptr : it->second;
}

void OrvoAppBase::AddDialog(Dialog* dialog) { (void)dialog; }

void OrvoAppBase::AddDialogWithId(int32_t id, Dialog* dialog) {
  (void)id;
  (void)dialog;
}

bool OrvoAppBase::KillDialog(Dialog* dialog) {
  (void)dialog;
  return false;
}

bool OrvoAppBase::KillDialogById(int32_t id) { return KillDialogEx(id, true, true); }

bool OrvoAppBase::KillDialogEx(int32_t id, bool removeWidget, bool deleteDialog) {
  (void)id;
  (void)removeWidget;
  (void)deleteDialog;
  return false;
}

int32_t OrvoAppBase::GetDialogCount() { return static_cast<int32_t>(mDialogMap.size()); }

}  // namespace Orvo
