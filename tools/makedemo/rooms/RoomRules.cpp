// The rules text of every puzzle room, written for a player (the goal and
// how to act: click, drag, turn), and the question panel that shows it.

#include "tools/makedemo/rooms/RoomRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/makedemo/Canvas.h"

namespace demo {

namespace {

// Adds the player's instructions to a finished room by editing its scene text in place.
// AddQuestionPanel looks up the rule by location, then swaps the game's empty question object for
// a plaque sprite and adds the text row and picture that sprite names. KeepSolvedBoard sets one
// attribute on the same game tag. Both find the first minigame in the scene and leave rooms
// without a puzzle untouched, and they can run in either order, since neither disturbs what the
// other searches for.
struct RoomRule {
  const char* location;
  const char* text;
};

// Where the plaque's centre stands on the screen: the top left corner,
// which every room keeps free, so the player finds it in one place.
constexpr int kPlaqueX = 118;
// Both are screen coordinates; AddQuestionPanel takes the game's own position off them before
// writing the key.
constexpr int kPlaqueY = 28;

// The location must equal Room::location exactly, including case. A puzzle room without an entry
// makes AddQuestionPanel fail, while effect scenes and the credits are let through before the
// lookup and need none.
const RoomRule kRules[] = {
    {"mg_angel", "The wind keeps pushing the angel. Click the pale orb on its left quickly, again and again, to lean it right over."},
    {"mg_flowers", "Press the flowers from the palest colour to the darkest: all white ones, then yellow, pink, violet. A wrong one starts again."},
    {"mg_animals", "Drag each slider along its rail to move its animal up or down. Each animal belongs on the shelf its bowl stands on."},
    {"mg_bag", "A button turns its strip and the two beside it, but the middle strip turns only with its own button. Make all seven strips show the same picture at the top."},
    {"mg_cashdesk", "Key in the total on the receipt with the digit keys. The red key clears the drums."},
    {"mg_earth", "Drag the globe's slices along the rail into the frame, from left to right: the dots at their feet give the order."},
    {"mg_klaxon", "Drag the magnet round the hand: the klaxon turns with it. Stand the klaxon upside down, bell at the bottom, then click it to shake the paper out."},
    {"mg_pinball", "Click a knight to turn it. Pull the ball down and let go to launch it: bring it round into the hole on the left."},
    {"mg_scales", "Click a gourd to pick it up, click a notch of the beam to hang it. Hang all five so that the beam balances: weight times notches from the middle, the same on both sides."},
    {"mg_rollers", "Click a roller to turn it a quarter. Turn every roller until its arrow points up."},
    {"mg_poisons", "Click a lid to look under it. Find the pairs of flasks of the same colour: two at a time."},
    {"mg_spices", "Click a lid to look into the pot. Find the pairs of pots with the same spice: two at a time."},
    {"mg_picture", "Drag a part round to turn it; the brass knobs swap two quarters. Put the harbour picture upright and whole."},
    {"mg_clock", "Drag the hands of the two lower dials round. The top hand turns with them: bring every hand to its red mark."},
    {"mg_circle_puzzle", "The sun turns the ring with the gap; the two arrows by the gap move it in or out. Bring all four gold stars to the left, by the lantern. The round dial starts again."},
    {"mg_circles", "The two upper arrows turn the top hoop a notch either way, the lower ones the left and the right hoop. Bring tokens 1 to 4 onto the chalk line, each onto its number."},
    {"mg_man_collect", "Click the figure, then the next place to walk there. Collect the key, then the lantern, then the satchel: the gate opens."},
    {"mg_cherry_move", "Point at a link next to the cherry and click to step along it. Right steps show the picture; a wrong one sends the cherry back."},
    {"mg_wires", "Click a top socket, then the bottom socket with the same coloured ring, to lay a wire. Wire all five to light the lamps."},
    {"mg_tubes", "Turn a pipe with its button until its arrow points right, then click it and click the gap with its number. Then open the valves in the right order: a wrong one shuts them all."},
    {"mg_domino", "Click a bone on the rack to pick it up, click a cell to lay it. Every two touching sides must show the same number."},
    {"mg_medallion", "Click a medallion to pick it up, then click the hollow with its number to set it there."},
    {"mg_gun_puzzle", "Click a piece of the pistol to pick it up, then click its outline on the baize to fit it."},
    {"mg_photo_puzzle", "Click a photo to pick it up, then click the album frame whose pencil sketch it matches."},
    {"mg_riddles", "The chalk draws two shapes on the board: click the two tiles that show them, filled or hollow as drawn."},
    {"mg_music", "Watch the runes on the flute light up and sing, then play the same notes on the keys with the same runes. A wrong key plays a new tune."},
    {"mg_safe", "A number key shows a quarter of an emblem in its window. CHANGE moves the small light on: put it over the card's emblem, then show that emblem's four quarters to light the lamps."},
    {"mg_seed", "Click a seed to pick it up, then click the hole whose stake shows the same seed."},
    {"mg_sequence", "Only the couple, the birds and the bronze statue move: click one, then a free ring. Each piece must set off the next. Click the bag to start and watch where the chain breaks."},
    {"mg_puzzle", "Drag the pieces from the bench into the frame: the faint lines show where each belongs."},
    {"mg_chaplet", "Click a string of beads to lift it, then click the hook whose small beads show the same colours, top to bottom, to hang it."},
    {"mg_skull", "Click a bone chip to pick it up, then click the gap of the same shape to fill it. The arrows turn the skull to its other sides."},
    {"mg_mask", "Click a stencil by its edge, then its place on the mask (the arrow in its middle turns it: lay it as it came). Take the brush, dip it in a jar and paint. Make the mask look like the card."},
    {"mg_collapse", "Click a group of two or more touching balls of one colour to clear it. Clear the whole board, level after level."},
    {"mg_put_place", "Click one curio, then another, to swap them. Put each on the shelf place with the label of its colour."},
    {"mg_puzzle2", "Click two tiles to swap them. Put the landscape back together: the top left tile is already in its place."},
    {"mg_spider", "Click one gem, then another, to swap them. Put each gem into the cell ringed in its colour and number."},
    {"mg_sequence2", "Only the couple, the birds and the bronze statue move: click one, then a free ring. Each piece must set off the next. Click the bag to start and watch where the chain breaks."},
    {"mg_theatre", "Click a puppet, then the post with as many buttons as the puppet has. Then pull the cord on the right to start the show."},
    {"mg_string", "Drag the beads onto the pins so that the red string follows the chalk figure. Pull the beads apart first to see which ones the string joins."},
};

// The pointer leads into the static table, so it stays valid; nullptr means the location has no
// rule.
const RoomRule* FindRule(const std::string& location) {
  for (const RoomRule& rule : kRules)
    if (location == rule.location) return &rule;
  return nullptr;
}

// Changes only a to z; digits and underscores pass through, so "gun_puzzle" becomes "GUN_PUZZLE"
// and "puzzle2" becomes "PUZZLE2".
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Effect scenes and the credits are no puzzles: they have no rules.
bool IsPuzzleGame(const std::string& scene, size_t game) {
  // game points at the type attribute, not at the tag's start, so only attributes from there up to
  // the closing '>' are looked at. The effect's name has to come after the type.
  const size_t tagEnd = scene.find('>', game);
  const std::string tag = scene.substr(game, tagEnd - game);
  // The quotes are part of the match, so a longer name that merely contains one of these still
  // counts as a puzzle.
  for (const char* effect : {"game_debris", "game_feather", "game_splash", "game_dust", "game_credits"})
    if (tag.find(std::string("\"") + effect + "\"") != std::string::npos) return false;
  return true;
}

// The game's own position: its children's keys are relative to it.
void GamePosition(const std::string& scene, size_t game, int* x, int* y) {
  *x = *y = 0;
  // Takes the first position after the type attribute, so the game's own key must be written
  // before those of its children. The 10 skips position=" itself; without a match the position
  // stays 0;0.
  const size_t key = scene.find("position=\"", game);
  if (key != std::string::npos) std::sscanf(scene.c_str() + key + 10, "%d;%d", x, y);
}

}  // namespace

Picture PaintQuestionPlaque() {
  Canvas canvas(kQuestionPlaqueW, kQuestionPlaqueH);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, kQuestionPlaqueW, kQuestionPlaqueH, Color{0.78, 0.62, 0.32}, 1);
  // Painted 3 pixels in on each side, which leaves the lighter fill showing as a frame.
  canvas.FillRect(3, 3, kQuestionPlaqueW - 6, kQuestionPlaqueH - 6, Color{0.30, 0.19, 0.10}, 1);
  const std::string label = "? HOW TO PLAY";
  const double pixel = 2;
  // Rounded down to whole pixels so the glyph squares fall on the pixel grid. The 13 characters at
  // pixel 2 are (13 * 6 - 1) * 2 = 154 wide.
  const double x = std::floor((kQuestionPlaqueW - GlyphTextWidth(label, pixel)) / 2);
  const double y = std::floor((kQuestionPlaqueH - 7 * pixel) / 2);
  // The dark copy goes first, one pixel right and down, so the light text lies over its own
  // shadow.
  DrawGlyphText(canvas, label, x + 1, y + 1, pixel, Color{0.08, 0.05, 0.02});
  DrawGlyphText(canvas, label, x, y, pixel, Color{0.98, 0.86, 0.50});
  return canvas.ToImage();
}

