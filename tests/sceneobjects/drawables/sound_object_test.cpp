// The sound object: keys start, fade, pan and stop one effect instance of the
// application's sound manager, which the test replaces by a recording fake.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawablesTestSupport.h"
#include "app/AppBase.h"
#include "app/resources/ResourceManager.h"
#include "app/sound/SoundManager.h"
#include "sceneobjects/sound/SceneSound.h"
#include "tests/app/resources/ResourceTestSupport.h"

namespace Orvo::test {
namespace {

// Drives scene sounds from keys to the sound manager and checks what arrives there. SoundFixture
// loads one sound through the real resource manager, whose application holds FakeSounds. A test
// names the sound, adds keys, calls Play and then ticks, while FakeInstance logs volumes, pans and
// flags. The fixture has to exist before the sound attribute is set for the name to resolve at
// once; otherwise ResolveResources must follow.
struct FakeInstance : SoundInstance {
  void Release() override { released = true; }
  void SetBaseVolume(double) override {}
  void SetBasePan(int32_t) override {}
  void AdjustPitch(double) override {}
  void SetVolume(double v) override { volumes.push_back(v); }
  void SetPan(int32_t p) override { pans.push_back(p); }
  bool Play(bool loop, bool autoRelease) override {
    played = true;
    looping = loop;
    autoReleased = autoRelease;
    return true;
  }
  void Stop() override {}
  bool IsPlaying() override { return played && !released; }
  bool IsReleased() override { return released; }
  double GetVolume() override { return volumes.empty() ? 1.0 : volumes.back(); }

  unsigned int id = 0;
  bool played = false;
  // Both flags start as true, the opposite of what the tests expect, so a false reading proves
  // that Play passed false.
  bool looping = true;
  bool autoReleased = true;
  bool released = false;
  std::vector<double> volumes;
  std::vector<int32_t> pans;
};

// Every sound loads; instances are recorded until a test ends.
class FakeSounds : public testing::FakeSoundManager {
 public:
  bool LoadSound(unsigned int id, const std::string& fileName) override {
    loaded[id] = fileName;
    return true;
  }
  SoundInstanceRef GetSoundInstance(unsigned int id) override {
    // With no free slot the caller gets an empty reference, as if no instance were available, and
    // nothing is recorded.
    if (!freeSlots) return {};
    instances.push_back(std::make_shared<FakeInstance>());
    instances.back()->id = id;
    return instances.back();
  }

  // These shared pointers keep released instances alive, so the tests can still read their logs
  // afterwards.
  std::vector<std::shared_ptr<FakeInstance>> instances;
  bool freeSlots = true;
};

// An application whose resource manager holds the loaded sound
// "SOUND_BELL" (id 0) on the fake sound manager.
struct SoundFixture {
  SoundFixture() {
    auto owned = std::make_unique<FakeSounds>();
    // The raw pointer is taken before the move, because owned is empty afterwards. The application
    // owns the manager from then on.
    sounds = owned.get();
    app.soundManager = std::move(owned);
    const std::string manifest = folder.Write(
        "data.xml", "<ResourceManifest><Resources id=\"g\"><Sound id=\"SOUND_BELL\" path=\"bell\"/></Resources>"
                    "</ResourceManifest>");
    EXPECT_TRUE(app.mResourceManager->ParseManifest(manifest)) << app.mResourceManager->GetErrorText();
    EXPECT_TRUE(app.mResourceManager->LoadResources("g")) << app.mResourceManager->GetErrorText();
  }
  // Destroys the manager while the rest of the application is still intact; sounds dangles from
  // here on.
  ~SoundFixture() { app.soundManager.reset(); }

  // Keys: frame, command, volume, pan.
  void Keys(SceneSound& sound, std::initializer_list<std::tuple<uint32_t, int32_t, float, float>> keys) {
    // In these tests command 1 starts an instance and 2 stops it.
    for (const auto& [frame, command, volume, pan] : keys) {
      auto* key = AddKey<SceneSoundKey>(sound, frame);
      key->mCommand = command;
      key->mVolume = volume;
      key->mPan = pan;
    }
  }

