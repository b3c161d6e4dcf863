// The results of one system and of the project as numbers with their units:
// read from the engine once per calculation, after the system was calculated
// (CalculateSingleSystem), and formatted from here by the estimator's labels,
// the report's variables and the command-line tool's output. Reading never
// initialises the analysis again.
//
// Every figure compares the system's present method (flow-control index 3)
// with the drive (index 1). A system's figure is for one unit; a "Total"
// counts all its identical units. Energy is in kWh, CO2 in lbs (kg with metric
// units), money in the project's currency; the display units of each group
// (kWh or MWh, lbs or tons) travel with the numbers.
#pragma once

#include "engine/finance.h"
#include "engine/project_analysis.h"

#include <array>
#include <string>

class AppContext;

// The unit a group of values is shown in: the text after the number (with its
// leading blank) and what the values are divided by.
struct ResultUnit {
    std::string Suffix;
    double Divisor = 1;

    bool operator==(const ResultUnit&) const = default;
};

// " MWh" / 1000 above 1000 kWh when automatic units are on, else " kWh" / 1.
ResultUnit EnergyDisplayUnit(bool AutoPowerUnits, double ComparedKwh);
// " Ton(s)" and the ton (2000 lbs, or 1000 kg with metric units) above a ton,
// else the weight label ("lbs" or "kg") / 1.
ResultUnit WeightDisplayUnit(bool MetricUnits, const std::string& WeightLabel,
                             double ComparedWeight);

// The project-wide units and names every result text is written with.
struct ResultUnits {
    std::string CurrencySymbol; // "$", "€", ...
    std::string PowerUnit;      // "HP" or "kW": motor power and a rebate per motor power
    std::string WeightLabel;    // "lbs" or "kg": CO2
    std::string PressureUnit;   // of the minimum head
    bool MetricUnits = false;
    bool AutoPowerUnits = false;
    bool PowerKw = false;
    // Decimals of the rates as their parameters give them: 0.092 per kWh
    // stays 0.092 and a rate of 1.75 is not rounded to 2.
    int RateDecimals = 3, AlternateRateDecimals = 3, DemandChargeDecimals = 2,
        DemandRebateDecimals = 2;
};

// One figure per payback column 1..7 (index 0 unused): 1 the purchase, 2..6
// the years one to five, 7 the five years' total.
using PaybackColumns = std::array<double, PaybackColumnCount + 1>;

// One duty-cycle point.
struct DutyPointResult {
    bool Peak = false;       // costs the alternate rate
    int FlowPercent = 0;     // percent of full flow
    std::string Label;       // the point's own text
    int TimePercent = 0;     // share of the operating hours
    double HoursPerYear = 0; // the share of the year's hours
};

struct SystemResults {
    int Index = 0; // 1..SystemCount; 0: nothing read
    int ApplicationType = 0;
    int FlowControlCode = 0; // the present method, 0..4 as the file holds it
    int Systems = 1;         // identical units
    std::string Description; // the system's name as typed
    std::string Title;       // its name, or "System n" when it has none
    std::string Type;        // "Fan", "Pump", ...
    std::string FlowControl; // the present method's name ("" for none)
    std::string CatalogNumber;

    // The inputs the results pages repeat.
    double MinimumHead = 0;
    double MotorPower = 0; // in PowerUnit
    int Voltage = 0;
    double Fla = 0;
    double MotorEfficiency = 0;
    double EfficiencyLostPerRewind = 0;
    double TimesRewound = 0;
    double Rpm = 0;
    double DriveMotorEfficiency = 0;
    double InstallationCost = 0;
    double DrivePrice = 0;
    double MotorPrice = 0;
    double Rate = 0;
    double AlternateRate = 0;
    double DemandCharge = 0;
    double DemandRebate = 0;
    double MotorPowerRebate = 0;
    int MotorPowerRebatePer = 0;      // 0 per unit of motor power, 1 per system
    int MotorPowerRebateInterval = 0; // 0 yearly, 1 one-time
    bool HoursPerYearGiven = false;   // hours a year typed, not hours x days x weeks
    double HoursPerDay = 0;
    double DaysPerWeek = 0;
    double WeeksPerYear = 0;
    double HoursPerYear = 0; // as typed
    double YearHours = 0;    // the hours a year the engine counts with
    std::array<DutyPointResult, FlowPointCount> Points{};