// Returns true also when there is nothing to add; false comes with the reason in *why. The checks
// that can fail come before the first change, so a refused room is left as it was. A second call
// on the same room fails, because the empty panel object has been replaced by then.
bool AddQuestionPanel(Room& room, std::string* why) {
  const size_t game = room.scene.find("type=\"minigame\"");
  if (game == std::string::npos || !IsPuzzleGame(room.scene, game)) return true;
  const RoomRule* rule = FindRule(room.location);
  if (rule == nullptr) {
    *why = room.location + " has a puzzle but no rules text";
    return false;
  }
  // The search starts at the type attribute, so the game's id must follow its type; an id written
  // earlier would be passed over and a child's taken instead. The leading space keeps longer
  // attribute names ending in id from matching, and 5 is the length of the searched text.
  const size_t idAt = room.scene.find(" id=\"", game);
  const size_t idEnd = room.scene.find('"', idAt + 5);
  const std::string gameId = room.scene.substr(idAt + 5, idEnd - idAt - 5);
  // Compared character by character: the painter must write the placeholder in just this form,
  // self-closing and with no other attribute.
  const std::string empty = "<object id=\"" + gameId + "_btnQuestion\"/>";
  const size_t panel = room.scene.find(empty);
  if (panel == std::string::npos) {
    *why = room.location + " has no question panel " + gameId + "_btnQuestion";
    return false;
  }
  int gx = 0, gy = 0;
  // The plaque is a child of the game, so its key is relative. With the game at 512;384 it is
  // written as -394;-356, which comes out at 118;28 on the screen.
  GamePosition(room.scene, game, &gx, &gy);
  // Drops the "mg_" that every location in kRules starts with: "mg_bag" gives "MG_RULES_BAG". The
  // text row and the sprite's hintID must carry this same key.
  const std::string key = "MG_RULES_" + Upper(room.location.substr(3));
  room.texts.emplace_back(key, rule->text);
  room.pictures.push_back({"IMAGE_MG_QUESTION", "question.png", PaintQuestionPlaque()});
  // panel is still the right offset because the scene has not been altered since the search.
  room.scene.replace(panel, empty.size(),
                     "<object type=\"sprite\" id=\"" + gameId + "_btnQuestion\" texture=\"IMAGE_MG_QUESTION\" hintID=\"" +
                         key + "\" _bManualPos=\"1\">" +
                         RoomStill(kPlaqueX - gx, kPlaqueY - gy, kQuestionPlaqueW, kQuestionPlaqueH) + "</object>");
  return true;
}

void KeepSolvedBoard(Room& room) {
  const size_t game = room.scene.find("type=\"minigame\"");
  if (game == std::string::npos || !IsPuzzleGame(room.scene, game)) return;
  // A room that sets _bWinClose itself keeps its value, and a second call adds no duplicate. When
  // the attribute is absent find gives npos, which is not below the tag's end, so the insert goes
  // ahead.
  if (room.scene.find("_bWinClose", game) < room.scene.find('>', game)) return;
  // Goes straight after the type attribute; the leading space separates the two.
  room.scene.insert(game + std::string("type=\"minigame\"").size(), " _bWinClose=\"0\"");
}

}  // namespace demo
