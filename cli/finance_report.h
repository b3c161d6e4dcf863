// The life-cycle figures in the command-line tool's three forms of results.
#pragma once

#include "engine/finance.h"

#include <string>
#include <vector>

class JsonWriter;

// The "Finance" object: inputs, amounts, cash flows and figures; a figure
// that does not exist is null.
void WriteLifeCycleJson(JsonWriter& Json, const TLifeCycleResult& Result);

// The CSV columns, their header names and a row's fields (empty for a figure
// that does not exist); numbers in plain text with a full stop.
extern const char* const LifeCycleCsvHeader;
std::vector<std::string> LifeCycleCsvFields(const TLifeCycleResult& Result);

// One line for the readable summary.
// OneUnit: a system's figures, which are those of one of its identical units
// (the project's are of all systems).
std::string LifeCycleText(const TLifeCycleResult& Result, const std::string& Currency,
                          bool OneUnit);
