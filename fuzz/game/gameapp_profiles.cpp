// Fuzzes the profile file: any bytes give no players or players whose names
// fit their field, with a current one (a damaged file gives the records it
// holds whole); what the store then writes loads again, whole, to the same
// players and bytes, also after a player was deleted and one added.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontend/profiles/ProfileStore.h"

namespace {

void CheckStore(const Orvo::ProfileStore& store, bool loaded) {
  if (loaded != (store.GetCount() > 0)) __builtin_trap();
  if (loaded && store.GetCurrent() == nullptr) __builtin_trap();
  if (store.GetHeader().count != static_cast<int32_t>(store.GetCount())) __builtin_trap();
  for (size_t i = 0; i < store.GetCount(); ++i) {
    if (store.GetProfile(i)->GetName().size() > Orvo::kProfileNameMaxUnits) __builtin_trap();
  }
}

void CheckRoundTrip(Orvo::ProfileStore& store) {
  const std::vector<uint8_t> bytes = store.Encode();
  Orvo::ProfileStore again;
  CheckStore(again, again.LoadBytes(bytes.data(), bytes.size()));
  // What the store writes is always a whole file of the same players.
  if (!again.GetDamage().empty()) __builtin_trap();
  if (again.GetCount() != store.GetCount()) __builtin_trap();
  for (size_t i = 0; i < store.GetCount(); ++i) {
    if (again.GetProfile(i)->GetName() != store.GetProfile(i)->GetName()) __builtin_trap();
  }
  if (again.Encode() != bytes) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvo::ProfileStore store;
  CheckStore(store, store.LoadBytes(data, size));
  CheckRoundTrip(store);
  // No per-user folder here, so adding a player deletes nothing.
  if (store.GetCurrent() != nullptr) store.DeleteProfile(store.GetCurrent()->GetName());
  store.AddProfile(u"Fuzz player with a long name");
  CheckStore(store, true);
  CheckRoundTrip(store);
  return 0;
}
