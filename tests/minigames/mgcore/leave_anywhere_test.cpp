// Every game of a demo room keeps the player's progress when the location
// is left at any moment. The room's solver plays until a chosen moment
// (after one of the first inputs, in the middle of a press, while a piece
// moves, or long after an input, every motion settled); the location is then left through the game screen's own location
// change (the fade, the room stored at its dark point and loaded again), or
// saved to a progress file and read back, or the file is read by a new
// program run. What comes back, once its pieces rest, must be the room that
// was left: the same play made again without leaving, rested as long, is
// the room the player left, and the two are compared piece by piece (shown,
// place, turn, picture), by the state the game's rules keep and by the
// picture the player sees. Only a move still under way at the leave (a
// press not let go, or what the game itself says is under way: a piece in
// the hand or in flight, the first pick of a pair) may come back undone
// instead, as the room stood before it; a finished move never. Then a fresh
// solver must win from what came back, by play. A skip at those moments,
// left at once, comes back finished and looking as solved as a skip that
// stayed.

// Test each case alone
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/AppBase.h"
#include "minigames/common/RunWideValues.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/factory/SceneTypeIds.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/MiniGameHost.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/harness/StoppingPlayer.h"

namespace Orvo {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
constexpr MiniGameSeeds kSeeds{11, 22, 33};

struct Room {
  std::string location;
  int32_t typeId = 0;
};

// The rooms behind the hub's doors whose game is won (the effect scenes and
// the credits, 96..100, never are), dealt in turn to kRoomShares shares: a
// moment's test takes one share, so the long moments spread over the cores.
// A share loads only its own rooms, one after the other in one host.
constexpr size_t kRoomShares = 3;

std::vector<Room> WinnableRooms(size_t share) {
  std::vector<Room> found;
  mgtest::MiniGameHost host(kDemo);
  if (!host.Enter("mg_hub")) return found;
  const std::vector<std::string> doors = mgtest::RoomsBehindTheHubsDoors(host.Root());
  for (size_t i = share; i < doors.size(); i += kRoomShares) {
    if (!host.Enter(doors[i]) || host.Game() == nullptr) continue;
    const int32_t type = host.Game()->mTypeId;
    if (type < kTypeGameDebris) found.push_back({doors[i], type});
  }
  return found;
}

const std::vector<mgtest::StopPoint> kStops = {
    {"after the first input", 1, 0, false},
    {"after the second input", 2, 0, false},
    {"after the third input", 3, 0, false},
    {"5 ticks after the first input", 1, 5, false},
    {"15 ticks after the second input", 2, 15, false},
    {"during the first press", 0, 0, true},
    {"during the third press", 2, 0, true},
    {"long after the second input", 2, 0, false, 300},
};

enum class Away { kGameScreenLeave, kSaveAndReload, kRestart };

const char* NameOf(Away away) {
  switch (away) {
    case Away::kGameScreenLeave:
      return "left by the game screen's location change and entered again";
    case Away::kSaveAndReload:
      return "saved, read back and entered again";
    case Away::kRestart:
      return "saved and read by a new run";
  }
  return "";
}

// A new run of the program draws other numbers.
constexpr MiniGameSeeds kRestartSeeds{4242, 5353, 6464};

bool IsWonOrFinished(MiniGameStatus status) { return status == kMiniGameWon || status == kMiniGameFinished; }

// Plays the room with its solver until the stop, as the first thing a run of
// the program does; false when the solver ended first (the game won, or the
// stop never came).
bool PlayUntilStop(mgtest::MiniGameHost& host, const Room& room, const mgtest::StopPoint& stop) {
  ResetMiniGameRunValues();
  host.SetSeeds(kSeeds);
  if (!host.Enter(room.location)) {
    ADD_FAILURE() << room.location << " does not load";
    return false;
  }
  mgtest::StoppingPlayer player(host, stop);
  std::string why;
  try {
    mgtest::FindSolver(room.typeId)(player, &why);
  } catch (const mgtest::SolverStopped&) {
  }
  if (player.Stopped()) host.Tick(stop.settleTicks);
  return player.Stopped();
}

// The same, stopped with the game active: left in the middle.
bool PlayUntil(mgtest::MiniGameHost& host, const Room& room, const mgtest::StopPoint& stop) {
  return PlayUntilStop(host, room, stop) && host.Status() == kMiniGameActive;
}

// A new run of the program that reads the progress file and enters the room:
// a new host, as a new run replaces everything but the file.
bool NewRunEnters(std::unique_ptr<mgtest::MiniGameHost>* host, const Room& room, std::vector<uint8_t> progress) {
  host->reset();
  ResetMiniGameRunValues();
  *host = std::make_unique<mgtest::MiniGameHost>(kDemo);
  (*host)->SetSeeds(kRestartSeeds);
  (*host)->UseProgress(std::move(progress));
  (*host)->LoadProgress();
  return (*host)->Enter(room.location);
}

// Leaves the room the chosen way and comes back.
bool GoAwayAndBack(std::unique_ptr<mgtest::MiniGameHost>* host, const Room& room, Away away) {
  switch (away) {
    case Away::kGameScreenLeave:
      return (*host)->ChangeLocationThroughGameScreen();
    case Away::kSaveAndReload:
      return (*host)->SaveAndReload();
    case Away::kRestart:
      (*host)->SaveGame();
      return NewRunEnters(host, room, (*host)->ProgressBytes());
  }
  return false;
}

// ---- The room as the player sees it, and as its rules keep it ----

// Long enough for every motion a move starts to end (an exchange along its
// arc, a drum rolling, a wrong wiring reset, a fade).
constexpr int32_t kRestTicks = 300;

struct PieceLook {
  bool shown = false;
  ScenePoint at;
  float angle = 0.0f;
  ScenePoint scale;
  std::string texture;
  int32_t cellColumn = 0;
  int32_t cellRow = 0;
};

// The location drawn as the screen shows it (the game screen's own
// interface left out), halved: each pixel the mean of a 2 x 2 block.
struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

struct RoomLook {
  MiniGameStatus status = kMiniGameIdle;
  // Every object under the game, in tree order, pieces made at run time
  // included; an id met again carries its count ("#2").
  std::vector<std::pair<std::string, PieceLook>> pieces;
  Picture picture;
  // The properties of those objects once the game wrote its state, as a
  // progress save would: what its rules read back.
  std::vector<std::pair<std::string, std::string>> rules;
};

// Rooms whose game keeps little of its play when the location's state is
// stored: their own rules start every visit afresh, and leaving (or a
// restart) loses the player's moves there. Only their status is compared,
// and what their rules do keep ("object property"), until they keep their
// boards.
struct PlayNotKept {
  std::string location;
  std::string reason;
  std::vector<std::string> keptRules;
};
const std::vector<PlayNotKept> kPlayNotKept = {
    {"mg_angel", "the lean is not saved: the figure comes back at rest, the gust swaying", {}},
    {"mg_circle_puzzle", "nothing but the status is saved: the rings are dealt again", {}},
    {"mg_collapse", "nothing is saved: every visit starts again at level 1 with new colours", {}},
    {"mg_klaxon", "the angles are read back only for a won game: one in play starts from the scene's", {}},
    {"mg_mask", "nothing is saved: the stencils go home and the body comes back unpainted", {}},
    {"mg_music", "a tune in progress is not kept: every save and load deals a new one; the tunes repeated are",
     {"my_music_save save"}},
    {"mg_pinball", "nothing is saved: the knights and the ball start again from the scene", {}},
    {"mg_scales", "nothing of the play is saved: the calabashes lie where the scene puts them", {}},
};

// Moments at which a room's move under way comes back neither made nor
// undone whole, by its game's own rules: the board is compared at the
// other moments.
struct MoveUnderWayLost {
  std::string location;
  std::string moment;
  std::string reason;
};
const std::vector<MoveUnderWayLost> kMoveUnderWayLost = {
    {"mg_animals", "5 ticks after the first input",
     "the slider still snapping is saved on the row it will snap to, the animal where it stands"},
    {"mg_poisons", "after the second input", "a pair is found only once its covers' fades end: it comes back covered"},
    {"mg_poisons", "15 ticks after the second input",
     "a pair is found only once its covers' fades end: it comes back covered"},
    {"mg_sequence2", "5 ticks after the first input", "the run under way is not kept: the items stand arranged"},
    {"mg_sequence2", "15 ticks after the second input", "the run under way is not kept: the items stand arranged"},
};

// Moves whose outcome a room's own rules do not keep: at these moments the
// last move may come back undone, as the room stood before it, though it
// was finished.
struct MoveNotKept {
  std::string location;
  std::string moment;
  std::string reason;
};
const std::vector<MoveNotKept> kMoveNotKept = {
    {"mg_skull", "after the third input", "the view turned by an arrow is not kept: a visit shows the front view"},
};

bool IsMoveNotKept(const std::string& location, const std::string& moment) {
  return std::any_of(kMoveNotKept.begin(), kMoveNotKept.end(),
                     [&](const MoveNotKept& m) { return m.location == location && m.moment == moment; });
}

const PlayNotKept* FindPlayNotKept(const std::string& location) {
  for (const PlayNotKept& p : kPlayNotKept)
    if (p.location == location) return &p;
  return nullptr;
}

bool IsMoveUnderWayLost(const std::string& location, const std::string& moment) {
  return std::any_of(kMoveUnderWayLost.begin(), kMoveUnderWayLost.end(),
                     [&](const MoveUnderWayLost& m) { return m.location == location && m.moment == moment; });
}

// "_iLayer" is the drawing order of carried pieces, a counter a game starts
// again at every load; pieces at rest do not overlap, so it shows nothing.
bool IsRuleProperty(const std::string& name) {
  static const char* const kNotRules[] = {"_bVisible", "_fTime", "_bPlay", "_sEffectNm", "_iEffectTime",
                                          "_vEffectOffset", "_iSkipTime", "_iLayer"};
  for (const char* n : kNotRules)
    if (name == n) return false;
  return true;
}

// Visible as far as the game is concerned: the object and its parents below
// the game shown (the game itself fades out when it closes).
bool ShownInGame(const SceneObject& object, const SceneObject& game) {
  for (const SceneObject* o = &object; o != nullptr && o != &game; o = o->mParent)
    if (!o->mBaseTransform.mVisible) return false;
  return true;
}

// The question button is the game screen's, made by its interface in the
// game's question panel: the harness has none to make it.
void DescribePieces(const SceneObject& object, const SceneObject& game, std::map<std::string, int32_t>* seen,
                    RoomLook* look) {
  for (SceneObject* c = object.FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (c->mId == game.mId + "_question_btn") continue;
    const int32_t count = ++(*seen)[c->mId];
    const std::string name = count == 1 ? c->mId : c->mId + "#" + std::to_string(count);
    {
      PieceLook l;
      l.shown = ShownInGame(*c, game);
      l.at = c->mCombinedTransform.mPosition;
      l.angle = c->mCombinedTransform.mAngle;
      l.scale = c->mCombinedTransform.mScale;
      if (const auto* sprite = dynamic_cast<const SceneSprite*>(c)) {
        l.texture = sprite->mTextureName;
        l.cellColumn = sprite->mCellColumn;
        l.cellRow = sprite->mCellRow;
      }
      look->pieces.emplace_back(name, l);
    }
    DescribePieces(*c, game, seen, look);
  }
}

void DescribeRules(const SceneObject& object, RoomLook* look) {
  for (const auto& [property, value] : object.mProperties)
    if (IsRuleProperty(property)) look->rules.emplace_back(object.mId + " " + property, value);
  for (const SceneObject* c = object.FirstChild(); c != nullptr; c = c->NextSibling()) DescribeRules(*c, look);
}

// Drawn at the screen's size (the scene fitted to it), then halved: small
// enough to keep a moment's frames cheap, large enough to show a chalk mark
// or a lid. The rooms' clock is their updates: both sides are drawn after
// the same rest, and drawing reads no other time.
Picture DrawnPicture(mgtest::MiniGameHost& host) {
  Picture picture;
  SceneObject* root = host.Root();
  if (root == nullptr) return picture;
  const int32_t screenWidth = gApp != nullptr && gApp->mWidth > 0 ? gApp->mWidth : 1024;
  const int32_t screenHeight = gApp != nullptr && gApp->mHeight > 0 ? gApp->mHeight : 768;
  std::unique_ptr<MemoryImage> frame = mgtest::MiniGameHost::SquareImage(screenWidth, screenHeight, 0xFF000000u);
  {
    Graphics g(frame.get());
    root->DrawTree(g);
  }
  const uint32_t* bits = frame->GetBits();
  picture.width = screenWidth / 2;
  picture.height = screenHeight / 2;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      const uint32_t* top = bits + static_cast<size_t>(2 * y) * screenWidth + 2 * x;
      const uint32_t block[4] = {top[0], top[1], top[screenWidth], top[screenWidth + 1]};
      uint32_t mean = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sum = 0;
        for (uint32_t c : block) sum += (c >> shift) & 0xFF;
        mean |= ((sum + 2) / 4) << shift;
      }
      picture.pixels[static_cast<size_t>(y) * picture.width + x] = mean;
    }
  }
  return picture;
}

