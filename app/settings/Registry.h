#pragma once

// The application's registry: typed values below "SOFTWARE\<registry key>"
// of the current user, kept in the per-user settings store of platform/.
// The functions here know nothing of demos; the application object wraps
// them with demo recording and playback.
//
// A value name may carry a sub-key: "Test3D\RuntimeError" is the value
// "RuntimeError" of the key "SOFTWARE\<registry key>\Test3D". While the
// registry key is empty nothing is read or written.

#include <cstdint>
#include <string>

namespace platform {
class SettingsStore;
}

namespace Orvo {

// Type codes as demo files record them.
enum RegistryType : uint32_t { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

// The store every registry operation of the program uses, opened on first
// use: $XDG_CONFIG_HOME/<company>/<product>/settings.ini.
platform::SettingsStore& GetRegistryStore();
// Opens another file instead (tests, or before the first use).
void UseRegistryFile(const std::string& path);
// Saves the store's unsaved changes now (it saves them at most once a
// second by itself); nothing when it was never opened.
bool FlushRegistryStore();
// Saves and closes the store: the next use opens the default file again,
// under the XDG folders of that moment. For whoever pointed the store into
// a folder that goes (a test's), before it goes.
void CloseRegistryStore();

// "SOFTWARE\" + the registry key, one trailing '\' or '/' removed.
std::string RegistryKeyPath(const std::string& registryKey);

struct RegistryLocation {
  std::string key;
  std::string valueName;
};
// Where a value name lands below the registry key.
RegistryLocation LocateRegistryValue(const std::string& registryKey, const std::string& name);

// Stores length bytes of a string, binary or dword (exactly 4 bytes) value.
// False when the key is empty or the type is not one of those; the store
// saves the value within a second.
bool RegistryWrite(platform::SettingsStore& store, const std::string& registryKey, const std::string& name,
                   uint32_t type, const uint8_t* data, uint32_t length);

// Reads a value the way the system call does: *length passes in the buffer
// size and comes back as the value's size. With a null buffer only the type
// and size are told; a buffer too small gives false with the needed size.
// type may be null.
bool RegistryRead(platform::SettingsStore& store, const std::string& registryKey, const std::string& name,
                  uint32_t* type, uint8_t* data, uint32_t* length);

bool RegistryDelete(platform::SettingsStore& store, const std::string& registryKey, const std::string& name);

}  // namespace Orvo
