// Fuzzes the progress-file loader: any bytes are either rejected whole or
// give a record whose sections their owners then read without failing, and
// which writes back to a file that loads again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gameplay/inventory/InventoryCellList.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/tasks/TaskList.h"
#include "scene/util/ByteBuffer.h"

namespace {

bool ReadsWhole(const std::vector<uint8_t>& bytes, bool (*read)(Orvo::ByteBuffer&)) {
  Orvo::ByteBuffer buffer;
  buffer.InitForReading(bytes.data(), static_cast<int32_t>(bytes.size()), false);
  return read(buffer) && buffer.GetRemaining() == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvo::ProgressRecord record;
  if (Orvo::DecodeProgress(data, size, &record) != Orvo::ProgressLoadResult::kLoaded) return 0;
  if (!ReadsWhole(record.inventory, [](Orvo::ByteBuffer& in) { return Orvo::InventoryCellList().Load(in); })) {
    __builtin_trap();
  }
  if (!ReadsWhole(record.tasks, [](Orvo::ByteBuffer& in) { return Orvo::TaskList().LoadState(in); })) {
    __builtin_trap();
  }
  const std::vector<uint8_t> again = Orvo::EncodeProgress(record);
  Orvo::ProgressRecord reread;
  if (Orvo::DecodeProgress(again.data(), again.size(), &reread) != Orvo::ProgressLoadResult::kLoaded) {
    __builtin_trap();
  }
  if (Orvo::EncodeProgress(reread) != again) __builtin_trap();
  return 0;
}
