// Reads the scene state manager's two progress-file sections (object states,
// then variables) from the input, as a saved game is loaded. A section that
// reads in full must write back no longer than it was, and what it writes
// must read back and write again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scene/state/SceneStateManager.h"
#include "scene/util/ByteBuffer.h"

namespace {

using Orvo::ByteBuffer;
using Orvo::SceneStateManager;
using WriteSection = void (SceneStateManager::*)(ByteBuffer&) const;
using ReadSection = bool (SceneStateManager::*)(ByteBuffer&);

void Write(const SceneStateManager& manager, WriteSection write, ByteBuffer* out) {
  out->InitForWriting(0, true);
  (manager.*write)(*out);
}

void CheckRoundTrip(const SceneStateManager& source, int32_t readLength, WriteSection write, ReadSection read) {
  ByteBuffer first;
  Write(source, write, &first);
  if (first.GetPosition() > readLength) std::abort();
  SceneStateManager again;
  ByteBuffer in;
  in.InitForReading(first.GetData(), first.GetPosition(), false);
  if (!(again.*read)(in)) std::abort();
  ByteBuffer second;
  Write(again, write, &second);
  if (second.GetPosition() != first.GetPosition() ||
      std::memcmp(first.GetData(), second.GetData(), static_cast<size_t>(first.GetPosition())) != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  SceneStateManager manager;
  ByteBuffer in;
  in.InitForReading(data, static_cast<int32_t>(size), false);
  int32_t start = in.GetPosition();
  if (manager.ReadObjectStates(in)) {
    CheckRoundTrip(manager, in.GetPosition() - start, &SceneStateManager::WriteObjectStates,
                   &SceneStateManager::ReadObjectStates);
  }
  start = in.GetPosition();
  if (!in.Failed() && manager.ReadVariables(in)) {
    CheckRoundTrip(manager, in.GetPosition() - start, &SceneStateManager::WriteVariables,
                   &SceneStateManager::ReadVariables);
  }
  return 0;
}