  ScratchDir folder;
  OrvoAppBase app;
  FakeSounds* sounds = nullptr;
};

TEST(SoundKey, Attributes) {
  SceneSoundKey key;
  EXPECT_EQ(key.mCommand, 0);
  EXPECT_FLOAT_EQ(key.mVolume, 1.0f);
  EXPECT_TRUE(key.SetAttribute("sound_start", "1"));
  EXPECT_EQ(key.mCommand, 1);
  EXPECT_TRUE(key.SetAttribute("sound_cmd", "2"));
  EXPECT_EQ(key.mCommand, 2);
  EXPECT_TRUE(key.SetAttribute("sound_volume", "0.25"));
  EXPECT_TRUE(key.SetAttribute("sound_pan", "-0.5"));
  EXPECT_FLOAT_EQ(key.mVolume, 0.25f);
  EXPECT_FLOAT_EQ(key.mPan, -0.5f);
  // Bad input differs by attribute: a volume that fails to parse keeps the old 0.25, while a bad
  // command below overwrites 2 with 0.
  EXPECT_FALSE(key.SetAttribute("sound_volume", "loud"));
  EXPECT_FLOAT_EQ(key.mVolume, 0.25f);
  EXPECT_FALSE(key.SetAttribute("sound_cmd", "x"));
  EXPECT_EQ(key.mCommand, 0);
  EXPECT_TRUE(key.SetAttribute("frame", "4"));
  // Blending: the command is the earlier key's.
  SceneSoundKey a, b, mid;
  a.mCommand = 1;
  b.mCommand = 2;
  b.mVolume = 0.0f;
  b.mPan = 1.0f;
  // A quarter of the way from a to b: volume 1 + (0 - 1) * 0.25 = 0.75, pan 0 + 1 * 0.25 = 0.25.
  mid.Interpolate(a, b, 0.25f);
  EXPECT_EQ(mid.mCommand, 1);
  EXPECT_FLOAT_EQ(mid.mVolume, 0.75f);
  EXPECT_FLOAT_EQ(mid.mPan, 0.25f);
}

TEST(SoundObject, StartsAtItsKeyFadesAndIsReleasedAtTheStop) {
  SoundFixture f;
  SceneSound sound(nullptr, true);
  EXPECT_TRUE(sound.SetAttribute("sound", "SOUND_BELL"));
  EXPECT_EQ(sound.mSoundId, 0);
  f.Keys(sound, {{0, 1, 1.0f, 0.0f}, {10, 0, 0.0f, 0.0f}});
  ASSERT_TRUE(sound.mPlayer.Play(false));
  ASSERT_EQ(f.sounds->instances.size(), 1u);
  FakeInstance& bell = *f.sounds->instances[0];
  EXPECT_EQ(bell.id, 0u);
  EXPECT_TRUE(bell.played);
  EXPECT_FALSE(bell.looping);
  EXPECT_FALSE(bell.autoReleased);
  // Play itself already hands over the first volume, before any tick.
  ASSERT_FALSE(bell.volumes.empty());
  EXPECT_DOUBLE_EQ(bell.volumes.front(), 1.0);
  // Ten ticks make one frame, so 50 ticks reach frame 5, halfway down the fade from 1 to 0.
  Tick(sound, 50);
  EXPECT_NEAR(bell.volumes.back(), 0.5, 0.02);
  EXPECT_FALSE(bell.released);
  // 110 ticks in total, past the last key at frame 10.
  Tick(sound, 60);
  EXPECT_FALSE(sound.mPlayer.IsRunning());
  EXPECT_TRUE(bell.released);
  // The fake still holds the instance, so the reference can be expired only because the object
  // itself dropped it.
  EXPECT_TRUE(sound.mInstance.expired());
  // The volume only went down.
  for (size_t i = 1; i < bell.volumes.size(); ++i) EXPECT_LE(bell.volumes[i], bell.volumes[i - 1]);
  EXPECT_EQ(f.sounds->instances.size(), 1u);
}

TEST(SoundObject, PanReachesTheInstanceInTenThousandths) {
  struct Case {
    float pan;
    int32_t want;
  };
  const Case cases[] = {{0.5f, 5000}, {-1.0f, -10000}, {1.0f, 10000}, {0.0f, 0}, {-0.25f, -2500}};
  for (const Case& c : cases) {
    SoundFixture f;
    SceneSound sound(nullptr, true);
    sound.SetAttribute("sound", "SOUND_BELL");
    // Both keys carry the same pan, so blending cannot shift it; -0.25 must arrive as -0.25 *
    // 10000 = -2500.
    f.Keys(sound, {{0, 1, 1.0f, c.pan}, {10, 0, 1.0f, c.pan}});
    ASSERT_TRUE(sound.mPlayer.Play(false));
    ASSERT_EQ(f.sounds->instances.size(), 1u);
    ASSERT_FALSE(f.sounds->instances[0]->pans.empty());
    EXPECT_EQ(f.sounds->instances[0]->pans.front(), c.want) << c.pan;
  }
}

TEST(SoundObject, StopKeyRestartAndObjectEnd) {
  SoundFixture f;
  // Held by pointer so that the object can be deleted while the fixture and its manager still
  // live.
  auto sound = std::make_unique<SceneSound>(nullptr, true);
  sound->SetAttribute("sound", "SOUND_BELL");
  // Play at 0, stop at 2, play again at 4, nothing at 6.
  f.Keys(*sound, {{0, 1, 1.0f, 0.0f}, {2, 2, 1.0f, 0.0f}, {4, 1, 1.0f, 0.0f}, {6, 3, 1.0f, 0.0f}, {20, 0, 1.0f, 0.0f}});
  ASSERT_TRUE(sound->mPlayer.Play(false));
  // 25 ticks is frame 2.5: after the stop, before the restart at frame 4.
  Tick(*sound, 25);
  ASSERT_EQ(f.sounds->instances.size(), 1u);
  EXPECT_TRUE(f.sounds->instances[0]->released);
  EXPECT_TRUE(sound->mInstance.expired());
  // Now at tick 45, past frame 4. The restart takes a new instance instead of reusing the released
  // one.
  Tick(*sound, 20);
  ASSERT_EQ(f.sounds->instances.size(), 2u);
  EXPECT_FALSE(f.sounds->instances[1]->released);
  EXPECT_EQ(sound->mInstance.lock(), f.sounds->instances[1]);
  // Deleting the object gives the instance back.
  sound.reset();
  EXPECT_TRUE(f.sounds->instances[1]->released);
}

TEST(SoundObject, SilentWithoutTheSoundOrAFreeInstance) {
  SoundFixture f;
  SceneSound unknown(nullptr, true);
  // An unknown name is still accepted; only the id of -1 shows that nothing was found.
  EXPECT_TRUE(unknown.SetAttribute("sound", "SOUND_NONE"));
  EXPECT_EQ(unknown.mSoundId, -1);
  f.Keys(unknown, {{0, 1, 1.0f, 0.0f}, {10, 0, 1.0f, 0.0f}});
  ASSERT_TRUE(unknown.mPlayer.Play(false));
  Tick(unknown, 20);
  // With id -1 the manager is not even asked for an instance.
  EXPECT_TRUE(f.sounds->instances.empty());

  f.sounds->freeSlots = false;
  SceneSound busy(nullptr, true);
  busy.SetAttribute("sound", "SOUND_BELL");
  f.Keys(busy, {{0, 1, 1.0f, 0.0f}, {10, 0, 1.0f, 0.0f}});
  ASSERT_TRUE(busy.mPlayer.Play(false));
  // Runs past all ten frames, so the fade and end handling must cope with having no instance.
  Tick(busy, 120);
  EXPECT_TRUE(busy.mInstance.expired());
}

TEST(SoundObject, SoundLoadedAfterTheSceneIsFoundWhenResourcesAreBound) {
  SceneSound sound(nullptr, true);
  sound.SetAttribute("sound", "SOUND_BELL");
  EXPECT_EQ(sound.mSoundId, -1);  // no application yet
  SoundFixture f;
  // The object remembers the name from the failed lookup, so binding can repeat it now that the
  // fixture has loaded the sound.
  sound.ResolveResources();
  EXPECT_EQ(sound.mSoundId, 0);
}

}  // namespace
}  // namespace Orvo::test
