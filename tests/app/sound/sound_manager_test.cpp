#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/util/StringUtils.h"
#include "app/sound/DSoundInstance.h"
#include "app/sound/DSoundManager.h"
#include "platform/system/FakeClock.h"
#include "tests/app/sound/SoundTestSupport.h"

namespace Orvo {
namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() : mClockScope(&mClock) {
    SetAppDataFolder((mScratch.Path() / "appdata").string() + "/");
    testing::WriteFile(mScratch.Path() / "click.wav", testing::MonoWav(std::vector<int16_t>(441, 1000)));
  }
  ~SoundManagerTest() override { SetAppDataFolder(""); }

  std::shared_ptr<DSoundInstance> Instance(DSoundManager& manager, unsigned int id) {
    return std::static_pointer_cast<DSoundInstance>(manager.GetSoundInstance(id).lock());
  }

  testing::ScratchFolder mScratch;
  platform::FakeClock mClock{5000};
  platform::ScopedClockSource mClockScope;
  std::shared_ptr<platform::AudioMixer> mMixer = std::make_shared<platform::AudioMixer>();
};

TEST_F(SoundManagerTest, IdsAreCheckedAgainst512) {
  DSoundManager manager(mMixer, false);
  ASSERT_TRUE(manager.LoadSound(511, "click"));
  EXPECT_FALSE(manager.GetSoundInstance(511).expired());
  EXPECT_TRUE(manager.GetSoundInstance(512).expired());
  EXPECT_FALSE(manager.SetBaseVolume(512, 0.5));
  EXPECT_FALSE(manager.SetBasePan(512, 100));
  EXPECT_TRUE(manager.SetBaseVolume(511, 0.5));
  EXPECT_FALSE(manager.LoadSound(512, "click"));
  EXPECT_TRUE(manager.GetSoundInstance(3).expired()) << "an id without a sound";
}

TEST_F(SoundManagerTest, LoadSoundByNameFillsFromTheTopAndGetFreeSoundIdFromTheBottom) {
  testing::WriteFile(mScratch.Path() / "bell.wav", testing::MonoWav({1, 2, 3}));
  DSoundManager manager(mMixer, false);
  EXPECT_EQ(manager.LoadSoundByName("click"), 511);
  EXPECT_EQ(manager.LoadSoundByName("bell"), 510);
  EXPECT_EQ(manager.LoadSoundByName("click"), 511) << "a known name loads nothing";
  EXPECT_EQ(manager.GetFreeSoundId(), 0);
  ASSERT_TRUE(manager.LoadSound(0, "bell"));
  EXPECT_EQ(manager.GetFreeSoundId(), 1);
  EXPECT_EQ(manager.GetNumSounds(), 3);
  // A failed load keeps its name on the id, so asking again loads nothing.
  EXPECT_EQ(manager.LoadSoundByName("missing"), -1);
  EXPECT_EQ(manager.LoadSoundByName("missing"), 509);
  manager.ReleaseSound(511);
  EXPECT_EQ(manager.GetNumSounds(), 2);
  EXPECT_EQ(manager.LoadSoundByName("click"), 511) << "released ids are reused from the top";
}

