// The HTTP response reader on arbitrary bytes: the first byte picks where the
// input is split into two receives, so that every cut point gets exercised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/http/HttpResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = input.empty() ? 0 : data[0] % (input.size() + 1);
  Orvo::HttpResponseParser parser(4096);
  parser.Feed(input.substr(0, cut));
  parser.Feed(input.substr(cut));
  const auto outcome = parser.Close();
  if (outcome == Orvo::HttpResponseParser::Outcome::Pending) std::abort();
  if (parser.content().size() > 4096) std::abort();
  return 0;
}
