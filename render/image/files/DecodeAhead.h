#pragma once

// Pictures decoded on worker threads ahead of the loader that asks for them
// one by one. A loader about to go through a list of pictures starts a
// DecodeAhead over their names; while it lives, ImageLib::ReadImage of one
// of those names (with the "_" alpha file merged, as loaders read) takes the
// pictures a worker made instead of decoding them again, waits for one being
// made, or decodes one no worker has reached yet itself. What is read is
// what ReadImage would read: the same files, merged on the asking thread.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ImageLib {

class Image;

class DecodeAhead {
 public:
  // Up to `threads` workers (none: every picture is decoded when asked for).
  DecodeAhead(std::vector<std::string> names, unsigned threads);
  // Waits for the workers; pictures nobody asked for are dropped.
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Workers worth starting beside the thread that loads: the processors
  // beyond it, at most four.
  static unsigned WorkersToUse();

  struct Batch;

 private:
  std::shared_ptr<Batch> mBatch;
};

// The colour and alpha pictures of a name a live DecodeAhead holds, moved
// out (each may be null). False when no live batch has the name or it was
// taken already.
bool TakeDecodedAhead(const std::string& name, std::unique_ptr<Image>& colour, std::unique_ptr<Image>& alpha);

}  // namespace ImageLib
