// The three forms of the results of an opened project: JSON with every query
// of the engine, CSV with the main results of each system and the project, and
// a readable summary.
#pragma once

#include "app/app_context.h"

#include <string>

// FileName is shown as the user gave it.
std::string JsonReport(const AppContext& App, const std::string& FileName);
std::string CsvReport(const AppContext& App);
std::string TextReport(const AppContext& App, const std::string& FileName);
