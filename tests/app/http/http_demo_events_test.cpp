// The transfer-result event's bits in the demo stream.
#include <gtest/gtest.h>

#include "app/http/HttpDemoEvents.h"
#include "app/http/HttpTransfer.h"

namespace Orvo {
namespace {

TEST(HttpDemoEvents, EventBitsRoundTripAndOtherTransfersStayPending) {
  Buffer demo;
  demo.WriteBits(3, 4);  // the event time, written by the application
  WriteTransferResultEvent(demo, 7, kHttpInProgress, "ignored while in progress");
  demo.WriteBits(0, 4);
  WriteTransferResultEvent(demo, 7, kHttpDone, "body");

  EXPECT_EQ(demo.ReadBits(4, false), 3);
  EXPECT_EQ(demo.ReadBits(1, false), 0);  // a command
  EXPECT_EQ(demo.ReadBits(5, false), kDemoCommandTransferResult);
  std::int32_t result = -1;
  std::string content = "x";
  const std::int32_t before = demo.mReadBitPos;
  EXPECT_FALSE(ReadTransferResultPayload(demo, 8, result, content));
  EXPECT_EQ(demo.mReadBitPos, before);
  EXPECT_EQ(result, -1);
  ASSERT_TRUE(ReadTransferResultPayload(demo, 7, result, content));
  EXPECT_EQ(result, kHttpInProgress);
  EXPECT_EQ(content, "");

  EXPECT_EQ(demo.ReadBits(4, false), 0);
  EXPECT_EQ(demo.ReadBits(1, false), 0);
  EXPECT_EQ(demo.ReadBits(5, false), kDemoCommandTransferResult);
  ASSERT_TRUE(ReadTransferResultPayload(demo, 7, result, content));
  EXPECT_EQ(result, kHttpDone);
  EXPECT_EQ(content, "body");
  EXPECT_TRUE(demo.AtEnd());
}

TEST(HttpDemoEvents, FirstBytesAreExact) {
  Buffer demo;
  WriteTransferResultEvent(demo, 1, kHttpDone, "");
  // kind 0 and code 17 (10001b) in the low six bits, then the id from bit 6.
  ASSERT_GE(demo.GetDataLength(), 2u);
  EXPECT_EQ(demo.GetData()[0] & 0x3F, 17 << 1);
  EXPECT_EQ(demo.GetData()[0] >> 6, 1);
}

}  // namespace
}  // namespace Orvo
