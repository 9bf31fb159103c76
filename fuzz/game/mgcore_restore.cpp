// Fuzzes what the mini-games read back from saved state. The first byte
// picks a game of the harness's fixture table: the fixture of that type id
// (80 the angel, 86 the flowers, ...), else the byte taken modulo the
// table's length, so saved inputs keep their game when rows are added; the
// rest, split at line
// ends, gives the values of the saved properties that game restores, in the
// table's order (missing lines leave a property as the scene file has it).
// The values are stored as the game screen stores a left location, pass a
// progress-file round trip, and the location is entered again: OnInit,
// the stored state, OnLoaded, LoadState; then 200 ticks with a click at
// every twentieth on points taken from the input, a progress save and a
// leave. Every game added to the fixture table is fuzzed by this target.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/MiniGameHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Orvo;
  using namespace Orvo::mgtest;
  const std::vector<MiniGameFixture>& fixtures = MiniGameFixtures();
  if (size == 0 || fixtures.empty()) return 0;
  const MiniGameFixture* chosen = FindFixture(data[0]);
  const MiniGameFixture& fixture = chosen != nullptr ? *chosen : fixtures[data[0] % fixtures.size()];

  std::vector<std::string> values;
  std::string current;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      values.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  values.push_back(current);

  MiniGameHost host;
  host.Install(fixture);
  if (!host.Enter(fixture.name)) __builtin_trap();
  for (size_t i = 0; i < fixture.restoredProperties.size() && i < values.size(); ++i) {
    const auto& [objectId, property] = fixture.restoredProperties[i];
    if (SceneObject* object = host.Find(objectId)) object->SetProperty(property, values[i]);
  }
  host.Leave();
  host.LoadProgress();
  if (!host.Enter(fixture.name)) __builtin_trap();

  uint32_t point = 2166136261u;
  for (size_t i = 0; i < size; ++i) point = (point ^ data[i]) * 16777619u;
  for (int tick = 0; tick < 200; ++tick) {
    if (tick % 20 == 0) {
      point = point * 1664525u + 1013904223u;
      const float x = static_cast<float>((point >> 8) % 1024);
      const float y = static_cast<float>((point >> 20) % 768);
      host.MouseMove(x, y);
      host.MouseDown(x, y);
      host.MouseUp(x, y);
    }
    host.Tick();
  }
  host.SaveGame();
  host.Leave();
  return 0;
}
