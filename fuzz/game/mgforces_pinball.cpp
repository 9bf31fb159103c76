// Fuzzes the pinball table's shape, which is scene data: the input makes a
// table of the harness's fixture kind with random point counts and points
// (repeated, on the axis, huge, missing), random knights and holes, and a
// ball of random size; the table is entered, the ball pulled by a random
// amount and 300 ticks played, with knight clicks on the way. The ball must
// never leave the world as a NaN, the game must never crash or hang.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

#include "minigames/forces/PinBallMiniGame.h"
#include "tests/minigames/harness/MiniGameHost.h"
#include "tests/minigames/harness/SceneText.h"
#include "tests/minigames/harness/Solvers.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
  // Mostly small coordinates; now and then one far out.
  int Coordinate() {
    const uint8_t kind = Byte();
    const int value = static_cast<int>(Byte()) * 256 + Byte();
    // Far out on either side; centred first so the product stays an int.
    if (kind % 16 == 0) return (value - 32768) * 60000;
    if (kind % 16 == 1) return 0;              // on the axis
    return value % 700 - 350;
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

std::string Points(Input& in, const std::string& holder, const char* format, bool halves) {
  const int declared = in.Byte() % 12;
  const int made = in.Byte() % 2 == 0 ? declared : in.Byte() % 12;
  std::string text = "<object id=\"" + holder + "\" _count=\"" + std::to_string(declared) + "\"><childs>";
  int previousX = 0, previousY = 0;
  for (int i = 0; i < made; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, format, i);
    int x = in.Coordinate(), y = in.Coordinate();
    if (halves) x = std::abs(x);
    if (in.Byte() % 8 == 0) {  // a point repeated
      x = previousX;
      y = previousY;
    }
    previousX = x;
    previousY = y;
    text += std::string("<object id=\"") + id + "\">" + Orvo::mgtest::StillKey(x, y, 0, 0) + "</object>";
  }
  return text + "</childs></object>\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Orvo;
  Input in(data, size);
  std::string table;
  const uint8_t parts = in.Byte();
  if (parts & 1) table += Points(in, "field_perimeter", "v%i", true);
  if (parts & 2) table += Points(in, "field_perimeter_out", "v%iout", true);
  if (parts & 4) table += Points(in, "finish_hole", "d%i", false);
  if (parts & 8) table += Points(in, "start_hole", "s%i", false);
  const int knights = in.Byte() % 4;
  table += "<object id=\"knights\" _count=\"" + std::to_string(knights + in.Byte() % 2) + "\"/>\n";
  for (int i = 0; i < knights; ++i)
    table += "<object type=\"sprite\" id=\"knight_" + std::to_string(i) + "\">" +
             mgtest::StillKey(in.Coordinate(), in.Coordinate(), 90, 90) + "</object>\n";
  const int ballSize = in.Byte() % 64;
  const int ballX = in.Coordinate(), ballY = in.Coordinate();
  if (!(parts & 16))
    table += "<object type=\"sprite\" id=\"ball\">" + mgtest::StillKey(ballX, ballY, ballSize, ballSize) + "</object>\n";
  table += "<object type=\"sprite\" id=\"ball_shadow\">" + mgtest::StillKey(ballX, ballY, 20, 20) + "</object>\n";
  table += "<object type=\"sprite\" id=\"left_sub\">" + mgtest::StillKey(ballX - 20, ballY, 10, 60) + "</object>\n";

  mgtest::MiniGameHost host;
  host.AddScene("fuzz_pinball",
                mgtest::LocationScene("fuzz_pinball", R"(<object type="minigame" id="pinball" game_type="game_pin_ball">)" +
                                                          mgtest::StillKey(512, 384, 0, 0) + "<childs>\n" + table +
                                                          "</childs></object>\n"));
  if (!host.Enter("fuzz_pinball")) __builtin_trap();
  auto* game = dynamic_cast<PinBallMiniGame*>(host.Game());
  if (game == nullptr) __builtin_trap();
  host.Tick();
  mgtest::PinBallPull(host, static_cast<float>(in.Byte() % 110));
  for (int tick = 0; tick < 300; ++tick) {
    if (tick % 50 == 25 && knights > 0) host.ClickObject("knight_" + std::to_string(in.Byte() % knights));
    host.Tick();
    const ScenePoint p = game->GetBallPosition();
    if (!std::isfinite(p.mX) || !std::isfinite(p.mY)) __builtin_trap();
  }
  return 0;
}
