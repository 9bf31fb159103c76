// The data tables the loading and the start-up work from: the sound ids,
// the music registrations and the particle presets, each checked against
// its count, its order and a few rows.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "frontend/init/ParticlePresetTable.h"
#include "frontend/loading/GameSoundIds.h"
#include "frontend/loading/MusicTracks.h"

namespace Orvo::screens_test {
namespace {

// The order is checked between neighbours and the count through a set, so a row added in the wrong
// place and a repeated id both show up.
TEST(GameSoundIdsTest, HoldsEach427IdOnceInAscendingByteOrder) {
  std::set<std::string> distinct;
  for (size_t i = 0; i < kGameSoundCount; ++i) {
    const std::string id = kGameSoundIds[i];
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(id.rfind("SOUND_", 0), 0u) << id;
    distinct.insert(id);
    if (i > 0) {
      // strcmp compares bytes, so digits come before capitals and capitals before '_'. The strict
      // less-than also rules out two equal neighbours.
      EXPECT_LT(std::strcmp(kGameSoundIds[i - 1], kGameSoundIds[i]), 0) << id;
    }
  }
  EXPECT_EQ(distinct.size(), 427u);
  EXPECT_STREQ(kGameSoundIds.front(), "SOUND_1_START_EMPTY_JERRYCAN");
  EXPECT_STREQ(kGameSoundIds.back(), "SOUND_WINMINIGAME");
  // The two MIRNS ids sort between MEDALION and the next location.
  const size_t medalion = FindGameSoundIndex("SOUND_LOC_28_MEDALION");
  // An id that is not found gives kGameSoundCount, so this one check stops the test both for a
  // missing MEDALION and for a row too near the end to read three further.
  ASSERT_LT(medalion + 3, kGameSoundCount);
  EXPECT_STREQ(kGameSoundIds[medalion + 1], "SOUND_LOC_28_MIRNS_COLLECT");
  EXPECT_STREQ(kGameSoundIds[medalion + 2], "SOUND_LOC_28_MIRNS_DOWN");
  EXPECT_STREQ(kGameSoundIds[medalion + 3], "SOUND_LOC_29_DOLL");
  for (const char* id : {kSoundButtonClick, kSoundInventoryTake, kSoundItemTake, kSoundMergeItems, kSoundSpyItem,
                         "SOUND_LOC_6_6_WIRES_SNAP", "SOUND_INTR0_SHAMAN_4", "SOUND_LOC_30_DOLL_WATER"}) {
    EXPECT_LT(FindGameSoundIndex(id), kGameSoundCount) << id;
  }
  // An unknown id, one in lower case, the bare prefix and the empty string all miss. A miss is the
  // index kGameSoundCount, one past the last row, and the handle 0.
  for (const char* id : {"SOUND_BTN_BOOK", "SOUND_btn_clk", "SOUND_", ""}) {
    EXPECT_EQ(FindGameSoundIndex(id), kGameSoundCount) << id;
    EXPECT_EQ(GetGameSoundHandle(id), 0) << id;
  }
}

TEST(MusicTracksTest, RegistersFourteenIdsWithElevenTwiceOnSeventhFile) {
  std::set<int32_t> ids;
  std::set<std::string> files;
  for (const MusicRegistration& track : kMusicRegistrations) {
    ids.insert(track.id);
    files.insert(track.path);
    EXPECT_EQ(std::string(track.path).rfind("loc\\music\\", 0), 0u) << track.path;
  }
  // Fourteen different ids with 0 as the lowest and 13 as the highest leave no gap: each number
  // from 0 to 13 is registered.
  EXPECT_EQ(ids.size(), 14u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 13);
  // The set compares paths by their text, so the path shared by rows 8 and 12 counts once.
  EXPECT_EQ(files.size(), 13u);
  EXPECT_EQ(kMusicRegistrations[0].id, 1);
  EXPECT_STREQ(kMusicRegistrations[0].path, "loc\\music\\GameMusic01.ogg");
  EXPECT_EQ(kMusicRegistrations[4].id, 0);
  EXPECT_STREQ(kMusicRegistrations[4].path, "loc\\music\\menu.ogg");
  EXPECT_EQ(kMusicRegistrations[6].id, kMenuMusicTrack);
  EXPECT_STREQ(kMusicRegistrations[6].path, "loc\\music\\music-06.mod");
  // Rows 11 and 12 both carry id 11, which the set of ids above counted once.
  EXPECT_EQ(kMusicRegistrations[11].id, 11);
  EXPECT_EQ(kMusicRegistrations[12].id, 11);
  EXPECT_STREQ(kMusicRegistrations[12].path, "loc\\music\\music-07.ogg");
  EXPECT_STREQ(kMusicRegistrations[8].path, kMusicRegistrations[12].path);
  EXPECT_EQ(kMusicRegistrations.back().id, 13);
  EXPECT_STREQ(kMusicRegistrations.back().path, "loc\\music\\music-05.ogg");
}

TEST(ParticlePresetTableTest, Holds47NamedRowsInRegistrationOrder) {
  std::set<std::string> names;
  int attracted = 0;
  for (const ParticlePresetRow& row : kParticlePresetRows) {
    names.insert(row.name);
    EXPECT_NE(row.flags & 0x1, 0) << row.name;
    // The same bit is in menu_firefly's 0x117 below, which is 0x100 + 0x10 + 0x7, but not in
    // help's 0x1f.
    if ((row.flags & 0x100) != 0) ++attracted;
  }
  EXPECT_EQ(names.size(), 47u);
  EXPECT_EQ(attracted, 1);
  EXPECT_STREQ(kParticlePresetRows.front().name, "help");
  EXPECT_STREQ(kParticlePresetRows.back().name, "dialog_spark");

  // The rows from here on are picked by position, so inserting or moving a row shifts the indices
  // 31, 43 and 45 as well.
  const ParticlePresetRow& help = kParticlePresetRows[0];
  EXPECT_STREQ(help.image, "data\\fx\\rocket_spark");
  EXPECT_EQ(help.flags, 0x1f);
  EXPECT_FLOAT_EQ(help.center.scale, 4.0f);
  EXPECT_FLOAT_EQ(help.finish.rotation, 3.1415927f);

  const ParticlePresetRow& debris = kParticlePresetRows[31];
  EXPECT_STREQ(debris.name, "debris_body0");
  // The image field holds either a path or an image id, and imageSource tells which; here it is an
  // id.
  EXPECT_EQ(debris.imageSource, kPresetImageId);
  EXPECT_STREQ(debris.image, "IMAGE_KROSHKI");
  EXPECT_FLOAT_EQ(debris.gravityY, 0.1f);
  EXPECT_FLOAT_EQ(debris.start.color[3], 128.0f);

  const ParticlePresetRow& firefly = kParticlePresetRows[43];
  EXPECT_STREQ(firefly.name, "menu_firefly");
  EXPECT_STREQ(firefly.image, "data\\fx\\firework_spark.tga");
  EXPECT_EQ(firefly.flags, 0x117);
  EXPECT_FLOAT_EQ(firefly.gravityY, 0.01f);
  EXPECT_FLOAT_EQ(firefly.center.color[0], 128.0f);
  // Index 2 is blue: the registered preset shows this same 255 as centerKey.blue.
  EXPECT_FLOAT_EQ(firefly.center.color[2], 255.0f);

  const ParticlePresetRow& fog = kParticlePresetRows[45];
  EXPECT_STREQ(fog.name, "dialog_fog");
  EXPECT_STREQ(fog.image, "data\\images\\interface\\hint_cloud");
  EXPECT_FLOAT_EQ(fog.damping, 0.98f);
  EXPECT_FLOAT_EQ(fog.center.color[3], 48.0f);
}

}  // namespace
}  // namespace Orvo::screens_test
