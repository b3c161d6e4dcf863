#include "app/app_context.h"

#include <utility>

namespace {

// Registers the parameters before the program setup is built (it takes its
// curves' default texts from the registry) and supplies the user's store when
// none was given.
std::unique_ptr<SettingsStore> PrepareStore(TParameterRegistry& registry,
                                            std::unique_ptr<SettingsStore> store) {
    registry.RegisterAll();
    return store ? std::move(store) : std::make_unique<SettingsStore>();
}

} // namespace

AppContext::AppContext(UserMessages& messages, std::unique_ptr<SettingsStore> store,
                       TPrmErrorHandler onRegistrationError)
    : Messages(messages), Registry(std::move(onRegistrationError)), Fields(Registry),
      Document(State, Engine.ProjectAnalysis, Registry), Store(PrepareStore(Registry, std::move(store))),
      Setup(Engine, Registry, Fields, State, *Store, Document), Results(*this) {}

TProjectFileContext AppContext::FileContext() {
    return {Engine, Registry, State, Document.FileValues(), Messages, &Setup};
}
