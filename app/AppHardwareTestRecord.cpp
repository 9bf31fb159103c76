/*
 * Reads and writes typed values under one sub-key of the application's registry key. The typed
 * methods all go through Read or Write, which add the sub-key to the name and carry raw bytes with
 * a registry type. A value that is missing or of another type makes a read return false. An
 * application without a registry key gets no record at all.
 */
#include "app/AppHardwareTestRecord.h"

#include <algorithm>
#include <limits>

#include "app/AppBase.h"
#include "app/settings/Registry.h"

namespace Orvo {

namespace {

std::string InTest3DKey(const std::string& name) { return "Test3D\\" + name; }

}  // namespace

// Asks for the size first, then fetches the bytes. The output may already be overwritten when this
// fails, so callers must go by the result.
bool AppHardwareTestRecord::Read(const std::string& name, uint32_t type, std::vector<uint8_t>& bytes) {
  uint32_t storedType = REG_NONE;
  uint32_t length = 0;
  auto& store = GetRegistryStore();
  const std::string fullName = InTest3DKey(name);
  // The first call only asks for the size.
  RegistryRead(store, mRegistryKey, fullName, &storedType, nullptr, &length);
  // A value that was not found leaves the type at REG_NONE, which differs from the types asked for
  // here, so the first call's result needs no test.
  if (storedType != type) return false;
  bytes.assign(length, 0);
  uint32_t capacity = length;
  if (!RegistryRead(store, mRegistryKey, fullName, &storedType, bytes.data(), &capacity)) return false;
  // The second call reports the length it delivered, and its type is checked again because the
  // value may have changed in between.
  bytes.resize(capacity);
  return storedType == type;
}

void AppHardwareTestRecord::Write(const std::string& name, uint32_t type, const uint8_t* data, size_t length) {
  if (length > std::numeric_limits<uint32_t>::max()) return;
  RegistryWrite(GetRegistryStore(), mRegistryKey, InTest3DKey(name), type, data, static_cast<uint32_t>(length));
}

bool AppHardwareTestRecord::ReadDword(const std::string& name, uint32_t& value) {
  std::vector<uint8_t> bytes;
  if (!Read(name, REG_DWORD, bytes) || bytes.size() != 4) return false;
  // The lowest byte comes first whatever the machine's byte order: 34 12 00 00 in hex reads as
  // 0x1234. WriteDword stores the same order.
  value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
          (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

bool AppHardwareTestRecord::ReadBinary(const std::string& name, std::vector<uint8_t>& value) {
  return Read(name, REG_BINARY, value);
}

bool AppHardwareTestRecord::ReadString(const std::string& name, std::string& value, size_t maxBytes) {
  std::vector<uint8_t> bytes;
  if (!Read(name, REG_SZ, bytes)) return false;
  // Stored without a terminating zero; one that is there ends the text.
  const size_t size = static_cast<size_t>(std::find(bytes.begin(), bytes.end(), uint8_t{0}) - bytes.begin());
  // One byte is reserved for a terminating zero: a limit of 4 admits "abc" but refuses "abcd".
  if (size + 1 > maxBytes) return false;
  value.assign(reinterpret_cast<const char*>(bytes.data()), size);
  return true;
}

void AppHardwareTestRecord::WriteDword(const std::string& name, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  Write(name, REG_DWORD, bytes, sizeof bytes);
}

void AppHardwareTestRecord::WriteBinary(const std::string& name, const std::vector<uint8_t>& value) {
  Write(name, REG_BINARY, value.data(), value.size());
}

void AppHardwareTestRecord::WriteString(const std::string& name, const std::string& value) {
  Write(name, REG_SZ, reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

std::unique_ptr<HardwareTestRecord> OrvoAppBase::OpenHardwareTestRecord() {
  if (mRegistryKey.empty()) return nullptr;
  return std::make_unique<AppHardwareTestRecord>(mRegistryKey);
}

}  // namespace Orvo