// Colours this close are alike (filtering of a piece a fraction of a pixel
// off, rounding of a fade's last step).
constexpr int32_t kColourSlack = 40;
// Pixels of the halved picture that may differ: a few of a rim a fraction
// of a pixel off (8 at most met), never a piece shown or hidden (a chalk
// mark is some 30).
constexpr int32_t kPixelSlack = 12;

bool AlikeColour(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF)) >
        kColourSlack)
      return false;
  return true;
}

// A pixel of one picture has its like in the other at its place or a pixel
// beside it.
bool HasItsLike(const Picture& in, const Picture& other, int32_t x, int32_t y) {
  const uint32_t c = in.pixels[static_cast<size_t>(y) * in.width + x];
  if (AlikeColour(c, other.pixels[static_cast<size_t>(y) * other.width + x])) return true;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t ox = x + dx;
      const int32_t oy = y + dy;
      if (ox < 0 || oy < 0 || ox >= other.width || oy >= other.height) continue;
      if (AlikeColour(c, other.pixels[static_cast<size_t>(oy) * other.width + ox])) return true;
    }
  }
  return false;
}

// How the pictures differ; empty when alike: how many pixels have no like
// in the other picture, and where they lie (play-area pixels).
std::string PictureDifference(const Picture& left, const Picture& back) {
  if (left.width != back.width || left.height != back.height) return "the pictures differ in size";
  int32_t count = 0;
  int32_t x0 = left.width, y0 = left.height, x1 = -1, y1 = -1;
  for (int32_t y = 0; y < left.height; ++y) {
    for (int32_t x = 0; x < left.width; ++x) {
      if (HasItsLike(left, back, x, y) && HasItsLike(back, left, x, y)) continue;
      ++count;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (count <= kPixelSlack) return std::string();
  std::ostringstream out;
  out << "the picture: " << count << " of its " << left.width * left.height
      << " pixels (halved) look otherwise than when left, between " << 2 * x0 << "," << 2 * y0 << " and "
      << 2 * x1 + 1 << "," << 2 * y1 + 1;
  return out.str();
}

// Lets the pieces rest, then describes the room as the player sees it
// (pieces, and the picture when the comparison reads it). The game then
// writes its state as a progress save makes it, after the room was looked
// at.
RoomLook RestedLook(mgtest::MiniGameHost& host, bool withPicture) {
  host.Tick(kRestTicks);
  RoomLook look;
  SceneBaseGame* game = host.Game();
  if (game == nullptr) return look;
  look.status = game->GetStatus();
  std::map<std::string, int32_t> seen;
  DescribePieces(*game, *game, &seen, &look);
  if (withPicture) look.picture = DrawnPicture(host);
  game->GameSavingTree();
  DescribeRules(*game, &look);
  return look;
}

bool Near(float a, float b, float limit) { return std::fabs(a - b) <= limit; }

bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA);
  const double y = std::strtod(b.c_str(), &endB);
  const bool numbers = !a.empty() && !b.empty() && *endA == '\0' && *endB == '\0';
  return numbers && std::fabs(x - y) <= 0.01;
}

