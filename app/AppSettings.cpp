// Registry settings: typed values under the application's key, passed
// through the demo stream.

#include "app/AppBase.h"

namespace Orvo {

bool OrvoAppBase::WriteRegistryValue(const std::string& name, uint32_t type, const uint8_t* data,
                                     uint32_t length) {
  (void)name;
  (void)type;
  (void)data;
  (void)length;
  return false;
}

bool OrvoAppBase::WriteRegistryString(const std::string& name, const std::string& value) {
  (void)name;
  (void)value;
  return false;
}

bool OrvoAppBase::WriteRegistryInt(const std::string& name, int32_t value) {
  (void)name;
  (void)value;
  return false;
}

bool OrvoAppBase::WriteRegistryBool(const std::string& name, bool value) {
  (void)name;
  (void)value;
  return false;
}

bool OrvoAppBase::ReadRegistryValue(const std::string& name, uint32_t* type, uint8_t* data, uint32_t* length) {
  (void)name;
  (void)type;
  (void)data;
  (void)length;
  return false;
}

bool OrvoAppBase::ReadRegistryString(const std::string& name, std::string* value) {
  (void)name;
  (void)value;
  return false;
}

bool OrvoAppBase::ReadRegistryInt(const std::string& name, int32_t* value) {
  (void)name;
  (void)value;
  return false;
}

bool OrvoAppBase::ReadRegistryBool(const std::string& name, bool* value) {
  (void)name;
  (void)value;
  return false;
}

void OrvoAppBase::DeleteRegistryValue(const std::wstring& name) { (void)name; }

void OrvoAppBase::ReadSettings() { mSettingsRead = true; }

void OrvoAppBase::WriteSettings() {}

}  // namespace Orvo
