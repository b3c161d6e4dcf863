// A program's worth of project objects without any window: the engine, the
// parameter registry, the application state, the project's customer
// and utility values, and recorded messages. The command-line tool, the
// benchmarks, the fuzzer and the tests open and save projects on it.
#pragma once

#include "engine/engine_state.h"
#include "engine/parameter_registry.h"
#include "storage/project_file.h"
#include "storage/project_state.h"
#include "storage/user_messages.h"

struct THeadlessProject {
    explicit THeadlessProject(TPrmErrorHandler OnRegistrationError = nullptr)
        : Registry(std::move(OnRegistrationError)) {
        Registry.RegisterAll();
    }

    TProjectFileContext Context(TProjectSettingsReceiver* Setup = nullptr) {
        return {Engine, Registry, State, Values, Messages, Setup};
    }

    EngineState Engine;
    TParameterRegistry Registry;
    TApplicationState State;
    TProjectValues Values;
    RecordedMessages Messages;
};
