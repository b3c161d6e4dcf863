// The two project-wide choices that free engine routines depend on: the
// calculation rules (which hp/kW factor applies) and whether the user works in
// kW or hp. They belong to the project analysis; routines that have no project
// at hand read them here. While no project has registered itself, the program's
// own rules apply: bcmZelwood, horsepower.
#pragma once

#include "engine/zel_types.h"

class TZelProjectSettingsSource {
public:
    virtual ~TZelProjectSettingsSource() = default;
    virtual TZelCompatibilityMode CompatibilityMode() const = 0;
    virtual bool Power_Kw_Selected() const = 0;
};

// Makes `source` the project every free routine consults (nullptr: none). The
// caller keeps it alive for as long as it is registered.
void SetProjectSettingsSource(const TZelProjectSettingsSource* source);
const TZelProjectSettingsSource* ProjectSettingsSource();

TZelCompatibilityMode CurrentCompatibilityMode();
bool CurrentPowerKwSelected();

// Registers a source for the lifetime of this object and restores the previous
// one afterwards.
class ScopedProjectSettingsSource {
public:
    explicit ScopedProjectSettingsSource(const TZelProjectSettingsSource* source)
        : m_previous(ProjectSettingsSource()) {
        SetProjectSettingsSource(source);
    }
    ~ScopedProjectSettingsSource() { SetProjectSettingsSource(m_previous); }
    ScopedProjectSettingsSource(const ScopedProjectSettingsSource&) = delete;
    ScopedProjectSettingsSource& operator=(const ScopedProjectSettingsSource&) = delete;

private:
    const TZelProjectSettingsSource* m_previous;
};
