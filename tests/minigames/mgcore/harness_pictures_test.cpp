// The harness decodes each picture file once per test program and copies it
// into every host that asks for it: every host must show the file as it
// decodes alone, the first and the next, and the next decodes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/MiniGameHost.h"

namespace Orvo {
namespace {

const std::filesystem::path kDemoContent = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";

std::vector<uint32_t> Decoded(const std::string& file) {
  std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage((kDemoContent / file).string(), false);
  if (!image) return {};
  return std::vector<uint32_t>(image->mBits, image->mBits + static_cast<size_t>(image->mWidth) * image->mHeight);
}

std::vector<uint32_t> Shown(mgtest::MiniGameHost& host, const std::string& id) {
  const auto* sprite = dynamic_cast<const SceneSprite*>(host.Find(id));
  auto* image = sprite != nullptr ? dynamic_cast<MemoryImage*>(sprite->mImage) : nullptr;
  if (image == nullptr) return {};
  const uint32_t* bits = image->GetBits();
  return std::vector<uint32_t>(bits, bits + static_cast<size_t>(image->GetWidth()) * image->GetHeight());
}

// The room's picture (a photograph) and a tile (few colours, kept through a
// palette where the cache palettises); the content names both with '\'.
TEST(HarnessPictures, EveryHostShowsThePictureFilesAsDecodedAlone) {
  const struct {
    const char* object;
    const char* file;
  } kPictures[] = {{"background", "images/mg_riddles/schoolroom.jpg"}, {"object0", "images/mg_riddles/tile0.png"}};
  for (int visit = 1; visit <= 2; ++visit) {
    mgtest::MiniGameHost host(kDemoContent);
    ASSERT_TRUE(host.Enter("mg_riddles"));
    for (const auto& picture : kPictures) {
      const std::vector<uint32_t> decoded = Decoded(picture.file);
      ASSERT_FALSE(decoded.empty()) << picture.file;
      EXPECT_TRUE(Shown(host, picture.object) == decoded) << picture.object << ", host " << visit;
    }
  }
}

// The resource list names the room's pictures with '\' between folders, the
// files on disk have '/': a second host entering the room decodes none of
// them again, whatever ran before it in this process.
TEST(HarnessPictures, ASecondHostDecodesNoPictureFile) {
  {
    mgtest::MiniGameHost first(kDemoContent);
    ASSERT_TRUE(first.Enter("mg_riddles"));
  }
  const int decoded = mgtest::PictureFilesDecoded();
  ASSERT_GT(decoded, 0);
  mgtest::MiniGameHost second(kDemoContent);
  ASSERT_TRUE(second.Enter("mg_riddles"));
  ASSERT_FALSE(Shown(second, "background").empty());
  EXPECT_EQ(mgtest::PictureFilesDecoded(), decoded) << "the second host decoded pictures again";
}

}  // namespace
}  // namespace Orvo
