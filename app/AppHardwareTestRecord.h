#pragma once

// The hardware test's cached record in the application's registry: the
// values of the sub-key "Test3D", read and written directly, never through
// demo recording.

#include <string>

#include "render/display/DisplayServices.h"

namespace Orvo {

class AppHardwareTestRecord : public HardwareTestRecord {
 public:
  explicit AppHardwareTestRecord(std::string registryKey) : mRegistryKey(std::move(registryKey)) {}

  bool ReadDword(const std::string& name, uint32_t& value) override;
  bool ReadBinary(const std::string& name, std::vector<uint8_t>& value) override;
  bool ReadString(const std::string& name, std::string& value, size_t maxBytes) override;
  void WriteDword(const std::string& name, uint32_t value) override;
  void WriteBinary(const std::string& name, const std::vector<uint8_t>& value) override;
  void WriteString(const std::string& name, const std::string& value) override;

 private:
  // The value's bytes when it exists with the type.
  bool Read(const std::string& name, uint32_t type, std::vector<uint8_t>& bytes);
  void Write(const std::string& name, uint32_t type, const uint8_t* data, size_t length);

  std::string mRegistryKey;
};

}  // namespace Orvo