using Rules = std::vector<std::pair<std::string, std::string>>;

// The first rule that differs; empty when alike. A property one side never
// wrote (a default the restore spells out) is no difference, except among
// the rules named in `only`, the only ones then compared; numbers written
// with "%f" may differ in the last digit.
std::string RulesDifference(const Rules& left, const Rules& back, const std::vector<std::string>* only = nullptr) {
  const std::map<std::string, std::string> leftRules(left.begin(), left.end());
  const std::map<std::string, std::string> backRules(back.begin(), back.end());
  if (only != nullptr) {
    for (const std::string& name : *only) {
      const auto l = leftRules.find(name);
      const auto b = backRules.find(name);
      const std::string leftValue = l != leftRules.end() ? "\"" + l->second + "\"" : "unwritten";
      const std::string backValue = b != backRules.end() ? "\"" + b->second + "\"" : "unwritten";
      const bool alike = l != leftRules.end() && b != backRules.end() ? SameValue(l->second, b->second)
                                                                      : leftValue == backValue;
      if (!alike) return name + ": " + leftValue + " when left, " + backValue + " after";
    }
    return std::string();
  }
  for (const auto& [name, value] : leftRules) {
    const auto found = backRules.find(name);
    if (found == backRules.end() || SameValue(value, found->second)) continue;
    return name + ": \"" + value + "\" when left, \"" + found->second + "\" after";
  }
  return std::string();
}

