// Reads a demo-like stream from the input: the first bytes choose the reads,
// the rest is the buffer's data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/util/BitBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // A first byte of 34 gives 2 operations: bytes 1 and 2 choose them and the buffer's data starts
  // at byte 3.
  const size_t ops = data[0] % 32;
  if (size < 1 + ops) return 0;
  Orvo::Buffer buffer;
  buffer.SetData(data + 1 + ops, size - 1 - ops);
  // The end is tested only between rounds, so reads inside a round can run past it.
  for (int round = 0; round < 4 && !buffer.AtEnd(); ++round) {
    for (size_t k = 0; k < ops; ++k) {
      const uint8_t op = data[1 + k];
      switch (op % 8) {
        // Here op is a multiple of 8, so the count is 0 to 31 and the flag is set for odd counts:
        // 40 reads 5 bits with true.
        case 0: buffer.ReadBits(op / 8, (op & 8) != 0); break;
        case 1: buffer.ReadByte(); break;
        case 2: buffer.ReadShort(); break;
        case 3: buffer.ReadLong(); break;
        case 4: buffer.ReadString(); break;
        case 5: {
          uint8_t out[16];
          buffer.ReadBytes(op % 17, out);
          break;
        }
        case 6: buffer.WriteBits(op, op % 33); break;
        default: buffer.ReadBool(); break;
      }
    }
  }
  return 0;
}
