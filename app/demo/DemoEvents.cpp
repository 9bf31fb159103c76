/*
 * Packs demo events into the bit stream and unpacks them again. A writer calls WriteDemoTimeField
 * and then WriteDemoEventBody; a reader asks DemoHeaderFits, then calls ReadDemoEventStart and
 * ReadDemoEventPayload. Nothing in the stream marks where an event ends, so the two payload
 * switches must agree on the order and width of every field, or all later events are misread.
 * Times are stored as differences, so each side carries lastEventUpdate from one event to the
 * next.
 */
#include "app/demo/DemoEvents.h"

namespace Orvo {

namespace {

// Unsigned arithmetic wraps by definition, while signed overflow would be undefined.
uint32_t Bits(int32_t value) { return static_cast<uint32_t>(value); }

}  // namespace

// A gap from update 100 to 140 becomes a filler at 115, a filler at 130 and a final time of 10,
// which adds 3 to eventCount. A gap of exactly 15 still fits the field and needs no filler.
void WriteDemoTimeField(Buffer& stream, int32_t updateCount, int32_t& lastEventUpdate, int32_t& eventCount) {
  // Differences in unsigned arithmetic: the counters may wrap in a very long run.
  while (static_cast<int32_t>(Bits(updateCount) - Bits(lastEventUpdate)) > kDemoMaxTimeStep) {
    // A filler is a complete event of time, kind bit 0 and code, so a reader needs no special case
    // to step over it.
    stream.WriteBits(kDemoMaxTimeStep, kDemoTimeBits);
    lastEventUpdate = static_cast<int32_t>(Bits(lastEventUpdate) + kDemoMaxTimeStep);
    stream.WriteBits(0, 1);
    stream.WriteBits(static_cast<uint32_t>(DemoCommand::Filler), kDemoCommandBits);
    ++eventCount;
  }
  stream.WriteBits(Bits(updateCount) - Bits(lastEventUpdate), kDemoTimeBits);
  ++eventCount;
  lastEventUpdate = updateCount;
}

void WriteDemoEventBody(Buffer& stream, const DemoEvent& event) {
  stream.WriteBits(event.mIsMessage ? 1 : 0, 1);
  if (event.mIsMessage) {
    stream.WriteBits(Bits(event.mCode), 1);
    if (event.Is(DemoMessage::MouseMove)) {
      // Six bits hold -32 to 31 in two's complement: -5 is stored as 59 and comes back as -5
      // through the signed read.
      stream.WriteBits(Bits(event.mX), 6);
      stream.WriteBits(Bits(event.mY), 6);
    } else {
      stream.WriteBits(event.mFlag ? 1 : 0, 1);
      stream.WriteBits(Bits(event.mValue), 3);
    }
    return;
  }
  stream.WriteBits(Bits(event.mCode), kDemoCommandBits);
  // Masked to the five bits just written, so the payload matches the code a reader will see.
  switch (static_cast<DemoCommand>(event.mCode & 31)) {
    case DemoCommand::MousePosition:
      stream.WriteBits(Bits(event.mX), 12);
      stream.WriteBits(Bits(event.mY), 12);
      break;
    case DemoCommand::Activate:
    case DemoCommand::RegistryWrite:
      stream.WriteBits(event.mFlag ? 1 : 0, 1);
      break;
    case DemoCommand::Minimize:
      stream.WriteBool(event.mFlag);
      break;
    case DemoCommand::KeyDown:
    case DemoCommand::KeyUp:
    case DemoCommand::MouseWheel:
      stream.WriteBits(Bits(event.mValue), 8);
      break;
    case DemoCommand::KeyChar:
      // The flag goes first because the reader needs it to know whether 16 or 8 bits follow.
      stream.WriteBits(event.mFlag ? 1 : 0, 1);
      stream.WriteBits(Bits(event.mValue), event.mFlag ? 16 : 8);
      break;
    case DemoCommand::RegistryRead:
      stream.WriteBits(event.mFlag ? 1 : 0, 1);
      // A failed registry read is stored as its flag alone; the reader stops at the same point.
      if (event.mFlag) {
        stream.WriteLong(event.mNumber);
        stream.WriteLong(static_cast<uint32_t>(event.mBytes.size()));
        stream.WriteBytes(event.mBytes.data(), event.mBytes.size());
      }
      break;
    case DemoCommand::TransferResult:
      stream.WriteLong(event.mNumber);
      stream.WriteByte(static_cast<uint8_t>(event.mValue));
      // While in progress (2) the text is not part of the result yet.
      stream.WriteString(event.mValue == 2 ? std::string() : event.mText);
      break;
    case DemoCommand::DataBlock:
      stream.WriteLong(static_cast<uint32_t>(event.mBytes.size()));
      stream.WriteBytes(event.mBytes.data(), event.mBytes.size());
      break;
    case DemoCommand::DisplayState:
      stream.WriteBool(event.mFlag);
      stream.WriteByte(static_cast<uint8_t>(event.mValue & 0xFF));
      break;
    default:
      break;
  }
}

// Checks nothing itself, so DemoHeaderFits must have said yes before. The event is reset first,
// which leaves the fields its code doesn't use at their defaults.
void ReadDemoEventStart(Buffer& stream, int32_t& lastEventUpdate, DemoEvent& event) {
  event = DemoEvent();
  lastEventUpdate = static_cast<int32_t>(Bits(lastEventUpdate) + Bits(stream.ReadBits(kDemoTimeBits, false)));
  event.mIsMessage = stream.ReadBits(1, false) == 1;
  event.mCode = stream.ReadBits(event.mIsMessage ? 1 : kDemoCommandBits, false);
}

bool DemoHeaderFits(const Buffer& stream) {
  const int64_t left = int64_t{stream.mDataBitLength} - stream.mReadBitPos;
  // The shortest header is a message's: 4 bits of time, the kind and a 1-bit code, 6 in all.
  if (left < kDemoTimeBits + 2 || stream.GetData() == nullptr) return false;
  const uint32_t kindPos = static_cast<uint32_t>(stream.mReadBitPos) + kDemoTimeBits;
  // Looks at the kind bit without moving the read position; bits are counted from the lowest of
  // each byte. At read position 13 the kind is bit 17, which is bit 1 of byte 2.
  const bool isMessage = ((stream.GetData()[kindPos / 8] >> (kindPos % 8)) & 1u) != 0;
  // A command needs 10 bits. Up to 7 bits of zero padding can pass the test above, but their kind
  // bit reads as a command, and so they are turned down here.
  return isMessage || left >= kDemoTimeBits + 1 + kDemoCommandBits;
}

uint32_t DemoBytesLeft(const Buffer& stream) {
  // Without this, a position past the end would wrap the subtraction to a huge count.
  if (stream.mReadBitPos >= stream.mDataBitLength) return 0;
  // Rounds down: with 20 bits left, 2 whole bytes can be read.
  return (static_cast<uint32_t>(stream.mDataBitLength) - static_cast<uint32_t>(stream.mReadBitPos)) / 8;
}

bool ReadCheckedDemoString(Buffer& stream, std::string& out) {
  out.clear();
  if (DemoBytesLeft(stream) < 2) return false;
  const uint16_t length = stream.ReadShort();
  if (length & 0x8000u) return true;  // a negative length is the empty string
  // The 2 length bytes are already consumed here, so the comparison is with the text's bytes
  // alone. On failure the read position stays behind the length.
  if (length > DemoBytesLeft(stream)) return false;
  out.resize(length);
  stream.ReadBytes(length, out.data());
  return true;
}

namespace {

bool ReadCheckedBytes(Buffer& stream, std::vector<uint8_t>& out) {
  out.clear();
  if (DemoBytesLeft(stream) < 4) return false;
  const uint32_t length = static_cast<uint32_t>(stream.ReadLong());
  // Checked before the resize, so a damaged length can't ask for gigabytes of memory.
  if (length > DemoBytesLeft(stream)) return false;
  out.resize(length);
  stream.ReadBytes(length, out.data());
  return true;
}

}  // namespace

// Relies on the kind and code set by ReadDemoEventStart. After false the read position lies
// somewhere inside the event, so reading can't go on from there.
bool ReadDemoEventPayload(Buffer& stream, DemoEvent& event) {
  if (event.mIsMessage) {
    if (event.Is(DemoMessage::MouseMove)) {
      event.mX = stream.ReadBits(6, true);
      event.mY = stream.ReadBits(6, true);
    } else {
      event.mFlag = stream.ReadBits(1, false) == 1;
      event.mValue = stream.ReadBits(3, true);
    }
    return true;
  }
  switch (static_cast<DemoCommand>(event.mCode)) {
    case DemoCommand::MousePosition:
      // Signed: a captured drag may leave the window on the left or the top.
      event.mX = stream.ReadBits(12, true);
      event.mY = stream.ReadBits(12, true);
      return true;
    case DemoCommand::Activate:
    case DemoCommand::RegistryWrite:
      event.mFlag = stream.ReadBits(1, false) == 1;
      return true;
    case DemoCommand::Minimize:
      event.mFlag = stream.ReadBool();
      return true;
    case DemoCommand::KeyDown:
    case DemoCommand::KeyUp:
      event.mValue = stream.ReadBits(8, false);
      return true;
    case DemoCommand::MouseWheel:
      // Signed, unlike the keys above: a byte of 0xFF is one step back (-1) here, but key 255
      // there.
      event.mValue = stream.ReadBits(8, true);
      return true;
    case DemoCommand::KeyChar:
      event.mFlag = stream.ReadBits(1, false) == 1;
      event.mValue = stream.ReadBits(event.mFlag ? 16 : 8, false);
      return true;
    case DemoCommand::RegistryRead:
      event.mFlag = stream.ReadBits(1, false) == 1;
      if (!event.mFlag) return true;
      if (DemoBytesLeft(stream) < 4) return false;
      event.mNumber = static_cast<uint32_t>(stream.ReadLong());
      return ReadCheckedBytes(stream, event.mBytes);
    case DemoCommand::TransferResult:
      // 4 bytes of transfer id and 1 of state; the text's own length is checked by the string
      // reader.
      if (DemoBytesLeft(stream) < 5) return false;
      event.mNumber = static_cast<uint32_t>(stream.ReadLong());
      event.mValue = stream.ReadByte();
      return ReadCheckedDemoString(stream, event.mText);
    case DemoCommand::DataBlock:
      return ReadCheckedBytes(stream, event.mBytes);
    case DemoCommand::DisplayState:
      event.mFlag = stream.ReadBool();
      event.mValue = stream.ReadByte();
      return true;
    default:
      // Codes without a payload end here, Filler among them, and nothing more is consumed.
      return true;
  }
}

}  // namespace Orvo
