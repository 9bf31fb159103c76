// Loading, saving and editing the players (see ProfileStore.h).

#include "frontend/profiles/ProfileStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>

#include "app/AppBase.h"
#include "core/util/CaseFolding.h"
#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "core/util/UnicodeText.h"
#include "frontend/app/FrontEndLog.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/text/PlainFile.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/progress/ProgressFileName.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/KeepAside.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

// No player's save may be named as the players file.
static_assert(std::string_view(kGameFilesBesideSaves[0]) == ProfileStore::kFileName);

ProfileStore gProfileStore;
PlayerProfile* const& gCurrentProfile = gProfileStore.CurrentSlot();

namespace {

// Kind 12 hides the system cursor under the drawn one; 0 is the arrow.
constexpr int32_t kCursorKindHidden = 12;
constexpr int32_t kCursorKindArrow = 0;

// The name's characters, a surrogate without its partner kept as it is:
// names that differ only in one are players of their own.
std::wstring NameCharacters(const std::u16string& name) {
  std::wstring wide;
  if (!Wtf8ToWide(Utf16ToWtf8(name), &wide)) wide = Utf16ToWide(name);
  return wide;
}

// The name of a saved game, as the game screen names it: it reads the
// profile's name as UTF-8 that keeps a lone surrogate.
std::string SaveFileName(const std::u16string& name, SaveNaming naming = SaveNaming::kUsual) {
  return ProgressFileName(NameCharacters(name), naming);
}

SaveNaming NamingOf(const PlayerProfile& profile) {
  return profile.HasSaveSpelledOut() ? SaveNaming::kSpelledOut : SaveNaming::kUsual;
}

// The player's own saved game, wherever it is named.
std::string SaveFileOf(const PlayerProfile& profile) { return SaveFileName(profile.GetName(), NamingOf(profile)); }
std::string SavePathOf(const PlayerProfile& profile) {
  return ProgressFilePath(Utf16ToWtf8(profile.GetName()), NamingOf(profile));
}

std::string PathOf(const PlayerProfile& profile, SaveNaming naming) {
  return ProgressFilePath(Utf16ToWtf8(profile.GetName()), naming);
}

bool IsRegular(const std::string& path) {
  return !path.empty() && platform::KindOfFile(path) == platform::FileKind::kRegular;
}

// As disks that ignore letter case compare file names.
std::wstring FoldedFileName(const std::string& file) { return FoldCase(Utf8ToWide(file)); }

// Players whose usual saves would be one file on a disk that ignores letter
// case have the same key.
std::wstring UsualSaveKey(const PlayerProfile& profile) { return FoldedFileName(SaveFileName(profile.GetName())); }

// A player of a group whose usual saves fold alike, and what of its saves
// the folder holds.
struct SaveReach {
  PlayerProfile* player;
  bool spelledThere;  // its spelled-out save is a file
  bool usualThere;    // its usual save's name finds a file, in any spelling
  bool listed;        // the folder lists that file under the player's spelling
  int file = -1;      // which of the group's usual files it finds
};

void LogParted(const PlayerProfile& keeper, const PlayerProfile& other) {
  LogFrontEndProblem("The players " + Utf16ToWtf8(keeper.GetName()) + " and " + Utf16ToWtf8(other.GetName()) +
                     " have one saved game on a disk that ignores letter case; " + Utf16ToWtf8(other.GetName()) +
                     "'s games are saved as " + SaveFileOf(other) + " from now on");
}

// Matches each player of one group to the file that holds its game; true
// when a record changed. A spelled-out save that is there is the player's.
// Every other player takes its usual file when it is the one who finds it:
// of the players whose usual names find one file, the one playing a game
// (the game in progress stays with the player playing it, whatever spelling
// a copy gave the file), among several or none the one whose spelling the
// folder lists (who wrote it last), else the first listed. The others are
// spelled out from then on, and the player is told when they shared it. A
// player that finds no usual file plays on its spelled-out save when that
// is there.
bool MatchGroupToSaves(const std::vector<PlayerProfile*>& players) {
  bool changed = false;
  std::vector<SaveReach> reach;
  for (PlayerProfile* player : players) {
    const std::string usual = PathOf(*player, SaveNaming::kUsual);
    const std::string spelled = PathOf(*player, SaveNaming::kSpelledOut);
    // A name always spelled out has one file either way.
    if (usual.empty() || usual == spelled) continue;
    SaveReach r{player, IsRegular(spelled), IsRegular(usual), false};
    r.listed = r.usualThere && platform::IsListedUnderItsName(usual);
    reach.push_back(r);
  }
  // The group's usual files: one per spelling the folder lists (a disk that
  // tells case apart lists each player's own, one that ignores it a single
  // spelling), two names of one file (a hard link) once.
  std::vector<std::string> files;
  for (SaveReach& r : reach) {
    if (!r.listed) continue;
    const std::string usual = PathOf(*r.player, SaveNaming::kUsual);
    for (size_t f = 0; f < files.size() && r.file < 0; ++f) {
      if (platform::IsSameFile(files[f], usual)) r.file = static_cast<int>(f);
    }
    if (r.file < 0) {
      r.file = static_cast<int>(files.size());
      files.push_back(usual);
    }
  }
  // Found under another spelling: where letter case is ignored, the one
  // file of the group (some disks give each spelling an inode of its own).
  for (SaveReach& r : reach) {
    if (!r.usualThere || r.file >= 0) continue;
    const std::string usual = PathOf(*r.player, SaveNaming::kUsual);
    for (size_t f = 0; f < files.size() && r.file < 0; ++f) {
      if (platform::IsSameFile(files[f], usual)) r.file = static_cast<int>(f);
    }
    if (r.file < 0 && files.empty()) files.push_back(usual);
    if (r.file < 0) r.file = 0;
  }
  for (size_t f = 0; f < files.size(); ++f) {
    std::vector<SaveReach*> takers;
    for (SaveReach& r : reach) {
      if (r.file == static_cast<int>(f) && !(r.player->HasSaveSpelledOut() && r.spelledThere)) takers.push_back(&r);
    }
    SaveReach* keeper = nullptr;
    for (int pass = 0; pass < 4 && keeper == nullptr; ++pass) {
      const bool playing = pass < 2;
      const bool listed = pass % 2 == 0;
      for (SaveReach* r : takers) {
        if (keeper == nullptr && (!playing || r->player->gameInProgress != 0) && (!listed || r->listed)) keeper = r;
      }
    }
    if (keeper == nullptr) continue;
    if (keeper->player->HasSaveSpelledOut()) {
      keeper->player->saveSpelledOut = 0;
      changed = true;
      LogFrontEndProblem("The game of " + Utf16ToWtf8(keeper->player->GetName()) + " is in " + files[f] +
                         ", not in its spelled-out save, which is missing: it is saved there from now on");
    }
    for (SaveReach* r : takers) {
      if (r == keeper) continue;
      PlayerProfile& other = *r->player;
      if (!other.HasSaveSpelledOut()) {
        other.saveSpelledOut = 1;
        other.toTell |= PlayerProfile::kTellParted;
        changed = true;
        LogParted(*keeper->player, other);
      }
      // The game there is not this player's: unless a game of its own is
      // there, PLAY starts a new one.
      if (!r->spelledThere && other.gameInProgress != 0) {
        other.gameInProgress = 0;
        changed = true;
      }
    }
  }
  for (SaveReach& r : reach) {
    if (r.file >= 0 || r.player->HasSaveSpelledOut() || !r.spelledThere) continue;
    // Its usual file is gone (a players file from before its parting,
    // restored): the spelled-out one holds its game.
    r.player->saveSpelledOut = 1;
    changed = true;
    LogFrontEndProblem("The game of " + Utf16ToWtf8(r.player->GetName()) + " is in its spelled-out save " +
                       SaveFileOf(*r.player) + ": it is saved there from now on");
  }
  if (files.empty()) {
    // No file yet: the first listed keeps the name, nobody had a game to
    // share.
    bool first = true;
    for (SaveReach& r : reach) {
      if (r.player->HasSaveSpelledOut()) continue;
      if (!first) {
        r.player->saveSpelledOut = 1;
        changed = true;
      }
      first = false;
    }
  }
  return changed;
}

constexpr const wchar_t* kListedTwiceText = L"The players file listed %s more than once. %s is one player now.";

constexpr const wchar_t* kSharedSaveText =
    L"The players %s and %s had one saved game on this disk, which does not tell capital letters from small "
    L"ones. It stays %s's game; %s plays a game of their own from now on.";

// The message box does not wrap a long line: broken at blanks here.
std::wstring BrokenIntoLines(const std::wstring& text) {
  constexpr size_t kLineWidth = 64;
  std::wstring lines;
  size_t lineStart = 0;
  size_t at = 0;
  while (at < text.size()) {
    const size_t blank = std::min(text.find(L' ', at), text.size());
    if (blank - lineStart > kLineWidth && at > lineStart) {
      lines.back() = L'\n';
      lineStart = at;
    }
    lines.append(text, at, blank - at);
    if (blank < text.size()) lines += L' ';
    at = blank + 1;
  }
  return lines;
}

std::wstring TextOr(const char* key, const wchar_t* english) {
  std::wstring text = GetFrontEndServices().GetText(key);
  return text.empty() ? english : text;
}

}  // namespace

