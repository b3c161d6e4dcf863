// The estimator's pages that are built by functions: Step 2 (utility, with the demand charges) and
// Step 4 (the estimation overview and the system calculation with their result labels). The
// introduction panel and Steps 1 and 5 are classes of their own
// (intro_panel.h, customer_step_page.h, report_step_page.h). Each
// builder makes named controls; the window finds them by name, as the tests do.
#pragma once

#include "storage/project_state.h"

#include <string>
#include <vector>

class ParameterEdit;
class QWidget;

QWidget* CreateUtilityPage(std::vector<ParameterEdit*>& Edits);
QWidget* CreateEstimationPage();

// The six graph buttons: object name stem and caption.
struct GraphButton {
    const char* Name;
    const char* Caption;
    int Tab; // tab of the system graph view
};
inline constexpr GraphButton GraphButtons[] = {
    {"DutyCycleGraph", "&Duty Cycle", 0},         {"PaybackGraph", "&Payback", 1},
    {"PowerRequired", "Power &Required", 2},      {"AnnualEnergy", "Energy &Usage", 3},
    {"AnnualSavingsGraph", "Energy &Savings", 4}, {"Co2Savings2", "&CO2 Emissions", 5},
};
// The names of the buttons on the system calculation page end in this.
inline constexpr const char* SystemCalculationSuffix = "_SystCalc";
