// Writes the story's locations and gathers their texts, tasks and resource
// groups; the inventory items of the story and the gallery's count of won
// puzzles.

#include "tools/makedemo/story/Story.h"

#include <cstdio>
#include <filesystem>

#include "tools/makedemo/FileWriters.h"
#include "tools/makedemo/story/StoryLife.h"
#include "tools/makedemo/story/StoryLocations.h"
#include "tools/makedemo/WideScene.h"

namespace demo::story {

namespace {

// Writes the locations' pictures and scenes to disk while collecting their resource rows, texts
// and tasks, and builds the markup for joining the key and counting puzzle wins. WriteStory drives
// the first part and WritePicture picks JPEG for .jpg and PNG otherwise, a null picture counting
// as a failed write. The counting has two ends that must agree: MarkPuzzleWin makes a room set its
// own variable and raise the shared total, and HubScript reads both. PuzzleWonVar and kHubWonVar
// supply the names to both ends.
bool WritePicture(const std::string& path, const Picture& picture) {
  if (!picture) return false;
  return path.ends_with(".jpg") ? ImageLib::WriteJpegFile(path, *picture) : ImageLib::WritePngFile(path, *picture);
}

// The story's inventory items, preloaded with the interface.
struct InventoryPicture {
  const char* id;
  const char* file;
  Item item;
};
// WriteStory and StoryInterfaceResourceRows both walk this table, so the files written and the
// paths listed stay in step.
constexpr InventoryPicture kInventory[] = {{"IMAGE_INV_KEY_BOW", "key_bow.png", Item::kKeyBow},
                                           {"IMAGE_INV_KEY_BIT", "key_bit.png", Item::kKeyBit},
                                           {"IMAGE_INV_STORY_KEY", "story_key.png", Item::kKey}};

// Joins the item in a cell with the one on the mouse. The replacement comes before the mark, since
// the mark looks for story_key, which the replacement creates. Both commands take their ids from
// the rule's id, such as join_bow_on_bit_make, so the two rules do not clash.
std::string Combination(const std::string& id, const std::string& onCell, const std::string& carried) {
  return "  <object type=\"on_combination\" id=\"" + id + "\" _sObjInv=\"" + onCell + "\" _sObjMouse=\"" + carried +
         "\" _sTask=\"story_workshop_key\"><childs>"
         "<object type=\"execute_script\" id=\"" + id + "_make\" _sScriptName=\"replace_item\" _sOldInvName=\"" + onCell +
         "\" _sNewInvName=\"story_key\" _imgInv=\"IMAGE_INV_STORY_KEY\" _sContexHelpID=\"H_INV_STORY_KEY\"/>"
         // The made key is the one to use next: its cell is marked.
         "<object type=\"execute_script\" id=\"" + id + "_mark\" _sScriptName=\"set_item_mark\" _sInvName=\"story_key\"/>"
         "</childs></object>\n";
}

}  // namespace

// WriteStory appends the tasks in this order, so moving a location also moves its tasks in the
// story's sequence.
std::vector<StoryLocation> StoryLocations(const StoryOptions& options) {
  std::vector<StoryLocation> locations;
  locations.push_back(OpeningLocation(options));
  locations.push_back(GardenLocation(options));
  locations.push_back(LibraryLocation(options));
  locations.push_back(WorkshopLocation(options));
  locations.push_back(GateLocation(options));
  return locations;
}

// Carries on after a failed write, so one run reports each file that failed. It appends to texts
// without clearing it, and texts must not be null.
bool WriteStory(const std::string& loose, int puzzleRooms, StoryTexts* texts) {
  bool ok = true;
  const auto report = [&ok](bool written, const std::string& path) {
    if (written) return;
    std::fprintf(stderr, "makedemo: cannot write %s\n", path.c_str());
    ok = false;
  };
  // Errors in making a folder are not examined here; a missing folder shows up when the files in
  // it cannot be written.
  std::error_code ignored;
  StoryOptions options;
  options.puzzleRooms = puzzleRooms;
  // Painting is on by default, so all the locations' pictures are painted and held in memory
  // before the first is written.
  for (const StoryLocation& location : StoryLocations(options)) {
    const std::string images = loose + "images/" + location.name + "/";
    std::filesystem::create_directories(images, ignored);
    texts->resourceGroups += "  <Resources id=\"" + location.name + "\">\n";
    for (const StoryPicture& picture : location.pictures) {
      report(WritePicture(images + picture.file, picture.picture), images + picture.file);
      // The resource list uses backslashes for the same file that is written with forward slashes.
      // The row is added even when the write failed; the false result tells the caller.
      texts->resourceGroups += "    <Image id=\"" + picture.id + "\" path=\"images\\" + location.name + "\\" +
                               picture.file + "\"/>\n";
    }
    texts->resourceGroups += "  </Resources>\n";
    // The living objects go in first, so WidenScene receives them along with the rest of the
    // scene.
    report(WriteText(loose + "data/" + location.name + ".xml", WidenScene(WithLife(location.name, location.scene, puzzleRooms))),
           "data/" + location.name + ".xml");
    for (const auto& [key, text] : location.texts) texts->textRows += key + ";" + text + "\n";
    texts->tasks += WithLifeTasks(location.name, location.tasks);
  }
  for (const auto& [key, text] : LifeTexts()) texts->textRows += key + ";" + text + "\n";
  // This call prints its own messages, so only the result is taken over.
  if (!WriteLifePictures(loose)) ok = false;
  std::filesystem::create_directories(loose + "images/items", ignored);
  for (const InventoryPicture& picture : kInventory) {
    const std::string path = loose + "images/items/" + picture.file;
    // The whole key has its own size and tint; the two halves share one painter, which takes the
    // item to tell bow from bit.
    report(WritePicture(path, picture.item == Item::kKey ? PaintItem(Item::kKey, 64, 40, Color{0.62, 0.50, 0.26})
                                                         : PaintKeyPart(picture.item, 48, 48)),
           path);
  }
  return ok;
}

std::string StoryInterfaceResourceRows() {
  std::string s;
  for (const InventoryPicture& picture : kInventory)
    s += std::string("    <Image id=\"") + picture.id + "\" path=\"images\\items\\" + picture.file + "\" preload=\"1\"/>\n";
  // The life pictures are listed here because WriteStory puts them in no location's group.
  return s + LifeResourceRows();
}

// Either half carried onto the other makes the key; the carried half is
// used up by the combination, the other becomes the key.
std::string StoryInterfaceScripts() {
  // A rule tells the cell's item from the carried one, so each direction needs its own.
  return "  <object type=\"script\" id=\"story_combinations\"><childs>\n" +
         Combination("join_bow_on_bit", "story_key_bit", "story_key_bow") +
         Combination("join_bit_on_bow", "story_key_bow", "story_key_bit") + "  </childs></object>\n";
}

// Works on the scene as text and marks only the first mini-game in it. On false the scene is
// unchanged.
bool MarkPuzzleWin(const std::string& location, std::string* scene) {
  if (location == "credits" || location == "effects") return false;
  const size_t game = scene->find("type=\"minigame\"");
  if (game == std::string::npos) return false;
  const size_t tagEnd = scene->find('>', game);
  if (tagEnd == std::string::npos) return false;
  const std::string won = PuzzleWonVar(location);
  // Both conditions test and set the same room variable, so a room adds to the total once. The
  // first win finds 0, sets 1 and raises the total, say from 3 to 4; a replay or a skip afterwards
  // finds 1 and adds nothing. The suffix keeps the ids of the two copies apart.
  const auto count = [&](const std::string& condition, const std::string& suffix) {
    return "<object type=\"" + condition + "\" id=\"story_count_" + suffix + "\">"
           "<childs><object type=\"on_check_var\" id=\"story_first_" + suffix + "\" _sVarName=\"" + won +
           "\" _sOperation=\"~\" _iValue=\"0\"><childs>"
           "<object type=\"set_var\" id=\"story_mark_" + suffix + "\" _sVarName=\"" + won +
           "\" _sOperation=\"~\" _iValue=\"1\"/>"
           "<object type=\"set_var\" id=\"story_add_" + suffix + "\" _sVarName=\"" + std::string(kHubWonVar) +
           "\" _sOperation=\"++\"/></childs></object></childs></object>";
  };
  // A skip counts as a win; the game reports a skip as won, and the skip
  // condition stands for any game that reports the skip itself.
  const std::string marker = count("on_win_mini_game", "win") + count("on_skip_mini_game", "skip");
  // The game's own children, when it has some, take the marker first;
  // otherwise it gets a list of its own before its end.
  const size_t childs = scene->find("<childs>", tagEnd);
  // Whichever comes first after the tag tells whose it is: a list of children or an end tag beyond
  // the next object belongs to something else. When nothing is found, npos is the largest value,
  // so a missing next object passes the comparisons.
  const size_t nextObject = scene->find("<object", tagEnd);
  const size_t end = scene->find("</object>", tagEnd);
  if (childs != std::string::npos && childs < nextObject && childs < end) {
    // 8 is the length of the <childs> tag, so the marker lands just inside it.
    scene->insert(childs + 8, marker);
  } else if (end != std::string::npos && end < nextObject) {
    scene->insert(end, "<childs>" + marker + "</childs>");
  } else {
    // Another object begins before the game's children or end, so there is no sure place for the
    // marker.
    return false;
  }
  return true;
}

std::string PuzzleWonVar(const std::string& location) { return "story_won_" + location; }

// The list must hold exactly the rooms that were marked, because the total is compared for
// equality with its size: with 12 rooms the task completes at 12. The task is reopened before that
// test; the other way round, a finished gallery would be left open.
std::string HubScript(const std::vector<std::string>& puzzleLocations) {
  std::string seals;
  for (const std::string& location : puzzleLocations)
    seals += CheckVar("seal_" + location, PuzzleWonVar(location), "~", 1,
                      SetVisible("show_seal_" + location, "solved_" + location, true));
  // The gallery's task is judged again at every entry: open until the count
  // below completes it.
  return "  <object type=\"script\" id=\"story_hub\"><childs><object type=\"on_init\" id=\"story_on_enter\"><childs>"
         "<object type=\"execute_script\" id=\"story_hub_open\" _sScriptName=\"reactivate_task\" "
         "task_name=\"story_hub\"/>" +
         seals + "<object type=\"on_check_var\" id=\"story_all_won\" _sVarName=\"" + std::string(kHubWonVar) +
         "\" _sOperation=\"~\" _iValue=\"" + std::to_string(puzzleLocations.size()) +
         "\" _sTask=\"story_hub\"/></childs></object></childs></object>\n";
}

}  // namespace demo::story