TEST_F(SoundManagerTest, IdsOfOneFileShareOneReadOfIt) {
  testing::WriteFile(mScratch.Path() / "bell.wav", testing::MonoWav({1, 2, 3, -4}));
  DSoundManager reference(mMixer, false);
  ASSERT_TRUE(reference.LoadSound(0, "bell"));
  DSoundManager manager(mMixer, false);
  ASSERT_TRUE(manager.LoadSound(3, "bell"));
  // Gone from the disk: only the samples already read can serve the next id.
  std::filesystem::remove(mScratch.Path() / "bell.wav");
  ASSERT_TRUE(manager.LoadSound(7, "bell"));
  EXPECT_FALSE(manager.LoadSound(8, "bel")) << "only the same name shares";
  const platform::AudioBuffer* plain = reference.GetSoundBuffer(0);
  const platform::AudioBuffer* shared = manager.GetSoundBuffer(7);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(shared->ByteLength(), plain->ByteLength());
  EXPECT_EQ(std::vector<uint8_t>(shared->Data(), shared->Data() + shared->ByteLength()),
            std::vector<uint8_t>(plain->Data(), plain->Data() + plain->ByteLength()));
  EXPECT_EQ(shared->GetVolume(), plain->GetVolume());
  EXPECT_EQ(shared->GetFrequency(), plain->GetFrequency());
  EXPECT_FALSE(manager.GetSoundInstance(7).expired());
  // Each id is its own voice: releasing the first keeps the second.
  manager.ReleaseSound(3);
  EXPECT_FALSE(manager.GetSoundInstance(7).expired());
}

TEST_F(SoundManagerTest, NamesOfOneFileWithEitherSeparatorShareOneRead) {
  // A resource list joins a default folder written with backslashes to names
  // with "/" and the other way round: each is one file, read once.
  const struct {
    const char* first;
    const char* second;
  } cases[] = {{"sounds\\game/bell", "sounds/game\\bell"}, {"sounds/game/bell", "sounds\\game\\bell"}};
  for (const auto& c : cases) {
    testing::WriteFile(mScratch.Path() / "sounds" / "game" / "bell.wav", testing::MonoWav({1, 2, 3, -4}));
    DSoundManager manager(mMixer, false);
    ASSERT_TRUE(manager.LoadSound(3, c.first)) << c.first;
    std::filesystem::remove(mScratch.Path() / "sounds" / "game" / "bell.wav");
    EXPECT_TRUE(manager.LoadSound(7, c.second)) << c.second << " after " << c.first;
    EXPECT_EQ(manager.LoadSoundByName(c.second), 3) << "a known file by its other name loads nothing";
  }
}

