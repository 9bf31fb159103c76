// The profile store against files written byte by byte: loading, saving,
// adding, selecting and deleting players, rejected files, atomic saves and
// what a player's name may touch on disk.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <set>

#include "GameAppTestSupport.h"
#include "ProfileBytes.h"
#include "core/util/UnicodeText.h"
#include "frontend/app/GameFrontEnd.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/ProfileStore.h"
#include "gameplay/progress/ProgressFile.h"
#include "platform/files/AtomicFile.h"
#include "scene/services/FrontEndServices.h"
#include "tests/platform/RefusedLinks.h"

namespace gameapp_test {
namespace {

using Orvo::gCurrentProfile;
using Orvo::gGameSettings;
using Orvo::gProfileStore;

std::string ReadString(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

class ProfileStoreTest : public SandboxTest {
 protected:
  fs::path ProfilePath() const { return dataFolder / "profilex.dat"; }
  bool LoadFile(const std::vector<uint8_t>& bytes) {
    WriteBytes(ProfilePath(), bytes);
    return gProfileStore.Load("profilex.dat");
  }
  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (size_t i = 0; i < gProfileStore.GetCount(); ++i) names.push_back(gProfileStore.GetProfile(i)->GetName());
    return names;
  }
  std::u16string CurrentName() const { return gCurrentProfile != nullptr ? gCurrentProfile->GetName() : u"(none)"; }
  // The players files kept aside, by name.
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dataFolder)) {
      if (entry.path().filename().string().rfind("profilex.dat.unreadable-", 0) == 0) kept.push_back(entry.path());
    }
    std::sort(kept.begin(), kept.end());
    return kept;
  }
};

// What the player is shown, in order.
class MessageCatcher : public Orvo::FrontEndServices {
 public:
  MessageCatcher() { Orvo::SetFrontEndServices(this); }
  ~MessageCatcher() override { Orvo::SetFrontEndServices(nullptr); }
  void ShowPlayerMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

TEST_F(ProfileStoreTest, FileRoundTripsByteForByte) {
  RecordFields anna{u"Anna", 0, 1, 0, 0.25f, 0.5f, 0.125f, 1, 0, 1};
  RecordFields boris{u"Boris", 1, 0, 1, 1.0f, 0.0f, 0.75f, 0, 1, 0};
  const std::vector<uint8_t> original = ProfileFile(2, u"Anna", {anna, boris}, 0x5A, 0xC3);
  ASSERT_TRUE(LoadFile(original));

  ASSERT_EQ(gProfileStore.GetCount(), 2u);
  EXPECT_EQ(CurrentName(), u"Anna");
  const Orvo::PlayerProfile& a = *gProfileStore.GetProfile(0);
  EXPECT_EQ(a.fullScreen, 0);
  EXPECT_EQ(a.tips, 0);
  EXPECT_FLOAT_EQ(a.musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(a.sfxVolume, 0.5f);
  EXPECT_FLOAT_EQ(a.ambientVolume, 0.125f);
  EXPECT_EQ(a.gameInProgress, 1);
  EXPECT_EQ(a.difficulty, 1);
  EXPECT_EQ(gProfileStore.GetProfile(1)->gameCompleted, 1);

  fs::remove(ProfilePath());
  ASSERT_TRUE(gProfileStore.Save());
  EXPECT_EQ(ReadBytes(ProfilePath()), original) << "the header's padding and every record come back unchanged";
}

TEST_F(ProfileStoreTest, HeaderNameNotAmongThePlayersMakesTheLastOneCurrent) {
  ASSERT_TRUE(LoadFile(ProfileFile(3, u"Zoe", {{u"A"}, {u"B"}, {u"C"}})));
  EXPECT_EQ(CurrentName(), u"C");
  ASSERT_TRUE(LoadFile(ProfileFile(3, u"B", {{u"A"}, {u"B"}, {u"C"}})));
  EXPECT_EQ(CurrentName(), u"B");
}

TEST_F(ProfileStoreTest, RejectedFilesGiveNoPlayersAndAValidNextSave) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // The header's padding the next save writes: a refused file's own,
    // zero without a header.
    std::array<uint8_t, 2> padding;
  };
  std::vector<uint8_t> shortHeader = ProfileFile(1, u"A", {{u"A"}}, 0x12, 0x34);
  shortHeader.resize(40);
  const std::vector<Case> cases = {
      {"empty file", {}, {0, 0}},
      {"shorter than its header", shortHeader, {0, 0}},
      {"another version", ProfileFile(1, u"A", {{u"A"}}, 0x12, 0x34, 84, "ver02"), {0x12, 0x34}},
      {"another record size", ProfileFile(1, u"A", {{u"A"}}, 0, 0, 80), {0, 0}},
      {"record size 88", ProfileFile(1, u"A", {{u"A"}}, 0x12, 0x34, 88), {0x12, 0x34}},
      {"count 0 with a record after it", ProfileFile(0, u"A", {{u"A"}}, 0x12, 0x34), {0x12, 0x34}},
      {"negative count", ProfileFile(-1, u"A", {{u"A"}}, 0x56, 0x78), {0x56, 0x78}},
      {"most negative count", ProfileFile(INT32_MIN, u"A", {}), {0, 0}},
  };
  fs::create_directories(dataFolder);
  for (const Case& c : cases) {
    gProfileStore = Orvo::ProfileStore();
    for (const auto& entry : fs::directory_iterator(dataFolder)) fs::remove(entry.path());
    if (c.bytes.empty()) {
      WriteBytes(ProfilePath(), {});
      EXPECT_FALSE(gProfileStore.Load("profilex.dat")) << c.what;
    } else {
      EXPECT_FALSE(LoadFile(c.bytes)) << c.what;
    }
    EXPECT_EQ(gProfileStore.GetCount(), 0u) << c.what;
    EXPECT_EQ(gCurrentProfile, nullptr) << c.what;
    // Anything but an empty file is kept aside as it was, and the player told.
    const std::vector<fs::path> kept = KeptAside();
    if (c.bytes.empty()) {
      EXPECT_TRUE(kept.empty()) << c.what;
      EXPECT_EQ(gProfileStore.TakePlayerMessage(), "") << c.what;
    } else {
      ASSERT_EQ(kept.size(), 1u) << c.what;
      EXPECT_EQ(ReadBytes(kept[0]), c.bytes) << c.what;
      EXPECT_FALSE(fs::exists(ProfilePath())) << c.what;
      EXPECT_NE(gProfileStore.TakePlayerMessage().find(kept[0].string()), std::string::npos) << c.what;
      EXPECT_EQ(gProfileStore.TakePlayerMessage(), "") << c.what << ": told once";
    }
    // The next save writes a file that reads back as a valid, empty store.
    ASSERT_TRUE(gProfileStore.AddProfile(u"New")) << c.what;
    ASSERT_TRUE(gProfileStore.Save()) << c.what;
    const std::vector<uint8_t> saved = ReadBytes(ProfilePath());
    ASSERT_EQ(saved.size(), 56u + 84u) << c.what;
    EXPECT_EQ(std::string(saved.begin() + 4, saved.begin() + 10), std::string("ver01", 6)) << c.what;
    EXPECT_EQ(saved[50], c.padding[0]) << c.what;
    EXPECT_EQ(saved[51], c.padding[1]) << c.what;
    EXPECT_EQ(saved[52], 84) << c.what;
    ASSERT_TRUE(gProfileStore.Load("profilex.dat")) << c.what;
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"New"}) << c.what;
  }
  fs::remove(ProfilePath());
  EXPECT_FALSE(gProfileStore.Load("profilex.dat")) << "missing file";
}

