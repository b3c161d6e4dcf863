// Finds and loads the estimator's library (see estimator_library.h).
#pragma once

#include "shell/estimator_library.h"

#include <QString>

#include <memory>

// Loads the library (beside the program, or in the private library folder of
// an installed one) and makes its object. Error receives the reason when it
// cannot, in words for the user.
std::unique_ptr<EstimatorLibrary> LoadEstimatorLibrary(AppContext& App, QWidget& Owner,
                                                       EstimatorHooks Hooks, QString& Error);
