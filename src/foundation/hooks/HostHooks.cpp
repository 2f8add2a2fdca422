/*
 * Defines the hooks as globals, each empty until a host assigns it.
 */
#include "foundation/hooks/HostHooks.h"

TMenuCallbackHook MenuCallbackHook;
TProcessLauncherHook ProcessLauncherHook;
TDataCheckHook DataCheckHook;
TFormActivateHook FormActivateHook;
TDataOpenedHook DataOpenedHook;
TDataCaptionHook DataCaptionHook;
TDataPanelHook DataPanelHook;

// Sets each of the seven hooks back to empty, so later callers find them unset and use their
// defaults.
void ClearHooks()
{
    MenuCallbackHook = nullptr;
    ProcessLauncherHook = nullptr;
    DataCheckHook = nullptr;
    FormActivateHook = nullptr;
    DataOpenedHook = nullptr;
    DataCaptionHook = nullptr;
    DataPanelHook = nullptr;
}
