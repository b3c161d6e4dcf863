// The figures of an opened and calculated project that the workbook and the
// roll-up show: per system in the order of the systems tree, and for the
// project. Each is the same figure of the results (app/system_results.h) that
// the command-line tool's evaluate prints, so a spreadsheet and evaluate agree
// to the last digit.
#pragma once

#include "app/app_context.h"
#include "engine/finance.h"

#include <string>
#include <vector>

// The second estimate of the drive, with static head and minimum speed.
struct StaticHeadFigures {
    bool Shown = false; // a static share or a minimum speed above 0
    double SharePercent = 0;
    double MinimumSpeedPercent = 0;
    double VfdEnergy = 0;   // kWh per year
    double SavedEnergy = 0; // kWh per year, against the present method
    double SavedCost = 0;   // per year
    double SimplePayback = 0;
};

struct SystemFigures {
    int Index = 0; // the engine's system index
    std::string Name;
    std::string Application;   // "Fan System", ...
    std::string PresentMethod; // the flow control the drive replaces
    int Units = 1;             // identical systems
    double MotorPower = 0;     // in the project's power unit
    double HoursPerYear = 0;
    // Energy per year (kWh), money per year, CO2 per year; all identical systems.
    double VfdEnergy = 0;
    double PresentEnergy = 0;
    double SavedEnergy = 0;
    double SavedCost = 0;
    double SavedDemandCharge = 0;
    double Investment = 0;    // drive and installation of all identical systems
    double SimplePayback = 0; // years; infinite when the drive saves nothing
    double SavedCo2 = 0;
    TLifeCycleResult LifeCycle; // one of the identical systems, as its payback table
    // The drive with static head (all identical systems), when the system has it.
    StaticHeadFigures StaticHead;
};

struct ProjectFigures {
    std::string Name;
    std::string PowerUnit;  // "HP" or "kW"
    std::string WeightUnit; // of CO2
    std::string Currency;   // the symbol
    int Units = 0;          // all identical systems of all systems
    double VfdEnergy = 0;
    double PresentEnergy = 0;
    double SavedEnergy = 0;
    double SavedCost = 0;
    double SavedDemandCharge = 0;
    double Investment = 0;
    double SimplePayback = 0;
    double SavedCo2 = 0;
    TLifeCycleResult LifeCycle;
    StaticHeadFigures StaticHead;       // Shown when any system has static head
    std::vector<SystemFigures> Systems; // tree order
};

// The present method of every system sits at FC 3.
inline constexpr int PresentMethodIndex = 3;

// The project's systems in tree order (a single-system project: its first).
std::vector<int> SystemsInTreeOrder(const AppContext& App);

ProjectFigures CollectProjectFigures(const AppContext& App);
