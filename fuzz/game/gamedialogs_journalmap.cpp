// Fuzzes the journal and the map over what they read from outside: journal
// pages as a progress file brings them (page ids, open and dust flags,
// phase lists) and the map's scene properties ("_iNLocations", location
// names and full-name keys), with the visited list, the current location,
// the map stage and debug mode. Both dialogs are opened on a game screen,
// paged, hovered, clicked at random points, closed and reopened. Nothing
// may crash, index outside the pages, or build more than the map's limit
// of locations.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/Dialog.h"
#include "core/util/StringUtils.h"
#include "frontend/dialogs/DialogHost.h"
#include "frontend/gamedialogs/GameScreenDialogs.h"
#include "frontend/gamedialogs/JournalDialog.h"
#include "frontend/gamedialogs/MapDialog.h"
#include "fuzz/FuzzScratchFile.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/InstalledDialogServices.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace {

// Hands out the fuzz bytes in order without copying them, so the buffer must outlive the object.
// Once they run out, Byte gives 0, so a short or empty input still sets up a complete game.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
  bool More() const { return mAt < mSize; }
  // A short text: mostly one of the names the scene knows, else raw bytes.
  std::string Name(const std::vector<std::string>& known) {
    const uint8_t kind = Byte();
    // One byte both chooses the branch and picks the entry: with six known names, 7 gives
    // known[1], while 8 is a multiple of 4 and goes on to raw bytes. On used-up input the kind and
    // the length are both 0, so the result is an empty string.
    if (kind % 4 != 0 && !known.empty()) return known[kind % known.size()];
    std::string text;
    for (int n = Byte() % 12; n > 0; --n) text += static_cast<char>(Byte());
    return text;
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

// Keeps the dialogs by id; a killed one goes at the end of the update.
class FuzzDialogHost : public Orvo::DialogHost {
 public:
  FuzzDialogHost() { Orvo::SetDialogHost(this); }
  ~FuzzDialogHost() override {
    // The global pointer is cleared first, so nothing that runs in a dialog's destructor can reach
    // a host that is half torn down. Then go the open dialogs, and EndUpdate frees the killed ones
    // that no update has collected yet.
    Orvo::SetDialogHost(nullptr);
    for (auto& [id, dialog] : mDialogs) delete dialog;
    EndUpdate();
  }
  void AddDialogWithId(int32_t id, Orvo::Dialog* dialog) override {
    // The host owns what it is given. A dialog already under this id is moved to mKilled and stays
    // allocated until EndUpdate, so it may itself be the caller that opens its successor.
    KillDialogById(id);
    mDialogs[id] = dialog;
  }
  bool KillDialogById(int32_t id) override {
    auto it = mDialogs.find(id);
    if (it == mDialogs.end()) return false;
    // Deletion waits because a dialog can ask for its own end from inside one of its methods. The
    // id is free at once, though: GetDialog stops finding the dialog as soon as this returns.
    mKilled.push_back(it->second);
    mDialogs.erase(it);
    return true;
  }
  Orvo::Dialog* GetDialog(int32_t id) override {
    auto it = mDialogs.find(id);
    return it == mDialogs.end() ? nullptr : it->second;
  }
  int32_t GetAppWidth() override { return 1024; }
  int32_t GetAppHeight() override { return 768; }
  void Update(int count) {
    for (int i = 0; i < count; ++i) {
      // Works on a copy, since an Update may open or kill dialogs and change mDialogs during the
      // walk. Each pointer is looked up again before its turn, so a dialog killed earlier in the
      // pass is skipped, and one opened in the pass waits for the next.
      std::vector<Orvo::Dialog*> open;
      for (auto& [id, dialog] : mDialogs) open.push_back(dialog);
      for (Orvo::Dialog* dialog : open) {
        for (auto& [id, kept] : mDialogs) {
          if (kept == dialog) {
            dialog->Update();
            // Must leave the loop right after the call: Update may have erased the very entry this
            // iterator stands on.
            break;
          }
        }
      }
      EndUpdate();
    }
  }
  void EndUpdate() {
    for (Orvo::Dialog* dialog : mKilled) delete dialog;
    mKilled.clear();
  }

 private:
  std::map<int32_t, Orvo::Dialog*> mDialogs;
  // Closed dialogs that are out of the map but not yet deleted.
  std::vector<Orvo::Dialog*> mKilled;
};

// Answers each image and font request with null, so the scene runs without any picture files in
// the scratch folder.
class NoImages : public Orvo::ResourceCacheHost {
 public:
  Orvo::MemoryImage* LoadImageFile(const std::string&) override { return nullptr; }
  Orvo::ImageFont* LoadFontFile(const std::string&) override { return nullptr; }
  bool HasFrameworkFont(const std::string&) override { return false; }
  void CountLoadingStep() override {}
};

class Player : public Orvo::FrontEndServices {
 public:
  Player() { Orvo::SetFrontEndServices(this); }
  ~Player() override { Orvo::SetFrontEndServices(nullptr); }
  // The key itself is the text, so fuzzed full-name keys need no text table.
  std::wstring GetText(const std::string& key) override { return Orvo::StringToWide(key); }
};

std::string Sprite(const std::string& type, const std::string& id, int x, int y, int w, int h,
                   const std::string& children = "") {
  // The quad lists four corners around the position, clockwise from the top left: 100 by 40 gives
  // -50;-20;50;-20;50;20;-50;20. Halves are cut toward zero, so a size of 5 spans -2 to 2. Nothing
  // is escaped, so types and ids must be free of XML special characters.
  std::string text = "<object type=\"" + type + "\" id=\"" + id + "\"><animation id=\"a\"><key frame=\"0\" position=\"" +
                     std::to_string(x) + ";" + std::to_string(y) + "\" quad=\"" + std::to_string(-w / 2) + ";" +
                     std::to_string(-h / 2) + ";" + std::to_string(w / 2) + ";" + std::to_string(-h / 2) + ";" +
                     std::to_string(w / 2) + ";" + std::to_string(h / 2) + ";" + std::to_string(-w / 2) + ";" +
                     std::to_string(h / 2) + "\"/><key frame=\"5\" position=\"" + std::to_string(x) + ";" +
                     std::to_string(y + 3) + "\"/></animation>";
  if (!children.empty()) text += "<childs>" + children + "</childs>";
  return text + "</object>\n";
}

// The interface scene: the book with two pages of phases, the map with four
// locations of each set and its templates.
std::string InterfaceScene() {
  std::string map;
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    map += "<object id=\"location" + n + "\"/><object id=\"location2_" + n + "\"/>";
    // The zones stand 200 apart and alternate in height: zone0 is at 200;300 and zone1 at 400;400,
    // while the second set keeps to one row at y 100.
    map += Sprite("gameObject", "zone" + n, 200 + 200 * i, 300 + 100 * (i % 2), 100, 100);
    map += Sprite("gameObject", "zone2_" + n, 200 + 200 * i, 100, 100, 100);
    map += Sprite("sprite", "logo" + n, 200 + 200 * i, 300, 120, 60) + Sprite("sprite", "pict" + n, 0, 0, 10, 10);
  }
  // One page holds both ph1 and ph10, so a phase list matched by bare substring would take one for
  // the other.
  const std::string book =
      Sprite("sprite", "back_book", 512, 384, 600, 500) + Sprite("button", "btnLeft", 300, 600, 100, 40) +
      Sprite("button", "btnRight", 700, 600, 100, 40) + Sprite("button", "btnClose", 780, 160, 60, 40) +
      "<object id=\"Story\"><childs>" +
      Sprite("sprite", "page_a", 0, 0, 0, 0, Sprite("sprite", "ph1", 0, 0, 5, 5) + Sprite("sprite", "ph10", 0, 0, 5, 5)) +
      Sprite("sprite", "page_b", 0, 0, 0, 0, Sprite("sprite", "pb", 0, 0, 5, 5)) + "</childs></object>" +
      Sprite("text", "pageNumber", 512, 620, 80, 20) + Sprite("sprite", "pen", 0, 0, 5, 5) +
      Sprite("sprite", "book_dust_l", 0, 0, 5, 5) + Sprite("sprite", "book_dust_r", 0, 0, 5, 5);
  return "<body scene_size=\"1024,768\"><object id=\"interface\"><childs>"
         "<object id=\"Root\"><childs><object id=\"btnBook\"/></childs></object>"
         "<object id=\"book\" _bShow=\"0\"><childs>" +
         book +
         "</childs></object><object id=\"map\" _bShow=\"0\"><childs>" +
         Sprite("sprite", "mapBack", 512, 384, 800, 600) + Sprite("sprite", "mapBack2", 512, 384, 800, 600) +
         Sprite("button", "btnCloseMap", 850, 120, 60, 40) + "<object id=\"locations\"><childs>" + map +
         "</childs></object><object id=\"locations2\"/>" + Sprite("sprite", "lock", 0, 0, 10, 10) +
         Sprite("sprite", "haveTasksIndicator", 0, 0, 10, 10) + Sprite("sprite", "player", 0, 0, 10, 10) +
         Sprite("button", "changeLocBtn", 0, 0, 100, 40) + Sprite("text", "locFullname", 0, 0, 100, 20) +
         "</childs></object></childs></object></body>\n";
}

