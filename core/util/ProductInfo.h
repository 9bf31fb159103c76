#pragma once

// The product's identity, compiled in.
namespace Orvo {

inline constexpr const char* kCompanyName = "Hollowmere";
inline constexpr const char* kProductName = "Silvaquen";
inline constexpr const char* kProductVersion = "1.0";

}  // namespace Orvo
