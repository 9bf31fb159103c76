// The state manager's two sections of the progress file: their exact bytes,
// the round trip, and damaged or truncated sections, which are refused as a
// whole and never read past the data.

#include <cstdint>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "scene/util/ByteBuffer.h"

namespace Orvo::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies up to the write position, which after writing is the end of the section. The copy matters
// because the buffers in the callers are locals.
Bytes Written(const ByteBuffer& buffer) { return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetPosition()); }

// Encodes by hand, independently of ByteBuffer, so that an error there cannot cancel out. 258
// becomes 02 01 00 00 and -1 becomes FF FF FF FF; the cast to unsigned keeps the shifts free of
// sign extension.
void PutInt(Bytes* out, int32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A four-byte length followed by the characters, without a terminator: "xy" takes six bytes.
void PutString(Bytes* out, const std::string& s) {
  PutInt(out, static_cast<int32_t>(s.size()));
  out->insert(out->end(), s.begin(), s.end());
}

// The helpers pass raw bytes to and from the manager through a new buffer each time, so no read
// position or leftover data carries over between two calls.
class SectionsTest : public ScriptTest {
 protected:
  bool ReadStates(const Bytes& bytes) {
    ByteBuffer buffer;
    buffer.InitForReading(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    return manager->ReadObjectStates(buffer);
  }
  bool ReadVariables(const Bytes& bytes) {
    ByteBuffer buffer;
    buffer.InitForReading(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    return manager->ReadVariables(buffer);
  }
  Bytes WriteStates() {
    ByteBuffer buffer;
    buffer.InitForWriting(0, true);
    manager->WriteObjectStates(buffer);
    return Written(buffer);
  }
  Bytes WriteVariables() {
    ByteBuffer buffer;
    buffer.InitForWriting(0, true);
    manager->WriteVariables(buffer);
    return Written(buffer);
  }
};

// Four bytes are the single object count; eight are the two counts of the variables section,
// integers first and strings second. Both counts are written even when they are 0.
TEST_F(SectionsTest, AnEmptyManagerWritesFourAndEightZeroBytes) {
  EXPECT_EQ(WriteStates(), Bytes(4, 0));
  EXPECT_EQ(WriteVariables(), Bytes(8, 0));
}

TEST_F(SectionsTest, SectionsHoldCountsAndSortedPairsInLittleEndian) {
  // "b" is set before "a", and below the visible flag before the play flag, both against the
  // sorted order. The expected bytes thus show that sorting, not insertion, decides the layout.
  manager->SetIntVar("b", -1);
  manager->SetIntVar("a", 258);
  manager->SetStringVar("s", "xy");
  manager->SetSavedVisible("loc.door", false);
  manager->SetSavedPlay("loc.door", true);

  Bytes variables;
  PutInt(&variables, 2);
  PutString(&variables, "a");
  PutInt(&variables, 258);
  PutString(&variables, "b");
  PutInt(&variables, -1);
  PutInt(&variables, 1);
  PutString(&variables, "s");
  PutString(&variables, "xy");
  EXPECT_EQ(WriteVariables(), variables);

  Bytes states;
  PutInt(&states, 1);
  PutString(&states, "loc.door");
  PutInt(&states, 2);
  PutString(&states, "_bPlay");
  PutString(&states, "1");
  PutString(&states, "_bVisible");
  PutString(&states, "0");
  EXPECT_EQ(WriteStates(), states);

  // Read back into a fresh manager, the sections are byte for byte the same.
  manager.reset();
  manager = std::make_unique<SceneStateManager>();
  ASSERT_TRUE(ReadVariables(variables));
  ASSERT_TRUE(ReadStates(states));
  EXPECT_EQ(WriteVariables(), variables);
  EXPECT_EQ(WriteStates(), states);
}

TEST_F(SectionsTest, ReadingForgetsWhatWasThereAndALaterDuplicateWins) {
  manager->SetIntVar("old", 1);
  manager->SetSavedVisible("old.state", true);
  Bytes variables;
  PutInt(&variables, 2);
  PutString(&variables, "v");
  PutInt(&variables, 1);
  PutString(&variables, "v");
  PutInt(&variables, 2);
  // The count of string variables is required even when there are none; a section that ended
  // before it would be refused as truncated.
  PutInt(&variables, 0);
  ASSERT_TRUE(ReadVariables(variables));
  int32_t value = 0;
  EXPECT_FALSE(manager->GetIntVar("old", &value));
  EXPECT_TRUE(manager->GetIntVar("v", &value));
  EXPECT_EQ(value, 2);

  Bytes states;
  PutInt(&states, 2);
  PutString(&states, "p");
  PutInt(&states, 1);
  PutString(&states, "x");
  PutString(&states, "1");
  PutString(&states, "p");
  PutInt(&states, 1);
  PutString(&states, "y");
  PutString(&states, "2");
  ASSERT_TRUE(ReadStates(states));
  EXPECT_EQ(manager->GetSavedState("old.state"), nullptr);
  ASSERT_NE(manager->GetSavedState("p"), nullptr);
  // The second record for "p" replaces the first as a whole. Were the two merged, "x" would still
  // be in the map.
  EXPECT_EQ(*manager->GetSavedState("p"), (SceneStateManager::PropertyMap{{"y", "2"}}));
}

// The variables section has 34 bytes: two counts, 12 for "lamp" with its value and 14 for "who"
// with "Ada". The states section has 38. Each shorter length is tried, beginning with no data at
// all; the full length is left out because it is valid.
TEST_F(SectionsTest, EveryTruncationOfASectionIsRefusedAndLeavesNothing) {
  manager->SetIntVar("lamp", 5);
  manager->SetStringVar("who", "Ada");
  manager->SetSavedVisible("loc.door", true);
  const Bytes variables = WriteVariables();
  const Bytes states = WriteStates();
  for (size_t length = 0; length < variables.size(); ++length) {
    // Planted again on each turn, because the refused read is expected to wipe it. Without it the
    // checks below could not tell a cleared manager from one that had been empty before.
    manager->SetIntVar("stale", 1);
    EXPECT_FALSE(ReadVariables(Bytes(variables.begin(), variables.begin() + static_cast<long>(length)))) << length;
    EXPECT_TRUE(manager->GetIntVars().empty()) << length;
    EXPECT_EQ(manager->GetStringVar("who"), "") << length;
  }
  for (size_t length = 0; length < states.size(); ++length) {
    manager->SetSavedVisible("stale.state", true);
    EXPECT_FALSE(ReadStates(Bytes(states.begin(), states.begin() + static_cast<long>(length)))) << length;
    EXPECT_EQ(manager->GetSavedState("stale.state"), nullptr) << length;
    EXPECT_EQ(manager->GetSavedState("loc.door"), nullptr) << length;
  }
}

TEST_F(SectionsTest, DamagedCountsAndLengthsAreRefused) {
  // The flag selects the reader, since the two sections have different layouts and the same bytes
  // would mean something else to the other one.
  struct Case {
    const char* label;
    Bytes bytes;
    bool states;  // else the variables section
  };
  std::vector<Case> cases;
  {
    Bytes b;
    PutInt(&b, -1);
    cases.push_back({"negative state count", b, true});
  }
  {
    Bytes b;
    // The largest positive count with no data behind it: a reader that reserved memory or looped
    // by the count before checking the remaining bytes would show up here.
    PutInt(&b, 0x7fffffff);
    cases.push_back({"huge state count", b, true});
  }
  {
    Bytes b;
    PutInt(&b, 1);
    PutInt(&b, 1000);  // a path longer than the data
    b.insert(b.end(), {'a', 'b'});
    cases.push_back({"path length past the end", b, true});
  }
  {
    Bytes b;
    PutInt(&b, 1);
    PutString(&b, "p");
    PutInt(&b, -5);
    cases.push_back({"negative pair count", b, true});
  }
  {
    // The integer part is complete and valid, so the reader has already accepted "v" when it meets
    // the bad count. The section must still be refused.
    Bytes b;
    PutInt(&b, 1);
    PutString(&b, "v");
    PutInt(&b, 3);
    PutInt(&b, 0x40000000);  // string count
    cases.push_back({"huge string count", b, false});
  }
  {
    Bytes b;
    PutInt(&b, 0);
    PutInt(&b, 1);
    PutString(&b, "s");
    // The name before it is intact, so the failure lies in the value's length. Treated as
    // unsigned, -2 would be an enormous size.
    PutInt(&b, -2);  // value length
    cases.push_back({"negative string length", b, false});
  }
  for (const Case& c : cases) {
    EXPECT_FALSE(c.states ? ReadStates(c.bytes) : ReadVariables(c.bytes)) << c.label;
  }
}

}  // namespace
}  // namespace Orvo::testing