void ProfileStore::Reset() {
  mProfiles.clear();
  mCurrent = nullptr;
}

std::string ProfileStore::GetFilePath() const {
  if (GetAppDataFolder().empty()) return std::string();
  return platform::ToNativePath(GetAppDataFolder() + mFileName);
}

bool ProfileStore::Load(const std::string& fileName) {
  mFileName = fileName;
  mOpen = true;
  mFileProtected = false;
  mSaveFailureShown = false;
  mPlayerMessage.clear();
  mDeletedNames.clear();
  Reset();
  mHeader = ProfileFileHeader();
  mDamage.clear();
  const std::string path = GetFilePath();
  if (path.empty()) return false;
  std::string bytes;
  int error = 0;
  const platform::ReadResult read = platform::ReadRegularFile(path, LoadedFile::kMaxSize, &bytes, &error);
  switch (read) {
    case platform::ReadResult::kMissing:
      return false;
    case platform::ReadResult::kNotRegular:
      // Nothing there holds players; a save replaces it when it can.
      LogFrontEndProblem("The players file " + path + " is not a regular file; no players are loaded");
      return false;
    case platform::ReadResult::kTooLarge:
      KeepDamagedFile(path, "is larger than any players file");
      return false;
    case platform::ReadResult::kError:
      KeepDamagedFile(path, std::string("cannot be read (") + std::strerror(error) + ")");
      return false;
    case platform::ReadResult::kOk:
      break;
  }
  const bool loaded = LoadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!mDamage.empty()) KeepDamagedFile(path, mDamage);
  if (loaded) MatchSavesToPlayers(path);
  return loaded;
}

