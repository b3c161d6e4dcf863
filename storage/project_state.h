// The state of the program that a project file reads and writes: the
// application's globals and the project's customer and utility values, held as
// texts and numbers. The window shows these values; the files and the
// command-line tool use them without any window.
#pragma once

#include "engine/finance.h"
#include "engine/parameter_registry.h"
#include "engine/zel_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int MaxRecentFiles = 4;

// A project is one system (a fan or a pump) or a plant of up to 250 systems.
// The numbers are the file's [PROJECT-TYPE] values.
enum class TProjectType : std::int32_t { SingleSystem = 0, MultiSystem = 1 };

// The customer block of a project (its first step): texts printed on the report.
struct TCustomerValues {
    std::string ProjectName;
    std::string Contact;
    std::string Company;
    std::string Title;
    std::string Address;
    std::string City;
    std::string State;
    std::string Zip;
    std::string Country;
    std::string AreaCode;
    std::string Telephone;
    std::string Fax;
    std::string Email;

    bool operator==(const TCustomerValues&) const = default;
};

// What a utility bills the demand in: kW, or kVA (the demand charge saved is
// then divided by the power factor).
enum class TDemandUnit : std::int32_t { Kw = 0, Kva = 1 };

// The utility values of a project (its second step), the same for every
// system: every system item of a file repeats them. Money is in the project's
// currency.
struct TUtilityValues {
    std::string Name;
    float Rate = 0;               // per kWh
    float AlternateRate = 0;      // per kWh at the points on the alternate (off-peak) rate
    float DemandCharge = 0;       // per kW or kVA of demand and month
    float DemandRebate = 0;       // one-time, per kW or kVA of demand saved
    float ProjectRebate = 0;      // the project's incentive
    bool IncentiveYearly = false; // the project's incentive is paid every year (else once)
    TDemandUnit DemandUnit = TDemandUnit::Kw;

    bool operator==(const TUtilityValues&) const = default;
};

// The utility values that are number fields of the second step, by their
// parameter (rate, alternate rate, demand charge, demand rebate, project
// rebate); nullptr for any other parameter.
float* UtilityParameterValue(TUtilityValues& Utility, int Parameter);
bool IsUtilityParameter(int Parameter);
inline constexpr int UtilityParameters[] = {
    Prm(TParameter::Rate), Prm(TParameter::AlternateRate), Prm(TParameter::DemandCharge),
    Prm(TParameter::DemandRebate), Prm(TParameter::ProjectRebate)};
// The utility values a project starts with before any is entered: the
// built-in defaults of their fields.
TUtilityValues DefaultUtilityValues();

// The project's settings: the units it is worked in, its currency, the carbon
// factors and the efficiency curves its systems are computed with. A project
// file carries them in its leading sections; without a project they are the
// user's preferences.
struct TProjectSettings {
    bool PowerKw = false;          // motor power in kW (else hp)
    bool MetricUnits = false;      // kPa and kg (else ft wg and lbs)
    std::int32_t CurrencyMode = 1; // 0 Euro, 1 Dollar, 2 Pound Sterling, 3 CustomCurrency
    std::string CustomCurrency;
    std::int32_t CarbonSelection = 0; // the factor applied: 0 coal, 1 gas, 2 oil, 3 user defined
    std::string CarbonTitle;          // the user-defined source's name
    // CO2 per kWh, in the weight unit the project shows (lbs, or kg when metric).
    std::array<double, CarbonFactorCount> CarbonFactors{};
    double DriveEfficiency = 0; // percent, the drive's at every flow
    // Percent of full-flow power at 100 % .. 10 % flow, by TEfficiencyType: the
    // outlet damper, inlet vane, throttling valve and custom curves (the entries
    // of the drive and of no curve stay unused).
    std::array<TEfficiencyCurve, EfficiencyTypeCount> Curves{};
    bool Custom1Selected = false;
    bool Custom2Selected = false;
    std::string Custom1Title = "Custom 1";
    std::string Custom2Title = "Custom 2";

    bool operator==(const TProjectSettings&) const = default;
};

// The curves a project file carries, in the order of its sections.
inline constexpr std::array<TEfficiencyType, 5> ProjectFileCurves = {
    vetOutletDamper, vetInletVane, vetThrottlingValve, vetCustom1, vetCustom2};

// The settings of a run without preferences: the fields' built-in defaults.
TProjectSettings DefaultProjectSettings();

// The values of a project that are not a system's: what the project file's
// leading sections and the utility keys of its system items hold.
struct TProjectValues {
    TCustomerValues Customer;
    TUtilityValues Utility;
    TLifeCycleInputs LifeCycle; // repeated in every system item, as the utility values
    TProjectSettings Settings = DefaultProjectSettings();

    bool operator==(const TProjectValues&) const = default;
};

// The program-wide variables of one run. SystemCount is the project
// analysis's; everything else lives here.
struct TApplicationState {
    bool ProjectActive = false;
    bool ProjectModified = false;
    std::string ProjectFileName;
    bool ProjectTextsUtf8 = false; // the project's file held its texts in UTF-8
    TProjectType ProjectType = TProjectType::SingleSystem;
    std::array<std::int32_t, 251> SystemOrder{}; // 1..250: system indices in tree order
    bool ProjectSettingsActive = false;
    bool OpenExistingProject = false;
    bool NewProjectPending = false;
    std::int32_t NewProjectApplicationType = 0;
    std::array<std::string, MaxRecentFiles + 1> RecentFiles; // 1..4, newest first
    std::int32_t CurrencyMode = 1; // 0 Euro, 1 Dollar, 2 Pound Sterling, 3 user text
    std::string CustomCurrency;
    std::string CurrencySymbol = "$";
    std::string CurrencySubunit = "Cents";
    bool MetricUnits = false;
    bool AutoPowerUnits = false;
    std::string Custom1Title = "Custom 1";
    std::string Custom2Title = "Custom 2";
    bool Custom1Selected = false;
    bool Custom2Selected = false;
    std::string CarbonFootprintTitle;
    bool ShowIntroScreen = true;
    bool ShowCustomerInfo = true;
    std::vector<std::string> CommandLineFiles; // absolute paths, in the command line's order
    bool FirstStart = false;
    std::string ProgramPath;
    std::string TempFolder;
    bool SuppressDutyCycleMessage = false;
};

// SystemOrder 1..Count in plain index order, as a tree without reordering has it.
void SetSystemOrderByIndex(TApplicationState& State, int Count);