// Files cut short or miscounted are ours: the players recorded whole before
// the damage come back, the file itself is kept aside, and the next save
// writes a whole file of those players.
TEST_F(ProfileStoreTest, DamagedFilesGiveBackThePlayersTheyHoldWhole) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::u16string> players;
    std::u16string current;
  };
  const std::vector<uint8_t> three = ProfileFile(3, u"B", {{u"A"}, {u"B"}, {u"C"}});
  const auto cut = [&three](size_t bytesLess) {
    return std::vector<uint8_t>(three.begin(), three.end() - static_cast<std::ptrdiff_t>(bytesLess));
  };
  const std::vector<Case> cases = {
      {"one byte short", cut(1), {u"A", u"B"}, u"B"},
      {"cut inside the second record", cut(84 + 40), {u"A"}, u"A"},
      {"count one too high", ProfileFile(3, u"C", {{u"A"}, {u"B"}}), {u"A", u"B"}, u"B"},
      {"huge count", ProfileFile(INT32_MAX, u"A", {{u"A"}}), {u"A"}, u"A"},
      {"a record more than counted", ProfileFile(1, u"A", {{u"A"}, {u"B"}}), {u"A"}, u"A"},
  };
  fs::create_directories(dataFolder);
  for (const Case& c : cases) {
    gProfileStore = Orvo::ProfileStore();
    for (const auto& entry : fs::directory_iterator(dataFolder)) fs::remove(entry.path());
    EXPECT_TRUE(LoadFile(c.bytes)) << c.what;
    EXPECT_EQ(Names(), c.players) << c.what;
    EXPECT_EQ(CurrentName(), c.current) << c.what;
    EXPECT_FALSE(gProfileStore.GetDamage().empty()) << c.what;
    const std::vector<fs::path> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u) << c.what;
    EXPECT_EQ(ReadBytes(kept[0]), c.bytes) << c.what << ": kept as it was";
    EXPECT_NE(gProfileStore.TakePlayerMessage(), "") << c.what;
    // Written at once: a kill before any save (the end that may have
    // damaged the file) loses none of them.
    Orvo::ProfileStore nextStart;
    EXPECT_TRUE(nextStart.Load("profilex.dat")) << c.what;
    EXPECT_EQ(nextStart.GetDamage(), "") << c.what;
    ASSERT_EQ(nextStart.GetCount(), c.players.size()) << c.what;
    for (size_t i = 0; i < c.players.size(); ++i) EXPECT_EQ(nextStart.GetProfile(i)->GetName(), c.players[i]) << c.what;
    EXPECT_EQ(nextStart.GetCurrent()->GetName(), c.current) << c.what;

    gProfileStore.SaveAndClear();
    ASSERT_TRUE(gProfileStore.Load("profilex.dat")) << c.what;
    EXPECT_EQ(gProfileStore.GetDamage(), "") << c.what << ": the saved file is whole";
    EXPECT_EQ(Names(), c.players) << c.what;
    EXPECT_EQ(gProfileStore.TakePlayerMessage(), "") << c.what;
    EXPECT_EQ(KeptAside().size(), 1u) << c.what;
  }
}

// The players taken from a damaged file replace it only once they are
// written. A full disk fails that write at any of its steps, a kill may end
// the run before any save (or in the middle of the write): the next start
// still finds the damaged file under its name, says so and gives the
// players back.
TEST_F(ProfileStoreTest, ADamagedFileStaysUntilThePlayersTakenFromItAreWritten) {
  using Step = platform::AtomicWriteStep;
  struct Case {
    const char* what;
    Step step;
    bool killed;  // the process ends at the step; else the step fails
  };
  const Case cases[] = {
      {"the temporary file cannot be made", Step::kOpen, false},
      {"the disk is full while writing", Step::kWrite, false},
      {"the disk is full at the flush", Step::kSync, false},
      {"the rename fails", Step::kRename, false},
      {"killed in the middle of the write", Step::kRename, true},
  };
  const std::vector<uint8_t> damaged = ProfileFile(3, u"B", {{u"A"}, {u"B"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gProfileStore = Orvo::ProfileStore();
    fs::remove_all(dataFolder);
    WriteBytes(ProfilePath(), damaged);
    static Step at;
    at = c.step;
    if (c.killed) {
      const pid_t child = fork();
      if (child == 0) {
        platform::SetAtomicWriteFaultHook([](Step now) {
          if (now == at) _exit(0);
          return true;
        });
        gProfileStore.Load("profilex.dat");
        _exit(1);
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "killed at the write";
    } else {
      platform::SetAtomicWriteFaultHook([](Step now) { return now != at; });
      const bool loaded = gProfileStore.Load("profilex.dat");
      platform::SetAtomicWriteFaultHook(nullptr);
      ASSERT_TRUE(loaded);
      EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B"}));
    }
    EXPECT_EQ(ReadBytes(ProfilePath()), damaged) << "still under its name";
    std::vector<fs::path> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), damaged);

    // The next start, with no save in between.
    gProfileStore = Orvo::ProfileStore();
    ASSERT_TRUE(gProfileStore.Load("profilex.dat"));
    EXPECT_NE(gProfileStore.TakePlayerMessage(), "") << "the next start tells the player";
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(CurrentName(), u"B");
    // That start's write worked: the players are in place, every copy of
    // the damaged file is kept.
    Orvo::ProfileStore third;
    ASSERT_TRUE(third.Load("profilex.dat"));
    EXPECT_EQ(third.GetDamage(), "");
    EXPECT_EQ(third.GetCount(), 2u);
    kept = KeptAside();
    EXPECT_EQ(kept.size(), 2u);
    for (const fs::path& copy : kept) EXPECT_EQ(ReadBytes(copy), damaged) << copy;
  }
}

TEST_F(ProfileStoreTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
  // A read-only folder stops the move only for a user other than root; a
  // folder by the name of the copy stops it for everyone.
  const std::vector<uint8_t> foreign = ProfileFile(1, u"A", {{u"A"}}, 0, 0, 84, "ver07");
  WriteBytes(ProfilePath(), foreign);
  MessageCatcher catcher;
  for (int n = 0; n < 100; ++n) {
    // Every name the copy could take in the next seconds.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 5; ++t) {
      std::tm local{};
      localtime_r(&t, &local);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
      const std::string base = ProfilePath().string() + ".unreadable-" + stamp;
      fs::create_directories(n == 0 ? base : base + "-" + std::to_string(n));
    }
  }
  EXPECT_FALSE(gProfileStore.Load("profilex.dat"));
  EXPECT_NE(gProfileStore.TakePlayerMessage().find("left as it is"), std::string::npos);
  ASSERT_TRUE(gProfileStore.AddProfile(u"New"));
  EXPECT_FALSE(gProfileStore.Save());
  gProfileStore.SaveAndClear();
  EXPECT_EQ(ReadBytes(ProfilePath()), foreign);
  EXPECT_TRUE(catcher.messages.empty()) << "the start-up message already said the players are not saved";
}

