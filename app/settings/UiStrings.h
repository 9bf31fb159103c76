#pragma once

// The table of user-visible framework texts. Every text is looked up by an
// upper-case id with an English default, so an application can replace any
// of them (a translation, or its own wording) before it is shown.

#include <map>
#include <string>

namespace Orvo {

struct UiStringDefault {
  const char* id;
  const wchar_t* text;
};

// Registered by the application object when it is built.
inline constexpr UiStringDefault kRegisteredUiStrings[] = {
    {"DIALOG_BUTTON_OK", L"OK"},
    {"DIALOG_BUTTON_CANCEL", L"CANCEL"},
    {"UPDATE_CHECK_TITLE", L"Update Check"},
    {"UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", L"Up to Date"},
    {"UP_TO_DATE_BODY", L"There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", L"New Version"},
    {"NEW_VERSION_BODY",
     L"There is an update available for this product.  Would you like to visit the web site to download it?"},
};

// Looked up where they are used, with these defaults.
inline constexpr UiStringDefault kUiFatalError{"FATAL_ERROR", L"FATAL ERROR"};
inline constexpr UiStringDefault kUiInvalidCommandLineParam{"INVALID_COMMANDLINE_PARAM",
                                                            L"Invalid command line parameter: "};
inline constexpr UiStringDefault kUiYouNeedDirectX{"YOU_NEED_DIRECTX", L"You need DirectX"};
inline constexpr UiStringDefault kUiAppRequiresDirectX{
    "APP_REQUIRES_DIRECTX",
    L"This application requires DirectX to run.  You can get DirectX at "
    L"http://www.microsoft.com/directx"};
inline constexpr UiStringDefault kUiPleaseSetColorDepth{"PLEASE_SET_COLOR_DEPTH",
                                                        L"Please set your desktop color depth to 16 bit."};
inline constexpr UiStringDefault kUiFailedInitDirectDraw{"FAILED_INIT_DIRECTDRAW",
                                                         L"Failed to initialize DirectDraw: "};
inline constexpr UiStringDefault kUiHardwareAccelConfirmation{"HARDWARE_ACCEL_CONFIRMATION",
                                                              L"Hardware Acceleration Confirmation"};
inline constexpr UiStringDefault kUiHardwareAccelSwitchedOn{
    "HARDWARE_ACCEL_SWITCHED_ON",
    L"Hardware Acceleration was switched on during this session.\r\n"
    L"If this resulted in slower performance, it should be switched off.\r\n"
    L"Would you like to keep Hardware Acceleration switched on?"};
inline constexpr UiStringDefault kUiHardwareAccelNotWorking{
    "HARDWARE_ACCEL_NOT_WORKING",
    L"Hardware Acceleration may not have been working correctly during this session.\r\n"
    L"If you noticed graphics problems, you may want to turn off Hardware Acceleration.\r\n"
    L"Would you like to keep Hardware Acceleration switched on?"};
// The id under which an application may name its registry key.
inline constexpr const char* kUiRegistryKeyId = "RegistryKey";

class UiStringTable {
 public:
  // The text stored under id (compared exactly), else the default.
  std::wstring Get(const std::string& id, const std::wstring& defaultText) const;
  std::wstring Get(const UiStringDefault& entry) const { return Get(entry.id, entry.text); }
  // Replaces an earlier text of the same id.
  void Set(const std::string& id, const std::wstring& text);
  bool Has(const std::string& id) const { return mTexts.count(id) != 0; }
  // Stores every entry of kRegisteredUiStrings.
  void RegisterDefaults();
  static UiStringTable WithDefaults() {
    UiStringTable table;
    table.RegisterDefaults();
    return table;
  }

 private:
  std::map<std::string, std::wstring> mTexts;
};

}  // namespace Orvo
