// Fuzzes the byte buffer's readers the way the progress file and task
// states use them: the first bytes choose the reads, the rest is the data.
// Bits of the first byte: 0-2 the number of reads, 3 a fixed writer, 4-6 its
// starting capacity, 7 a growable reader. What was read is written again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/util/ByteBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t ops = data[0] & 0x07;
  if (size < 1 + ops) return 0;
  Orvo::ByteBuffer reader;
  reader.InitForReading(data + 1 + ops, static_cast<int32_t>(size - 1 - ops), (data[0] & 0x80) != 0);
  Orvo::ByteBuffer writer;
  writer.InitForWriting(static_cast<int32_t>(data[0] & 0x70), (data[0] & 0x08) == 0);
  for (int round = 0; round < 8 && !reader.Failed() && reader.GetRemaining() > 0; ++round) {
    for (size_t k = 0; k < ops; ++k) {
      const uint8_t op = data[1 + k];
      switch (op % 6) {
        case 0: {
          int32_t value = 0;
          if (reader.ReadInt32(&value)) writer.WriteInt32(value);
          break;
        }
        case 1: {
          uint8_t value = 0;
          if (reader.ReadByte(&value)) writer.WriteByte(value);
          break;
        }
        case 2: {
          std::string value;
          if (reader.ReadString(&value)) writer.WriteString(value);
          break;
        }
        case 3: {
          uint8_t bytes[32];
          const int32_t count = op % 33;
          if (reader.ReadBytes(bytes, count)) writer.WriteBytes(bytes, count, (op & 0x40) != 0);
          break;
        }
        case 4: {
          // A counted list of strings, as the saved states are written.
          int32_t count = 0;
          reader.ReadCount(&count, 4);
          for (int32_t i = 0; i < count && !reader.Failed(); ++i) {
            std::string value;
            reader.ReadString(&value);
          }
          break;
        }
        default:
          reader.WriteByte(op);  // a write into the data it reads
          break;
      }
    }
  }
  // A fixed writer that ran out of room drops the rest; a growable one never does.
  if (writer.IsGrowable() && writer.Failed()) __builtin_trap();
  if (writer.GetPosition() > writer.GetCapacity()) __builtin_trap();
  return 0;
}