TEST_F(SoundManagerTest, WithoutSoundEverythingIsSilentAndNothingIsStored) {
  DSoundManager manager(nullptr, false);
  EXPECT_FALSE(manager.IsInitialized());
  EXPECT_EQ(manager.LoadSoundByName("click"), 511);
  EXPECT_EQ(manager.LoadSoundByName("anything"), 511);
  EXPECT_EQ(manager.GetNumSounds(), 0);
  std::shared_ptr<SoundInstance> instance = manager.GetSoundInstance(7).lock();
  ASSERT_NE(instance, nullptr);
  EXPECT_FALSE(instance->Play(false, true));
  EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(SoundManagerTest, PoolOf32IsReusedOnceAnInstanceFinished) {
  DSoundManager manager(mMixer, false);
  ASSERT_TRUE(manager.LoadSound(4, "click"));
  std::shared_ptr<SoundInstance> instances[32];
  for (auto& instance : instances) {
    instance = manager.GetSoundInstance(4).lock();
    ASSERT_NE(instance, nullptr);
    instance->Play(false, true);
  }
  EXPECT_TRUE(manager.GetSoundInstance(4).expired()) << "a 33rd instance";
  // Let the 10 ms sound finish playing in every voice.
  std::vector<int16_t> out(2 * 1000);
  mMixer->Render(out.data(), 1000);
  EXPECT_FALSE(manager.GetSoundInstance(4).expired()) << "a finished auto-release slot is reused";
}

TEST_F(SoundManagerTest, SweepRunsAtMostOncePerSecondAndKeepsWhatIsNotReleased) {
  DSoundManager manager(mMixer, false);
  ASSERT_TRUE(manager.LoadSound(4, "click"));
  std::shared_ptr<SoundInstance> kept = manager.GetSoundInstance(4).lock();
  kept->Play(true, false);  // looping, owned by its caller
  std::shared_ptr<SoundInstance> autoRelease = manager.GetSoundInstance(4).lock();
  autoRelease->Play(true, true);
  std::shared_ptr<SoundInstance> released = manager.GetSoundInstance(4).lock();
  released->Release();
  // Fill the rest of the pool with playing loops.
  for (int i = 3; i < 32; ++i) {
    manager.GetSoundInstance(4).lock()->Play(true, false);
  }
  manager.StopAllSounds();
  EXPECT_TRUE(kept->IsPlaying() == false && kept->IsReleased() == false);
  // Less than a second since the last sweep: only the slot scan reclaims, and
  // it takes the first released slot (slot 1, the stopped auto-release one).
  mClock.Advance(500);
  std::shared_ptr<SoundInstance> a = manager.GetSoundInstance(4).lock();
  EXPECT_NE(a, nullptr);
  std::shared_ptr<SoundInstance> b = manager.GetSoundInstance(4).lock();
  EXPECT_NE(b, nullptr) << "slot 2 was released explicitly";
  EXPECT_TRUE(manager.GetSoundInstance(4).expired());
  // The stopped loop without auto release stays until its owner releases it.
  mClock.Advance(2000);
  EXPECT_TRUE(manager.GetSoundInstance(4).expired());
  kept->Release();
  EXPECT_FALSE(manager.GetSoundInstance(4).expired());
}

// A holder keeps only the reference the manager lends, as the game's holders
// do: whichever way and whenever the manager deletes the instance, the
// reference then reads empty, and an instance still in use stays readable.
TEST_F(SoundManagerTest, AReferenceReadsEmptyOnceTheManagerDeletedItsInstance) {
  std::vector<int16_t> out(2 * 1000);
  using End = std::function<void(DSoundManager&, const SoundInstanceRef& held, const SoundInstanceRef& spare)>;
  const struct {
    const char* how;
    End end;
    bool loopKept;
  } cases[] = {
      {"finished with auto release, its slot taken by the next request",
       [&](DSoundManager& manager, const SoundInstanceRef& held, const SoundInstanceRef&) {
         held.lock()->Play(false, true);
         mMixer->Render(out.data(), 1000);  // the 10 ms click ends
         EXPECT_FALSE(manager.GetSoundInstance(4).expired());
       },
       true},
      {"released, then swept while the request takes an earlier slot",
       [&](DSoundManager& manager, const SoundInstanceRef& held, const SoundInstanceRef& spare) {
         spare.lock()->Release();
         held.lock()->Release();
         mClock.Advance(1500);
         EXPECT_FALSE(manager.GetSoundInstance(4).expired());
       },
       true},
      {"the channels emptied",
       [](DSoundManager& manager, const SoundInstanceRef&, const SoundInstanceRef&) { manager.ReleaseChannels(); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    DSoundManager manager(mMixer, false);
    ASSERT_TRUE(manager.LoadSound(4, "click"));
    // Slot 0 a loop its owner keeps, slot 1 a spare, slot 2 the one held.
    const SoundInstanceRef loop = manager.GetSoundInstance(4);
    loop.lock()->Play(true, false);
    const SoundInstanceRef spare = manager.GetSoundInstance(4);
    const SoundInstanceRef held = manager.GetSoundInstance(4);
    ASSERT_FALSE(held.expired());
    c.end(manager, held, spare);
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(!loop.expired(), c.loopKept);
    if (c.loopKept) {
      EXPECT_TRUE(loop.lock()->IsPlaying());
    }
  }
  // The manager going takes every instance with it.
  auto manager = std::make_unique<DSoundManager>(mMixer, false);
  ASSERT_TRUE(manager->LoadSound(4, "click"));
  const SoundInstanceRef held = manager->GetSoundInstance(4);
  held.lock()->Play(true, false);
  manager.reset();
  EXPECT_TRUE(held.expired());
}

TEST_F(SoundManagerTest, GroupAndBaseVolumesMultiplyIntoTheVoice) {
  DSoundManager manager(mMixer, false);
  ASSERT_TRUE(manager.LoadSound(2, "click"));
  ASSERT_TRUE(manager.SetBaseVolume(2, 0.5));
  ASSERT_TRUE(manager.SetBasePan(2, -300));
  std::shared_ptr<DSoundInstance> first = Instance(manager, 2);
  std::shared_ptr<DSoundInstance> second = Instance(manager, 2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetVoice()->GetVolume(), -605);
  EXPECT_EQ(first->GetVoice()->GetPan(), -300);
  first->SetPan(200);
  EXPECT_EQ(first->GetVoice()->GetPan(), -100);
  // The group volume reaches every instance of the pool at once.
  manager.SetVolume(0.2, 0);
  EXPECT_EQ(first->GetVoice()->GetVolume(), -1682);
  EXPECT_EQ(second->GetVoice()->GetVolume(), -1682);
  EXPECT_DOUBLE_EQ(first->GetVolume(), 1.0);
  // A product above full is refused by the voice, which keeps its volume.
  manager.SetVolume(1.0, 0);
  first->SetVolume(3.0);
  EXPECT_EQ(first->GetVoice()->GetVolume(), -605);
  // Base volumes set later reach only new instances.
  manager.SetBaseVolume(2, 1.0);
  EXPECT_EQ(second->GetVoice()->GetVolume(), -605);
  EXPECT_EQ(Instance(manager, 2)->GetVoice()->GetVolume(), 0);
}

TEST_F(SoundManagerTest, AdjustPitchStartsFromTheBaseFrequency) {
  testing::WriteFile(mScratch.Path() / "low.wav", testing::MonoWav({1, 2}, 22050));
  DSoundManager manager(mMixer, false);
  ASSERT_TRUE(manager.LoadSound(1, "low"));
  std::shared_ptr<DSoundInstance> instance = Instance(manager, 1);
  instance->AdjustPitch(12);
  EXPECT_EQ(instance->GetVoice()->GetFrequency(), 44100u);
  instance->AdjustPitch(-100);
  EXPECT_EQ(instance->GetVoice()->GetFrequency(), 100u);
  instance->AdjustPitch(100);
  EXPECT_EQ(instance->GetVoice()->GetFrequency(), 100000u);
  instance->AdjustPitch(0);
  EXPECT_EQ(instance->GetVoice()->GetFrequency(), 22050u);
}

TEST_F(SoundManagerTest, AFailedDuplicateGivesNoInstanceAndTheProgramGoesOn) {
  auto mixer = std::make_shared<platform::AudioMixer>(44100, 2);  // the sound and one voice
  DSoundManager manager(mixer, false);
  ASSERT_TRUE(manager.LoadSound(0, "click"));
  ASSERT_FALSE(manager.GetSoundInstance(0).expired());
  EXPECT_TRUE(manager.GetSoundInstance(0).expired());
  EXPECT_TRUE(manager.GetSoundInstance(0).expired());
}

TEST_F(SoundManagerTest, PlayedInstanceIsHeardThroughTheMixer) {
  DSoundManager manager(mMixer, false);
  ASSERT_TRUE(manager.LoadSound(0, "click"));
  std::shared_ptr<SoundInstance> instance = manager.GetSoundInstance(0).lock();
  ASSERT_TRUE(instance->Play(false, true));
  EXPECT_TRUE(instance->IsPlaying());
  std::vector<int16_t> out(4);
  mMixer->Render(out.data(), 2);
  EXPECT_EQ(out, (std::vector<int16_t>{1000, 1000, 1000, 1000}));
  manager.SetMasterVolume(0.5);
  EXPECT_DOUBLE_EQ(manager.GetMasterVolume(), 0.5);
  EXPECT_DOUBLE_EQ(mMixer->MasterGain(), 0.5);
}

}  // namespace
}  // namespace Orvo
