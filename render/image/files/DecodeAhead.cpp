/*
 * Decodes a list of pictures on worker threads and hands each result out once. A job moves from
 * waiting to decoding to done to taken, under its batch's mutex, which is released only for the
 * decoding itself. Askers find batches through a global list; where both locks are held, the
 * list's lock is taken first.
 */
#include "render/image/files/DecodeAhead.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "render/image/files/ImageLib.h"

namespace ImageLib {

struct DecodeAhead::Batch {
  enum class State { kWaiting, kDecoding, kDone, kTaken };
  struct Job {
    std::string name;
    State state = State::kWaiting;
    std::unique_ptr<Image> colour;
    std::unique_ptr<Image> alpha;
  };

  std::mutex mutex;
  std::condition_variable done;
  // Never resized once the workers run, so references and indices into it stay valid while the
  // mutex is released.
  std::vector<Job> jobs;
  size_t next = 0;  // the first job no worker has looked at
  std::vector<std::thread> workers;

  // Decodes job i (claimed by the caller) without the lock.
  void Decode(std::unique_lock<std::mutex>& lock, size_t i) {
    const std::string name = jobs[i].name;
    lock.unlock();
    std::unique_ptr<Image> colour;
    std::unique_ptr<Image> alpha;
    ReadImageFiles(name, colour, alpha);
    lock.lock();
    jobs[i].colour = std::move(colour);
    jobs[i].alpha = std::move(alpha);
    jobs[i].state = State::kDone;
    // Askers waiting for different jobs share this condition variable, so waking just one could
    // wake the wrong one.
    done.notify_all();
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex);
    while (next < jobs.size()) {
      const size_t i = next++;
      if (jobs[i].state != State::kWaiting) continue;  // the loader took it on itself
      jobs[i].state = State::kDecoding;
      Decode(lock, i);
    }
  }
};

namespace {

std::mutex gLiveLock;
std::vector<std::shared_ptr<DecodeAhead::Batch>> gLive;

}  // namespace

DecodeAhead::DecodeAhead(std::vector<std::string> names, unsigned threads) : mBatch(std::make_shared<Batch>()) {
  mBatch->jobs.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) mBatch->jobs[i].name = std::move(names[i]);
  {
    std::lock_guard<std::mutex> hold(gLiveLock);
    gLive.push_back(mBatch);
  }
  const size_t count = std::min<size_t>(threads, mBatch->jobs.size());
  // The raw pointer holds because the destructor joins every worker before mBatch is released.
  for (size_t t = 0; t < count; ++t) mBatch->workers.emplace_back([batch = mBatch.get()] { batch->Work(); });
}

DecodeAhead::~DecodeAhead() {
  {
    // No worker starts another picture: what is left is nobody's.
    std::lock_guard<std::mutex> hold(mBatch->mutex);
    mBatch->next = mBatch->jobs.size();
  }
  for (std::thread& worker : mBatch->workers) worker.join();
  std::lock_guard<std::mutex> hold(gLiveLock);
  gLive.erase(std::find(gLive.begin(), gLive.end(), mBatch));
}

unsigned DecodeAhead::WorkersToUse() {
  const unsigned processors = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 when the count is unknown; that gives no workers, as 1
  // does. 4 processors give 3, 16 give 4.
  return processors <= 1 ? 0 : std::min(processors - 1, 4u);
}

bool TakeDecodedAhead(const std::string& name, std::unique_ptr<Image>& colour, std::unique_ptr<Image>& alpha) {
  // Shared ownership keeps the batch alive after the list's lock is dropped, even if its
  // DecodeAhead is destroyed meanwhile.
  std::shared_ptr<DecodeAhead::Batch> batch;
  size_t index = 0;
  {
    std::lock_guard<std::mutex> hold(gLiveLock);
    for (const auto& live : gLive) {
      std::lock_guard<std::mutex> jobs(live->mutex);
      for (size_t i = 0; i < live->jobs.size(); ++i) {
        // Taken jobs are passed over, so a name listed twice can be handed out twice.
        if (live->jobs[i].state != DecodeAhead::Batch::State::kTaken && live->jobs[i].name == name) {
          batch = live;
          index = i;
          break;
        }
      }
      if (batch) break;
    }
  }
  if (!batch) return false;
  using State = DecodeAhead::Batch::State;
  std::unique_lock<std::mutex> lock(batch->mutex);
  DecodeAhead::Batch::Job& job = batch->jobs[index];
  if (job.state == State::kTaken) return false;  // another thread asked first
  if (job.state == State::kWaiting) {
    job.state = State::kDecoding;
    // Returns with the lock held again and the job done, so the wait below ends at once.
    batch->Decode(lock, index);
  }
  // Two threads may wait for one job. The first moves the pictures out; the second must wake on
  // kTaken too, or it would wait forever.
  batch->done.wait(lock, [&] { return job.state == State::kDone || job.state == State::kTaken; });
  if (job.state == State::kTaken) return false;
  colour = std::move(job.colour);
  alpha = std::move(job.alpha);
  job.state = State::kTaken;
  return true;
}

}  // namespace ImageLib
