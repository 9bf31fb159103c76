#pragma once

// The demo's framework resource manifest, data/data.xml.

#include <string>

namespace demo {

std::string ManifestText();

}  // namespace demo
