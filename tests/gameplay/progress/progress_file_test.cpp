// The progress file: its layout byte for byte for a fixed record, the round
// trip of every field, files cut short at every length or damaged (rejected
// whole), other versions, the player-name mapping, and failed or interrupted
// writes that keep the old save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/util/StringUtils.h"
#include "core/util/UnicodeText.h"
#include "gameplay/inventory/InventoryCellList.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/progress/ProgressFileName.h"
#include "gameplay/tasks/TaskList.h"
#include "platform/files/AtomicFile.h"
#include "scene/util/ByteBuffer.h"
#include "tests/gameplay/progress/ProgressTestFolder.h"

namespace Orvo {
namespace progress_file_test {

const std::string kFixtureFile = std::string(SILVA_TEST_DATA_DIR) + "/progress/fixture_game.dat";

// Little-endian pieces, written independently of the byte buffer.
struct Bytes {
  std::vector<uint8_t> data;
  Bytes& Int(int32_t value) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    return *this;
  }
  Bytes& Byte(uint8_t value) {
    data.push_back(value);
    return *this;
  }
  Bytes& Str(const std::string& text) {
    Int(static_cast<int32_t>(text.size()));
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
  Bytes& Zeros(size_t count) {
    data.insert(data.end(), count, 0);
    return *this;
  }
};

std::vector<uint8_t> SectionOf(void (*write)(ByteBuffer&)) {
  ByteBuffer buffer;
  buffer.InitForWriting(0, true);
  write(buffer);
  return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetPosition());
}

// A game in the middle: every field and list holds something.
ProgressRecord FixtureRecord() {
  ProgressRecord record;
  record.locationName = "loc2_1";
  record.sceneName = "loc2_1_scene";
  record.tutorialId = "tut14";
  record.markedItem = "loc1_1_stick";
  record.hintButtonShown = true;
  record.hintChargePaused = false;
  record.hintBarState = 2;
  record.hintBarCharge = 12345;
  record.balloonLocations = {"loc1_1", "loc2_1"};
  record.showDust = 1;
  record.objectStates = Bytes().Int(1).Str("door.root.loc2_1").Int(1).Str("_bOpen").Str("1").data;
  record.variables = Bytes().Int(1).Str("install_btnMap").Int(1).Int(1).Str("hero").Str("anna").data;
  record.inventory = SectionOf([](ByteBuffer& out) {
    InventoryCellList cells;
    InventoryCell* stick = cells.GetOrCreateCell("loc1_1_stick");
    stick->Set(3, "IMAGE_STICK", "H_STICK", true, false, true, 1.5f, -2.0f, 2, false, 1, "IMAGE_STICK_FULL", "H_PART");
    stick->collected = 1;
    stick->inFlight = 1;
    cells.Save(out);
  });
  record.tasks = SectionOf([](ByteBuffer& out) {
    TaskList tasks;
    tasks.Save(out);
  });
  record.pages = {{"page1", "p1,p2", "extra", 1, 2, 0}};
  record.visited = {{"loc1_1", 0}, {"loc2_1", 1}};
  record.sounds = {{"SOUND_RAIN", 0.5f}};
  return record;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ProgressFile, FixtureRecordIsWrittenByteForByte) {
  const std::vector<uint8_t> encoded = EncodeProgress(FixtureRecord());
  Bytes expected;
  expected.Str("ver18").Str("loc2_1").Str("loc2_1_scene").Str("tut14").Str("loc1_1_stick");
  expected.Byte(1).Byte(0).Byte(2).Int(12345);
  expected.Int(2).Str("loc1_1").Str("loc2_1").Int(1);
  expected.Int(83).Zeros(195562).Int(83);
  expected.Int(1).Str("door.root.loc2_1").Int(1).Str("_bOpen").Str("1");
  expected.Int(1).Str("install_btnMap").Int(1).Int(1).Str("hero").Str("anna");
  // Inventory: first visible, one cell; the piece in flight is saved as collected.
  expected.Int(0).Int(1).Str("loc1_1_stick").Int(2).Int(3).Str("IMAGE_STICK").Str("H_STICK");
  expected.Byte(1).Byte(0).Byte(1).Int(0x3FC00000).Int(static_cast<int32_t>(0xC0000000u)).Int(0).Int(2);
  expected.Byte(0).Int(1).Str("IMAGE_STICK_FULL").Byte(0);
  // Tasks of an empty list: marker, no tasks, marker.
  expected.Int(112233).Int(0).Int(112233);
  expected.Int(1).Str("page1").Str("p1,p2").Str("extra").Int(1).Int(2).Int(0);
  expected.Int(2).Str("loc1_1").Int(0).Str("loc2_1").Int(1);
  expected.Int(1).Str("SOUND_RAIN").Int(0x3F000000);
  EXPECT_EQ(encoded, expected.data);
  // The same bytes are kept as a fixture, so a change of layout shows in review.
  EXPECT_EQ(encoded, ReadAll(kFixtureFile));
}

TEST(ProgressFile, EveryFieldComesBack) {
  const ProgressRecord written = FixtureRecord();
  const std::vector<uint8_t> bytes = EncodeProgress(written);
  ProgressRecord read;
  ASSERT_EQ(DecodeProgress(bytes.data(), bytes.size(), &read), ProgressLoadResult::kLoaded);
  EXPECT_EQ(read.locationName, written.locationName);
  EXPECT_EQ(read.sceneName, written.sceneName);
  EXPECT_EQ(read.tutorialId, written.tutorialId);
  EXPECT_EQ(read.markedItem, written.markedItem);
  EXPECT_EQ(read.hintButtonShown, written.hintButtonShown);
  EXPECT_EQ(read.hintChargePaused, written.hintChargePaused);
  EXPECT_EQ(read.hintBarState, written.hintBarState);
  EXPECT_EQ(read.hintBarCharge, written.hintBarCharge);
  EXPECT_EQ(read.balloonLocations, written.balloonLocations);
  EXPECT_EQ(read.showDust, written.showDust);
  EXPECT_EQ(read.reserved, std::vector<uint8_t>(ProgressRecord::kReservedSize, 0));
  EXPECT_EQ(read.objectStates, written.objectStates);
  EXPECT_EQ(read.variables, written.variables);
  EXPECT_EQ(read.inventory, written.inventory);
  EXPECT_EQ(read.tasks, written.tasks);
  ASSERT_EQ(read.pages.size(), 1u);
  EXPECT_EQ(read.pages[0].phases, "p1,p2");
  EXPECT_EQ(read.pages[0].number, 2);
  ASSERT_EQ(read.visited.size(), 2u);
  EXPECT_EQ(read.visited[1].blocked, 1);
  ASSERT_EQ(read.sounds.size(), 1u);
  EXPECT_EQ(read.sounds[0].volume, 0.5f);

  // Reserved bytes are kept as they were read.
  ProgressRecord marked = written;
  marked.reserved.assign(ProgressRecord::kReservedSize, 0);
  marked.reserved[0] = 7;
  marked.reserved.back() = 9;
  const std::vector<uint8_t> markedBytes = EncodeProgress(marked);
  ASSERT_EQ(DecodeProgress(markedBytes.data(), markedBytes.size(), &read), ProgressLoadResult::kLoaded);
  EXPECT_EQ(read.reserved, marked.reserved);
}

TEST(ProgressFile, ALoadedFlagByteIsTheFlagsValue) {
  // Both flags as 0 after a record that had them set: loading clears them.
  for (const bool on : {false, true}) {
    ProgressRecord written = FixtureRecord();
    written.hintButtonShown = on;
    written.hintChargePaused = on;
    const std::vector<uint8_t> bytes = EncodeProgress(written);
    ProgressRecord read;
    read.hintButtonShown = !on;
    read.hintChargePaused = !on;
    ASSERT_EQ(DecodeProgress(bytes.data(), bytes.size(), &read), ProgressLoadResult::kLoaded);
    EXPECT_EQ(read.hintButtonShown, on);
    EXPECT_EQ(read.hintChargePaused, on);
  }
}

TEST(ProgressFile, EveryTruncationIsRejectedWhole) {
  const std::vector<uint8_t> bytes = EncodeProgress(FixtureRecord());
  ProgressRecord untouched;
  untouched.locationName = "before";
  // Inside the zero block every length is read from a prefix of the whole
  // file; elsewhere (and at every 4096th length inside) from an exact-size
  // copy, so reading past the end would show under the sanitizers.
  const size_t blockStart = 99;
  const size_t blockEnd = blockStart + ProgressRecord::kReservedSize;
  ASSERT_EQ(bytes[blockStart - 4], 83);
  ASSERT_EQ(bytes[blockEnd], 83);
  for (size_t length = 0; length < bytes.size(); ++length) {
    const bool inside = length > blockStart + 8 && length + 8 < blockEnd && length % 4096 != 0;
    std::vector<uint8_t> cut;
    if (!inside) cut.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    ProgressRecord read = untouched;
    const ProgressLoadResult result = DecodeProgress(inside ? bytes.data() : cut.data(), length, &read);
    ASSERT_EQ(result, ProgressLoadResult::kDamaged) << "length " << length;
    ASSERT_EQ(read.locationName, "before") << "length " << length;
  }
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  ProgressRecord read;
  EXPECT_EQ(DecodeProgress(longer.data(), longer.size(), &read), ProgressLoadResult::kDamaged);
}

TEST(ProgressFile, DamagedSectionsAreRejected) {
  struct Case {
    const char* name;
    void (*damage)(ProgressRecord&);
  };
  const Case cases[] = {
      {"object states count beyond the data", [](ProgressRecord& r) { r.objectStates = Bytes().Int(1000).data; }},
      {"variables negative count", [](ProgressRecord& r) { r.variables = Bytes().Int(-1).Int(0).data; }},
      {"inventory negative pieces",
       [](ProgressRecord& r) {
         r.inventory = Bytes().Int(0).Int(1).Str("x").Int(-5).Int(1).Str("").Str("").Byte(0).Byte(0).Byte(0)
                           .Int(0).Int(0).Int(0).Int(1).Byte(1).Int(1).Str("").Byte(0).data;
       }},
      {"inventory first visible past the cells", [](ProgressRecord& r) { r.inventory = Bytes().Int(3).Int(0).data; }},
      {"task state out of range",
       [](ProgressRecord& r) { r.tasks = Bytes().Int(112233).Int(1).Byte(9).Byte(0).Int(112233).data; }},
  };
  for (const Case& c : cases) {
    ProgressRecord record = FixtureRecord();
    c.damage(record);
    const std::vector<uint8_t> bytes = EncodeProgress(record);
    ProgressRecord read;
    EXPECT_EQ(DecodeProgress(bytes.data(), bytes.size(), &read), ProgressLoadResult::kDamaged) << c.name;
  }
  // Markers are not checked: different ones still load.
  std::vector<uint8_t> bytes = EncodeProgress(FixtureRecord());
  const size_t firstMarker = 4 + 5 + 4 + 6 + 4 + 12 + 4 + 5 + 4 + 12 + 3 + 4 + 4 + 10 + 10 + 4;
  ASSERT_EQ(bytes[firstMarker], 83);
  bytes[firstMarker] = 84;
  ProgressRecord read;
  EXPECT_EQ(DecodeProgress(bytes.data(), bytes.size(), &read), ProgressLoadResult::kLoaded);
}

TEST(ProgressFile, OnlyTheExactVersionLoads) {
  const char* versions[] = {"ver17", "ver1", "ver180", "VER18", " ver18", ""};
  for (const char* version : versions) {
    Bytes bytes;
    bytes.Str(version);
    std::vector<uint8_t> rest = EncodeProgress(FixtureRecord());
    bytes.data.insert(bytes.data.end(), rest.begin() + 9, rest.end());
    ProgressRecord read;
    read.locationName = "before";
    EXPECT_EQ(DecodeProgress(bytes.data.data(), bytes.data.size(), &read), ProgressLoadResult::kOtherVersion)
        << version;
    EXPECT_EQ(read.locationName, "before");
  }
  // Six bytes "ver18\0" with a count of 6.
  Bytes withNul;
  withNul.Int(6).Byte('v').Byte('e').Byte('r').Byte('1').Byte('8').Byte(0);
  ProgressRecord read;
  EXPECT_EQ(DecodeProgress(withNul.data.data(), withNul.data.size(), &read), ProgressLoadResult::kOtherVersion);
}

TEST(ProgressFileName, NamesStayInsideTheFolderAndNeverShareAFile) {
  struct Case {
    const wchar_t* player;
    const char* file;
  };
  const Case cases[] = {
      {L"Anna", "Anna.dat"},
      {L"Big Bob_2-a", "Big Bob_2-a.dat"},
      {L"", "%.dat"},
      {L".", "%002E.dat"},
      {L"..", "%002E%002E.dat"},
      {L"../../etc/passwd", "%002E%002E%002F%002E%002E%002Fetc%002Fpasswd.dat"},
      {L"a\\b", "a%005Cb.dat"},
      {L"tab\there", "tab%0009here.dat"},
      {L"100%", "100%0025.dat"},
      {L"J\u00F6rg", "J%00F6rg.dat"},
      {L"\u4E2D", "%4E2D.dat"},
      {L"\U0001F600", "%+0001F600.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressFileName(c.player), c.file);

  // Names that a looser mapping would join: case, escapes written out,
  // characters a code page lacks.
  const std::wstring names[] = {L"anna", L"Anna", L"ANNA", L"%0041", L"A", L"", L"%", L"\u4E2D", L"\u4E8C",
                                L"?",    L"\U0001F600", L"\xD83D\xDE00", L".", L"%002E", L"a b", L"a_b"};
  std::set<std::string> files;
  for (const std::wstring& name : names) {
    const std::string file = ProgressFileName(name);
    EXPECT_TRUE(files.insert(file).second) << file;
    EXPECT_EQ(file.find('/'), std::string::npos);
    EXPECT_EQ(file.find('\\'), std::string::npos);
    for (char ch : file) EXPECT_GE(static_cast<unsigned char>(ch), 32) << file;
  }
}

TEST(ProgressFileName, LongNamesFitTheFileSystemAndStayApart) {
  // name, its file name's length, and whether it ends in the hash
  const std::wstring chinese20 = L"\u738B\u5C0F\u660E\u674E\u534E\u5F20\u4F1F\u5218\u82B3\u9648\u9759"
                                 L"\u6768\u6D0B\u8D75\u5F3A\u9EC4\u654F\u5468\u6770\u5434";
  struct Case {
    const char* label;
    std::wstring player;
    bool hashed;
  } cases[] = {
      {"20 Chinese characters", chinese20, false},
      {"32 Chinese characters: 160 bytes of escapes", std::wstring(32, L'\u4E2D'), false},
      {"33 Chinese characters", std::wstring(33, L'\u4E2D'), true},
      {"160 letters", std::wstring(160, L'a'), false},
      {"161 letters", std::wstring(161, L'a'), true},
      {"300 letters", std::wstring(300, L'a'), true},
      {"100,000 letters", std::wstring(100000, L'b'), true},
      {"letters then wide characters", std::wstring(120, L'a') + std::wstring(30, L'\U0001F600'), true},
  };
  for (const Case& c : cases) {
    const std::string file = ProgressFileName(c.player);
    const std::string stem = file.substr(0, file.size() - 4);
    EXPECT_LE(stem.size(), kMaxProgressStemBytes) << c.label;
    EXPECT_EQ(file.substr(file.size() - 4), ".dat") << c.label;
    EXPECT_EQ(stem.find('~') != std::string::npos, c.hashed) << c.label;
    if (!c.hashed) continue;
    // The beginning stays readable, whole escapes only, before '~' and 32 hex digits.
    const size_t tilde = stem.find('~');
    EXPECT_EQ(stem.size() - tilde, 33u) << c.label;
    // What stands before it is the whole mapping of the name's first characters.
    const std::string head = stem.substr(0, tilde);
    std::string start;
    for (size_t k = 1; k <= c.player.size() && start.size() < head.size(); ++k) {
      const std::string prefixFile = ProgressFileName(c.player.substr(0, k));
      start = prefixFile.substr(0, prefixFile.size() - 4);
    }
    EXPECT_EQ(start, head) << c.label;
  }
  // Long names that differ only at their end, or only in length, keep their own files.
  std::set<std::string> files;
  for (int n = 0; n < 200; ++n) {
    EXPECT_TRUE(files.insert(ProgressFileName(std::wstring(300, L'a') + std::to_wstring(n))).second) << n;
    EXPECT_TRUE(files.insert(ProgressFileName(std::wstring(161 + n, L'a'))).second) << n;
    EXPECT_TRUE(files.insert(ProgressFileName(std::wstring(40 + n, L'\u4E2D'))).second) << n;
  }
}

// The start-up sweep takes temporary files only of the save files the
// mapping makes.
TEST(ProgressFileName, TheMappingsNamesAreKnownAgain) {
  const std::wstring names[] = {L"Anna",
                                L"",
                                L"../x",
                                L"J\u00F6rg",
                                L"\U0001F600",
                                std::wstring(300, L'a'),
                                std::wstring(40, L'\u4E2D'),
                                std::wstring{L'A', static_cast<wchar_t>(0xD800)}};
  for (const std::wstring& name : names)
    EXPECT_TRUE(IsProgressFileName(ProgressFileName(name))) << ProgressFileName(name);
  // Spelled out too: "%0041.dat" is the save of "A" spelled out.
  for (const std::wstring& name : names) {
    EXPECT_TRUE(IsProgressFileName(ProgressFileName(name, SaveNaming::kSpelledOut)))
        << ProgressFileName(name, SaveNaming::kSpelledOut);
  }
  for (const char* other : {"notes.txt", "holiday.jpg", "Anna", ".dat", "a.b.dat", "x/y.dat", "%41.dat", "%004.dat",
                            "%+00000041.dat", "%%.dat", "a~0123.dat", "%002e.dat", "profilex.dat.tmp-1-abcdef",
                            "profilex.dat", "PROFILEX.DAT", "%0070rofilex.dat"}) {
    EXPECT_FALSE(IsProgressFileName(other)) << other;
  }
}

// No name's save is one of the game's own files in the save folder, on a
// disk that ignores letter case either: a name that would map onto one is
// spelled out. Of the files kept there only the players file ends in ".dat"
// as every save does (IsProgressFileName holds it); the crash report, the
// screenshots, the sound caches, the recordings and the kept-aside players
// files cannot be a save's. Their names, with and without their extensions,
// as a player could type them, are names like any other.
TEST(ProgressFileName, NoNameTakesAGameFileInAnyLetterCase) {
  const std::string playersFile = "profilex.dat";
  const auto folded = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  struct Case {
    const wchar_t* player;
    bool namesAGameFile;
  };
  const Case cases[] = {
      {L"profilex", true},       {L"PROFILEX", true},   {L"Profilex", true},     {L"pRoFiLeX", true},
      {L"profilex.dat", false},  {L"profilex ", false}, {L"profile", false},     {L"highscore", false},
      {L"HIGHSCORE.DAT", false}, {L"crash", false},     {L"crash.txt", false},   {L"_screenshots", false},
      {L"Cashed", false},        {L"cached", false},    {L"playthrough", false}, {L"playthrough.dmo", false},
      {L"settings.ini", false},
  };
  std::set<std::string> files;
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.player));
    EXPECT_EQ(NamesAGameFile(c.player), c.namesAGameFile);
    const std::string file = ProgressFileName(c.player);
    EXPECT_NE(folded(file), playersFile);
    EXPECT_TRUE(files.insert(folded(file)).second) << file << ": another name's file, ignoring case";
    EXPECT_TRUE(IsProgressFileName(file)) << file;
    if (c.namesAGameFile) {
      EXPECT_EQ(file, ProgressFileName(c.player, SaveNaming::kSpelledOut));
    }
  }
  EXPECT_EQ(ProgressFileName(L"Profilex"), "%0050%0072%006F%0066%0069%006C%0065%0078.dat");
}