bool ProfileStore::KeepOneOfEachName() {
  std::map<std::u16string, std::vector<size_t>> byName;
  for (size_t i = 0; i < mProfiles.size(); ++i) byName[mProfiles[i]->GetName()].push_back(i);
  // The one whose game PLAY continues: playing with its save there, then
  // playing, then with a save there, else the first listed.
  const auto rank = [](const PlayerProfile& profile) {
    return (profile.gameInProgress != 0 ? 2 : 0) + (IsRegular(SavePathOf(profile)) ? 1 : 0);
  };
  std::vector<bool> dropped(mProfiles.size());
  bool any = false;
  for (const auto& [name, indices] : byName) {
    if (indices.size() < 2) continue;
    size_t kept = indices[0];
    for (size_t index : indices) {
      if (rank(*mProfiles[index]) > rank(*mProfiles[kept])) kept = index;
    }
    PlayerProfile& keeper = *mProfiles[kept];
    keeper.toTell |= PlayerProfile::kTellListedTwice;
    for (size_t index : indices) {
      if (index == kept) continue;
      dropped[index] = true;
      any = true;
      const std::string theirs = SavePathOf(*mProfiles[index]);
      if (theirs != SavePathOf(keeper) && IsRegular(theirs)) {
        LogFrontEndProblem("The players file listed " + Utf16ToWtf8(name) + " more than once; the one kept plays " +
                           SavePathOf(keeper) + ", and " + theirs + " stays on the disk as it is");
      }
    }
    LogFrontEndProblem("The players file listed " + Utf16ToWtf8(name) + " more than once; one is kept");
    if (mCurrent != nullptr && mCurrent->GetName() == name) mCurrent = &keeper;
  }
  if (!any) return false;
  std::vector<std::unique_ptr<PlayerProfile>> kept;
  for (size_t i = 0; i < mProfiles.size(); ++i) {
    if (!dropped[i]) kept.push_back(std::move(mProfiles[i]));
  }
  mProfiles = std::move(kept);
  mHeader.count = static_cast<int32_t>(mProfiles.size());
  return true;
}

