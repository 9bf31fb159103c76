/*
 * Makes an altered copy of a demo by decoding its event stream and encoding it again. The file is
 * read whole and split into a header and a bit stream. Each event then passes through a loop that
 * may change it before it goes into a second buffer. The header is adjusted last, and header and
 * buffer are joined into the new file, so a broken stream returns false before the target is
 * opened.
 */
#include "bench/playthrough/DemoVariant.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "core/util/BitBuffer.h"
#include "core/util/ProductInfo.h"

namespace Orvo::bench {

bool WriteDemoVariant(const std::filesystem::path& from, const std::filesystem::path& to, bool threeD, double xScale,
                      std::string& error) {
  std::ifstream in(from, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    error = "cannot read " + from.string();
    return false;
  }
  DemoFileHeader header;
  Buffer stream;
  if (!ParseDemoFile(bytes.data(), bytes.size(), kProductVersion, header, stream, error)) {
    error = from.string() + ": " + error;
    return false;
  }
  Buffer out;
  // These carry over from one event to the next. A Filler is dropped only after its start and
  // payload are read, so the stream has already moved past it.
  int32_t readAt = 0, writtenAt = 0, events = 0;
  bool is3DSeen = false;
  while (DemoHeaderFits(stream)) {
    DemoEvent event;
    ReadDemoEventStart(stream, readAt, event);
    if (!ReadDemoEventPayload(stream, event)) {
      error = from.string() + ": the event stream is broken";
      return false;
    }
    // Gaps are bridged again as the events are written.
    if (event.Is(DemoCommand::Filler)) continue;
    // No name is compared here: the first RegistryRead with mFlag set and exactly four bytes is
    // taken as the stored answer. It becomes 1, 0, 0, 0 or all zeros, and later reads stay as
    // recorded.
    if (event.Is(DemoCommand::RegistryRead) && !is3DSeen && event.mFlag && event.mBytes.size() == 4) {
      is3DSeen = true;
      event.mBytes = {static_cast<uint8_t>(threeD ? 1 : 0), 0, 0, 0};
    }
    // Only mX is stretched, mY stays: at xScale 1.25 an mX of 401 becomes 501.25 and is stored as
    // 501.
    if (event.Is(DemoCommand::MousePosition) || event.Is(DemoMessage::MouseMove))
      event.mX = static_cast<int32_t>(std::lround(event.mX * xScale));
    WriteDemoTimeField(out, readAt, writtenAt, events);
    WriteDemoEventBody(out, event);
  }
  // The replay draws at the size the file names: the wider window's.
  header.mDrawWidth = static_cast<int32_t>(std::lround(header.mDrawWidth * xScale));
  const std::vector<uint8_t> file = BuildDemoFile(header, out);
  std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                            static_cast<std::streamsize>(file.size()));
  if (!std::filesystem::exists(to)) {
    error = "cannot write " + to.string();
    return false;
  }
  return true;
}

}  // namespace Orvo::bench