TEST_F(ProfileStoreTest, NewPlayerGetsItsDefaultsAndAFullyClearedHeaderName) {
  ASSERT_TRUE(LoadFile(ProfileFile(1, u"Maximilian", {{u"Maximilian", 0, 0, 0, 0.1f, 0.2f, 0.3f, 1, 1, 1}})));
  ASSERT_TRUE(gProfileStore.AddProfile(u"Ivan"));
  EXPECT_EQ(CurrentName(), u"Ivan");
  EXPECT_EQ(gProfileStore.GetHeader().count, 2);
  EXPECT_FLOAT_EQ(gGameSettings.musicVolume, 0.75f);
  EXPECT_FLOAT_EQ(gGameSettings.sfxVolume, 1.0f);
  EXPECT_FLOAT_EQ(gGameSettings.ambientVolume, 1.0f);
  EXPECT_TRUE(gGameSettings.fullScreen && gGameSettings.customCursor && gGameSettings.tips);
  EXPECT_EQ(gGameSettings.difficulty, 0);

  ASSERT_TRUE(gProfileStore.Save());
  const std::vector<uint8_t> saved = ReadBytes(ProfilePath());
  ASSERT_EQ(saved.size(), 56u + 2 * 84u);
  // Header name: exactly the four letters, every other unit of the field zero.
  EXPECT_EQ(GetName(saved, 10), u"Ivan");
  for (size_t at = 10 + 8; at < 50; ++at) EXPECT_EQ(saved[at], 0) << "header name byte " << at;
  const size_t rec = 56 + 84;
  std::vector<uint8_t> expected = ProfileFile(2, u"Ivan", {{u"Maximilian"}, {u"Ivan"}});
  EXPECT_TRUE(std::equal(saved.begin() + rec, saved.end(), expected.begin() + rec))
      << "the new record: full screen, cursor and tips on, 0.75, 1.0, 1.0, no progress, normal";
}

