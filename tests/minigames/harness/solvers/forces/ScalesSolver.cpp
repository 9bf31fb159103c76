// Plays the scales: reads the weights and the beam's length from the scene,
// finds a whole step (20 px) for every calabash so that the steps times the
// weights add up to nothing (distinct steps where there are such), then
// carries each calabash to its step on the beam as it stands.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

constexpr int kCount = 5;

// Steps -limit..limit without 0 for every weight, balancing them; empty
// when there are none.
std::vector<int> FindSteps(const std::vector<float>& weights, int limit, bool distinct) {
  std::vector<int> steps(kCount, -limit);
  const int span = 2 * limit + 1;
  long total = 1;
  for (int i = 0; i < kCount; ++i) total *= span;
  for (long code = 0; code < total; ++code) {
    long rest = code;
    bool usable = true;
    double torque = 0;
    for (int i = 0; i < kCount && usable; ++i) {
      steps[i] = static_cast<int>(rest % span) - limit;
      rest /= span;
      usable = steps[i] != 0;
      for (int j = 0; j < i && usable && distinct; ++j) usable = steps[j] != steps[i];
      torque += steps[i] * static_cast<double>(weights[i]);
    }
    if (usable && std::fabs(torque) < 1e-3) return steps;
  }
  return {};
}

}  // namespace

bool SolveScales(MiniGamePlayer& host, std::string* why) {
  SceneObject* beam = host.Find("Laver");
  SceneObject* right = host.Find("BindRopeRightBone");
  std::vector<SceneObject*> calabashes;
  std::vector<float> weights;
  for (int k = 1; k <= kCount; ++k) {
    SceneObject* calabash = host.Find(FormatString("Calabash%i", k));
    if (calabash == nullptr) {
      *why = FormatString("no \"Calabash%i\"", k);
      return false;
    }
    calabashes.push_back(calabash);
    weights.push_back(calabash->GetFloatProperty("_fWeight", 0.0f));
  }
  if (beam == nullptr || right == nullptr) {
    *why = "no beam \"Laver\" or its right bind";
    return false;
  }
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  const SceneObject& game = *host.Game();
  const SceneQuad quad = beam->GetLocalQuad();
  // A step right at the half length may read a hair beyond it and snap in.
  const int limit = static_cast<int>(((quad.mCorners[1].mX - quad.mCorners[0].mX) / 2 - 0.5f) / 20);
  std::vector<int> steps = FindSteps(weights, limit, true);
  if (steps.empty()) steps = FindSteps(weights, limit, false);
  if (steps.empty()) {
    *why = "no steps balance the weights";
    return false;
  }
  for (int k = 0; k < kCount; ++k) {
    const ScenePoint grip = MiniGamePlayer::CentreOf(*calabashes[k]);
    host.Click(grip.mX, grip.mY);
    host.Tick();
    // The step along the beam as it stands now (it does not move while a
    // calabash is carried), measured in the game's space, where the steps
    // are 20 px, and clicked on the screen.
    const ScenePoint p0 = game.WorldToLocal(beam->GetWorldOrigin());
    const ScenePoint r = game.WorldToLocal(right->GetWorldOrigin());
    const float length = std::hypot(r.mX - p0.mX, r.mY - p0.mY);
    const float along = 20.0f * static_cast<float>(steps[k]) / length;
    const ScenePoint target = game.mWorldMatrix.TransformPoint(
        FloatPoint{p0.mX + (r.mX - p0.mX) * along, p0.mY + (r.mY - p0.mY) * along});
    host.Click(std::round(target.mX), std::round(target.mY));
    host.Tick(30);
  }
  host.RunUntil([&] { return IsSolved(host); }, 100);
  if (!IsSolved(host)) *why = "all five hang but the beam is not balanced";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
