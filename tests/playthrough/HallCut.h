#pragma once

// The recorded play-through of the demo cut in the hall, once the gem lies in
// the inventory (the first event after the click on the arch that leads
// there), with events of a test's own appended: a test looks at the whole
// game from there on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "core/util/BitBuffer.h"
#include "core/util/ProductInfo.h"
#include "platform/window/Messages.h"
#include "tools/makedemo/GameData.h"

namespace Orvo::playthrough {

struct TimedEvent {
  int32_t update = 0;
  DemoEvent event;
};

inline std::vector<uint8_t> ReadDemoBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream's events with their updates; the fillers that bridge long
// gaps are left out (writing them again makes new ones).
inline std::vector<TimedEvent> ReadEvents(Buffer& stream) {
  std::vector<TimedEvent> events;
  int32_t update = 0;
  while (DemoHeaderFits(stream)) {
    TimedEvent timed;
    ReadDemoEventStart(stream, update, timed.event);
    if (!ReadDemoEventPayload(stream, timed.event)) break;
    timed.update = update;
    if (!timed.event.Is(DemoCommand::Filler)) events.push_back(timed);
  }
  return events;
}

inline bool Inside(const demo::Placement& at, int32_t x, int32_t y) {
  return x >= at.x - at.w / 2 && x < at.x + at.w / 2 && y >= at.y - at.h / 2 && y < at.y + at.h / 2;
}

// The pointer as the events leave it.
struct Pointer {
  int32_t x = 0;
  int32_t y = 0;
  void Follow(const DemoEvent& e) {
    if (e.Is(DemoCommand::MousePosition)) {
      x = e.mX;
      y = e.mY;
    } else if (e.Is(DemoMessage::MouseMove)) {
      x += e.mX;
      y += e.mY;
    }
  }
};

inline bool IsPress(const DemoEvent& e) { return e.Is(DemoMessage::MouseButton) && e.mFlag; }
inline bool IsScreenshotKey(const DemoEvent& e) { return e.Is(DemoCommand::KeyDown) && e.mValue == platform::VK_F11; }

inline DemoEvent At(DemoCommand code, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
  DemoEvent e = DemoEvent::Command(code);
  e.mX = x;
  e.mY = y;
  e.mValue = value;
  return e;
}

// The demo cut in the hall.
struct HallCut {
  DemoFileHeader header;
  std::vector<TimedEvent> events;  // the recorded ones up to the cut
  int32_t now = 0;                 // the update of the first event left out
  // The pointer at each screenshot key before the cut.
  std::vector<std::pair<int32_t, int32_t>> shotsAt;
};

// False with the reason when the play-through has no such walk.
inline bool CutInHall(const std::filesystem::path& content, HallCut* hall, std::string* error) {
  const std::vector<uint8_t> bytes = ReadDemoBytes(content / "playthrough.dmo");
  Buffer stream;
  if (!ParseDemoFile(bytes.data(), bytes.size(), kProductVersion, hall->header, stream, *error)) return false;
  const std::vector<TimedEvent> events = ReadEvents(stream);
  Pointer pointer;
  bool gemTaken = false;
  bool archPressed = false;
  size_t cut = 0;
  for (size_t i = 0; i < events.size() && cut == 0; ++i) {
    const DemoEvent& e = events[i].event;
    pointer.Follow(e);
    if (IsScreenshotKey(e)) hall->shotsAt.emplace_back(pointer.x, pointer.y);
    if (IsPress(e) && Inside(demo::place::kGem, pointer.x, pointer.y)) gemTaken = true;
    if (IsPress(e) && gemTaken && Inside(demo::place::kArchToHall, pointer.x, pointer.y)) archPressed = true;
    if (archPressed && e.Is(DemoMessage::MouseButton) && !e.mFlag) cut = i + 1;
  }
  if (cut == 0 || cut >= events.size()) {
    *error = "the play-through never walks from the gem through the arch";
    return false;
  }
  hall->events.assign(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(cut));
  hall->now = events[cut].update;
  return true;
}

// Writes the cut with the appended events (the last one ends the demo).
inline void WriteHallCut(const HallCut& hall, const std::vector<TimedEvent>& appended,
                         const std::filesystem::path& file) {
  Buffer cutStream;
  int32_t last = 0;
  int32_t count = 0;
  for (const std::vector<TimedEvent>* part : {&hall.events, &appended}) {
    for (const TimedEvent& timed : *part) {
      WriteDemoTimeField(cutStream, timed.update, last, count);
      WriteDemoEventBody(cutStream, timed.event);
    }
  }
  DemoFileHeader header = hall.header;
  header.mDemoLength = appended.back().update;  // the last event's update ends it
  std::erase_if(header.mMarkers, [&](const DemoMarker& m) { return m.second > header.mDemoLength; });
  const std::vector<uint8_t> bytes = BuildDemoFile(header, cutStream);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace Orvo::playthrough