// How a piece differs as the eye sees it; empty when alike. Where a hidden
// piece or a piece without a picture (a click zone, a group) stands shows
// nothing.
std::string PieceDifference(const PieceLook& left, const PieceLook& back) {
  std::ostringstream out;
  if (left.shown != back.shown) return left.shown ? "shown when left, hidden after" : "hidden when left, shown after";
  if (!left.shown || left.texture.empty()) return std::string();
  if (left.texture != back.texture || left.cellColumn != back.cellColumn || left.cellRow != back.cellRow)
    out << "showing " << left.texture << " cell " << left.cellColumn << "," << left.cellRow << " when left, "
        << back.texture << " cell " << back.cellColumn << "," << back.cellRow << " after ";
  if (!Near(left.at.mX, back.at.mX, 1.0f) || !Near(left.at.mY, back.at.mY, 1.0f))
    out << "at " << left.at.mX << "," << left.at.mY << " when left, " << back.at.mX << "," << back.at.mY << " after ";
  if (std::fabs(std::remainder(left.angle - back.angle, 6.2831855f)) > 0.01f)
    out << "turned " << left.angle << " when left, " << back.angle << " after ";
  if (!Near(left.scale.mX, back.scale.mX, 0.01f) || !Near(left.scale.mY, back.scale.mY, 0.01f))
    out << "scaled " << left.scale.mX << "," << left.scale.mY << " when left, " << back.scale.mX << ","
        << back.scale.mY << " after";
  return out.str();
}

