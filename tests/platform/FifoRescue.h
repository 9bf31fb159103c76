#pragma once

// For tests that put a FIFO where a file is expected: should the code under
// test wait for a writer when it opens the FIFO, this opens the writing end
// after ten seconds, so the test fails instead of hanging for ever.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

class FifoRescue {
 public:
  explicit FifoRescue(std::vector<std::string> fifos) : fifos_(std::move(fifos)) {
    thread_ = std::thread([this] {
      for (int i = 0; i < 200 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (done_) return;
      rescued_ = true;
      for (const std::string& fifo : fifos_) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
    });
  }
  ~FifoRescue() { Finish(); }
  FifoRescue(const FifoRescue&) = delete;
  FifoRescue& operator=(const FifoRescue&) = delete;

  // Ends the watch; true when an open had waited for a writer.
  bool Finish() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return rescued_;
  }

 private:
  std::vector<std::string> fifos_;
  std::atomic<bool> done_{false};
  std::atomic<bool> rescued_{false};
  std::thread thread_;
};

}  // namespace platform_test
