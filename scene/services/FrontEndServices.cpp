// The installed front-end services and their do-nothing stand-in.
#include "scene/services/FrontEndServices.h"

#include <atomic>

namespace Orvo {
namespace {

FrontEndServices gDefaultServices;
std::atomic<FrontEndServices*> gServices{nullptr};

}  // namespace

bool gUseCustomCursors = false;

void SetFrontEndServices(FrontEndServices* services) { gServices.store(services); }

FrontEndServices& GetFrontEndServices() {
  FrontEndServices* services = gServices.load();
  return services != nullptr ? *services : gDefaultServices;
}

}  // namespace Orvo