TEST_F(ProfileStoreTest, NamesAreCutTo19UnitsAndTakenWhenTheirSavesFoldAlike) {
  ASSERT_FALSE(gProfileStore.Load("profilex.dat"));
  const std::u16string longName = u"Abcdefghijklmnopqrstuvwxy";  // 25 characters
  ASSERT_TRUE(gProfileStore.AddProfile(longName));
  EXPECT_EQ(CurrentName(), longName.substr(0, 19));
  EXPECT_FALSE(gProfileStore.AddProfile(longName.substr(0, 19) + u"ZZZ")) << "same first 19 units";
  EXPECT_FALSE(gProfileStore.AddProfile(longName.substr(0, 19)));
  EXPECT_EQ(gProfileStore.GetCount(), 1u);
  EXPECT_TRUE(gProfileStore.AddProfile(u"anna"));
  // On a disk that ignores letter case these would share anna's save.
  for (const std::u16string name : {u"Anna", u"ANNA", u"aNNa", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
    EXPECT_FALSE(gProfileStore.AddProfile(name)) << Orvo::Utf16ToWtf8(name);
    EXPECT_NE(gProfileStore.TakenBy(name), nullptr) << Orvo::Utf16ToWtf8(name);
  }
  EXPECT_EQ(gProfileStore.TakenBy(u"ANNA"), gProfileStore.GetProfile(1));
  EXPECT_EQ(gProfileStore.GetCount(), 2u);
  EXPECT_EQ(CurrentName(), u"anna");
  // Names of their own: a blank more, and the Turkic i's, which simple
  // folding keeps apart from i.
  for (const std::u16string name : {u"anna ", u"\u0130nci", u"\u0131nci", u"inci"}) {
    EXPECT_EQ(gProfileStore.TakenBy(name), nullptr) << Orvo::Utf16ToWtf8(name);
    EXPECT_TRUE(gProfileStore.AddProfile(name)) << Orvo::Utf16ToWtf8(name);
  }
  EXPECT_FALSE(gProfileStore.AddProfile(u"INCI")) << "inci's save";
  // Finding a player stays exact.
  EXPECT_EQ(gProfileStore.FindByName(u"anna"), gProfileStore.GetProfile(1));
  EXPECT_EQ(gProfileStore.FindByName(u"ANNA"), nullptr);
}

// Letter case is one rule in every alphabet: the names as typed fold alike
// (Unicode's simple case folding), though their saves' names hold the
// letters beyond ASCII as codes that differ ("%0410..." and "%0430...").
// Names that differ beyond letter case stay two players.
TEST_F(ProfileStoreTest, NamesThatFoldAlikeInAnyAlphabetAreOnePlayer) {
  const struct {
    const char16_t* listed;
    std::vector<std::u16string> taken;
    std::vector<std::u16string> free;
  } cases[] = {
      {u"\u0410\u043d\u043d\u0430",  // Анна
       {u"\u0430\u043d\u043d\u0430", u"\u0410\u041d\u041d\u0410", u"\u0430\u041d\u043d\u0410"},
       {u"\u0410\u043d\u044f", u"Anna", u"\u0410\u043d\u043d\u0430 ", u"\u0410\u043d\u043d"}},
      {u"\u00C9lodie", {u"\u00E9lodie", u"\u00C9LODIE"}, {u"Elodie", u"\u00C8lodie"}},
      // Final sigma folds to sigma, though lowercase keeps it: ΟΔΥΣΣΕΎΣ.
      {u"\u039f\u03b4\u03c5\u03c3\u03c3\u03b5\u03cd\u03c2",  // Οδυσσεύς
       {u"\u039f\u0394\u03a5\u03a3\u03a3\u0395\u038e\u03a3", u"\u03bf\u03b4\u03c5\u03c3\u03c3\u03b5\u03cd\u03c3"},
       {u"\u039f\u03b4\u03c5\u03c3\u03c3\u03b5\u03c5\u03c2", u"Odysseus"}},
      // Capital sharp s folds to sharp s; only a full folding makes "ss".
      {u"Gro\u00df", {u"GRO\u1E9E", u"gro\u00df"}, {u"GROSS", u"Gro\u00dfe"}},
      // The Kelvin sign is a K.
      {u"Kira", {u"\u212Aira", u"kIRA"}, {u"Kyra"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Orvo::Utf16ToWtf8(c.listed));
    ASSERT_FALSE(gProfileStore.Load("profilex.dat"));
    ASSERT_TRUE(gProfileStore.AddProfile(c.listed));
    for (const std::u16string& name : c.taken) {
      EXPECT_EQ(gProfileStore.TakenBy(name), gProfileStore.GetProfile(0)) << Orvo::Utf16ToWtf8(name);
      EXPECT_FALSE(gProfileStore.AddProfile(name)) << Orvo::Utf16ToWtf8(name);
    }
    EXPECT_EQ(Names(), std::vector<std::u16string>{c.listed});
    for (const std::u16string& name : c.free) {
      EXPECT_EQ(gProfileStore.TakenBy(name), nullptr) << Orvo::Utf16ToWtf8(name);
      EXPECT_TRUE(gProfileStore.AddProfile(name)) << Orvo::Utf16ToWtf8(name);
    }
    EXPECT_EQ(gProfileStore.GetCount(), 1 + c.free.size());
    EXPECT_EQ(gProfileStore.FindByName(c.taken.front()), nullptr) << "finding a player stays exact";
  }
}

// A players file written before folded names were refused may hold two of
// them. Both stay; their saves (one file on a disk that ignores letter
// case, two here) are never deleted or moved aside while either is listed.
TEST_F(ProfileStoreTest, TwoNamesOfOneSaveFromAnOlderFileLoseNothing) {
  const fs::path upper = Orvo::ProgressFilePath(std::string("Robin"));
  const fs::path lower = Orvo::ProgressFilePath(std::string("robin"));
  const std::vector<uint8_t> older = ProfileFile(2, u"Robin", {{u"Robin", 1, 1, 1, 0.75f, 1.0f, 1.0f, 1}, {u"robin"}});
  ASSERT_TRUE(LoadFile(older));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Robin", u"robin"}));
  EXPECT_EQ(gProfileStore.TakenBy(u"robin"), gProfileStore.GetProfile(1)) << "its own name first";
  EXPECT_FALSE(gProfileStore.AddProfile(u"ROBIN"));
  for (const std::u16string gone : {u"robin", u"Robin"}) {
    SCOPED_TRACE(Orvo::Utf16ToWtf8(gone));
    ASSERT_TRUE(LoadFile(older));
    WriteText(upper, "Robin's game");
    WriteText(lower, "robin's game");
    gProfileStore.DeleteProfile(gone);
    EXPECT_FALSE(gProfileStore.AddProfile(gone)) << "the other one's save";
    EXPECT_EQ(Names().size(), 1u);
    EXPECT_EQ(ReadString(upper), "Robin's game");
    EXPECT_EQ(ReadString(lower), "robin's game");
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dataFolder)) files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"profilex.dat", "Robin.dat", "robin.dat"})) << "nothing kept aside";
  }
}

