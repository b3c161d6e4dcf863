// The texts of the results: the one place a result becomes the text the
// estimator's labels, the Step 3 summary and the report show. Each text is
// made from the numbers of one run (ResultSet, app/system_results.h) when it
// is shown; nothing keeps texts between runs.
//
// The units of each value group travel with the numbers: one item can read
// kWh after one run and MWh after the next.
#pragma once

#include "app/system_results.h"

#include <cstdint>
#include <string>

// What a result label or a report variable shows, named as the result it
// shows (GLOSSARY.md, Results). "Total" counts all identical units of the
// system; "Project" is the sum over the project's systems; "YearN" is payback
// year N, "FiveYears" the payback table's total.
enum class ResultItem : std::uint8_t {
    // The system's inputs, as the pages repeat them.
    Title,
    Type,
    FlowControlCaption, // "Flow Control:", or nothing for a system without a method name
    FlowControl,
    CatalogNumber,
    Systems,
    MotorPower,
    MotorEfficiency,
    EfficiencyLostPerRewind,
    TimesRewound,
    Fla,
    Rpm,
    Voltage,
    MotorPrice,
    DrivePrice,
    InstallationCost,
    DriveMotorEfficiency,
    MinimumHead,
    HoursCaption, // "Hours per Day:" or "Hours per Year:"
    Hours,        // the hours a day, or the hours a year when those were typed
    DaysPerWeek,
    WeeksPerYear,
    Rate,
    AlternateRate,
    DemandCharge,
    DemandRebate,
    MotorPowerRebate,
    // The system's year.
    OperatingHours,
    OperatingHoursTotal,
    PresentEnergy,
    PresentEnergyTotal,
    DriveEnergy,
    DriveEnergyTotal,
    SavedEnergy,
    SavedEnergyTotal,
    PresentCo2,
    PresentCo2Total,
    DriveCo2,
    DriveCo2Total,
    SavedCo2,
    SavedCo2Total,
    SavedEnergyCost,
    SavedEnergyCostTotal,
    SavedDemandCharge,
    SavedDemandChargeTotal,
    SavedCost,
    SavedCostTotal,
    PaybackYears, // blue, or red when never paid back
    // The system's payback table, all identical units; each row's years follow
    // one another (paybackYearItem).
    EquipmentCostYear1,
    EquipmentCostFiveYears,
    InstallationCostYear1,
    InstallationCostFiveYears,
    UtilityRebateYear1,
    UtilityRebateYear2,
    UtilityRebateYear3,
    UtilityRebateYear4,
    UtilityRebateYear5,
    UtilityRebateFiveYears,
    SavedDemandChargeYear1,
    SavedDemandChargeYear2,
    SavedDemandChargeYear3,
    SavedDemandChargeYear4,
    SavedDemandChargeYear5,
    SavedDemandChargeFiveYears,
    SavedEnergyCostYear1,
    SavedEnergyCostYear2,
    SavedEnergyCostYear3,
    SavedEnergyCostYear4,
    SavedEnergyCostYear5,
    SavedEnergyCostFiveYears,
    NetCashFlowYear1,
    NetCashFlowYear2,
    NetCashFlowYear3,
    NetCashFlowYear4,
    NetCashFlowYear5,
    NetCashFlowFiveYears,
    ExpensesFirstYear, // one unit
    ExpensesYear1,
    ExpensesFiveYears,
    // The project.
    ProjectPresentEnergy,
    ProjectDriveEnergy,
    ProjectSavedEnergy,
    ProjectPresentCo2,
    ProjectDriveCo2,
    ProjectSavedCo2,
    ProjectSavedEnergyCost,
    ProjectSavedDemandCharge,
    ProjectSavedCost,
    ProjectPaybackYears, // blue, or red when never paid back
    ProjectEquipmentCost,
    ProjectInstallationCost,
    ProjectUtilityRebate,
    ProjectSavedDemandChargeFiveYears,
    ProjectExpenses,
    ProjectIncentive,
    // Sentences and captions made from the results.
    PaybackMode, // cumulative or not
    Co2Sentence, // the electricity source and its CO2 per kWh
    WeightUnits, // English or metric
};

// The years of a payback row follow one another.
static_assert(static_cast<int>(ResultItem::UtilityRebateYear5) ==
              static_cast<int>(ResultItem::UtilityRebateYear1) + 4);
static_assert(static_cast<int>(ResultItem::SavedDemandChargeYear5) ==
              static_cast<int>(ResultItem::SavedDemandChargeYear1) + 4);
static_assert(static_cast<int>(ResultItem::SavedEnergyCostYear5) ==
              static_cast<int>(ResultItem::SavedEnergyCostYear1) + 4);
static_assert(static_cast<int>(ResultItem::NetCashFlowYear5) ==
              static_cast<int>(ResultItem::NetCashFlowYear1) + 4);

inline constexpr int kResultItemCount = static_cast<int>(ResultItem::WeightUnits) + 1;

// The item of payback year Year (1..5) in the row that begins with FirstYear
// (a ...Year1 item with five years).
constexpr ResultItem paybackYearItem(ResultItem firstYear, int year) {
    return static_cast<ResultItem>(static_cast<int>(firstYear) + year - 1);
}

// What a result reads while there are no results (before the first run and
// after the results were cleared).
inline constexpr const char* kNotAvailableText = "N/A";

// The text of Item for the results R.
std::string ResultText(const ResultSet& R, ResultItem Item);

// Font colour of a result text. WindowText is the label's normal colour; only
// the payback times are ever given another.
enum class ResultColor : std::uint8_t { WindowText, Red, Blue };
// 0xRRGGBB of an explicit colour (WindowText answers black).
std::uint32_t ResultColorRgb(ResultColor Color);
// Red for a payback time that is never reached, blue for any other; the normal
// colour for every item that is no payback time.
ResultColor resultColor(const ResultSet& r, ResultItem item);

// One row of the Step 3 summary's duty-cycle table, of point 1..10.
struct DutyCycleRowTexts {
    std::string RateType; // "Off-Peak/Alternate" or "Normal"
    std::string FlowPercent;
    std::string FlowPercentLabel;
    std::string FlowTime;
};
DutyCycleRowTexts dutyCycleRowTexts(const SystemResults& system, int point);

// The payback time as the payback items show it: "Never" for infinity,
// "> 5 Years" for exactly 6, "Immediately" for 0, else the years with three
// decimals and " Years".
std::string PaybackTimeText(double Years);
// The texts of the values; numbers use the user's separators.
// Whole units of Value / Unit.Divisor followed by Unit.Suffix (which carries
// its own blank): energies and hours.
std::string EnergyText(double Value, const ResultUnit& Unit);
// Value / Unit.Divisor with two decimals followed by Unit.Suffix: CO2.
std::string WeightText(double Value, const ResultUnit& Unit);
// Prefix (the currency and a blank) and Value without decimals.
std::string MoneyText(const std::string& Prefix, double Value);
// Prefix and Value with Decimals, its parameter's: 0.092 per kWh stays 0.092.
std::string RateText(const std::string& Prefix, int Decimals, double Value);
// Number with one decimal when Value has a fraction, else none; "Prefix "
// before and " Suffix" after when given.
std::string GeneralValueText(const std::string& Prefix, const std::string& Suffix, double Value);
// "Yearly" for 0, "One-time" for 1, nothing otherwise.
std::string RebateIntervalCaption(int Interval);
// "per " and the power unit (Per 0) or "system" (Per 1).
std::string RebatePerText(int Per, const std::string& PowerUnit);
