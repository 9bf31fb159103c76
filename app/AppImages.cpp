// The application's image registry, shared images and cursors.

#include "app/AppBase.h"

namespace Orvo {

// The base class named before the call is what ends it there; an unqualified call would find this
// method again and recurse without end.
void OrvoAppBase::RefreshCursor() { AppCursors::RefreshCursor(); }

// After a failed present, PresentScreen calls this once InitDisplay succeeds, before the widgets
// get the screen image back and are marked dirty.
void OrvoAppBase::ReInitImages() { AppImageRegistry::ReInitImages(); }

void OrvoAppBase::DeleteImagesNativeData() { AppImageRegistry::DeleteImagesNativeData(); }

void OrvoAppBase::DeleteImagesExtraBuffers() { AppImageRegistry::DeleteImagesExtraBuffers(); }

DDImage* OrvoAppBase::LoadDisplayImage(const std::string& fileName, bool commitBits) {
  return AppImageRegistry::LoadDisplayImage(fileName, commitBits);
}

// Adds nothing to the registry's lookup, so its rules for names beginning with "!" and for
// unreadable files hold here too.
SharedImageHandle& OrvoAppBase::GetSharedImage(SharedImageHandle& handle, const std::string& fileName,
                                               const std::string& variant, bool* created) {
  return AppImageRegistry::GetSharedImage(handle, fileName, variant, created);
}

}  // namespace Orvo