    // A year of one unit and of all units.
    double OperatingHours = 0, OperatingHoursTotal = 0;
    double PresentEnergy = 0, PresentEnergyTotal = 0; // kWh
    double DriveEnergy = 0, DriveEnergyTotal = 0;
    double SavedEnergy = 0, SavedEnergyTotal = 0;
    double PresentCo2 = 0, PresentCo2Total = 0; // WeightLabel
    double DriveCo2 = 0, DriveCo2Total = 0;
    double SavedCo2 = 0, SavedCo2Total = 0;
    double SavedEnergyCost = 0, SavedEnergyCostTotal = 0; // currency
    double SavedDemandCharge = 0, SavedDemandChargeTotal = 0;
    double SavedCost = 0, SavedCostTotal = 0; // energy cost and demand charge
    double PaybackYears = 0;                  // 6: beyond five years; infinity: never
    double Co2PerKwh = 0;
    ResultUnit EnergyUnit; // of the energies, chosen by the present method's
    ResultUnit WeightUnit; // of the CO2 figures, likewise

    // The payback table, all identical units.
    PaybackColumns EquipmentCost{}, InstallationCostColumns{}, UtilityRebate{},
        SavedDemandChargeColumns{}, SavedEnergyCostColumns{}, NetCashFlow{}, ExpensesTotal{};
    double ExpensesFirstYear = 0; // one unit, year one

    TLifeCycleResult LifeCycle;

    // Layout of the pages that show the system.
    bool YearlyRebateRowVisible = false; // the yearly incentive's years 2 to 5
    bool FlowControlRowVisible = true;   // not for a cooling tower
    bool DailyHoursVisible = true;       // days and weeks rows
};

struct ProjectResults {
    int SystemCount = 0;
    double PresentEnergy = 0, DriveEnergy = 0, SavedEnergy = 0; // kWh, all systems
    double PresentCo2 = 0, DriveCo2 = 0, SavedCo2 = 0;
    double SavedEnergyCostFirstYear = 0;   // payback year one
    double SavedDemandChargeFirstYear = 0; // payback year one
    double SavedCost = 0;                  // a year
    double PaybackYears = 0;
    PaybackColumns EquipmentCost{}, InstallationCost{}, UtilityRebate{}, SavedDemandCharge{},
        Expenses{}, NetCashFlow{};
    double Incentive = 0;      // the utility's incentive for the project
    int IncentiveInterval = 0; // 0 yearly, 1 one-time
    int CarbonSelection = 0;   // the electricity source CO2 is counted for
    std::string CarbonSource;  // its name: "Coal", "Natural Gas", "Oil" or the user's
    bool CumulativePayback = true;
    ResultUnit EnergyUnit;
    ResultUnit WeightUnit;
    TLifeCycleResult LifeCycle;
};

struct ResultSet {
    ResultUnits Units;
    SystemResults System;
    ProjectResults Project;
};

// The display units of the project in App.
ResultUnits ReadResultUnits(const AppContext& App);
// System SystemIndex (already calculated) against its present method.
SystemResults ReadSystemResults(const AppContext& App, const ResultUnits& Units, int SystemIndex);
// The project's totals over every calculated system.
ProjectResults ReadProjectResults(const AppContext& App, const ResultUnits& Units);
// Both, for the system shown; Index 0 when SystemIndex names no system.
ResultSet ReadResults(const AppContext& App, int SystemIndex);
