#pragma once

// Stores every filler of the four format groups into gTriangleFillers.
namespace Orvo {

void FillTriangleTable();

}  // namespace Orvo
