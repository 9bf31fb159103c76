// The installed dialog host.

#include "frontend/dialogs/DialogHost.h"

namespace Orvo {

namespace {
DialogHost* gDialogHost = nullptr;
}  // namespace

DialogHost* GetDialogHost() { return gDialogHost; }

void SetDialogHost(DialogHost* host) { gDialogHost = host; }

}  // namespace Orvo
