// The result tables as rows of numbers: the five-year payback of the shown
// system, its duty cycle, and the overview of all systems of the project. Each
// can be written as tab-separated text that pastes into a spreadsheet as cells:
// numbers without thousands separators, with the user's decimal separator,
// units in the header row.
#pragma once

#include "engine/finance.h"

#include <limits>
#include <string>
#include <vector>

class AppContext;
class ShownResults;

// One system in the project overview.
struct ProjectTableRow {
    int SystemIndex = 0;
    std::string Title;
    std::string Type;
    std::string FlowControl;
    double MotorPower = 0;  // in the project's power unit, per system
    int Systems = 0;        // identical systems
    double SavedEnergy = 0; // kWh per year, all identical systems
    double SavedCost = 0;   // currency per year, all identical systems
    double PaybackYears = std::numeric_limits<double>::infinity(); // 6: more than five
    std::string PaybackText;                                       // as the payback field shows it
    double SavedCo2 = 0; // weight per year in the weight unit, all identical systems
    // Over the drive's life: net present value, internal rate of return,
    // discounted payback and savings-to-investment ratio of one of the
    // identical systems, as its payback table is.
    TLifeCycleResult LifeCycle;
    // The drive with static head (equal to the above without static head).
    double StaticHeadSavedCost = 0;
    double StaticHeadPaybackYears = std::numeric_limits<double>::infinity();
};

struct ProjectTable {
    std::vector<ProjectTableRow> Rows; // in the order of the systems tree
    std::string PowerUnit;             // "HP" or "kW"
    std::string CurrencySymbol;
    std::string WeightLabel; // "lbs" or "kg"
    TLifeCycleInputs LifeCycle;
    bool StaticHead = false; // some system has static head: two more columns
    std::vector<std::string> Headers() const;
};

// Calculates every system of the project (without changing any input) and
// lists them in tree order. A system that cannot be calculated is left out.
ProjectTable BuildProjectTable(AppContext& App);

// The rows in the order given (as sorted on screen); a figure that does not
// exist ("Never", "none") leaves its number cell empty.
std::string ProjectTableTsv(const ProjectTable& Table);
// The five-year payback analysis of the shown system (all identical systems):
// savings, rebates, costs and the net cash flow per year and over five years.
// Those of the last run (also after a clear); empty before any run.
std::string PaybackTableTsv(const ShownResults& Results);
// The duty cycle of the shown system as its summary rows show it (the last
// run's, also after a clear); only the header before any run.
std::string DutyCycleTsv(const ShownResults& Results);

// A number as a spreadsheet cell in the user's locale: no grouping.
std::string CellNumber(double Value, int Decimals);
