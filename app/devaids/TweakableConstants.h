#pragma once

// Tweakable constants: numbers and texts a developer can retune while the
// program runs. Write a constant as M(42), M(0.75f) or M("text") (M1( to M9(
// are the same macro, free for grouping), edit the source file, press Alt+R:
// ScanTweakableConstants re-reads every source file that holds a constant
// that has run, finds each M( on its recorded line and from then on the code
// yields the value written there now instead of the compiled one.
//
// Every M( expansion owns one static TweakRecord naming its file (__FILE__),
// an ordinal that orders the constants of one file (__COUNTER__) and its line.
// The record lists itself with the registry during static initialisation, so
// a scan also knows constants whose code has not run yet; it registers (gets
// a value record) the first time its code runs or a scan parses it.
//
// Include this header last, and only from .cpp files: M is a short macro
// name, and two files sharing one header's constants would mix ordinals.
//
// The constants are live only in developer builds (no NDEBUG) or where
// SILVA_TWEAKABLE_CONSTANTS is defined to 1; elsewhere M(x) is just (x).

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Orvo {

// Where a tweakable constant is written.
struct TweakSite {
  const char* mFile = "";
  int32_t mOrdinal = 0;
  int32_t mLine = 0;
};

// The live value of one registered constant; made at registration, never
// freed. Which of the three fields holds the value is mForm.
struct TweakValue {
  enum class Form { kNone, kString, kInteger, kFloat };

  bool mHasValue = false;
  int32_t mInteger = 0;
  double mFloat = 0.0;
  std::string mString;
  Form mForm = Form::kNone;
};

// The per-constant static record. Unregistered (no value record) until its
// code first runs or a scan finds its line.
class TweakRecord {
 public:
  // Constant-initialised, so a constant used during another file's static
  // initialisation still finds its site.
  explicit constexpr TweakRecord(const TweakSite& site) : mSite(site) {}
  TweakRecord(const TweakRecord&) = delete;
  TweakRecord& operator=(const TweakRecord&) = delete;

  const TweakSite& Site() const { return mSite; }
  bool IsRegistered() const { return mValue.load(std::memory_order_acquire) != nullptr; }
  // The value record, registering the constant on the first call.
  const TweakValue& Value();

 private:
  friend class TweakRegistry;

  TweakSite mSite;
  std::atomic<TweakValue*> mValue{nullptr};
};

// Lets the program's registry know the record (what a scan may parse); true.
bool ListTweakRecord(TweakRecord& record);

// Marks the record's file as used in the program's registry and gives the
// record its value record (the one it has when it is registered already).
TweakValue* RegisterTweakableConstant(TweakRecord& record);

// What the compiled code of a constant yields: the scanned value when there
// is one, converted to the constant's own kind, otherwise the compiled value.
// A text constant's pointer stays valid until the next scan.
// One static record per expansion: Site is a lambda type unique to the
// expansion that returns its TweakSite. The record is listed during static
// initialisation (listed is odr-used below, so it is instantiated).
template <typename Site>
struct TweakSlot {
  static constinit inline TweakRecord record{Site{}()};
  static inline const bool listed = ListTweakRecord(record);
};

template <typename Slot, typename T>
auto TweakedValue(T compiled) {
  using Plain = std::decay_t<T>;
  (void)Slot::listed;
  const TweakValue& value = Slot::record.Value();
  if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*>) {
    return value.mHasValue ? value.mString.c_str() : static_cast<const char*>(compiled);
  } else if constexpr (std::is_integral_v<Plain>) {
    if (!value.mHasValue) return static_cast<Plain>(compiled);
    if (value.mForm == TweakValue::Form::kFloat) return static_cast<Plain>(value.mFloat);
    return static_cast<Plain>(value.mInteger);
  } else {
    static_assert(std::is_floating_point_v<Plain>, "a tweakable constant is a number or a text literal");
    if (!value.mHasValue) return static_cast<Plain>(compiled);
    if (value.mForm == TweakValue::Form::kInteger) return static_cast<Plain>(value.mInteger);
    return static_cast<Plain>(value.mFloat);
  }
}

}  // namespace Orvo

#ifndef SILVA_TWEAKABLE_CONSTANTS
#ifdef NDEBUG
#define SILVA_TWEAKABLE_CONSTANTS 0
#else
#define SILVA_TWEAKABLE_CONSTANTS 1
#endif
#endif

#if SILVA_TWEAKABLE_CONSTANTS
#define SILVA_TWEAK_SITE_ \
  decltype([] { return ::Orvo::TweakSite{__FILE__, __COUNTER__, __LINE__}; })
#define M(value) (::Orvo::TweakedValue<::Orvo::TweakSlot<SILVA_TWEAK_SITE_>>(value))
#else
#define M(value) (value)
#endif
#define M1(value) M(value)
#define M2(value) M(value)
#define M3(value) M(value)
#define M4(value) M(value)
#define M5(value) M(value)
#define M6(value) M(value)
#define M7(value) M(value)
#define M8(value) M(value)
#define M9(value) M(value)