// Spelled out, names that differ only in letter case have files that no
// disk joins, and no spelled-out file is another name's usual one.
TEST(ProgressFileName, SpelledOutNamesStayApartInAnyLetterCase) {
  const std::wstring names[] = {L"Robin",       L"robin", L"ROBIN", L"rObIn", L"Robin ", L"%0052obin", L"\u00C9lodie",
                                L"\u00E9lodie", L"R",     L"r",     L"",      L"123",    L"a_b"};
  const auto folded = [](std::string file) {
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return file;
  };
  std::set<std::string> usual;
  for (const std::wstring& name : names) usual.insert(folded(ProgressFileName(name)));
  std::set<std::string> spelledOut;
  for (const std::wstring& name : names) {
    const std::string file = ProgressFileName(name, SaveNaming::kSpelledOut);
    EXPECT_TRUE(spelledOut.insert(folded(file)).second) << file;
    // A name with nothing to spell out has one file.
    if (file != ProgressFileName(name)) {
      EXPECT_EQ(usual.count(folded(file)), 0u) << file;
    }
  }
  EXPECT_EQ(ProgressFileName(L"robin", SaveNaming::kSpelledOut), "%0072%006F%0062%0069%006E.dat");
}

TEST(ProgressFileName, ThePathIsTheDataFolderAndTheMappedName) {
  progress_testing::ProgressTempFolder folder;
  const std::string saved = GetAppDataFolder();
  SetAppDataFolder(folder.Folder());
  EXPECT_EQ(ProgressFilePath(L"../Anna"), folder.Folder() + "%002E%002E%002FAnna.dat");
  // Narrow names are the profiles' UTF-8, mapped from their characters; bytes
  // that are no UTF-8 (an older profile's Windows-1252) each stand for one.
  EXPECT_EQ(ProgressFilePath(std::string("J\xC3\xB6rg")), folder.Folder() + "J%00F6rg.dat");
  EXPECT_EQ(ProgressFilePath(std::string("\xE4\xB8\xAD")), folder.Folder() + "%4E2D.dat");
  EXPECT_EQ(ProgressFilePath(std::string("J\xF6rg")), folder.Folder() + "J%00F6rg.dat");
  EXPECT_EQ(ProgressFilePath(std::string("\xFF\xFE")), folder.Folder() + "%00FF%00FE.dat");
  // A name holding a surrogate without its partner (an edited players file)
  // keeps it in its UTF-8 (WTF-8), and its file is its own: not that of
  // U+FFFD, nor that of the other half.
  const std::string lone[] = {ProgressFilePath(Utf16ToWtf8(std::u16string{u'A', 0xD800})),
                              ProgressFilePath(Utf16ToWtf8(std::u16string{u'A', 0xDC00})),
                              ProgressFilePath(Utf16ToWtf8(u"A\uFFFD")),
                              ProgressFilePath(Utf16ToWtf8(std::u16string{u'A', 0xD83D, 0xDE00}))};
  EXPECT_EQ(lone[0], folder.Folder() + "A%D800.dat");
  EXPECT_EQ(lone[1], folder.Folder() + "A%DC00.dat");
  EXPECT_EQ(lone[2], folder.Folder() + "A%FFFD.dat");
  EXPECT_EQ(lone[3], folder.Folder() + "A%+0001F600.dat");
  // A file of another case already there is not taken for this player's.
  std::ofstream(folder.Path("anna.dat")) << "x";
  EXPECT_EQ(ProgressFilePath(L"Anna"), folder.Folder() + "Anna.dat");
  // No data folder: no path, so no save lands in the current folder.
  gAppDataFolder.clear();
  EXPECT_EQ(ProgressFilePath(L"Anna"), "");
  EXPECT_FALSE(WriteProgressFile("", ProgressRecord()));
  ProgressRecord record;
  EXPECT_EQ(ReadProgressFile("", &record), ProgressLoadResult::kMissing);
  SetAppDataFolder(saved);
}

