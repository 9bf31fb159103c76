/*
 * Pins the exact text of the video statistics report, from the mode line to the texture rows, and
 * the name given to each format code.
 */
#include <gtest/gtest.h>

#include "app/devaids/ImageDumpFigures.h"

namespace Orvo {
namespace {

TEST(VideoStats, TextListsModeCountsAndMemoryPerFormat) {
  VideoStatsInput in;
  in.mAccelerated = true;
  in.mSupported = true;
  in.mImageCount = 12;
  in.mSoundCount = 3;
  // The report shows used over total: 64 MB less 16 MB free is 48 MB, or 49,152 KB.
  in.mVideoMemoryTotal = 64u * 1024u * 1024u;
  in.mVideoMemoryFree = 16u * 1024u * 1024u;
  // Pairs of format code and byte count. Sizes are cut down to whole KB, so 2047 bytes show as 1
  // KB. Code 16 gets no row, yet its 1,024 KB count in the total: 4,097 + 1 + 2 + 1,024 = 5,124.
  in.mTextures = {{1, 4096 * 1024}, {1, 1024}, {4, 2047}, {8, 2048}, {16, 1 << 20}};
  EXPECT_EQ(BuildVideoStatsText(in),
            "3D-Mode is On (3D is Supported on this system)\r\n\r\n"
            "Num Images: 12\r\n"
            "Num Sounds: 3\r\n"
            "Video Memory: 49,152/65,536 KB\r\n"
            "Texture Memory: 5,124 KB\r\n"
            "A8R8G8B8: 2 - 4,097 KB\r\n"
            "A4R4G4B4: 0 - 0 KB\r\n"
            "R5G6B5: 1 - 1 KB\r\n"
            "Palette8: 1 - 2 KB\r\n");
}

TEST(VideoStats, SupportWordFollowsRecommendedThenSupported) {
  struct Case {
    bool mRecommended;
    bool mSupported;
    const char* mWord;
  };
  // A recommended system reads "Recommended" even when mSupported is false.
  for (const Case& c : {Case{true, false, "Recommended"}, Case{true, true, "Recommended"},
                        Case{false, true, "Supported"}, Case{false, false, "Unsupported"}}) {
    VideoStatsInput in;
    in.mRecommended = c.mRecommended;
    in.mSupported = c.mSupported;
    const std::string text = BuildVideoStatsText(in);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), std::string("3D-Mode is Off (3D is ") + c.mWord + " on this system)");
  }
}

TEST(VideoStats, TextureFormatNames) {
  EXPECT_STREQ(TextureFormatName(1), "A8R8G8B8");
  EXPECT_STREQ(TextureFormatName(2), "A4R4G4B4");
  EXPECT_STREQ(TextureFormatName(4), "R5G6B5");
  EXPECT_STREQ(TextureFormatName(8), "Palette8");
  EXPECT_STREQ(TextureFormatName(0), "");
  EXPECT_STREQ(TextureFormatName(3), "");
}

}  // namespace
}  // namespace Orvo
