#include "app/user_preferences.h"

#include <utility>

namespace {

std::unique_ptr<SettingsStore> StoreOrUsers(std::unique_ptr<SettingsStore> store) {
    return store ? std::move(store) : std::make_unique<SettingsStore>();
}

} // namespace

UserPreferences::UserPreferences(std::unique_ptr<SettingsStore> Store, ProjectDocument& Document)
    : m_store(StoreOrUsers(std::move(Store))),
      m_setup(Document.engine(), Document.registry(), Document.fields(), Document.state(), *m_store,
              Document) {}
