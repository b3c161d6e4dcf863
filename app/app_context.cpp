/*
 * Builds the run's state in member order: messages first, then the document, then the preferences
 * built on the document; FileContext bundles these for the project-file code.
 */
#include "app/app_context.h"

#include <utility>

AppContext::AppContext(UserMessages& messages, std::unique_ptr<SettingsStore> store,
                       TPrmErrorHandler onRegistrationError)
    : Messages(messages), Document(*this, std::move(onRegistrationError)),
      Preferences(std::move(store), Document) {}

TProjectFileContext AppContext::FileContext() {
    return {Document.engine(), Document.registry(), Document.state(), Document.FileValues(),
            Messages,          &Preferences.setup()};
}