// A name listed more than once is kept once, as the record whose game PLAY
// continues. When the current player is that name, the current player is
// the record kept: the others are gone, and the player's settings and game
// are the kept one's.
TEST_F(ProfileStoreTest, ANameListedTwiceIsKeptOnceAndTheCurrentPlayerIsTheRecordKept) {
  RecordFields idle{u"Robin"};
  RecordFields playing{u"Robin"};
  playing.inProgress = 1;
  playing.difficulty = 1;
  struct Case {
    const char* what;
    std::u16string headerName;
    std::vector<RecordFields> records;
    std::vector<std::u16string> kept;
    size_t current;  // its place among the kept
  } cases[] = {
      {"the one named current is dropped", u"Robin", {idle, playing}, {u"Robin"}, 0},
      {"after another player", u"Robin", {{u"Anna"}, idle, playing}, {u"Anna", u"Robin"}, 1},
      {"none named, the last is dropped", u"Zed", {playing, idle}, {u"Robin"}, 0},
      {"another player current", u"Anna", {idle, playing, {u"Anna", 1, 1, 1, 0.75f, 1.0f, 1.0f, 0, 0, 1}},
       {u"Robin", u"Anna"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LoadFile(ProfileFile(static_cast<int32_t>(c.records.size()), c.headerName, c.records)));
    ASSERT_EQ(Names(), c.kept);
    EXPECT_EQ(gCurrentProfile, gProfileStore.GetProfile(c.current));
    ASSERT_NE(gCurrentProfile, nullptr);
    // Read through the current player: the kept record's, not a freed one.
    EXPECT_EQ(gCurrentProfile->difficulty, 1);
    gProfileStore.ApplyCurrent();
    EXPECT_EQ(gGameSettings.difficulty, 1);
    EXPECT_EQ(gProfileStore.FindByName(u"Robin")->gameInProgress, 1) << "Robin kept as the one playing";
  }
}

// A parting still to be told (its mark in the record's byte 65: a start
// cut short before its menu, or an edit) is told only when the players,
// matched to their files at this load, are parted: the one told about plays
// a spelled-out save of its own and the other keeps the usual one. A mark
// the folder disproves goes from the file unsaid. The folder here tells
// letter case apart.
TEST_F(ProfileStoreTest, APartingIsToldOnlyWhereTheLoadFindsThePlayersParted) {
  const fs::path robins = Orvo::ProgressFilePath(std::string("Robin"));
  const fs::path lowers = Orvo::ProgressFilePath(std::string("robin"));
  const fs::path spelled = Orvo::ProgressFilePath(std::string("robin"), Orvo::SaveNaming::kSpelledOut);
  const auto robin = [](bool playing, bool spelledOut) {
    RecordFields fields{u"robin"};
    fields.inProgress = playing ? 1 : 0;
    fields.saveSpelledOut = spelledOut ? 1 : 0;
    fields.toTell = Orvo::PlayerProfile::kTellParted;
    return fields;
  };
  RecordFields upper{u"Robin"};
  upper.inProgress = 1;
  struct Case {
    const char* what;
    std::vector<RecordFields> records;
    std::vector<fs::path> saves;
    std::string told;  // a part of the message; "" nothing
  } cases[] = {
      {"each plays a file of their own", {upper, robin(true, false)}, {robins, lowers}, ""},
      {"robin plays his own, Robin has none", {{u"Robin"}, robin(true, false)}, {lowers}, ""},
      {"robin's spelled-out save missing, his game in his usual file", {upper, robin(true, true)}, {robins, lowers},
       ""},
      {"parted, robin on his spelled-out save", {upper, robin(true, true)}, {robins, spelled},
       "It stays Robin's game; robin plays a game of their own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataFolder);
    for (const fs::path& save : c.saves) WriteText(save, "a game");
    ASSERT_TRUE(LoadFile(ProfileFile(2, u"Robin", c.records)));
    std::string message = gProfileStore.TakePlayerMessage();
    std::replace(message.begin(), message.end(), '\n', ' ');
    if (c.told.empty()) {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_NE(message.find(c.told), std::string::npos) << message;
    }
    EXPECT_EQ(ReadBytes(ProfilePath())[56 + 84 + 65], 0) << "nothing left to tell at the next start";
    for (const fs::path& save : c.saves) EXPECT_EQ(ReadString(save), "a game");
  }
}

TEST_F(ProfileStoreTest, DeletingChoosesTheNeighbourAsCurrent) {
  struct Case {
    std::u16string deleted;
    std::vector<std::u16string> left;
    std::u16string current;
  };
  const std::vector<Case> cases = {
      {u"A", {u"B", u"C"}, u"B"},
      {u"B", {u"A", u"C"}, u"A"},
      {u"C", {u"A", u"B"}, u"B"},
      {u"nobody", {u"A", u"B", u"C"}, u"C"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadFile(ProfileFile(3, u"C", {{u"A"}, {u"B"}, {u"C"}})));
    gProfileStore.DeleteProfile(c.deleted);
    EXPECT_EQ(Names(), c.left) << "deleting " << Orvo::WideToUtf8(Orvo::Utf16ToWide(c.deleted));
    EXPECT_EQ(CurrentName(), c.current);
    EXPECT_EQ(Orvo::ProfileNameText(gProfileStore.GetHeader().currentName), c.current);
    EXPECT_EQ(gProfileStore.GetHeader().count, static_cast<int32_t>(c.left.size()));
  }

  ASSERT_TRUE(LoadFile(ProfileFile(1, u"Solo", {{u"Solo"}})));
  gProfileStore.DeleteProfile(u"Solo");
  EXPECT_EQ(gCurrentProfile, nullptr);
  EXPECT_EQ(gProfileStore.GetHeader().count, 0);
  ASSERT_TRUE(gProfileStore.Save());
  EXPECT_FALSE(gProfileStore.Load("profilex.dat")) << "a store without players reads back as none";
}

TEST_F(ProfileStoreTest, SelectingAppliesThePlayersSettings) {
  ASSERT_TRUE(LoadFile(ProfileFile(2, u"A", {{u"A"}, {u"B", 1, 0, 0, 0.2f, 0.3f, 0.4f, 0, 0, 1}})));
  gProfileStore.SelectProfile(u"B");
  EXPECT_EQ(CurrentName(), u"B");
  EXPECT_EQ(Orvo::ProfileNameText(gProfileStore.GetHeader().currentName), u"B");
  EXPECT_FALSE(gGameSettings.tips);
  EXPECT_FALSE(gGameSettings.customCursor);
  EXPECT_EQ(gGameSettings.difficulty, 1);
  EXPECT_FLOAT_EQ(gGameSettings.musicVolume, 0.2f);
  EXPECT_FLOAT_EQ(gGameSettings.sfxVolume, 0.3f);
  EXPECT_FLOAT_EQ(gGameSettings.ambientVolume, 0.4f);
  gProfileStore.SelectProfile(u"nobody");
  EXPECT_EQ(CurrentName(), u"B");
  EXPECT_EQ(Orvo::ProfileNameText(gProfileStore.GetHeader().currentName), u"B");
}

TEST_F(ProfileStoreTest, VolumesFromTheFileAreNumbersBetweenZeroAndOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ASSERT_TRUE(LoadFile(ProfileFile(1, u"A", {{u"A", 1, 1, 1, nan, 7.0f, -inf}})));
  EXPECT_FLOAT_EQ(gCurrentProfile->musicVolume, 0.75f);
  EXPECT_FLOAT_EQ(gCurrentProfile->sfxVolume, 1.0f);
  EXPECT_FLOAT_EQ(gCurrentProfile->ambientVolume, 1.0f);
}

TEST_F(ProfileStoreTest, FailedSaveKeepsTheOldFileAndIsShownOnceUntilASaveWorks) {
  const std::vector<uint8_t> original = ProfileFile(1, u"Old", {{u"Old"}});
  ASSERT_TRUE(LoadFile(original));
  ASSERT_TRUE(gProfileStore.AddProfile(u"New"));
  MessageCatcher catcher;
  for (auto step : {platform::AtomicWriteStep::kOpen, platform::AtomicWriteStep::kWrite,
                    platform::AtomicWriteStep::kSync, platform::AtomicWriteStep::kRename}) {
    static platform::AtomicWriteStep failing;
    failing = step;
    platform::SetAtomicWriteFaultHook([](platform::AtomicWriteStep now) { return now != failing; });
    EXPECT_FALSE(gProfileStore.Save());
    platform::SetAtomicWriteFaultHook(nullptr);
    EXPECT_EQ(ReadBytes(ProfilePath()), original);
    for (const auto& entry : fs::directory_iterator(dataFolder)) {
      EXPECT_EQ(entry.path(), ProfilePath()) << "no temporary file left";
    }
  }
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_NE(catcher.messages[0].find("could not be saved"), std::string::npos) << catcher.messages[0];
  EXPECT_TRUE(gProfileStore.Save());
  EXPECT_EQ(ReadBytes(ProfilePath()).size(), 56u + 2 * 84u);

  // A read-only folder (root writes there all the same).
  fs::permissions(dataFolder, fs::perms::owner_read | fs::perms::owner_exec);
  const bool readOnly = !gProfileStore.Save();
  fs::permissions(dataFolder, fs::perms::owner_all);
  if (readOnly) {
    EXPECT_EQ(catcher.messages.size(), 2u) << "shown again after a save that worked";
    EXPECT_EQ(ReadBytes(ProfilePath()).size(), 56u + 2 * 84u);
  }
}

TEST_F(ProfileStoreTest, NothingIsWrittenBeforeLoadOrAfterTheLastSave) {
  Orvo::ProfileStore fresh;
  EXPECT_FALSE(fresh.Save());
  EXPECT_FALSE(fs::exists(ProfilePath()));
  ASSERT_TRUE(LoadFile(ProfileFile(1, u"A", {{u"A"}})));
  gProfileStore.SaveAndClear();
  EXPECT_EQ(gProfileStore.GetCount(), 0u);
  EXPECT_FALSE(gProfileStore.Save()) << "a cleared store must not replace the players with none";
  ASSERT_TRUE(gProfileStore.Load("profilex.dat"));
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"A"});
}