void ProfileStore::MatchSavesToPlayers(const std::string& path) {
  bool changed = KeepOneOfEachName();
  // Players listed before folded names were refused (or on a disk that
  // tells letter case apart), players files restored or copied without
  // their saves, saves whose letter case a copy changed: grouped by what a
  // disk that ignores case makes of their usual saves' names (a map, not
  // every pair, as a file may hold many players).
  std::map<std::wstring, std::vector<PlayerProfile*>> groups;
  for (const auto& profile : mProfiles) groups[UsualSaveKey(*profile)].push_back(profile.get());
  for (const auto& [key, players] : groups) changed = MatchGroupToSaves(players) || changed;
  // A parting still to be told (a start cut short, an edit) is told only
  // where the folder bears it out: the player plays a spelled-out save and
  // another keeps the usual one.
  for (const auto& profile : mProfiles) {
    if ((profile->toTell & PlayerProfile::kTellParted) == 0) continue;
    if (profile->HasSaveSpelledOut() && SaveKeeperOf(*profile) != nullptr) continue;
    profile->toTell &= static_cast<uint8_t>(~PlayerProfile::kTellParted);
    changed = true;
  }
  // At once: a kill before the next save must not bring the shared file
  // back, and the player is told at the next start whose menu shows.
  if (changed && !mFileProtected && !WriteFile(path)) {
    LogFrontEndProblem("The players could not be saved to " + path + " after they were matched to their saved games");
  }
}

void ProfileStore::WriteRecoveredPlayers(const std::string& path) {
  // Now, not at the next save: whatever damaged the file (a kill, a crash)
  // may end this run too, and the next start would find no players.
  if (mProfiles.empty() || mFileProtected) return;
  if (!WriteFile(path)) {
    LogFrontEndProblem("The players taken from the damaged file could not be written to " + path +
                       ", which stays as it was; they are saved with the next change");
  }
}

void ProfileStore::KeepDamagedFile(const std::string& path, const std::string& why) {
  // Players taken from it replace the damaged file only once they are
  // written: on a full disk that write fails, and a kill then must still
  // find the damaged file under its name, not no players file at all.
  const std::string keptAs = mProfiles.empty() ? platform::KeepFileAside(path) : platform::KeepCopyAside(path);
  mFileProtected = keptAs.empty();
  // The message below already says so.
  mSaveFailureShown = mFileProtected;
  const std::string players = std::to_string(mProfiles.size()) + (mProfiles.size() == 1 ? " player" : " players");
  LogFrontEndProblem("The players file " + path + " " + why + "; " +
                     (keptAs.empty() ? "it could not be kept aside and will not be written over"
                                     : "kept as " + keptAs) +
                     "; " + players + " taken from it");
  // A line each: the path is long.
  mPlayerMessage = "The players file is damaged or from another version.\n";
  mPlayerMessage += mProfiles.empty() ? std::string("No player could be taken from it.")
                                      : "The " + players + " it held whole " + (mProfiles.size() == 1 ? "is" : "are") +
                                            " back.";
  mPlayerMessage += keptAs.empty() ? "\nThe file could not be moved aside and is left as it is; players are not saved."
                                   : "\nThe old file is kept as\n" + keptAs;
  WriteRecoveredPlayers(path);
}

bool ProfileStore::HasPlayerMessage() const {
  if (!mPlayerMessage.empty()) return true;
  for (const auto& profile : mProfiles) {
    if ((profile->toTell & kToldBits) != 0) return true;
  }
  return false;
}

const PlayerProfile* ProfileStore::SaveKeeperOf(const PlayerProfile& parted) const {
  const std::wstring key = UsualSaveKey(parted);
  for (const auto& profile : mProfiles) {
    if (profile.get() != &parted && !profile->HasSaveSpelledOut() && UsualSaveKey(*profile) == key) {
      return profile.get();
    }
  }
  return nullptr;
}

