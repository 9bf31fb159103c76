// Reads a demo file from the input and decodes its whole event stream, as
// playback would: header checks, markers, every event's payload.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/DemoEvents.h"
#include "app/DemoFile.h"

namespace {

void ReadStream(Orvo::Buffer& stream) {
  int32_t update = 0;
  while (!stream.AtEnd()) {
    Orvo::DemoEvent event;
    Orvo::ReadDemoEventStart(stream, update, event);
    if (!Orvo::ReadDemoEventPayload(stream, event)) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvo::DemoFileHeader header;
  Orvo::Buffer stream;
  std::string error;
  if (!Orvo::ParseDemoFile(data, size, "1.0", header, stream, error)) {
    // Let files of any version text reach the rest of the reader.
    if (error.rfind("This demo file", 0) != 0) return 0;
    const std::string found = header.mVersionText;
    if (!Orvo::ParseDemoFile(data, size, found, header, stream, error)) return 0;
  }
  ReadStream(stream);
  return 0;
}
