// The estimator's pages other than Step 3: the introduction panel, Step 1
// (customer), Step 2 (utility, with the demand charges), Step 4 (the
// estimation overview and the system calculation with their result labels).
// Step 5 is its own class (workspace/report_step_page.h). Each builder makes named controls;
// the window finds them by name, as the tests do.
#pragma once

#include "storage/project_state.h"

#include <string>
#include <vector>

class ParameterEdit;
class QWidget;

QWidget* CreateIntroPanel();
QWidget* CreateCustomerPage();
QWidget* CreateUtilityPage(std::vector<ParameterEdit*>& Edits);
QWidget* CreateEstimationPage();

// The Step 1 fields in their order, and their lengths.
struct CustomerField {
    const char* Name;
    int Length;
    std::string TCustomerValues::*Value; // the project value the field shows
};
inline constexpr CustomerField CustomerFields[] = {
    {"ProjectName", 45, &TCustomerValues::ProjectName},
    {"ContactFor", 45, &TCustomerValues::Contact},
    {"TitleFor", 25, &TCustomerValues::Title},
    {"CompanyFor", 45, &TCustomerValues::Company},
    {"AddressFor", 45, &TCustomerValues::Address},
    {"CityFor", 45, &TCustomerValues::City},
    {"StateFor", 2, &TCustomerValues::State},
    {"ZipFor", 10, &TCustomerValues::Zip}, // "12345-6789", "SW1A 1AA"
    {"CountryFor", 45, &TCustomerValues::Country},
    {"AreaCodeFor", 6, &TCustomerValues::AreaCode}, // "(0)20", "+44 20"
    {"TelFor", 25, &TCustomerValues::Telephone},
    {"FaxFor", 25, &TCustomerValues::Fax},
    {"EmailFor", 45, &TCustomerValues::Email},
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