std::string ProfileStore::TakePlayerMessage() {
  std::string message;
  message.swap(mPlayerMessage);
  bool told = false;
  // Built now: the texts are read once the game's text table is there.
  const auto add = [&message](const std::wstring& text) {
    if (!message.empty()) message += "\n\n";
    message += WideToUtf8(BrokenIntoLines(text));
  };
  for (const auto& profile : mProfiles) {
    if ((profile->toTell & kToldBits) == 0) continue;
    const std::wstring name = Utf16ToWide(profile->GetName());
    if ((profile->toTell & PlayerProfile::kTellListedTwice) != 0) {
      add(FormatWide(TextOr("MSG_LISTED_TWICE_TEXT", kListedTwiceText), name, name));
    }
    // The player who kept the save; none when it was deleted meanwhile (by
    // an earlier build, which does not tell).
    const PlayerProfile* keeper = SaveKeeperOf(*profile);
    if ((profile->toTell & PlayerProfile::kTellParted) != 0 && keeper != nullptr) {
      const std::wstring kept = Utf16ToWide(keeper->GetName());
      add(FormatWide(TextOr("MSG_SHARED_SAVE_TEXT", kSharedSaveText), kept, name, kept, name));
    }
    profile->toTell &= static_cast<uint8_t>(~kToldBits);
    told = true;
  }
  // Told: written at once, so that no later start tells it again.
  const std::string path = GetFilePath();
  if (told && !mFileProtected && !path.empty() && !WriteFile(path)) {
    LogFrontEndProblem("The players could not be saved to " + path + "; what the player was told is told again");
  }
  return message;
}

bool ProfileStore::LoadBytes(const uint8_t* data, size_t size) {
  mOpen = true;
  Reset();
  mDamage.clear();
  mHeader = ProfileFileHeader();
  if (data == nullptr || size == 0) return false;
  if (size < kProfileHeaderSize) {
    mDamage = "is shorter than its header";
    return false;
  }
  const ProfileFileHeader header = DecodeProfileHeader(data);
  // A refused file leaves its header but for what makes it an empty store
  // of this version: its padding and current name reach the next save as
  // they were read.
  ProfileFileHeader refused = header;
  refused.count = 0;
  refused.version = ProfileFileHeader::kVersion;
  // A file of another version or layout is not ours to read at all.
  if (header.recordSize != static_cast<int32_t>(kProfileRecordSize) || !header.HasKnownVersion()) {
    mHeader = refused;
    mDamage = "is of another version or layout";
    return false;
  }
  if (header.count < 0) {
    mHeader = refused;
    mDamage = "counts " + std::to_string(header.count) + " players";
    return false;
  }
  mHeader = header;
  const uint64_t counted = static_cast<uint64_t>(header.count);
  const uint64_t held = (size - kProfileHeaderSize) / kProfileRecordSize;
  const uint64_t expected = kProfileHeaderSize + kProfileRecordSize * counted;
  if (size < expected) {
    // A short file (a copy cut off, a disk that lost its end): the records
    // before the cut are whole.
    mDamage = "is " + std::to_string(expected - size) + " bytes short of its " + std::to_string(counted) + " players";
  } else if (size > expected) {
    mDamage = "holds " + std::to_string(size - expected) + " bytes more than its " + std::to_string(counted) + " players";
  }
  const uint64_t taken = std::min(counted, held);
  for (uint64_t i = 0; i < taken; ++i) {
    mProfiles.push_back(std::make_unique<PlayerProfile>(
        DecodeProfile(data + kProfileHeaderSize + kProfileRecordSize * static_cast<size_t>(i))));
  }
  mHeader.count = static_cast<int32_t>(mProfiles.size());
  if (mProfiles.empty()) return false;
  mCurrent = FindByName(ProfileNameText(mHeader.currentName));
  if (mCurrent == nullptr) mCurrent = mProfiles.back().get();
  return true;
}

std::vector<uint8_t> ProfileStore::Encode() const {
  // The header as it is kept, with the two fields a valid file needs: a
  // refused file's record size must not reach the next save.
  ProfileFileHeader header = mHeader;
  header.recordSize = static_cast<int32_t>(kProfileRecordSize);
  header.count = static_cast<int32_t>(mProfiles.size());
  std::vector<uint8_t> bytes(kProfileHeaderSize + kProfileRecordSize * mProfiles.size());
  EncodeProfileHeader(header, bytes.data());
  for (size_t i = 0; i < mProfiles.size(); ++i) {
    EncodeProfile(*mProfiles[i], bytes.data() + kProfileHeaderSize + kProfileRecordSize * i);
  }
  return bytes;
}

