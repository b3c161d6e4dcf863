/*
 * Keeps the settings store and the setup core that works through it.
 */
#include "app/user_preferences.h"

#include <utility>

namespace {

std::unique_ptr<SettingsStore> storeOrUsers(std::unique_ptr<SettingsStore> store) {
    return store ? std::move(store) : std::make_unique<SettingsStore>();
}

} // namespace

// m_store is declared first, so it is built before m_setup receives *m_store.
UserPreferences::UserPreferences(std::unique_ptr<SettingsStore> store, ProjectDocument& document)
    : m_store(storeOrUsers(std::move(store))),
      m_setup(document.engine(), document.registry(), document.fields(), document.state(), *m_store,
              document) {}