// Every file below the folder, with its size and time.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot(const fs::path& folder,
                                                                         const fs::path& skip) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files[it->path().string()] = {it->file_size(), it->last_write_time()};
  }
  return files;
}

TEST_F(ProfileStoreTest, HostileNamesTouchNothingOutsideThePerUserFolder) {
  const std::vector<std::u16string> hostile = {u"..", u".", u"../victim", u"a/b", u"..\\victim", u"/tmp/x", u""};
  // Where a name taken as a path would land.
  WriteText(dataFolder.parent_path() / "victim.dat", "keep");
  WriteText(dataFolder.parent_path() / "..dat", "keep");
  WriteText(root / "victim.dat", "keep");
  WriteText(start / "a" / "b.dat", "keep");
  const auto before = Snapshot(root, dataFolder);
  std::vector<RecordFields> records;
  for (const auto& name : hostile) records.push_back({name});
  ASSERT_TRUE(LoadFile(ProfileFile(static_cast<int32_t>(records.size()), u"..", records)));
  for (const auto& name : hostile) {
    gProfileStore.DeleteProfile(name);
    EXPECT_TRUE(gProfileStore.AddProfile(name));
    gProfileStore.SelectProfile(name);
    EXPECT_TRUE(gProfileStore.Save());
  }
  EXPECT_EQ(Snapshot(root, dataFolder), before);
  for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
    EXPECT_TRUE(entry.is_regular_file()) << "no folder made inside either: " << entry.path();
  }
}

TEST_F(ProfileStoreTest, NewPlayerDeletesOnlyTheOldSaveOfADeletedPlayerOfItsName) {
  // The progress files of the names as the game screen saves them.
  const std::u16string anna = u"\u0410\u043d\u043d\u0430";
  const std::string cyrillic = Orvo::ProgressFilePath(std::wstring(L"\u0410\u043d\u043d\u0430"));
  const std::string other = Orvo::ProgressFilePath(std::wstring(L"Boris"));
  ASSERT_FALSE(cyrillic.empty());
  fs::create_directories(dataFolder);
  WriteText(cyrillic, "old game");
  WriteText(other, "other game");
  // What a conversion through the C locale would make of the name.
  WriteText(dataFolder / ".dat", "keep");
  WriteText(dataFolder / "????.dat", "keep");
  ASSERT_TRUE(LoadFile(ProfileFile(1, anna, {{anna}})));
  gProfileStore.DeleteProfile(anna);
  EXPECT_TRUE(fs::exists(cyrillic)) << "a deleted player's save stays until its name is taken";
  ASSERT_TRUE(gProfileStore.AddProfile(anna));
  EXPECT_FALSE(fs::exists(cyrillic));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(dataFolder / ".dat"));
  EXPECT_TRUE(fs::exists(dataFolder / "????.dat"));
}

TEST_F(ProfileStoreTest, ASaveWhosePlayerWasLostIsKeptAsideNotDeleted) {
  // The players file lost Boris (another version here); his save survived.
  const std::string boris = Orvo::ProgressFilePath(std::wstring(L"Boris"));
  fs::create_directories(dataFolder);
  WriteText(boris, "Boris's game");
  EXPECT_FALSE(LoadFile(ProfileFile(1, u"Boris", {{u"Boris"}}, 0, 0, 84, "ver02")));
  ASSERT_TRUE(gProfileStore.AddProfile(u"Boris"));
  EXPECT_FALSE(fs::exists(boris)) << "the new player does not inherit it";
  std::vector<fs::path> earlier;
  for (const auto& entry : fs::directory_iterator(dataFolder)) {
    if (entry.path().filename().string().rfind("Boris.dat.earlier-", 0) == 0) earlier.push_back(entry.path());
  }
  ASSERT_EQ(earlier.size(), 1u);
  const std::vector<uint8_t> bytes = ReadBytes(earlier[0]);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Boris's game");
}

