// Reads a demo file from the input and plays its event stream back through
// the application object, as a playback run would: header checks, markers,
// every event's payload, the consumers of registry values, data blocks and
// transfer results, and the end of the stream.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/AppBase.h"
#include "app/demo/DemoFile.h"

namespace {

Orvo::OrvoAppBase& App() {
  static Orvo::OrvoAppBase* app = new Orvo::OrvoAppBase();
  return *app;
}

void Play(Orvo::Buffer& stream, int32_t demoLength) {
  Orvo::OrvoAppBase& app = App();
  app.mShutdown = false;
  app.mPlayingDemo = true;
  app.mDemoClosed = false;
  app.mDemoBuffer = stream;
  app.mUpdateCount = 0;
  app.mLastDemoEventUpdate = 0;
  app.mDemoNeedHeader = true;
  app.mDemoLength = demoLength;
  for (int guard = 0; guard < 100000; ++guard) {
    app.ProcessDemoEvents();
    if (app.mShutdown || app.mUpdateCount == app.mLastDemoEventUpdate) break;
    ++app.mUpdateCount;
    // Consumers that take their values during an update.
    uint8_t small[3];
    uint32_t type = 0, length = sizeof small;
    app.ReplayRegistryRead(&type, small, &length);
    app.ReplayRegistryWrite();
    std::string text;
    app.SyncDemoString(text);
    int32_t result = 0;
    app.mDemoTransferLink.TakeTransferResult(1, result, text);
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
  Play(stream, header.mDemoLength);
  return 0;
}