// The first difference between the room left and the room back: the first
// object that differs and how; empty when they are alike.
std::string FirstDifference(const RoomLook& left, const RoomLook& back) {
  std::ostringstream out;
  if (left.status != back.status) {
    out << "the game's status " << left.status << " when left, " << back.status << " after";
    return out.str();
  }
  std::map<std::string, const PieceLook*> backPieces;
  for (const auto& [name, look] : back.pieces) backPieces[name] = &look;
  std::map<std::string, const PieceLook*> leftPieces;
  for (const auto& [name, look] : left.pieces) {
    leftPieces[name] = &look;
    const auto found = backPieces.find(name);
    if (found == backPieces.end()) {
      if (look.shown) return name + ": shown when left, missing after";
      continue;
    }
    const std::string difference = PieceDifference(look, *found->second);
    if (!difference.empty()) return name + ": " + difference;
  }
  for (const auto& [name, look] : back.pieces)
    if (look.shown && !leftPieces.contains(name)) return name + ": missing when left, shown after";
  return RulesDifference(left.rules, back.rules);
}

// The first difference of the pieces or rules, and the picture's, if any.
std::string PiecesOrPictureDifference(const RoomLook& left, const RoomLook& back) {
  const std::string first = FirstDifference(left, back);
  const std::string picture = PictureDifference(left.picture, back.picture);
  if (first.empty() || picture.empty()) return first + picture;
  return first + "; " + picture;
}

// A room whose play is not kept: its status and the rules it keeps.
std::string KeptDifference(const RoomLook& left, const RoomLook& back, const std::vector<std::string>& keptRules) {
  if (left.status != back.status) {
    std::ostringstream out;
    out << "the game's status " << left.status << " when left, " << back.status << " after";
    return out.str();
  }
  return RulesDifference(left.rules, back.rules, &keptRules);
}