bool ProfileStore::WriteFile(const std::string& nativePath) {
  mHeader.recordSize = static_cast<int32_t>(kProfileRecordSize);
  const std::vector<uint8_t> bytes = Encode();
  return platform::WriteFileAtomically(nativePath, bytes.data(), bytes.size());
}

bool ProfileStore::Save() {
  // Before Load (or after SaveAndClear) the store holds nothing of the
  // player's: writing it would replace the players with none.
  if (!mOpen) return false;
  const std::string path = GetFilePath();
  bool written = false;
  if (path.empty()) {
    LogFrontEndProblem("The players cannot be saved: there is no per-user data folder");
  } else if (mFileProtected) {
    LogFrontEndProblem("The players are not saved: " + path + " could not be read and is kept as it is");
  } else {
    MakeDirectories(GetAppDataFolder());
    written = WriteFile(path);
    if (!written) LogFrontEndProblem("The players could not be saved to " + path + "; the file keeps its previous players");
  }
  // Once until a save succeeds again: every dialog saves.
  if (!written && !mSaveFailureShown) {
    mSaveFailureShown = true;
    GetFrontEndServices().ShowPlayerMessage("The players could not be saved. The players file keeps what it held before.");
  }
  if (written) mSaveFailureShown = false;
  return written;
}

PlayerProfile* ProfileStore::FindByName(const std::u16string& name) const {
  for (const auto& profile : mProfiles) {
    if (profile->GetName() == name) return profile.get();
  }
  return nullptr;
}

const PlayerProfile* ProfileStore::TakenBy(const std::u16string& name) const {
  const std::u16string stored = name.substr(0, kProfileNameMaxUnits);
  if (const PlayerProfile* same = FindByName(stored)) return same;
  // The names as typed, so that "анна" beside "Анна" meets the rule of
  // "anna" beside "Anna": their save names hold the letters as codes,
  // which no folding of the file names can see.
  const std::wstring folded = FoldCase(NameCharacters(stored));
  for (const auto& profile : mProfiles) {
    if (FoldCase(NameCharacters(profile->GetName())) == folded) return profile.get();
  }
  // Where letter case is ignored (exFAT, FAT, NTFS, a case-folding folder)
  // "robin" names the save of "Robin", and such disks may give each
  // spelling an inode of its own: the names decide, not the disk.
  const std::string file = SaveFileName(stored);
  for (const auto& profile : mProfiles) {
    if (SameUnderCaseFolding(SaveFileOf(*profile), file)) return profile.get();
  }
  // Two names of one file that no folding explains: a hard link, a disk
  // that folds by other rules.
  const std::string progress = ProgressFilePath(Utf16ToWtf8(stored));
  if (progress.empty() || platform::KindOfFile(progress) != platform::FileKind::kRegular) return nullptr;
  return PlayerWhoseSaveIs(progress);
}

bool ProfileStore::NamesAGameFile(const std::u16string& name) {
  return Orvo::NamesAGameFile(NameCharacters(name.substr(0, kProfileNameMaxUnits)));
}