// The scratch game folder: the interface scene and two locations.
const std::filesystem::path& GameFolder() {
  // Built on the first call only and reused by later inputs. Each temporary stream closes at the
  // end of its statement, so the files are complete before a scene is loaded.
  static const std::filesystem::path folder = [] {
    const std::filesystem::path path = fuzz::ScratchFile("journalmap", "");
    std::filesystem::create_directories(path / "data");
    std::ofstream(path / "data" / "interface.xml") << InterfaceScene();
    for (const char* location : {"intro_main", "loc_b"}) {
      std::ofstream(path / "data" / (std::string(location) + ".xml"))
          << "<body><object id=\"" << location << "\"/></body>\n";
    }
    return path;
  }();
  return folder;
}

// Two real pages, then ids that exist in the scene without being pages, and the empty name.
const std::vector<std::string> kPageNames = {"page_a", "page_b", "Story", "ph1", "pen", ""};
// Besides proper lists there is a bare prefix, stray spaces and two ids run together without a
// space.
const std::vector<std::string> kPhaseLists = {"ph1", "ph10", "ph1 ph10", "pb", "ph", " ph1  ", "ph10ph1", ""};
// Four matches the scene. The others are smaller, negative, on both sides of 256, not numbers, one
// above the largest 32-bit int, and the smallest one.
const std::vector<std::string> kCounts = {"4", "3", "0", "-1", "257", "256", "x", "", "2147483648", "-2147483648"};
const std::vector<std::string> kLocations = {"intro_main", "loc_b", "LOC_B", "loc3_1", "", "intro"};