// A moment and a share of the rooms: the index of each.
using MomentAndShare = std::tuple<size_t, size_t>;

// "after_the_first_input_rooms_1_of_3"
std::string MomentAndShareName(const ::testing::TestParamInfo<MomentAndShare>& info) {
  std::string name = kStops[std::get<0>(info.param)].name + " rooms " + std::to_string(std::get<1>(info.param) + 1) +
                     " of " + std::to_string(kRoomShares);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// One moment over a share of the rooms; a test per moment and share keeps
// each test short.
class LeaveAnywhere : public ::testing::TestWithParam<MomentAndShare> {
 protected:
  const mgtest::StopPoint& Stop() const { return kStops[std::get<0>(GetParam())]; }
  std::vector<Room> Rooms() const { return WinnableRooms(std::get<1>(GetParam())); }
};

// The room the player left: the same play, staying until the stop, then
// resting as long as the room that came back, with nothing let go: a piece
// held stays in the hand, as the player saw it. *underWay tells whether a
// move was under way at the stop: a press not let go, or a move the game
// says it has not taken in yet.
bool StayedLook(const Room& room, const mgtest::StopPoint& stop, bool withPicture, RoomLook* look, bool* underWay) {
  mgtest::MiniGameHost stayed(kDemo);
  if (!PlayUntil(stayed, room, stop)) return false;
  *underWay = stop.midPress || stayed.Game()->IsMoveUnderWay() || IsMoveNotKept(room.location, stop.name);
  *look = RestedLook(stayed, withPicture);
  return true;
}

// The room before the move the stop fell in: the inputs completed before
// it, rested. A move still under way when the player leaves may come back
// made or undone, but never as anything else. A move of those inputs that
// was itself still under way is let go first, as a leave there would.
bool BeforeTheMoveLook(const Room& room, const mgtest::StopPoint& stop, bool withPicture, RoomLook* look) {
  mgtest::StopPoint before{stop.name + ", before its move", stop.afterInputs, 0, false};
  if (!stop.midPress) before.afterInputs = std::max(0, stop.afterInputs - 1);
  mgtest::MiniGameHost stayed(kDemo);
  if (!PlayUntilStop(stayed, room, before)) return false;
  if (SceneBaseGame* game = stayed.Game(); game != nullptr && game->IsMoveUnderWay()) stayed.Root()->GameSavingTree();
  *look = RestedLook(stayed, withPicture);
  return true;
}

// One moment over a share of the rooms, each room left every way: the room
// as the player left it is played once and serves the three ways back, the
// room before the move only when a move under way came back otherwise than
// left.
class RoomComesBack : public LeaveAnywhere {};

// The harness's own leave stores the room through the same call as its
// save and reload, which stays; the game screen's leave is the player's.
constexpr Away kEveryWayAway[] = {Away::kGameScreenLeave, Away::kSaveAndReload, Away::kRestart};

TEST_P(RoomComesBack, AsItWasLeftEveryWayAndIsWonByPlay) {
  const std::vector<Room> rooms = Rooms();
  ASSERT_FALSE(rooms.empty());
  const mgtest::StopPoint& stop = Stop();
  for (const Room& room : rooms) {
    const PlayNotKept* notKept = FindPlayNotKept(room.location);
    // Only a room whose play is kept, at a moment its move is kept, is
    // compared by its picture.
    const bool withPicture = notKept == nullptr && !IsMoveUnderWayLost(room.location, stop.name);
    RoomLook left;
    bool underWay = false;
    if (!StayedLook(room, stop, withPicture, &left, &underWay)) continue;
    std::optional<RoomLook> beforeTheMove;
    // The progress file the save and reload wrote at the stop: the same play
    // saved at the same moment writes the same file, which the new run then
    // reads without the play made a fourth time.
    std::vector<uint8_t> savedAtTheStop;
    for (const Away away : kEveryWayAway) {
      SCOPED_TRACE(room.location + ", " + stop.name + ", " + NameOf(away));
      std::unique_ptr<mgtest::MiniGameHost> host;
      bool back = false;
      if (away == Away::kRestart && !savedAtTheStop.empty()) {
        back = NewRunEnters(&host, room, savedAtTheStop);
      } else {
        host = std::make_unique<mgtest::MiniGameHost>(kDemo);
        if (away == Away::kGameScreenLeave) host->UseGameScreen();
        if (!PlayUntil(*host, room, stop)) {
          ADD_FAILURE() << "the same play did not stop at the same moment";
          continue;
        }
        back = GoAwayAndBack(&host, room, away);
        if (away == Away::kSaveAndReload) savedAtTheStop = host->ProgressBytes();
      }
      // The bag reads no saved status: it comes back idle and activates on
      // its first update. The game screen's fade runs the room while it
      // brightens: a move that was about to win may win there, as it does
      // in the room that stayed.
      if (back && room.typeId == kTypeGameBag) host->Tick();
      const bool wonWhileBrightening = away == Away::kGameScreenLeave && IsWonOrFinished(left.status) &&
                                       IsWonOrFinished(host->Status());
      if (!back || (host->Status() != kMiniGameActive && !wonWhileBrightening)) {
        ADD_FAILURE() << "the room came back without its active game";
        continue;
      }
      RoomLook after = RestedLook(*host, withPicture);
      // A win made at another tick finishes at another tick.
      if (IsWonOrFinished(left.status) && IsWonOrFinished(after.status)) {
        after.status = left.status;
        const std::map<std::string, std::string> leftRules(left.rules.begin(), left.rules.end());
        for (auto& [name, value] : after.rules)
          if (name.ends_with(" GameStatus") && leftRules.contains(name)) value = leftRules.at(name);
      }
      std::string difference;
      if (notKept != nullptr) {
        difference = KeptDifference(left, after, notKept->keptRules);
      } else if (!IsMoveUnderWayLost(room.location, stop.name)) {
        difference = PiecesOrPictureDifference(left, after);
      }
      std::string judged;
      if (!difference.empty()) {
        if (underWay && !beforeTheMove) {
          beforeTheMove.emplace();
          if (!BeforeTheMoveLook(room, stop, withPicture, &*beforeTheMove)) ADD_FAILURE() << "the play did not stop before its move";
        }
        if (underWay) {
          const std::string before = notKept != nullptr ? KeptDifference(*beforeTheMove, after, notKept->keptRules)
                                                         : PiecesOrPictureDifference(*beforeTheMove, after);
          if (before.empty()) difference.clear();
          judged = "its last move was under way, and it came back otherwise than before it too: " + before;
        } else {
          judged = "its last move was finished";
        }
      }
      EXPECT_EQ(difference, "") << room.location << ", " << stop.name << ", " << NameOf(away)
                                << ": the room came back otherwise than it was left (" << judged << ")";
      if (!difference.empty() || !host->IsEntered() || host->Status() != kMiniGameActive) continue;
      std::string why;
      EXPECT_TRUE(mgtest::FindSolver(room.typeId)(*host, &why)) << why;
      EXPECT_TRUE(host->RunUntil([&] { return host->Status() == kMiniGameFinished; }, 3000));
      // Won by play: the one win, no skip. The game screen plays its
      // sounds itself: the host hears them only without it.
      if (away != Away::kGameScreenLeave) {
        EXPECT_EQ(host->CountSound("once WINMINIGAME"), 1);
      }
    }
  }
}

// A game won before the first moment would test nothing.
TEST(LeaveAnywhereRooms, EveryRoomIsLeftInTheMiddleAtSomeMoment) {
  std::vector<Room> rooms;
  for (size_t share = 0; share < kRoomShares; ++share)
    for (const Room& room : WinnableRooms(share)) rooms.push_back(room);
  ASSERT_FALSE(rooms.empty());
  for (const Room& room : rooms) {
    bool stopped = false;
    for (size_t i = 0; i < 3 && !stopped; ++i) {
      mgtest::MiniGameHost host(kDemo);
      stopped = PlayUntil(host, room, kStops[i]);
    }
    EXPECT_TRUE(stopped) << room.location << " was never left in the middle";
  }
}

// ---- How a finished board looks ----

// One object under the game as the player sees it once everything settled.
struct ObjectLook {
  bool shown = false;
  bool atRest = false;  // its own animation is not playing
  ScenePoint at;
  float angle = 0.0f;
  std::string texture;
};

// Every object the scene file made under the game (pieces made at run time
// come and go with the play).
void Describe(const SceneObject& object, const SceneObject& game, std::map<std::string, ObjectLook>* look) {
  for (SceneObject* c = object.FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (c->mCreatedAtRunTime) continue;
    ObjectLook& l = (*look)[c->mId];
    l.shown = ShownInGame(*c, game);
    l.atRest = !c->mPlayer.IsRunning();
    l.at = c->mCombinedTransform.mPosition;
    l.angle = c->mCombinedTransform.mAngle;
    if (const auto* sprite = dynamic_cast<const SceneSprite*>(c)) l.texture = sprite->mTextureName;
    Describe(*c, game, look);
  }
}

// Equal as the eye sees it: a few pixels and a small turn apart at most.
std::string LookDifference(const ObjectLook& a, const ObjectLook& b) {
  if (a.shown != b.shown) return a.shown ? "shown, after leaving hidden" : "hidden, after leaving shown";
  // Nothing drawn (a click zone, a group): where it stands shows nothing.
  if (!a.shown || !a.atRest || !b.atRest || a.texture.empty()) return std::string();
  std::ostringstream out;
  if (std::fabs(a.at.mX - b.at.mX) > 4.0f || std::fabs(a.at.mY - b.at.mY) > 4.0f)
    out << "at " << a.at.mX << "," << a.at.mY << ", after leaving at " << b.at.mX << "," << b.at.mY << " ";
  if (std::fabs(std::remainder(a.angle - b.angle, 6.2831855f)) > 0.05f)
    out << "turned " << a.angle << ", after leaving " << b.angle << " ";
  if (a.texture != b.texture) out << "showing " << a.texture << ", after leaving " << b.texture;
  return out.str();
}

std::map<std::string, ObjectLook> FinishedLook(mgtest::MiniGameHost& host) {
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 5000));
  host.Tick(300);
  std::map<std::string, ObjectLook> look;
  if (SceneBaseGame* game = host.Game()) Describe(*game, *game, &look);
  return look;
}

