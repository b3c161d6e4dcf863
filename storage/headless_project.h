// A program's worth of project objects without any window: the engine, the
// parameter fields in memory, the application state, the project's customer
// and utility values, and recorded messages. The command-line tool, the
// benchmarks, the fuzzer and the tests open and save projects on it.
#pragma once

#include "engine/engine_state.h"
#include "engine/parameter_registry.h"
#include "engine/prm_memory_fields.h"
#include "storage/project_file.h"
#include "storage/project_state.h"
#include "storage/user_messages.h"

struct THeadlessProject {
    explicit THeadlessProject(TPrmErrorHandler OnRegistrationError = nullptr)
        : Registry(&Forms, std::move(OnRegistrationError)) {
        Registry.RegisterAll();
    }

    TProjectFileContext Context(TProjectSettingsReceiver* Setup = nullptr) {
        return {Engine, Registry, State, Values, Messages, Setup};
    }

    EngineState Engine;
    TPrmMemoryForms Forms;
    TParameterRegistry Registry;
    TApplicationState State;
    TProjectValues Values;
    RecordedMessages Messages;
};