class ProgressFileOnDisk : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetAtomicWriteFaultHook(nullptr); }

  progress_testing::ProgressTempFolder folder;
};

TEST_F(ProgressFileOnDisk, WrittenFileReadsBackAndAMissingOneIsMissing) {
  const std::string path = folder.Path("Anna.dat");
  ProgressRecord read;
  EXPECT_EQ(ReadProgressFile(path, &read), ProgressLoadResult::kMissing);
  ASSERT_TRUE(WriteProgressFile(path, FixtureRecord()));
  ASSERT_EQ(ReadProgressFile(path, &read), ProgressLoadResult::kLoaded);
  EXPECT_EQ(read.locationName, "loc2_1");
  // A folder where the file should be is not a save.
  std::filesystem::create_directory(folder.Path("Dir.dat"));
  EXPECT_EQ(ReadProgressFile(folder.Path("Dir.dat"), &read), ProgressLoadResult::kDamaged);
}

TEST_F(ProgressFileOnDisk, AFailedWriteKeepsTheOldSave) {
  const std::string path = folder.Path("Anna.dat");
  ASSERT_TRUE(WriteProgressFile(path, FixtureRecord()));
  const std::vector<uint8_t> old = ReadAll(path);
  ProgressRecord newer = FixtureRecord();
  newer.locationName = "loc9_9";

  const platform::AtomicWriteStep steps[] = {platform::AtomicWriteStep::kOpen, platform::AtomicWriteStep::kWrite,
                                             platform::AtomicWriteStep::kSync, platform::AtomicWriteStep::kRename};
  static platform::AtomicWriteStep failing;
  for (const platform::AtomicWriteStep step : steps) {
    failing = step;
    platform::SetAtomicWriteFaultHook([](platform::AtomicWriteStep at) { return at != failing; });
    EXPECT_FALSE(WriteProgressFile(path, newer)) << static_cast<int>(step);
    platform::SetAtomicWriteFaultHook(nullptr);
    EXPECT_EQ(ReadAll(path), old) << static_cast<int>(step);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1)
        << static_cast<int>(step);
  }
  ProgressRecord read;
  ASSERT_EQ(ReadProgressFile(path, &read), ProgressLoadResult::kLoaded);
  EXPECT_EQ(read.locationName, "loc2_1");
  // A folder that cannot hold the file reports the failure too.
  EXPECT_FALSE(WriteProgressFile(folder.Path("no_such_folder/Anna.dat"), newer));
}

TEST_F(ProgressFileOnDisk, AProcessKilledBeforeTheRenameLeavesTheOldSave) {
  const std::string path = folder.Path("Anna.dat");
  ASSERT_TRUE(WriteProgressFile(path, FixtureRecord()));
  const std::vector<uint8_t> old = ReadAll(path);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Written and flushed, then gone before the rename, as a crash would leave it.
    platform::SetAtomicWriteFaultHook([](platform::AtomicWriteStep at) {
      if (at == platform::AtomicWriteStep::kRename) _exit(0);
      return true;
    });
    ProgressRecord newer = FixtureRecord();
    newer.locationName = "loc9_9";
    WriteProgressFile(path, newer);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll(path), old);
  ProgressRecord read;
  ASSERT_EQ(ReadProgressFile(path, &read), ProgressLoadResult::kLoaded);
  EXPECT_EQ(read.locationName, "loc2_1");
}

}  // namespace progress_file_test
}  // namespace Orvo
