// Plays the medallions: every medallion lying on another's place is first
// carried to a free spot of the game area (clear of every place and
// medallion); then each one off its place is carried onto its own, two
// clicks a medallion. The medallion carried is the one the game hands over.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "minigames/carry/MedallionMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

constexpr int kMedallions = MedallionMiniGame::kCount;

int MedallionPlaceOf(MiniGamePlayer& host, int i) {
  const std::string ceil = GetProperty(*host.Find(FormatString("m%d", i + 1)), "ceil");
  for (int k = 0; k < kMedallions; ++k)
    if (ceil == FormatString("%d", k)) return k;
  return -1;
}

float MedallionSize(const SceneObject& object) {
  const SceneQuad q = object.GetWorldQuad();
  return std::max(q.mCorners[1].mX - q.mCorners[0].mX, q.mCorners[3].mY - q.mCorners[0].mY);
}

// A point of the area where a medallion touches no place and no medallion.
bool MedallionFreeSpot(MiniGamePlayer& host, const SceneObject& area, ScenePoint* spot) {
  const SceneQuad a = area.GetWorldQuad();
  const float size = MedallionSize(*host.Find("m1")) + 8;
  for (float y = a.mCorners[3].mY - size; y > a.mCorners[0].mY + size; y -= size)
    for (float x = a.mCorners[0].mX + size; x < a.mCorners[1].mX - size; x += size) {
      bool clear = true;
      for (int k = 0; k < kMedallions && clear; ++k) {
        const ScenePoint place = host.Find(FormatString("p%d", k + 1))->GetWorldOrigin();
        const ScenePoint medallion = host.Find(FormatString("m%d", k + 1))->GetWorldOrigin();
        const float reach = size + MedallionSize(*host.Find(FormatString("p%d", k + 1))) / 2;
        if (std::abs(place.mX - x) <= reach && std::abs(place.mY - y) <= reach) clear = false;
        if (std::abs(medallion.mX - x) <= size && std::abs(medallion.mY - y) <= size) clear = false;
      }
      if (clear) {
        *spot = ScenePoint(x, y);
        return true;
      }
    }
  return false;
}

}  // namespace

bool SolveMedallion(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<MedallionMiniGame*>(host.Game());
  SceneObject* area = host.Find(host.Game()->mId + "_area");
  if (game == nullptr || area == nullptr) {
    *why = "no medallion game or no area";
    return false;
  }
  for (int k = 0; k < kMedallions; ++k) {
    if (host.Find(FormatString("m%d", k + 1)) == nullptr || host.Find(FormatString("p%d", k + 1)) == nullptr) {
      *why = FormatString("no m%d or p%d", k + 1, k + 1);
      return false;
    }
  }
  for (int round = 0; round < 4 * kMedallions && host.Status() == kMiniGameActive; ++round) {
    // A medallion on another's place goes first; else the first off its own.
    int next = -1;
    for (int i = 0; i < kMedallions && next < 0; ++i)
      if (MedallionPlaceOf(host, i) >= 0 && MedallionPlaceOf(host, i) != i) next = i;
    for (int i = 0; i < kMedallions && next < 0; ++i)
      if (MedallionPlaceOf(host, i) != i) next = i;
    if (next < 0) break;
    const ScenePoint from = host.Find(FormatString("m%d", next + 1))->GetWorldOrigin();
    host.Click(from.mX, from.mY);
    const int held = game->GetHeld();
    if (held < 0) {
      *why = FormatString("m%d could not be taken", next + 1);
      return false;
    }
    bool ownPlaceFree = true;
    for (int j = 0; j < kMedallions; ++j) ownPlaceFree = ownPlaceFree && (j == held || MedallionPlaceOf(host, j) != held);
    ScenePoint to = host.Find(FormatString("p%d", held + 1))->GetWorldOrigin();
    if (!ownPlaceFree && !MedallionFreeSpot(host, *area, &to)) {
      *why = "no free spot in the area";
      return false;
    }
    host.Tick();
    host.MouseMove(to.mX, to.mY);
    host.Click(to.mX, to.mY);
    host.Tick();
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 10)) *why = "every medallion lies on its place and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
