// The catalogue's look-up.

#include "frontend/dialogs/DialogCatalogue.h"

namespace Orvo {

const DialogEntry& GetDialogEntry(DialogId id) {
  for (const DialogEntry& entry : kDialogCatalogue) {
    if (entry.id == id) return entry;
  }
  // Unreachable for a DialogId; the first entry keeps a caller safe.
  return kDialogCatalogue[0];
}

}  // namespace Orvo
