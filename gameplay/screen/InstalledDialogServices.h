#pragma once

// The dialog services every game screen takes when it is built. Whoever
// creates game screens (the front end, the developer start) installs its
// services first, so that every screen opens its dialogs; installing reads
// the debug keyword.

namespace Orvo {

class ScreenDialogServices;

// Installs the dialog services of the game screens built from now on (not
// owned; null for none); installing services also reads the debug keyword
// from the settings. Call before building a screen; the services must
// outlive it.
void InstallScreenDialogServices(ScreenDialogServices* services);
// The installed dialog services, or null.
ScreenDialogServices* GetInstalledScreenDialogServices();

}  // namespace Orvo
