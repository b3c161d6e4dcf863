// The estimator's pages other than Step 3: the introduction panel, Step 1
// (customer), Step 2 (utility, with the demand charges), Step 4 (the
// estimation overview and the system calculation with their result labels),
// Step 5 (report). Each builder makes named controls;
// the window finds them by name, as the tests do.
#pragma once

class ParameterEdit;
class QWidget;

#include <vector>

QWidget* CreateIntroPanel();
QWidget* CreateCustomerPage();
QWidget* CreateUtilityPage(std::vector<ParameterEdit*>& Edits);
QWidget* CreateEstimationPage();
QWidget* CreateReportPage();

// The Step 1 fields in their order, and their lengths.
struct CustomerField {
    const char* Name;
    int Length;
};
inline constexpr CustomerField CustomerFields[] = {
    {"ProjectName", 45}, {"ContactFor", 45}, {"TitleFor", 25}, {"CompanyFor", 45},
    {"AddressFor", 45},  {"CityFor", 45},    {"StateFor", 2},  {"ZipFor", 5},
    {"CountryFor", 45},  {"AreaCodeFor", 3}, {"TelFor", 25},   {"FaxFor", 25},
    {"EmailFor", 45},
};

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
