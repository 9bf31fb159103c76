/*
 * Maps registry-style calls onto a settings store: the type code is translated, any sub-key in the
 * value name moves into the key, and the bytes are stored or fetched there. One store is held for
 * the whole program behind a mutex, created on first request and replaceable or closable later.
 * Reading, writing and deleting take the store as an argument and do not use that shared object or
 * its lock themselves.
 */
#include "app/settings/Registry.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/util/ProductInfo.h"
#include "platform/files/SettingsStore.h"

namespace Orvo {
namespace {

std::mutex gStoreMutex;
std::unique_ptr<platform::SettingsStore> gStore;

bool ToSettingType(uint32_t type, platform::SettingType* out) {
  switch (type) {
    case REG_SZ:
      *out = platform::SettingType::String;
      return true;
    case REG_BINARY:
      *out = platform::SettingType::Binary;
      return true;
    case REG_DWORD:
      *out = platform::SettingType::Dword;
      return true;
    default:
      return false;
  }
}

}  // namespace

platform::SettingsStore& GetRegistryStore() {
  std::lock_guard<std::mutex> lock(gStoreMutex);
  if (!gStore) {
    gStore = std::make_unique<platform::SettingsStore>(
        platform::SettingsStore::DefaultPath(kCompanyName, kProductName));
  }
  // The lock covers only the pointer. The reference stays valid until UseRegistryFile or
  // CloseRegistryStore destroys the store, so it must not be kept across either call.
  return *gStore;
}

void UseRegistryFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(gStoreMutex);
  // The new store is built first; the assignment then destroys the old one, which saves its
  // unsaved changes.
  gStore = std::make_unique<platform::SettingsStore>(path);
}

bool FlushRegistryStore() {
  std::lock_guard<std::mutex> lock(gStoreMutex);
  // True as well when no store is open.
  return !gStore || gStore->Flush();
}

void CloseRegistryStore() {
  std::lock_guard<std::mutex> lock(gStoreMutex);
  gStore.reset();  // its destructor saves what is unsaved
}

std::string RegistryKeyPath(const std::string& registryKey) {
  std::string path = "SOFTWARE\\" + registryKey;
  // The prefix keeps path from being empty, so back() is valid; an empty registry key gives
  // "SOFTWARE".
  if (path.back() == '\\' || path.back() == '/') path.pop_back();
  return path;
}

RegistryLocation LocateRegistryValue(const std::string& registryKey, const std::string& name) {
  RegistryLocation where{RegistryKeyPath(registryKey), name};
  // The last backslash splits the name: "A\B\C" is value "C" below the sub-key "A\B".
  const size_t slash = name.rfind('\\');
  if (slash != std::string::npos) {
    where.key += "\\" + name.substr(0, slash);
    where.valueName = name.substr(slash + 1);
  }
  return where;
}

bool RegistryWrite(platform::SettingsStore& store, const std::string& registryKey, const std::string& name,
                   uint32_t type, const uint8_t* data, uint32_t length) {
  if (registryKey.empty()) return false;
  platform::SettingValue value;
  if (!ToSettingType(type, &value.type)) return false;
  // A length of 0 stores an empty value, and data may then be null.
  if (length > 0) {
    if (data == nullptr) return false;
    value.bytes.assign(data, data + length);
  }
  const RegistryLocation where = LocateRegistryValue(registryKey, name);
  return store.WriteValue(where.key, where.valueName, value);
}

bool RegistryRead(platform::SettingsStore& store, const std::string& registryKey, const std::string& name,
                  uint32_t* type, uint8_t* data, uint32_t* length) {
  if (registryKey.empty() || length == nullptr) return false;
  const RegistryLocation where = LocateRegistryValue(registryKey, name);
  const std::optional<platform::SettingValue> value = store.ReadValue(where.key, where.valueName);
  if (!value) return false;
  // The cast needs the numbers of SettingType to equal the REG_ codes.
  if (type != nullptr) *type = static_cast<uint32_t>(value->type);
  const auto size = static_cast<uint32_t>(value->bytes.size());
  // Saved before *length is overwritten with the value's size. A 4-byte buffer for a 10-byte value
  // gives false with *length 10 and the buffer untouched.
  const uint32_t room = *length;
  *length = size;
  if (data == nullptr) return true;
  if (room < size) return false;
  if (size > 0) std::memcpy(data, value->bytes.data(), size);
  return true;
}

bool RegistryDelete(platform::SettingsStore& store, const std::string& registryKey, const std::string& name) {
  if (registryKey.empty()) return false;
  const RegistryLocation where = LocateRegistryValue(registryKey, name);
  return store.DeleteValue(where.key, where.valueName);
}

}  // namespace Orvo