void PlayJournal(Input& in, Orvo::cGame& game, FuzzDialogHost& host) {
  game.OnButtonClick("btnBook");
  auto* book = dynamic_cast<Orvo::cDlgBook*>(host.GetDialog(Orvo::kDialogBook));
  if (book == nullptr) return;
  for (int step = in.Byte() % 12; step > 0 && host.GetDialog(Orvo::kDialogBook) == book; --step) {
    switch (in.Byte() % 6) {
      case 0: book->OnButtonClick("btnLeft"); break;
      case 1: book->OnButtonClick("btnRight"); break;
      // The cast makes half of the byte values negative: 255 asks for page -1 and 128 for page
      // -128.
      case 2: book->ShowPage(static_cast<int8_t>(in.Byte())); break;
      // The factors spread a byte over the 1024 by 768 screen, up to 1020 and 765.
      case 3: book->MouseUp(in.Byte() * 4, in.Byte() * 3, 1); break;
      case 4: host.Update(in.Byte() % 40); break;
      default: book->OnButtonClick("btnClose"); break;
    }
    // Must come before book is used again: a click may have closed it, and after host.Update a
    // closed dialog is already deleted.
    if (host.GetDialog(Orvo::kDialogBook) != book) break;  // closed and gone
    // A page of the journal, or -1 for an empty one.
    const int32_t pages = static_cast<int32_t>(game.mJournalPages.size());
    const int32_t current = book->GetCurrentPage();
    // With three pages only 0 to 2 pass; with none, only -1 does.
    if (pages == 0 ? current != -1 : (current < 0 || current >= pages)) __builtin_trap();
  }
  // A dialog closed by the last step is still waiting in mKilled, and these passes free it.
  host.Update(40);
}

