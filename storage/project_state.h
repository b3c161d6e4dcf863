// The state of the program that a project file reads and writes: the
// application's globals, the customer and utility record a file is read into,
// and the texts and choices the estimator shows on its first two steps. The
// numbers of those steps (rates, demand charge, rebate) are parameter fields of
// the registry. The window shows these values; the files and the command-line
// tool use them without any window.
#pragma once

#include "engine/finance.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int MaxRecentFiles = 4;

// A project is one system (a fan or a pump) or a plant of up to 250 systems.
// The numbers are the file's [PROJECT-TYPE] values.
enum class TProjectType : std::int32_t { SingleSystem = 0, MultiSystem = 1 };

// Customer and utility data as read from a project file; the estimator takes
// it over after a load.
struct CustomerInfo_Rec {
    std::string Address;
    float Alternate_Rate = 0;
    std::string City;
    std::string Company;
    std::string Contact;
    std::string Country;
    float Demand_Charge = 0;
    float Demand_Rebate = 0;
    std::string E_Mail;
    std::string Fax_Num;
    std::int32_t Kw_Kva = 0; // 0 kW, 1 kVA
    std::string Project;
    std::int32_t Project_Type = -1; // -1 none, 0 single-system, 1 multi-system
    std::string State;
    std::string Tel_Area;
    std::string Tel_Num;
    std::string Title;
    std::uint16_t Utility_IncentiveRebateInterval = 1; // 1 one-time, 0 yearly
    float Utility_MotorPowerRebate = 0;
    std::uint16_t Utility_MotorPowerRebateInterval = 1;
    std::int32_t Utility_MotorPowerRebatePer = 0;
    std::string Utility_Name;
    float Utility_Rate = 0;
    float Utility_Rebate = 0;
    std::string Zip;
    TLifeCycleInputs LifeCycle; // the last system item's, as the utility values
};

// Empty texts, zero amounts, no project type, kW, one-time intervals, rebate
// per unit of motor power.
void ClearCustomerInfo(CustomerInfo_Rec& Info);

// The texts and choices of the estimator's customer and utility steps.
struct TWorkspaceFields {
    std::string ProjectName;
    std::string ContactFor;
    std::string CompanyFor;
    std::string TitleFor;
    std::string AddressFor;
    std::string CityFor;
    std::string StateFor;
    std::string ZipFor;
    std::string CountryFor;
    std::string AreaCodeFor;
    std::string TelFor;
    std::string FaxFor;
    std::string EmailFor;
    std::string UtilityName;
    std::int32_t KvaKw = 0;       // demand charge unit chosen: 0 "kW", 1 "kVA", -1 none
    bool IncentiveYearly = false; // project incentive "Yearly" (else "One-time")
    TLifeCycleInputs LifeCycle;   // the project's life, discount rate and price escalation
};

// The program-wide variables of one run. SystemCount is the project
// analysis's; everything else lives here.
struct TApplicationState {
    bool ProjectActive = false;
    bool ProjectModified = false;
    std::string ProjectFileName;
    TProjectType ProjectType = TProjectType::SingleSystem;
    std::int32_t CurrentSystemIndex = 0;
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
    CustomerInfo_Rec CustomerInfo;
    std::string CommandLineFile;
    bool FirstStart = false;
    std::string ProgramPath;
    std::string TempFolder;
    bool SuppressDutyCycleMessage = false;
};

// SystemOrder 1..Count in plain index order, as a tree without reordering has it.
void SetSystemOrderByIndex(TApplicationState& State, int Count);
