// The engine objects the program keeps for its whole run: the one project
// analysis with its 250 systems, and the two free records the system editor and
// the project file reader fill. The application creates one at start; tests
// create a fresh one each.
#pragma once

#include "engine/energy_system.h"
#include "engine/project_analysis.h"

class EngineState {
public:
    // Creates the objects with the program's start values.
    EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    TZelEnergySystem EditSystem;
    TZelEnergySystem ReaderSystem;
    TZelEnergyProjectAnalysis ProjectAnalysis;
};

// The project settings the program starts with: coal as fuel, a user-defined
// CO2 factor of 1 (the other factors stay 0 until the program setup writes
// them), the program's own calculation rules, the across-the-line curve at 1.0
// everywhere (all other curves 0 until the setup writes them), a power factor
// of 0.98, cumulative payback, hp, no incentive, one-time incentive interval,
// and every system a new default fan.
void ApplyStartValues(TZelEnergyProjectAnalysis& Project);