// A parted player's save, spelled out, goes with its name as a usual one
// does: deleted when the name is taken again after the player was deleted,
// kept aside when the players file lost the player. Otherwise a new player
// of the name, parted in turn, would continue the old game.
TEST_F(ProfileStoreTest, APartedPlayersSpelledOutSaveGoesWithItsName) {
  const fs::path robins = Orvo::ProgressFilePath(std::string("Robin"));
  const fs::path spelled = Orvo::ProgressFilePath(std::string("robin"), Orvo::SaveNaming::kSpelledOut);
  for (const bool lost : {false, true}) {
    SCOPED_TRACE(lost ? "the players file lost robin" : "robin deleted");
    fs::remove_all(dataFolder);
    fs::create_directories(dataFolder);
    WriteText(robins, "Robin's game");
    WriteText(spelled, "robin's game");
    RecordFields parted{u"robin"};
    parted.inProgress = 1;
    parted.saveSpelledOut = 1;
    const std::vector<uint8_t> players = ProfileFile(2, u"Robin", {{u"Robin", 1, 1, 1, 0.75f, 1.0f, 1.0f, 1}, parted});
    if (lost) {
      EXPECT_FALSE(LoadFile(ProfileFile(0, u"Robin", {})));
    } else {
      ASSERT_TRUE(LoadFile(players));
      ASSERT_TRUE(gProfileStore.GetProfile(1)->HasSaveSpelledOut());
      gProfileStore.DeleteProfile(u"robin");
      gProfileStore.DeleteProfile(u"Robin");
      EXPECT_EQ(ReadString(spelled), "robin's game") << "kept until the name is taken";
    }
    ASSERT_TRUE(gProfileStore.AddProfile(u"robin"));
    EXPECT_FALSE(fs::exists(spelled)) << "the new robin would continue it once parted";
    EXPECT_EQ(ReadString(robins), "Robin's game");
    std::vector<std::string> earlier;
    for (const auto& entry : fs::directory_iterator(dataFolder)) {
      if (entry.path().filename().string().rfind(spelled.filename().string() + ".earlier-", 0) == 0) {
        earlier.push_back(ReadString(entry.path()));
      }
    }
    EXPECT_EQ(earlier, lost ? std::vector<std::string>{"robin's game"} : std::vector<std::string>{});
  }
}

// Two names of one file that no folding of the names explains (a hard
// link here; a disk that folds by other rules): the name of the second is
// taken although the names differ. Nothing is added, and Robin's save
// neither moves nor goes, also when a player of that name was deleted
// since the start.
TEST_F(ProfileStoreTest, ANameWhoseSaveIsAKnownPlayersFileOnDiskIsTaken) {
  for (const bool rowanDeleted : {false, true}) {
    SCOPED_TRACE(rowanDeleted ? "a player Rowan deleted since the start" : "no player Rowan before");
    gProfileStore = Orvo::ProfileStore();
    fs::remove_all(dataFolder);
    std::vector<RecordFields> records = {{u"Robin", 1, 1, 1, 0.25f, 0.5f, 0.5f, 1}};
    if (rowanDeleted) records.push_back({u"Rowan"});
    ASSERT_TRUE(LoadFile(ProfileFile(static_cast<int32_t>(records.size()), u"Robin", records)));
    if (rowanDeleted) gProfileStore.DeleteProfile(u"Rowan");
    const fs::path save = Orvo::ProgressFilePath(std::string("Robin"));
    const fs::path other = Orvo::ProgressFilePath(std::string("Rowan"));
    WriteText(save, "Robin's game");
    fs::create_hard_link(save, other);
    gGameSettings.musicVolume = 0.25f;

    EXPECT_FALSE(gProfileStore.AddProfile(u"Rowan"));
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Robin"});
    EXPECT_EQ(CurrentName(), u"Robin");
    EXPECT_EQ(Orvo::ProfileNameText(gProfileStore.GetHeader().currentName), u"Robin");
    EXPECT_FLOAT_EQ(gGameSettings.musicVolume, 0.25f) << "not the new player's settings";
    EXPECT_EQ(ReadString(save), "Robin's game");
    EXPECT_TRUE(fs::exists(other) && fs::equivalent(save, other)) << "both names still the one file";
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dataFolder)) files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"profilex.dat", "Robin.dat", "Rowan.dat"})) << "nothing kept aside";
  }
}

// On a file system without hard links (vfat, exFAT, many network and FUSE
// ones) a file is still kept aside: a damaged players file neither blocks
// the later saves nor stays in the way, and a new player's name does not
// take over an earlier save of that name.
TEST_F(ProfileStoreTest, FilesAreKeptAsideOnAFileSystemWithoutHardLinks) {
  for (const bool noReplaceRename : {true, false}) {
    SCOPED_TRACE(noReplaceRename ? "a rename that never replaces" : "nor such a rename: a copy");
    refused_links::Scope fileSystem(true, !noReplaceRename);
    gProfileStore = Orvo::ProfileStore();
    fs::remove_all(dataFolder);
    const std::vector<uint8_t> damaged = ProfileFile(3, u"A", {{u"A"}, {u"B"}});
    MessageCatcher catcher;
    ASSERT_TRUE(LoadFile(damaged));
    const std::vector<fs::path> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), damaged);
    EXPECT_EQ(gProfileStore.TakePlayerMessage().find("left as it is"), std::string::npos);

    const std::string boris = Orvo::ProgressFilePath(std::string("Boris"));
    WriteText(boris, "Boris's game");
    ASSERT_TRUE(gProfileStore.AddProfile(u"Boris"));
    EXPECT_FALSE(fs::exists(boris)) << "the new player starts without it";
    std::vector<std::string> earlier;
    for (const auto& entry : fs::directory_iterator(dataFolder)) {
      if (entry.path().filename().string().rfind("Boris.dat.earlier-", 0) == 0) {
        earlier.push_back(ReadString(entry.path()));
      }
    }
    EXPECT_EQ(earlier, std::vector<std::string>{"Boris's game"});

    ASSERT_TRUE(gProfileStore.Save());
    EXPECT_TRUE(catcher.messages.empty());
    Orvo::ProfileStore nextStart;
    ASSERT_TRUE(nextStart.Load("profilex.dat"));
    EXPECT_EQ(nextStart.GetCount(), 3u);
    EXPECT_EQ(nextStart.GetDamage(), "");
  }
}

