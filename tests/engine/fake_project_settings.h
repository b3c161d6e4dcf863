// A project whose calculation rules and power unit a test chooses; registered
// for the life of the object.
#pragma once

#include "engine/project_settings.h"

class FakeProjectSettings : public TZelProjectSettingsSource {
public:
    explicit FakeProjectSettings(TZelCompatibilityMode mode = bcmZelwood, bool kw = false)
        : m_mode(mode), m_kw(kw), m_scope(this) {}
    TZelCompatibilityMode CompatibilityMode() const override { return m_mode; }
    bool Power_Kw_Selected() const override { return m_kw; }

    TZelCompatibilityMode m_mode;
    bool m_kw;

private:
    ScopedProjectSettingsSource m_scope;
};
