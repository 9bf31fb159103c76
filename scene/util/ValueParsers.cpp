// Splitting at a set of separator characters and parsing the first tokens.
#include "scene/util/ValueParsers.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

// At most `needed` tokens; fewer when the text runs out.
std::vector<std::string> SplitTokens(const std::string& text, const std::string& separators, size_t needed) {
  std::vector<std::string> tokens;
  size_t at = 0;
  while (tokens.size() < needed) {
    // Skipping the whole run of separators means no token is ever empty: "10,,20" split at ","
    // gives "10" and "20", and leading separators are ignored.
    at = text.find_first_not_of(separators, at);
    if (at == std::string::npos) break;
    const size_t end = text.find_first_of(separators, at);
    tokens.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end;
  }
  return tokens;
}

bool ParseIntToken(const std::string& token, int32_t* value) {
  int result = 0;
  const bool ok = ParseInt(token, &result);
  *value = result;
  return ok;
}

template <typename T, size_t N, typename ParseToken>
bool ParseTokens(const std::string& text, const std::string& separators, T* values, ParseToken parse) {
  // The split stops after N tokens, so text behind them is ignored: a pair read from "1 2 3" at
  // spaces takes 1 and 2.
  const std::vector<std::string> tokens = SplitTokens(text, separators, N);
  // Too few tokens leave the caller's values untouched. A token that fails in the loop below does
  // not: the values before it are already stored.
  if (tokens.size() < N) return false;
  for (size_t i = 0; i < N; ++i)
    if (!parse(tokens[i], &values[i])) return false;
  return true;
}

}  // namespace

bool ParseFloat(const std::string& text, float* value) {
  double result = 0.0;
  // On failure the caller's value keeps what it held, unlike ParseIntToken, which stores its
  // result either way.
  if (!ParseDouble(text, &result)) return false;
  // Narrowing a double beyond the float range is undefined: clamp it.
  const double limit = std::numeric_limits<float>::max();
  // A result of 1e39 becomes the largest float, about 3.4e38, and still counts as success. A null
  // value only tests whether the text parses.
  if (value != nullptr) *value = static_cast<float>(std::clamp(result, -limit, limit));
  return true;
}

bool ParseFloatPair(const std::string& text, const std::string& separators, float values[2]) {
  return ParseTokens<float, 2>(text, separators, values, ParseFloat);
}

bool ParseIntPair(const std::string& text, const std::string& separators, int32_t values[2]) {
  return ParseTokens<int32_t, 2>(text, separators, values, ParseIntToken);
}

bool ParseIntQuad(const std::string& text, const std::string& separators, int32_t values[4]) {
  return ParseTokens<int32_t, 4>(text, separators, values, ParseIntToken);
}

}  // namespace Orvo