// "profilex" in any letter case would name its save as the players file is
// named (one file where letter case is ignored). A new player of that name
// is refused and nothing is moved aside; one an older players file lists
// plays on a file of its own, and the players file stays whole.
TEST_F(ProfileStoreTest, NoPlayerNameTakesThePlayersFile) {
  const std::u16string names[] = {u"profilex", u"PROFILEX", u"Profilex"};
  const auto files = [this] {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dataFolder)) found.insert(entry.path().filename().string());
    return found;
  };
  ASSERT_TRUE(LoadFile(ProfileFile(1, u"Anna", {{u"Anna"}})));
  const std::vector<uint8_t> players = ReadBytes(ProfilePath());
  for (const std::u16string& name : names) {
    SCOPED_TRACE(Orvo::Utf16ToWtf8(name));
    EXPECT_TRUE(Orvo::ProfileStore::NamesAGameFile(name));
    EXPECT_FALSE(gProfileStore.AddProfile(name));
  }
  EXPECT_FALSE(Orvo::ProfileStore::NamesAGameFile(u"highscore"));
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Anna"});
  EXPECT_EQ(ReadBytes(ProfilePath()), players);
  EXPECT_EQ(files(), std::set<std::string>{"profilex.dat"}) << "nothing moved aside";

  // Listed by a players file of an older version: each one saves a game (the
  // game screen names the file as the front end says) and the next start
  // finds every player.
  ASSERT_TRUE(LoadFile(ProfileFile(4, u"Anna", {{u"Anna"}, {names[0]}, {names[1]}, {names[2]}})));
  Orvo::GameFrontEnd frontEnd(nullptr, nullptr);
  Orvo::SetFrontEndServices(&frontEnd);
  std::map<std::string, char> saves;
  for (const std::u16string& name : names) {
    gProfileStore.SelectProfile(name);
    const std::string save = Orvo::PlayerProgressFilePath(frontEnd.GetPlayerName());
    const char game = static_cast<char>('a' + saves.size());
    EXPECT_TRUE(saves.emplace(save, game).second) << save;
    WriteText(save, std::string(203 * 1024, game));
    gCurrentProfile->gameInProgress = 1;
    ASSERT_TRUE(gProfileStore.Save());
  }
  Orvo::SetFrontEndServices(nullptr);
  Orvo::ProfileStore nextStart;
  ASSERT_TRUE(nextStart.Load("profilex.dat"));
  EXPECT_EQ(nextStart.GetDamage(), "");
  ASSERT_EQ(nextStart.GetCount(), 4u);
  EXPECT_FALSE(nextStart.HasPlayerMessage());
  for (const auto& [save, game] : saves) {
    EXPECT_TRUE(ReadString(save) == std::string(203 * 1024, game)) << save << " holds another game";
  }
  EXPECT_EQ(files().size(), 4u) << "the players file and three saves, nothing kept aside";
}

// Players an older file lists whose saves fold alike ("Robin", "robin") are
// parted only where they would share a file: the one whose spelling the
// folder lists keeps the save, the other's is spelled out from then on, and
// the player is told when a game was shared. Two files of their own (a disk
// that tells case apart) stay as they are. The real shared file of a
// case-folding disk is in case_folding_disk_test.cpp.
TEST_F(ProfileStoreTest, PlayersWhoseSavesFoldAlikeArePartedWhereTheyWouldShare) {
  const fs::path upper = Orvo::ProgressFilePath(std::string("Robin"));
  const fs::path lower = Orvo::ProgressFilePath(std::string("robin"));
  struct Case {
    const char* what;
    std::function<void()> files;
    bool robinApart;
    bool told;
  } cases[] = {
      {"no save yet: the first listed keeps the name", [] {}, true, false},
      {"a file each",
       [&] {
         WriteText(upper, "Robin's game");
         WriteText(lower, "robin's game");
       },
       false, false},
      {"only Robin's", [&] { WriteText(upper, "Robin's game"); }, false, false},
      {"one file under both names",
       [&] {
         WriteText(upper, "Robin's game");
         fs::create_hard_link(upper, lower);
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gProfileStore = Orvo::ProfileStore();
    fs::remove_all(dataFolder);
    fs::create_directories(dataFolder);
    c.files();
    ASSERT_TRUE(LoadFile(ProfileFile(
        2, u"Robin", {{u"Robin", 1, 1, 1, 0.75f, 1.0f, 1.0f, 1}, {u"robin", 1, 1, 1, 0.75f, 1.0f, 1.0f, 1}})));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Robin", u"robin"}));
    EXPECT_FALSE(gProfileStore.GetProfile(0)->HasSaveSpelledOut());
    EXPECT_EQ(gProfileStore.GetProfile(1)->HasSaveSpelledOut(), c.robinApart);
    std::string message = gProfileStore.TakePlayerMessage();
    std::replace(message.begin(), message.end(), '\n', ' ');
    EXPECT_EQ(!message.empty(), c.told) << message;
    if (c.told) {
      EXPECT_NE(message.find("The players Robin and robin had one saved game"), std::string::npos) << message;
      EXPECT_EQ(gProfileStore.GetProfile(1)->gameInProgress, 0) << "robin's PLAY must not continue Robin's game";
    }
    // Written at once: a kill now keeps the parting.
    Orvo::ProfileStore nextStart;
    ASSERT_TRUE(nextStart.Load("profilex.dat"));
    EXPECT_EQ(nextStart.GetProfile(1)->HasSaveSpelledOut(), c.robinApart);
    EXPECT_FALSE(nextStart.HasPlayerMessage()) << "told once";
    if (fs::exists(upper)) {
      EXPECT_EQ(ReadString(upper), "Robin's game");
    }
  }
}

// Names that differ only in a surrogate without its partner (only an
// edited players file holds them) are players of their own, with saves of
// their own: the store's mapping of a name is the game screen's.
TEST_F(ProfileStoreTest, NamesWithLoneSurrogatesHaveTheirOwnSaves) {
  const std::u16string names[] = {std::u16string{u'A', 0xD800}, std::u16string{u'A', 0xDC00}, u"A\uFFFD"};
  ASSERT_TRUE(LoadFile(ProfileFile(3, names[0], {{names[0]}, {names[1]}, {names[2]}})));
  Orvo::GameFrontEnd frontEnd(nullptr, nullptr);
  std::set<std::string> saves;
  for (const std::u16string& name : names) {
    gProfileStore.SelectProfile(name);
    const std::string save = Orvo::ProgressFilePath(frontEnd.GetPlayerName());
    ASSERT_FALSE(save.empty());
    EXPECT_TRUE(saves.insert(save).second) << save;
    WriteText(save, "a game");
  }
  // A player deleted and made again loses only its own old save.
  gProfileStore.DeleteProfile(names[0]);
  ASSERT_TRUE(gProfileStore.AddProfile(names[0]));
  gProfileStore.SelectProfile(names[0]);
  EXPECT_FALSE(fs::exists(Orvo::ProgressFilePath(frontEnd.GetPlayerName())));
  for (const std::u16string& name : {names[1], names[2]}) {
    gProfileStore.SelectProfile(name);
    EXPECT_EQ(ReadString(Orvo::ProgressFilePath(frontEnd.GetPlayerName())), "a game");
  }
}

}  // namespace
}  // namespace gameapp_test
