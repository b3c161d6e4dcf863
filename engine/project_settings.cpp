/*
 * Keeps the registered settings source in one file-level pointer; each query reads it, falling
 * back to bcmZelwood or horsepower while it is null.
 */
#include "engine/project_settings.h"

namespace {
const TZelProjectSettingsSource* g_source = nullptr;
}

void SetProjectSettingsSource(const TZelProjectSettingsSource* source) {
    g_source = source;
}

const TZelProjectSettingsSource* ProjectSettingsSource() {
    return g_source;
}

TZelCompatibilityMode CurrentCompatibilityMode() {
    return g_source ? g_source->CompatibilityMode() : bcmZelwood;
}

bool CurrentPowerKwSelected() {
    return g_source ? g_source->Power_Kw_Selected() : false;
}
