// Everything one run of the program holds, assembled in the order the program
// starts: the engine objects, the parameter registry and the parameter fields
// (in memory until a window binds its own), the application state, the
// estimator's customer and utility data, the settings store and the program
// setup core, and the results shown.
#pragma once

#include "app/parameter_fields.h"
#include "app/program_setup.h"
#include "app/project_document.h"
#include "app/shown_results.h"
#include "engine/engine_state.h"
#include "engine/parameter_registry.h"
#include "storage/project_file.h"
#include "storage/project_state.h"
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
    EngineState Engine;
    TParameterRegistry Registry;
    ParameterFields Fields;
    TApplicationState State;
    // The open project's customer and utility values.
    ProjectDocument Document;
    std::unique_ptr<SettingsStore> Store;
    TProgramSetup Setup;
    // The results and charts of the last calculation run.
    ShownResults Results;

    TProjectFileContext FileContext();
};