void PlayMap(Input& in, Orvo::cGame& game, FuzzDialogHost& host) {
  game.OpenMap();
  auto* map = dynamic_cast<Orvo::cDlgMap*>(host.GetDialog(Orvo::kDialogMap));
  if (map == nullptr) return;
  if (map->GetLocationCount() > Orvo::cDlgMap::kMaxLocations) __builtin_trap();
  // The lookup is repeated before each step because a click or an update may close the map, after
  // which the pointer must not be used.
  for (int step = in.Byte() % 16; step > 0 && host.GetDialog(Orvo::kDialogMap) == map; --step) {
    const int x = in.Byte() * 4, y = in.Byte() * 3;
    switch (in.Byte() % 4) {
      case 0: map->MouseMove(x, y); break;
      case 1: map->MouseUp(x, y, 1); break;
      case 2: map->MouseDrag(x, y); break;
      default: host.Update(in.Byte() % 40); break;
    }
  }
  host.Update(40);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Orvo;
  Input in(data, size);
  // The working directory belongs to the whole process, so it is kept here and put back once all
  // the game objects are gone.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(GameFolder());
  {
    NoImages images;
    SceneStateManager state;
    // The cache holds a pointer to images, which is declared earlier and so outlives it.
    ResourceCache cache(&images);
    cache.Init();
    gResourceCache = &cache;
    RegisterSceneObjectClasses();
    Player player;
    GameScreenDialogs dialogs;
    InstallScreenDialogServices(&dialogs);
    auto game = std::make_unique<cGame>("interface", "Root");
    game->mKeepProgressFile = true;  // no player's file is written
    // Lets the opening fade run out before any dialog is opened; the limit of 300 keeps a fade
    // that does not end from hanging the run.
    for (int i = 0; i < 300 && game->mFadeState != 0; ++i) game->Update();
    {
      // In a scope of its own, so the remaining dialogs are deleted while the game they were
      // opened on still exists.
      FuzzDialogHost host;
      for (int n = in.Byte() % 5; n > 0; --n) {
        JournalPage page;
        page.pageName = in.Name(kPageNames);
        page.phases = in.Name(kPhaseLists);
        page.revealedPhases = in.Name(kPhaseLists);
        page.current = in.Byte() % 3;
        page.showDust = in.Byte() % 3;
        game->mJournalPages.push_back(page);
      }
      game->mShowDust = in.Byte() % 2;
      // The book and the map are siblings of Root in the scene, so the search starts one level
      // above it.
      SceneObject* top = game->GetRoot()->mParent;
      top->FindObject("locations")->SetProperty("_iNLocations", in.Name(kCounts));
      for (int i = 0; i < 4; ++i) {
        SceneObject* location = top->FindObject("location" + std::to_string(i));
        location->SetProperty("_sLocationName", in.Name(kLocations));
        location->SetProperty("_sFullname", in.Name(kLocations));
      }
      for (int n = in.Byte() % 4; n > 0; --n) {
        // Braces evaluate from left to right, so the name is read before the number; as arguments
        // of a function call the order would be open, and one input could play differently between
        // builds.
        game->mVisitedLocations.push_back(VisitedLocation{in.Name(kLocations), in.Byte() % 3});
      }
      game->mLocationName = in.Name(kLocations);
      game->mMapStage = in.Byte() % 3;
      gDebugMode = in.Byte() % 5 == 0;
      // Each round takes at least one byte, so the loop ends.
      while (in.More()) {
        if (in.Byte() % 2 == 0) {
          PlayJournal(in, *game, host);
        } else {
          PlayMap(in, *game, host);
        }
      }
    }
    // The game goes first, while the services and the cache it used are still installed. The
    // globals are then reset, because the next input runs in the same process and must not see
    // this one's state or pointers to dead locals.
    game.reset();
    InstallScreenDialogServices(nullptr);
    gDebugMode = false;
    gPauseMenuOpen = false;
    cache.FreeAll();
    gResourceCache = nullptr;
  }
  std::filesystem::current_path(previous);
  return 0;
}