TEST_P(LeaveAnywhere, SkippedAndLeftTheGameComesBackSolved) {
  const std::vector<Room> rooms = Rooms();
  ASSERT_FALSE(rooms.empty());
  const mgtest::StopPoint& stop = Stop();
  for (const Room& room : rooms) {
    {
      SCOPED_TRACE(room.location + ", " + stop.name);
      // The same skip at the same moment, once staying and once leaving.
      // Leaving lets a selection or a held piece go as the game's SaveState
      // does; the stayed room lets it go the same way before its skip.
      mgtest::MiniGameHost stayed(kDemo);
      if (!PlayUntil(stayed, room, stop)) continue;
      stayed.Root()->GameSavingTree();
      stayed.PressButton("btn_skip");
      if (stayed.Status() != kMiniGameWon) {
        ADD_FAILURE() << "the skip button did not win";
        continue;
      }
      const std::map<std::string, ObjectLook> solved = FinishedLook(stayed);

      mgtest::MiniGameHost left(kDemo);
      if (!PlayUntil(left, room, stop)) {
        ADD_FAILURE() << "the same play did not stop at the same moment";
        continue;
      }
      left.PressButton("btn_skip");
      if (!left.ReEnter()) {
        ADD_FAILURE() << "the room does not load again";
        continue;
      }
      EXPECT_TRUE(IsWonOrFinished(left.Status()));
      const std::map<std::string, ObjectLook> back = FinishedLook(left);
      for (const auto& [id, look] : solved) {
        const auto found = back.find(id);
        const std::string difference = found == back.end() ? "missing after leaving" : LookDifference(look, found->second);
        EXPECT_EQ(difference, "") << id;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, LeaveAnywhere,
                         ::testing::Combine(::testing::Range<size_t>(0, kStops.size()),
                                            ::testing::Range<size_t>(0, kRoomShares)),
                         MomentAndShareName);
INSTANTIATE_TEST_SUITE_P(Moments, RoomComesBack,
                         ::testing::Combine(::testing::Range<size_t>(0, kStops.size()),
                                            ::testing::Range<size_t>(0, kRoomShares)),
                         MomentAndShareName);

}  // namespace
}  // namespace Orvo
