// The locked music interface: the loading thread and the main thread never
// are inside the music back end at once, and every call reaches it.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "app/sound/music/LockedMusicInterface.h"

namespace Orvo {
namespace {

// Notes when a call starts while another one is still inside.
class OverlapCatchingMusic : public MusicInterface {
 public:
  bool LoadMusic(int songId, const std::string&) override {
    Enter();
    loaded = songId;
    Leave();
    return true;
  }
  void FadeIn(int, int, double, bool) override {
    Enter();
    ++fadeIns;
    Leave();
  }
  void Update() override {
    Enter();
    ++updates;
    Leave();
  }
  bool IsPlaying(int songId) override { return songId == loaded; }

  void Enter() {
    if (inside.fetch_add(1) != 0) overlapped = true;
    // Stay inside a while, so that an unguarded second caller would meet us.
    for (int i = 0; i < 50; ++i) std::this_thread::yield();
  }
  void Leave() { inside.fetch_sub(1); }

  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  int loaded = -1;
  int fadeIns = 0;
  int updates = 0;
};

TEST(LockedMusicTest, TwoThreadsNeverMeetInsideTheBackEnd) {
  auto inner = std::make_unique<OverlapCatchingMusic>();
  OverlapCatchingMusic* seen = inner.get();
  LockedMusicInterface music(std::move(inner));
  constexpr int kCalls = 500;
  std::thread loading([&music] {
    for (int i = 0; i < kCalls; ++i) {
      music.LoadMusic(i % 14, "loc\\music\\menu.ogg");
      music.FadeIn(6, 0, 0.02, false);
    }
  });
  for (int i = 0; i < kCalls; ++i) music.Update();
  loading.join();
  EXPECT_FALSE(seen->overlapped.load());
  EXPECT_EQ(seen->fadeIns, kCalls);
  EXPECT_EQ(seen->updates, kCalls);
  EXPECT_TRUE(music.IsPlaying((kCalls - 1) % 14));
  EXPECT_EQ(music.GetInner(), seen);
}

}  // namespace
}  // namespace Orvo
