// The user's preferences: the settings store they are kept in and the program
// setup core that loads them, puts them in force on the project document and
// saves them.
#pragma once

#include "app/program_setup.h"
#include "app/project_document.h"
#include "storage/settings_store.h"

#include <memory>

class UserPreferences {
public:
    // Without a store the user's settings store is used. The document must
    // hold its registered parameters already (it registers them when built).
    UserPreferences(std::unique_ptr<SettingsStore> store, ProjectDocument& document);
    UserPreferences(const UserPreferences&) = delete;
    UserPreferences& operator=(const UserPreferences&) = delete;

    // The store is shared by whoever keeps settings in it (the recent files,
    // the report layout), so a const preferences object still hands it out
    // for writing.
    SettingsStore& store() const { return *m_store; }
    TProgramSetup& setup() { return m_setup; }
    const TProgramSetup& setup() const { return m_setup; }

private:
    std::unique_ptr<SettingsStore> m_store;
    TProgramSetup m_setup;
};
