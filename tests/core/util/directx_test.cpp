/*
 * Checks the translation of DirectX error codes into names, first on chosen codes and then over
 * the whole table behind it. A code the table does not hold comes back as lowercase hexadecimal
 * digits without prefix or leading zeros, so 1 gives "1".
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/debug/DirectXErrors.h"

namespace Orvo {
namespace {

TEST(DirectXErrorNameTest, KnownAndUnknownCodes) {
  const struct {
    uint32_t code;
    const char* name;
  } cases[] = {
      {0x8007000E, "E_OUTOFMEMORY"},
      {0x80004005, "DSERR_GENERIC"},
      {0x80004001, "DDERR_UNSUPPORTED"},
      {0x80004002, "DSERR_NOINTERFACE"},
      {0x80040110, "DSERR_NOAGGREGATION"},
      {0x800401F0, "DDERR_NOTINITIALIZED"},
      {0x80070057, "DDERR_INVALIDPARAMS"},
      {0x887601C2, "DDERR_SURFACELOST"},
      {0x88760005, "DDERR_ALREADYINITIALIZED"},
      {0x8876021C, "DDERR_WASSTILLDRAWING"},
      {0x887602BB, "DDERR_DEVICEDOESNTOWNSURFACE"},
      {0x887602BC, "D3DERR_BADMAJORVERSION"},
      {0x88760800, "D3DERR_INVALIDVERTEXFORMAT"},
      {0x88760836, "D3DERR_NOTINBEGINSTATEBLOCK"},
      {0x8878000A, "DSERR_ALLOCATED"},
      {0x88780096, "DSERR_BUFFERLOST"},
      {0x887800AA, "DSERR_UNINITIALIZED"},
      {0, "0"},
      {0x8876FFFF, "8876ffff"},
      {0x88760242, "88760242"},  // a DirectDraw code the table leaves out
      {0x1, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(DirectXErrorName(c.code), c.name) << std::hex << c.code;
}

TEST(DirectXErrorNameTest, TableHoldsEachNameOnceInCodeOrder) {
  size_t count = 0;
  const DirectXErrorEntry* table = DirectXErrorTable(&count);
  // Stops the test on a wrong count, since the loop below indexes the table by it.
  ASSERT_EQ(count, 193u);
  std::set<std::string> names;
  size_t dd = 0, d3d = 0, ds = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) {
      // Strictly rising codes also rule out the same code appearing twice.
      EXPECT_LT(table[i - 1].code, table[i].code);
    }
    // insert reports false in second when the name is already in the set.
    EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name;
    const std::string name = table[i].name;
    if (name.rfind("DDERR_", 0) == 0) ++dd;
    if (name.rfind("D3DERR_", 0) == 0) ++d3d;
    if (name.rfind("DSERR_", 0) == 0) ++ds;
    EXPECT_EQ(DirectXErrorName(table[i].code), name);
  }
  // The three groups add up to 109 + 70 + 13 = 192; the remaining entry of the 193 is
  // E_OUTOFMEMORY, which has none of these prefixes.
  EXPECT_EQ(dd, 109u);
  EXPECT_EQ(d3d, 70u);
  EXPECT_EQ(ds, 13u);
}

}  // namespace
}  // namespace Orvo
