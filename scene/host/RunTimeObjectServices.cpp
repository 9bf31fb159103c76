// The installed run-time creators, or the ones that make nothing.

#include "scene/host/RunTimeObjectServices.h"

namespace Orvo {
namespace {

RunTimeObjectServices gNoCreators;
RunTimeObjectServices* gCreators = nullptr;

}  // namespace

void SetRunTimeObjectServices(RunTimeObjectServices* creators) { gCreators = creators; }

RunTimeObjectServices& GetRunTimeObjectServices() { return gCreators != nullptr ? *gCreators : gNoCreators; }

}  // namespace Orvo