bool ProfileStore::AddProfile(const std::u16string& name) {
  const std::u16string stored = name.substr(0, kProfileNameMaxUnits);
  if (FindByName(stored) != nullptr) return false;
  if (NamesAGameFile(stored)) {
    LogFrontEndProblem(
        "A new player's name is refused: its saved game would have the name of one of the game's "
        "own files");
    return false;
  }
  if (const PlayerProfile* owner = TakenBy(stored)) {
    LogFrontEndProblem("A new player's name is refused: it is player " + Utf16ToWtf8(owner->GetName()) +
                       "'s in another letter case, or its saved game " + SaveFileName(stored) + " would be theirs");
    return false;
  }
  // The paths come from the progress file's own mapping of the name, the
  // one the game screen saves under; a player parted from another saved
  // under the spelled-out one.
  std::vector<std::string> earlierSaves;
  for (const SaveNaming naming : {SaveNaming::kUsual, SaveNaming::kSpelledOut}) {
    const std::string progress = ProgressFilePath(Utf16ToWtf8(stored), naming);
    if (IsRegular(progress) && (earlierSaves.empty() || earlierSaves[0] != progress)) earlierSaves.push_back(progress);
  }
  auto profile = std::make_unique<PlayerProfile>();
  SetProfileName(profile->name, stored);
  gGameSettings.fullScreen = true;
  gGameSettings.customCursor = true;
  gGameSettings.tips = true;
  gGameSettings.musicVolume = profile->musicVolume;
  gGameSettings.sfxVolume = profile->sfxVolume;
  gGameSettings.ambientVolume = profile->ambientVolume;
  gGameSettings.difficulty = 0;
  mCurrent = profile.get();
  mProfiles.push_back(std::move(profile));
  mHeader.count = static_cast<int32_t>(mProfiles.size());
  SetProfileName(mHeader.currentName, stored);

  // A new player never inherits an earlier player's saved game. Only the
  // save of a player the player deleted goes; one whose player the store
  // lost (a damaged players file) is kept aside. Neither is any listed
  // player's: TakenBy refused those names above.
  for (const std::string& progress : earlierSaves) {
    if (mDeletedNames.count(stored) != 0) {
      if (std::remove(progress.c_str()) != 0) LogFrontEndProblem("The old saved game " + progress + " could not be deleted");
    } else {
      const std::string keptAs = platform::KeepFileAside(progress, "earlier");
      LogFrontEndProblem("A saved game of no known player was under the new player's name: " +
                         (keptAs.empty() ? progress + " could not be kept aside" : "kept as " + keptAs));
    }
  }
  return true;
}

const PlayerProfile* ProfileStore::PlayerWhoseSaveIs(const std::string& nativePath) const {
  for (const auto& profile : mProfiles) {
    const std::string save = SavePathOf(*profile);
    if (!save.empty() && platform::IsSameFile(save, nativePath)) return profile.get();
  }
  return nullptr;
}

void ProfileStore::SelectProfile(const std::u16string& name) {
  PlayerProfile* found = FindByName(name);
  if (found != nullptr) {
    mCurrent = found;
    SetProfileName(mHeader.currentName, found->GetName());
  }
  ApplyCurrent();
}

void ProfileStore::DeleteProfile(const std::u16string& name) {
  size_t index = 0;
  while (index < mProfiles.size() && mProfiles[index]->GetName() != name) ++index;
  if (index == mProfiles.size()) return;
  if (index > 0) {
    mCurrent = mProfiles[index - 1].get();
    mHeader.currentName = mCurrent->name;
  } else if (mProfiles.size() > 1) {
    mCurrent = mProfiles[1].get();
    mHeader.currentName = mCurrent->name;
  }
  mDeletedNames.insert(mProfiles[index]->GetName());
  mProfiles.erase(mProfiles.begin() + static_cast<std::ptrdiff_t>(index));
  if (mProfiles.empty()) mCurrent = nullptr;
  mHeader.count = static_cast<int32_t>(mProfiles.size());
  ApplyCurrent();
}

void ProfileStore::ApplyCurrent() {
  if (mCurrent == nullptr) return;
  const PlayerProfile& profile = *mCurrent;
  gGameSettings.sfxVolume = profile.sfxVolume;
  gGameSettings.musicVolume = profile.musicVolume;
  gGameSettings.ambientVolume = profile.ambientVolume;
  if (gApp != nullptr) {
    gApp->SetSfxVolume(profile.sfxVolume);
    gApp->SetMusicVolume(profile.musicVolume);
    gApp->SetAmbientVolume(profile.ambientVolume);
    const bool fullScreen = profile.fullScreen != 0;
    if (!gApp->mWindowed != fullScreen) {
      gApp->SwitchScreenMode(!fullScreen, true, false);
      gGameSettings.fullScreen = fullScreen;
    }
  }
  gGameSettings.tips = profile.tips != 0;
  gGameSettings.difficulty = profile.difficulty;
  gGameSettings.customCursor = profile.customCursor != 0;
  gUseCustomCursors = gGameSettings.customCursor;
  if (gApp != nullptr) {
    gApp->SetCursorKind(gGameSettings.customCursor ? kCursorKindHidden : kCursorKindArrow);
    gApp->SetCustomCursors(gGameSettings.customCursor);
  }
  if (gSceneStateManager != nullptr) gSceneStateManager->SetCursor("cursor_regular", true);
}

void ProfileStore::SaveAndClear() {
  Save();
  Reset();
  mOpen = false;
}

}  // namespace Orvo
