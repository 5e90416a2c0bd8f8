/*
 * Looks the settings up anew through the main frame's document on each call.
 */
#include "framework/widgets/ViewSettings.h"

#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"

CPAppSettings* viewSettings()
{
    if (!g_MainFrm || !g_MainFrm->GetDoc())
        return nullptr;
    return &g_MainFrm->GetDoc()->GetSettings();
}
