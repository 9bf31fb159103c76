#pragma once
// Flags passed down the widget tree by the update and draw walks, and the
// add/remove modifications a widget or the manager applies to them.
#include <cstdint>

namespace Orvo {

enum WidgetFlag : uint32_t {
  WIDGETFLAGS_UPDATE = 1,
  WIDGETFLAGS_MARK_DIRTY = 2,
  WIDGETFLAGS_DRAW = 4,
  WIDGETFLAGS_CLIP = 8,
  WIDGETFLAGS_ALLOW_MOUSE = 16,
  WIDGETFLAGS_ALLOW_FOCUS = 32,
};

struct FlagsMod {
  uint32_t mAddFlags = 0;
  uint32_t mRemoveFlags = 0;

  uint32_t Apply(uint32_t flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
};

// Normal flags apply once the walk has reached the base modal widget, the
// below-modal flags before it.
struct ModalFlags {
  uint32_t mOverFlags = 0;
  uint32_t mUnderFlags = 0;
  bool mIsOver = true;

  uint32_t GetFlags() const { return mIsOver ? mOverFlags : mUnderFlags; }
};

// Applies a widget's own modification for the duration of a walk step.
class AutoModalFlags {
 public:
  AutoModalFlags(ModalFlags* flags, const FlagsMod& mod)
      : mFlags(flags), mSavedOver(flags->mOverFlags), mSavedUnder(flags->mUnderFlags) {
    flags->mOverFlags = mod.Apply(flags->mOverFlags);
    flags->mUnderFlags = mod.Apply(flags->mUnderFlags);
  }
  ~AutoModalFlags() {
    mFlags->mOverFlags = mSavedOver;
    mFlags->mUnderFlags = mSavedUnder;
  }
  AutoModalFlags(const AutoModalFlags&) = delete;
  AutoModalFlags& operator=(const AutoModalFlags&) = delete;

 private:
  ModalFlags* mFlags;
  uint32_t mSavedOver;
  uint32_t mSavedUnder;
};

}  // namespace Orvo
