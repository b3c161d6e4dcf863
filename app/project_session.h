// Opening a project and running the calculation of one system, the way the
// program does it, without any window: the main window and the command-line
// tool both go through here.
#pragma once

#include "app/app_context.h"

#include <string>

// Checks and loads FileName as the active project: the file must pass the
// reader's Check, then load with the project's settings in force. The customer
// data goes into the estimator's fields, and a project that is not
// multi-system keeps only its system 1. On a failed load the stored
// preferences come back. False when nothing was opened; the user has been told
// why, and after opening which values were read as 0.
bool OpenProjectData(AppContext& App, const std::string& FileName);

// The utility values of the estimator's Step 2 belong to the project but are
// stored per system: commits the rate, alternate rate, demand charge, demand
// rebate and project rebate fields into their parameters, sets the project's
// incentive and its interval, and gives system SystemIndex the rates, demand
// charge, demand rebate and kW/kVA choice.
void ApplyProjectUtilityValues(AppContext& App, int SystemIndex);

// Brings the project's utility values into the system and initialises its
// analysis with the project's curves and settings. False for an invalid index.
bool CalculateSingleSystem(AppContext& App, int SystemIndex);
