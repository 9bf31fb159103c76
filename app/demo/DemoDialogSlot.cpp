/*
 * Owns the open dialog; these members are defined here because unique_ptr needs DemoDialog's
 * complete type to delete it.
 */
#include "app/demo/DemoDialogSlot.h"

#include "app/demo/DemoDialog.h"

namespace Orvo {

DemoDialogSlot::DemoDialogSlot() = default;
DemoDialogSlot::~DemoDialogSlot() = default;

void DemoDialogSlot::Open(std::unique_ptr<DemoDialog> dialog) { mDialog = std::move(dialog); }

void DemoDialogSlot::Close() { mDialog.reset(); }

}  // namespace Orvo
