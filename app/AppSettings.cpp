// Registry settings: typed values under the application's key, passed
// through the demo stream.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/AppBase.h"
#include "app/crash/CrashHandler.h"
#include "app/settings/Registry.h"
#include "core/util/StringUtils.h"
#include "platform/files/SettingsStore.h"

namespace Orvo {

namespace {

constexpr int32_t kMaxStoredMuteCount = 1000;

// Stored volumes are whole percent.
int32_t VolumeToPercent(double volume) { return static_cast<int32_t>(std::lround(volume * 100.0)); }

// The longest text setting read, in bytes.
constexpr uint32_t kMaxSettingText = 4096;

// What reading a text setting gave.
enum class TextSetting { kRead, kAbsent, kNotText, kTooLong };

// One read of the value (a demo records and replays each read, so the reason
// for a failure comes from the same read).
TextSetting ReadTextSetting(OrvoAppBase& app, const std::string& name, std::string* value) {
  char buffer[kMaxSettingText];
  uint32_t type = REG_NONE;
  uint32_t length = sizeof buffer;
  // A value too long for the buffer fails and reports its length.
  if (!app.ReadRegistryValue(name, &type, reinterpret_cast<uint8_t*>(buffer), &length))
    return length > sizeof buffer ? TextSetting::kTooLong : TextSetting::kAbsent;
  if (type != REG_SZ) return TextSetting::kNotText;
  if (length > sizeof buffer) return TextSetting::kTooLong;
  // A terminating zero, when one was stored, is not part of the text.
  size_t size = length;
  while (size > 0 && buffer[size - 1] == '\0') --size;
  value->assign(buffer, size);
  return TextSetting::kRead;
}

// A setting's text as one line of stderr shows it: control bytes, quotes and
// backslashes as C escapes, so a value cannot break or forge the line.
std::string EscapedForLine(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool OrvoAppBase::WriteRegistryValue(const std::string& name, uint32_t type, const uint8_t* data,
                                     uint32_t length) {
  if (mRegistryKey.empty()) return false;
  if (mPlayingDemo) return ReplayRegistryWrite();
  const bool written = RegistryWrite(GetRegistryStore(), mRegistryKey, name, type, data, length);
  if (mRecordingDemo) RecordRegistryWrite(written);
  return written;
}

bool OrvoAppBase::WriteRegistryString(const std::string& name, const std::string& value) {
  if (gApp == nullptr) return false;
  return gApp->WriteRegistryValue(name, REG_SZ, reinterpret_cast<const uint8_t*>(value.data()),
                                  static_cast<uint32_t>(value.size()));
}

bool OrvoAppBase::WriteRegistryInt(const std::string& name, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  return WriteRegistryValue(name, REG_DWORD, bytes, 4);
}

bool OrvoAppBase::WriteRegistryBool(const std::string& name, bool value) { return WriteRegistryInt(name, value ? 1 : 0); }

bool OrvoAppBase::ReadRegistryValue(const std::string& name, uint32_t* type, uint8_t* data, uint32_t* length) {
  if (mRegistryKey.empty()) return false;
  if (mPlayingDemo) return ReplayRegistryRead(type, data, length);
  if (!mRecordingDemo) return RegistryRead(GetRegistryStore(), mRegistryKey, name, type, data, length);
  // The recording keeps the whole value, whatever the caller's buffer holds.
  uint32_t valueType = REG_NONE;
  uint32_t size = 0;
  std::vector<uint8_t> value;
  bool found = RegistryRead(GetRegistryStore(), mRegistryKey, name, &valueType, nullptr, &size);
  if (found) {
    value.resize(size);
    found = RegistryRead(GetRegistryStore(), mRegistryKey, name, &valueType, value.data(), &size);
  }
  bool result = found;
  if (found) {
    if (type != nullptr) *type = valueType;
    if (length != nullptr) {
      const uint32_t room = *length;
      *length = size;
      if (data != nullptr) {
        if (room < size) {
          result = false;
        } else if (size > 0) {
          std::memcpy(data, value.data(), size);
        }
      }
    } else {
      result = false;
    }
  }
  RecordRegistryRead(result, valueType, value.data(), result ? size : 0);
  return result;
}

bool OrvoAppBase::ReadRegistryString(const std::string& name, std::string* value) {
  return ReadTextSetting(*this, name, value) == TextSetting::kRead;
}

bool OrvoAppBase::ReadRegistryInt(const std::string& name, int32_t* value) {
  uint8_t bytes[4] = {};
  uint32_t type = REG_NONE;
  uint32_t length = sizeof bytes;
  if (!ReadRegistryValue(name, &type, bytes, &length) || type != REG_DWORD || length != 4) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
  return true;
}

bool OrvoAppBase::ReadRegistryBool(const std::string& name, bool* value) {
  int32_t number = 0;
  if (!ReadRegistryInt(name, &number)) return false;
  *value = number != 0;
  return true;
}

void OrvoAppBase::DeleteRegistryValue(const std::wstring& name) {
  if (mRegistryKey.empty()) return;
  RegistryDelete(GetRegistryStore(), mRegistryKey, WideToString(name));
}

void OrvoAppBase::ReadSettings() {
  mSettingsRead = true;
  mRegistryKey = WideToString(GetUiString(kUiRegistryKeyId, StringToWide(mRegistryKey)));
  if (mRegistryKey.empty()) return;
  int32_t number = 0;
  if (ReadRegistryInt("MusicVolume", &number)) musicVolume = number / 100.0;
  if (ReadRegistryInt("SfxVolume", &number)) sfxVolume = number / 100.0;
  if (ReadRegistryInt("AmbientVolume", &number)) ambientVolume = number / 100.0;
  // A count of mute requests; the program stores 0 or 1, and a stray huge
  // number would overflow the counting.
  if (ReadRegistryInt("Muted", &number) && number >= 0 && number <= kMaxStoredMuteCount) muteCount = number;
  if (ReadRegistryInt("ScreenMode", &number)) mWindowed = number == 0;
  if (ReadRegistryInt("PreferredX", &number)) mPreferredX = number;
  if (ReadRegistryInt("PreferredY", &number)) mPreferredY = number;
  if (ReadRegistryInt("CustomCursors", &number)) SetCustomCursors(number != 0);
  bool flag = false;
  if (ReadRegistryBool("WaitForVSync", &flag)) mWaitForVSync = flag;
  std::string device3D;
  // An unknown value leaves the choice to the display.
  if (ReadRegistryString("Device3D", &device3D) && !ParseDevice3DChoice(device3D, mDevice3DSetting))
    mDevice3DSetting = Device3DChoice::kAuto;
  if (ReadRegistryInt("InProgress", &number)) mLastRunEndedCleanly = number == 0;
  ReadCrashReportHost();
  if (!mScreenSaverMode) WriteRegistryInt("InProgress", 1);
}

// The crash window offers "Send Report" only with a report server.
// A value set but unusable is named on stderr, and no report is offered.
void OrvoAppBase::ReadCrashReportHost() {
  std::string host;
  std::string fault;
  switch (ReadTextSetting(*this, kCrashReportHostSetting, &host)) {
    case TextSetting::kRead:
      if (SetCrashReportHost(host)) return;
      fault = "\"" + EscapedForLine(host) + "\" is not a host or host:port";
      break;
    case TextSetting::kAbsent: SetCrashReportHost(""); return;
    case TextSetting::kNotText: fault = "is not a string"; break;
    case TextSetting::kTooLong: fault = "is longer than " + std::to_string(kMaxSettingText) + " bytes"; break;
  }
  SetCrashReportHost("");
  const std::string line =
      GetRegistryStore().FilePath() + ": " + kCrashReportHostSetting + " " + fault + "; crash reports cannot be sent\n";
  std::fputs(line.c_str(), stderr);
}

void OrvoAppBase::WriteSettings() {
  WriteRegistryInt("MusicVolume", VolumeToPercent(musicVolume));
  WriteRegistryInt("SfxVolume", VolumeToPercent(sfxVolume));
  WriteRegistryInt("AmbientVolume", VolumeToPercent(ambientVolume));
  WriteRegistryInt("Muted", muteCount - autoMuteCount > 0 ? 1 : 0);
  WriteRegistryInt("ScreenMode", mWindowed ? 0 : 1);
  WriteRegistryInt("PreferredX", mPreferredX);
  WriteRegistryInt("PreferredY", mPreferredY);
  WriteRegistryInt("CustomCursors", GetCustomCursors() ? 1 : 0);
  WriteRegistryInt("InProgress", 0);
  WriteRegistryBool("WaitForVSync", mWaitForVSync);
}

}  // namespace Orvo
