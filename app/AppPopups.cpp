// Message boxes, fatal errors, UI strings, the screensaver and crash hooks.

#include "app/AppBase.h"

namespace Orvo {

void OrvoAppBase::BeginPopup() {}

void OrvoAppBase::EndPopup() {}

int32_t OrvoAppBase::MessageBoxWide(const std::wstring& text, const std::wstring& caption, uint32_t flags) {
  (void)text;
  (void)caption;
  (void)flags;
  return 0;
}

int32_t OrvoAppBase::MessageBoxNarrow(const std::string& text, const std::string& caption, uint32_t flags) {
  (void)text;
  (void)caption;
  (void)flags;
  return 0;
}

void OrvoAppBase::ShowErrorWide(const std::wstring& text) { (void)text; }

void OrvoAppBase::ShowError(const std::string& text) { (void)text; }

void OrvoAppBase::LogScreenSaverError(const std::string& text) { (void)text; }

std::wstring OrvoAppBase::GetUiString(const std::string& id, const std::wstring& defaultText) {
  auto it = mUiStrings.find(id);
  return it == mUiStrings.end() ? defaultText : it->second;
}

void OrvoAppBase::SetUiString(const std::string& id, const std::wstring& text) { mUiStrings[id] = text; }

void OrvoAppBase::LoadResourceManifest(const std::string& fileName) { (void)fileName; }

void OrvoAppBase::ShowResourceError(bool exitProgram) { (void)exitProgram; }

bool OrvoAppBase::HandleScreenSaverMessage(const platform::Message& message, int64_t* result) {
  (void)message;
  (void)result;
  return false;
}

void OrvoAppBase::OnCrash() { mCrashed = true; }

void OrvoAppBase::BuildCrashInfo(CrashText& out) { (void)out; }

void OrvoAppBase::GetExtraCrashText(CrashText& path) { (void)path; }

}  // namespace Orvo
