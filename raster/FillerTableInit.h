#pragma once

// Filling gTriangleFillers, with the 32-bit groups in one instruction-set
// variant: the widest the processor runs, or one named (tests compare them
// all, benchmarks time them side by side).
namespace Orvo {

enum class RasterIsa { kPlain, kSse2, kSse41, kAvx2 };

// Whether this build holds the variant and this processor runs it.
bool RasterIsaAvailable(RasterIsa isa);
// The widest available variant.
RasterIsa BestRasterIsa();
// Printable name: "plain", "sse2", "sse4.1", "avx2".
const char* RasterIsaName(RasterIsa isa);

// Stores every filler of the four format groups; the ARGB and X888 groups in
// the given variant, or in the best one when it is not available. Returns the
// variant stored.
RasterIsa FillTriangleTable(RasterIsa isa);
void FillTriangleTable();

}  // namespace Orvo
