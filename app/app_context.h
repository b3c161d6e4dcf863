// Everything one run of the program holds, assembled in the order the program
// starts: the engine objects, the parameter registry (bound to the windows'
// fields, or to fields in memory without a window), the application state, the
// estimator's customer and utility data, the settings store and the program
// setup core, and the results shown.
#pragma once

#include "app/program_setup.h"
#include "app/project_document.h"
#include "app/result_fields.h"
#include "engine/engine_state.h"
#include "engine/parameter_registry.h"
#include "engine/prm_memory_fields.h"
#include "storage/project_file.h"
#include "storage/project_state.h"
#include "storage/settings_store.h"
#include "storage/user_messages.h"

#include <memory>

class AppContext {
public:
    // Without a locator the parameter fields live in memory. Without a store
    // the user's settings store is used. A registration error ends the program
    // through OnRegistrationError (standard error and exit when empty).
    explicit AppContext(UserMessages& Messages, TPrmFormLocator* Locator = nullptr,
                        std::unique_ptr<SettingsStore> Store = nullptr,
                        TPrmErrorHandler OnRegistrationError = nullptr);

    UserMessages& Messages;
    EngineState Engine;
    TPrmMemoryForms MemoryForms;
    TParameterRegistry Registry;
    TApplicationState State;
    // The open project's customer and utility values.
    ProjectDocument Document;
    std::unique_ptr<SettingsStore> Store;
    TProgramSetup Setup;
    // The result texts and charts of the last calculation run.
    ResultFields Results;

    TProjectFileContext FileContext();
};
