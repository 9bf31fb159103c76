#pragma once

// The players of this computer's user: their profiles in "profilex.dat" in
// the per-user data folder, in the order they were added, and which one is
// current. Loaded once at start-up and written after every change the
// dialogs make and at exit; a write replaces the file whole, so a failed one
// leaves the old file (logged, and told to the player once).
//
// A file that cannot be read whole is never written over: it is kept aside
// as "profilex.dat.unreadable-<date>", the players whose records it holds
// whole before the damage are taken over and written in its place at once,
// and the player is told once. Until they are written the damaged file
// stays under its name too, so a failed write followed by a kill leaves it
// for the next start.
//
// A player's name reaches the file system only as the name of the player's
// progress file, mapped by ProgressFileName: no name, however edited in the
// file, can name a file outside the per-user folder or one of the game's own
// files there. A new name that differs from a player's only in letter case,
// in whatever alphabet, is taken; so is one whose file would be a player's
// on a disk that ignores case, and one whose usual file would be a game
// file.
//
// At Load every player is matched to the file that holds its game, as the
// folder has it (a players file written before such names were refused,
// restored or copied without its saves, edited, or carried through an
// earlier build; saves whose letter case a copy changed). Of players whose
// usual saves would be one file on such a disk, one plays on it; the others
// play on saves with their names spelled out (see
// PlayerProfile::saveSpelledOut). Of players that share one file, the one
// playing a game keeps it. So no
// player's game overwrites or continues another's; the player is told once.
// A name listed more than once is kept once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend/profiles/PlayerProfile.h"

namespace Orvo {

class ProfileStore {
 public:
  static constexpr const char* kFileName = "profilex.dat";

  // Reads the file of that name in the per-user folder. True when at least
  // one profile was read; false (and no profiles) when the file is missing,
  // empty, counts none, or is refused whole (another version or record
  // size, a negative count, too short for its header, too large, not
  // readable). A file holding fewer records than it counts gives those it
  // holds whole; one holding more gives those it counts. The current
  // profile is the one the header names, else the last. Any file that was
  // not whole is kept aside, logged and left for TakePlayerMessage; the
  // players taken from it are written to a new file at once. A refused
  // file's header stays but for its count and version, so its padding and
  // current name reach the next save.
  bool Load(const std::string& fileName);
  // The same from the file's bytes, without touching the disk; GetDamage
  // then says what was wrong with them.
  bool LoadBytes(const uint8_t* data, size_t size);
  // Why the bytes last loaded were not a whole file ("" when they were, or
  // when there was no file): "is N bytes short of its 3 players", ...
  const std::string& GetDamage() const { return mDamage; }
  // What the player should read about the file Load found, once: the next
  // call gives "".
  std::string TakePlayerMessage();
  // The players' records keep what is still to be told until it is
  // taken, and the file is written then: a start cut short before its menu
  // tells nothing, the next whose menu shows does, and no later one.
  bool HasPlayerMessage() const;

  // Writes the store to its file; false (logged) when it could not be
  // written. Does nothing before Load.
  bool Save();
  bool WriteFile(const std::string& nativePath);
  // The file's bytes: header (record size 84, the number of players), then
  // every record.
  std::vector<uint8_t> Encode() const;

  // The first profile whose name has exactly these code units, or null.
  PlayerProfile* FindByName(const std::u16string& name) const;
  // The known player who has the name (cut to 19 units) already, in any
  // letter case of any alphabet (the two names fold alike under Unicode's
  // simple case folding), or whose saved game it would share: the two save
  // file names fold alike (as disks that ignore letter case compare
  // names), or the two are one file on disk. Null when it is free.
  const PlayerProfile* TakenBy(const std::u16string& name) const;
  // True when the name's (cut to 19 units) usual save would have the name of
  // one of the game's own files in the folder, in any letter case: such a
  // name is refused for a new player.
  static bool NamesAGameFile(const std::u16string& name);
  // Adds a player with the new player's settings (also put into
  // gGameSettings) and makes it current; the name is cut to 19 units.
  // False (logged) when TakenBy names a player or NamesAGameFile. A new player never
  // inherits a saved game: one left under the name (usual or spelled out)
  // by a player deleted
  // since Load is deleted, any other (a player the store lost) is kept
  // aside as "<file>.earlier-<date>"; neither is ever a listed player's.
  bool AddProfile(const std::u16string& name);
  // Makes that player current (nothing changes for an unknown name), then
  // applies it.
  void SelectProfile(const std::u16string& name);
  // Removes the player; its neighbour before it (after it, for the first)
  // becomes current, then it is applied. Nothing for an unknown name. The
  // player's saved game (usual or spelled out) stays until a new player
  // takes the name, which never happens while a listed player's save shares
  // it.
  void DeleteProfile(const std::u16string& name);
  // Pushes the current profile's settings into the application (volumes,
  // window mode, cursor) and gGameSettings; nothing without one.
  void ApplyCurrent();
  // Save, then forget every profile; the store is closed until Load.
  void SaveAndClear();

  PlayerProfile* GetCurrent() const { return mCurrent; }
  // Stays valid for the lifetime of the profile, which is never moved.
  PlayerProfile* const& CurrentSlot() const { return mCurrent; }
  size_t GetCount() const { return mProfiles.size(); }
  PlayerProfile* GetProfile(size_t index) const { return index < mProfiles.size() ? mProfiles[index].get() : nullptr; }
  const ProfileFileHeader& GetHeader() const { return mHeader; }
  // The file's path in the per-user folder; empty without one.
  std::string GetFilePath() const;

 private:
  void Reset();
  // The known player whose saved game is that file on disk, or null.
  const PlayerProfile* PlayerWhoseSaveIs(const std::string& nativePath) const;
  // Keeps the unreadable file aside (a copy while players taken from it
  // are still to replace it) and says why, in the log and for the player.
  void KeepDamagedFile(const std::string& path, const std::string& why);
  // Writes the players taken from a damaged file over it once a copy of it
  // is kept aside.
  void WriteRecoveredPlayers(const std::string& path);
  // Keeps one record of a name listed more than once (only a hand edit or
  // a broken copy makes one): the one whose game PLAY continues. True when
  // any was dropped.
  bool KeepOneOfEachName();
  // Matches every player to the file that holds its game (see above), drops
  // a parting still to be told that the match does not bear out, and
  // writes the file at once when a record changed.
  void MatchSavesToPlayers(const std::string& path);
  // The player who kept the save a parted player shared, or null.
  const PlayerProfile* SaveKeeperOf(const PlayerProfile& parted) const;

  static constexpr uint8_t kToldBits = PlayerProfile::kTellParted | PlayerProfile::kTellListedTwice;

  std::string mFileName = kFileName;
  bool mOpen = false;
  // A damaged file that could not be moved aside: saves must not replace it.
  bool mFileProtected = false;
  // The last save failed and the player was told; told again only after a
  // save succeeded.
  bool mSaveFailureShown = false;
  std::string mDamage;
  std::string mPlayerMessage;
  // Players the player deleted since Load: only their saved games are
  // deleted when the name is taken again.
  std::set<std::u16string> mDeletedNames;
  ProfileFileHeader mHeader;
  std::vector<std::unique_ptr<PlayerProfile>> mProfiles;
  PlayerProfile* mCurrent = nullptr;
};

// The one store of the program.
extern ProfileStore gProfileStore;
// Its current profile, or null; the profile's fields are written in place.
extern PlayerProfile* const& gCurrentProfile;

}  // namespace Orvo
