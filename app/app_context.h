// Everything one run of the program holds, in the order the program starts:
// the message sink, the project document (with the engine, the parameter
// registry and fields, the application state and the results) and the user's
// preferences (the settings store and the program setup core).
#pragma once

#include "app/project_document.h"
#include "app/user_preferences.h"
#include "storage/project_file.h"
#include "storage/settings_store.h"
#include "storage/user_messages.h"

#include <memory>

class AppContext {
public:
    // Without a store the user's settings store is used. A registration error
    // ends the program through OnRegistrationError (standard error and exit when empty).
    explicit AppContext(UserMessages& Messages, std::unique_ptr<SettingsStore> Store = nullptr,
                        TPrmErrorHandler OnRegistrationError = nullptr);

    UserMessages& Messages;
    // Built before the preferences: it registers the parameters, and the
    // setup core takes its curves' default texts from the registry.
    ProjectDocument Document;
    UserPreferences Preferences;

    TProjectFileContext FileContext();
};
