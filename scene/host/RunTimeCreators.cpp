// The installed run-time creators, or the ones that make nothing.

#include "scene/host/RunTimeCreators.h"

namespace Orvo {
namespace {

RunTimeCreators gNoCreators;
RunTimeCreators* gCreators = nullptr;

}  // namespace

void SetRunTimeCreators(RunTimeCreators* creators) { gCreators = creators; }

RunTimeCreators& GetRunTimeCreators() { return gCreators != nullptr ? *gCreators : gNoCreators; }

}  // namespace Orvo
