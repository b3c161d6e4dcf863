// What `pennarow-cli evaluate` prints for an opened project, in its three
// forms: JSON with every query of the engine, CSV with the main results of each
// system and the project, and a readable summary.
#pragma once

#include "app/app_context.h"

#include <string>

// FileName is shown as the user gave it.
std::string evaluateJson(const AppContext& App, const std::string& FileName);
std::string evaluateCsv(const AppContext& App);
std::string evaluateText(const AppContext& App, const std::string& FileName);
