// The analysis of one system: for the drive (FC 1), the across-the-line
// reference (FC 2) and the system's present flow-control method (FC 3), the
// shaft and electrical power at each duty-cycle point, the hours, energy and
// cost per year, what the drive saves in energy, money, demand charge and CO2,
// and a five-year payback table.
//
// Every table is computed lazily for all seven FC at once on its first query
// and cached until an input that matters changes (the record's change
// notification clears the whole cache).
#pragma once

#include "engine/efficiency.h"
#include "engine/energy_system.h"
#include "engine/static_head.h"
#include "engine/zel_types.h"

#include <bitset>
#include <cstdint>
#include <functional>

// The cache flags: each guards one field of the result records for every FC.
enum TZelEnergySystemAnalysisValue : std::uint8_t {
    savOperatingTimePerYear,
    savFlowPercent_FlowTime,
    savFlowPercent_OperatingTimePerYear,
    savFlowPercent_FlowPercent,
    savFlowPercent_ShaftPower,
    savFlowPercent_OperatingPowerRequired,
    savFlowPercent_OperatingCostPerHour,
    savFlowPercent_OperatingCostPerYear,
    savFlowPercent_OperatingPowerPerYear,
    savFlowControl_OperatingCostPerYear,
    savFlowControl_OperatingPowerPerYear,
    savFlowControl_SavedPowerRequiredMinimum,
    savFlowControl_SavedUtilityDemandChargePerYear,
    savFlowControl_EarnedUtilityDemandChargeRebate,
    savFlowControl_SavedOperatingCostPerYear,
    savFlowControl_SavedOperatingPowerPerYear,
    savFlowControl_SavedCostPerYear,
    savEquipmentCost,
    savInstallationCost,
    savUtilityMotorPowerRebate,
    savPaybackPerYear_SavedOperatingCost,
    savPaybackPerYear_EquipmentCost,
    savPaybackPerYear_InstallationCost,
    savPaybackPerYear_SavedUtilityDemandCharge,
    savPaybackPerYear_UtilityRebate,
    savPaybackPerYear_Expenses,
    savPaybackPerYear_Savings,
    savPaybackPerYear_Payback,
    savFlowControl_PaybackTime,
    savCo2WeightPerPower,
    savFlowControl_Co2WeightPerYear,
    savFlowControl_SavedCo2WeightPerYear,
    savFlowPercent_Co2WeightPerYear,
    savFlowPercent_SavedOperatingPowerPerYear,
    savPaybackPerYear_SavedCost,
    savPaybackPerYear_CumulativePayback,
};
inline constexpr int SystemAnalysisValueCount = savPaybackPerYear_CumulativePayback + 1;
using TZelEnergySystemAnalysisValues = std::bitset<40>;

// Payback columns: 1 the purchase, 2..6 operating years one to five, 7 the total.
inline constexpr int PaybackPurchaseColumn = 1;
inline constexpr int PaybackFirstYear = 2;
inline constexpr int PaybackLastYear = 6;
inline constexpr int PaybackTotalColumn = 7;
inline constexpr double PaybackOperatingYears = 5;

// Rebate interval codes of the system's motor power rebate and the project's incentive.
inline constexpr int RebateYearly = 0;
inline constexpr int RebateOneTime = 1;

struct TFlowPercentResults {
    double Co2WeightPerYear = 0;
    double FlowPercent = 0;
    double FlowTime = 0;
    double OperatingCostPerHour = 0;
    double OperatingCostPerYear = 0;
    double OperatingPowerPerYear = 0;
    double OperatingPowerRequired = 0;
    double OperatingTimePerYear = 0;
    double SavedOperatingPowerPerYear = 0;
    double ShaftPower = 0;
};

struct TPaybackYearResults {
    double CumulativePayback = 0;
    double EquipmentCost = 0;
    double Expenses = 0;
    double InstallationCost = 0;
    double Payback = 0;
    double SavedCost = 0;
    double SavedOperatingCost = 0;
    double SavedUtilityDemandCharge = 0;
    double Savings = 0;
    double UtilityRebate = 0;
};

struct TFlowControlResults {
    double Co2WeightPerYear = 0;
    double EarnedUtilityDemandChargeRebate = 0;
    TZelFixedArray<TFlowPercentResults, FlowPointCount> FlowPercent;
    double OperatingCostPerYear = 0;
    double OperatingPowerPerYear = 0;
    TZelFixedArray<TPaybackYearResults, PaybackColumnCount> PaybackPerYear;
    double PaybackTime = 0;
    double SavedCo2WeightPerYear = 0;
    double SavedCostPerYear = 0;
    double SavedOperatingCostPerYear = 0;
    double SavedOperatingPowerPerYear = 0;
    double SavedPowerRequiredMinimum = 0;
    double SavedUtilityDemandChargePerYear = 0;
};

// Efficiency per FC and point; point 1 is 100 % flow, point 10 is 10 % flow.
using TZelEfficiencyTable =
    TZelFixedArray<TZelFixedArray<double, FlowPointCount>, FlowControlCount>;

// The drive's figures with static head and minimum speed: one set per system,
// compared with the present method (FC 3).
struct TStaticHeadPointResults {
    TStaticHeadPoint Model;            // speed, at-minimum mark, head, shaft power ratio
    double ShaftPower = 0;             // hp
    double OperatingPowerRequired = 0; // kW
    double OperatingPowerPerYear = 0;  // kWh
    double OperatingCostPerYear = 0;
};

struct TStaticHeadResults {
    TZelFixedArray<TStaticHeadPointResults, FlowPointCount> FlowPercent;
    double OperatingPowerPerYear = 0;
    double OperatingCostPerYear = 0;
    double SavedOperatingPowerPerYear = 0;
    double SavedOperatingCostPerYear = 0;
    double SavedPowerRequiredMinimum = 0;
    double SavedUtilityDemandChargePerYear = 0;
    double EarnedUtilityDemandChargeRebate = 0;
    double SavedCostPerYear = 0;
    TZelFixedArray<TPaybackYearResults, PaybackColumnCount> PaybackPerYear;
    double PaybackTime = 0;
    double Co2WeightPerYear = 0;
    double SavedCo2WeightPerYear = 0;
};

// The project's settings handed to a system.
struct TZelEnergySystemAnalysisSettings {
    std::int32_t Carbon_Foot_Print_Selection = 0;
    double Cfp_Lbs = 0;
    double Cfp_Lbs1 = 0;
    double Cfp_Lbs2 = 0;
    double Cfp_Lbs3 = 0;
    TZelCompatibilityMode CompatibilityMode = bcmZelwood;
    TZelEfficiencyTable Efficiency;
    double Kva_Conversion = 0;
    bool L3s = false;
    bool Power_Kw_Selected = false;
};

struct TZelEnergySystemAnalysisParameters {
    double Co2WeightPerPower = 0;
    double EquipmentCost = 0;
    TZelFixedArray<TFlowControlResults, FlowControlCount> FlowControl;
    double InstallationCost = 0;
    TZelEnergySystemAnalysisSettings Settings;
    std::int32_t OperatingTimePerYear = 0;
    double UtilityMotorPowerRebate = 0;
};

// Payback time in years from a cumulative payback table: infinity when nothing
// is saved per year, 0 when the purchase column (c1) already pays, 6 when five
// operating years (c6) do not, else the net investment over the average yearly gain.
double PaybackTimeFromTable(double savedCostPerYear, double c1, double c6);

class TZelEnergySystemAnalysis;
using TZelEnergySystemAnalysisResetEvent = std::function<void(TZelEnergySystemAnalysis* Sender)>;

class TZelDebugLog;

class TZelEnergySystemAnalysis : public TZelEnergySystem {
public:
    TZelEnergySystemAnalysis();
    explicit TZelEnergySystemAnalysis(bool& Success);
    ~TZelEnergySystemAnalysis() override;

    // The own life-cycle state (the record's state is separate).
    TZelClassState AnalysisState() const { return m_bcsClassState; }

    // Sets every field of Settings to 0, false or bcmZelwood.
    static void Clear(bool& Success, TZelEnergySystemAnalysisSettings& Settings);
    using TZelEnergySystem::Clear;

    // Takes over the project's settings; keeps the cache when nothing differs.
    void Initialize(bool& Success, const TZelEnergySystemAnalysisSettings& Settings);
    const TZelEnergySystemAnalysisSettings& Settings() const { return m_bepParameters.Settings; }

    void SetOnReset(TZelEnergySystemAnalysisResetEvent Handler) { m_evtReset = std::move(Handler); }
    bool IsCalculated(int Value) const;
    void SetCalculated(int Value);

    // The analysis's own change listener, registered first on itself.
    void SystemChanged(TZelEnergySystem* Sender, TZelEnergySystemValue ValueChanged);

    // ---- operating power and energy ----
    double OperatingTimePerYear() const;
    double OperatingTimePerYearTotal() const;
    bool FlowControl_IsAcrossTheLine(int FC) const;
    double FlowPercent_FlowPercent(int FC, int Point) const;
    double FlowPercent_FlowTime(int FC, int Point) const;
    double FlowPercent_OperatingTimePerYear(int FC, int Point) const;
    double FlowPercent_Efficiency(int FC, int Point) const;
    double FlowPercent_ShaftPower(int FC, int Point) const;
    double FlowPercent_OperatingPowerRequired(int FC, int Point) const;
    double FlowPercent_OperatingPowerRequiredTotal(int FC, int Point) const;
    double FlowPercent_OperatingPowerPerYear(int FC, int Point) const;
    double FlowPercent_OperatingPowerPerYearTotal(int FC, int Point) const;
    double FlowPercent_OperatingCostPerHour(int FC, int Point) const;
    double FlowPercent_OperatingCostPerYear(int FC, int Point) const;
    double FlowPercent_SavedOperatingPowerPerYear(int FC, int Point) const;
    double FlowPercent_SavedOperatingPowerPerYearTotal(int FC, int Point) const;
    double FlowControl_OperatingCostPerYear(int FC) const;
    double FlowControl_OperatingPowerPerYear(int FC) const;
    double FlowControl_OperatingPowerPerYearTotal(int FC) const;
    double FlowControl_SavedOperatingPowerPerYear(int FC) const;
    double FlowControl_SavedOperatingPowerPerYearTotal(int FC) const;
    void FlowPercent_OperatingPowerRequiredTotal_AsArray(int FC,
                                                         TFlowPercentArray_Single& Values) const;
    void FlowPercent_OperatingPowerPerYearTotal_AsArray(int FC,
                                                        TFlowPercentArray_Single& Values) const;
    void
    FlowPercent_SavedOperatingPowerPerYearTotal_AsArray(int FC,
                                                        TFlowPercentArray_Single& Values) const;

    // ---- costs, savings, payback and CO2 ----
    double FlowControl_SavedOperatingCostPerYear(int FC) const;
    double FlowControl_SavedOperatingCostPerYearTotal(int FC) const;
    double FlowControl_SavedPowerRequiredMinimum(int FC) const;
    double FlowControl_SavedUtilityDemandChargePerYear(int FC) const;
    double FlowControl_SavedUtilityDemandChargePerYearTotal(int FC) const;
    double FlowControl_EarnedUtilityDemandChargeRebate(int FC) const;
    double FlowControl_SavedCostPerYear(int FC) const;
    double FlowControl_SavedCostPerYearTotal(int FC) const;
    double EquipmentCost() const;
    double InstallationCost() const;
    double UtilityMotorPowerRebate() const;

    double PaybackPerYear_EquipmentCost(int FC, int Yr) const;
    double PaybackPerYear_EquipmentCostTotal(int FC, int Yr) const;
    double PaybackPerYear_InstallationCost(int FC, int Yr) const;
    double PaybackPerYear_InstallationCostTotal(int FC, int Yr) const;
    double PaybackPerYear_Expenses(int FC, int Yr) const;
    double PaybackPerYear_ExpensesTotal(int FC, int Yr) const;
    double PaybackPerYear_SavedOperatingCost(int FC, int Yr) const;
    double PaybackPerYear_SavedOperatingCostTotal(int FC, int Yr) const;
    double PaybackPerYear_SavedUtilityDemandCharge(int FC, int Yr) const;
    double PaybackPerYear_SavedUtilityDemandChargeTotal(int FC, int Yr) const;
    double PaybackPerYear_SavedCost(int FC, int Yr) const;
    double PaybackPerYear_SavedCostTotal(int FC, int Yr) const;
    double PaybackPerYear_UtilityRebate(int FC, int Yr) const;
    double PaybackPerYear_UtilityRebateTotal(int FC, int Yr) const;
    double PaybackPerYear_Savings(int FC, int Yr) const;
    double PaybackPerYear_Payback(int FC, int Yr) const;
    double PaybackPerYear_PaybackTotal(int FC, int Yr) const;
    double PaybackPerYear_CumulativePayback(int FC, int Yr) const;
    double PaybackPerYear_CumulativePaybackTotal(int FC, int Yr) const;
    void PaybackPerYear_PaybackTotal_AsArray(int FC, TPaybackYearArray_Single& Values) const;
    double FlowControl_PaybackTime(int FC) const;

    double Co2WeightPerPower() const;
    double FlowPercent_Co2WeightPerYear(int FC, int Point) const;
    double FlowPercent_Co2WeightPerYearTotal(int FC, int Point) const;
    void FlowPercent_Co2WeightPerYearTotal_AsArray(int FC, TFlowPercentArray_Single& Values) const;
    double FlowControl_Co2WeightPerYear(int FC) const;
    double FlowControl_Co2WeightPerYearTotal(int FC) const;
    double FlowControl_SavedCo2WeightPerYear(int FC) const;
    double FlowControl_SavedCo2WeightPerYearTotal(int FC) const;

    // ---- the drive with static head and minimum speed ----
    // A second estimate of the drive (FC 1) beside the cube law: the shaft power
    // at each point is Mtr_Hp x R(q; s, m) (engine/static_head.h), every later
    // step is the drive's, and the savings are against the present method
    // (FC 3). With no static head and no minimum speed it equals the drive's
    // figures. Computed as a whole on the first query, cached like the rest.
    bool HasStaticHead() const;               // a static share or a minimum speed above 0
    double StaticHead_SharePercent() const;   // the input with its one decimal
    double StaticHead_Share() const;          // s, fraction of the full-flow head
    double StaticHead_MinimumSpeed() const;   // m, fraction of full speed
    double StaticHead_Speed(int Point) const; // r, fraction of full speed
    bool StaticHead_AtMinimumSpeed(int Point) const;
    double StaticHead_ShaftPower(int Point) const;             // hp
    double StaticHead_OperatingPowerRequired(int Point) const; // kW
    double StaticHead_OperatingPowerPerYear(int Point) const;  // kWh
    double StaticHead_OperatingPowerPerYear() const;
    double StaticHead_OperatingPowerPerYearTotal() const;
    double StaticHead_OperatingCostPerYear() const;
    double StaticHead_SavedOperatingPowerPerYear() const;
    double StaticHead_SavedOperatingPowerPerYearTotal() const;
    double StaticHead_SavedOperatingCostPerYear() const;
    double StaticHead_SavedUtilityDemandChargePerYear() const;
    double StaticHead_SavedUtilityDemandChargePerYearTotal() const;
    double StaticHead_SavedCostPerYear() const;
    double StaticHead_SavedCostPerYearTotal() const;
    double StaticHead_CumulativePaybackTotal(int Yr) const;
    double StaticHead_PaybackTime() const;
    double StaticHead_Co2WeightPerYear() const;
    double StaticHead_Co2WeightPerYearTotal() const;
    double StaticHead_SavedCo2WeightPerYear() const;
    double StaticHead_SavedCo2WeightPerYearTotal() const;
    // The whole set at once, for callers that show many of its figures.
    const TStaticHeadResults& StaticHead() const;

    // Writes every input and intermediate result to the log, one value a line.
    void DebugLog(TZelDebugLog& Log) const;

private:
    static bool ValidFc(int FC) { return FC >= 1 && FC <= FlowControlCount; }
    static bool ValidPoint(int Point) { return Point >= 1 && Point <= FlowPointCount; }
    static bool ValidYear(int Yr) { return Yr >= 1 && Yr <= PaybackColumnCount; }
    bool IsSettingsChanged(const TZelEnergySystemAnalysisSettings& Settings) const;
    void DoReset();
    double Multiplied(double value) const { return value * Systems(); }

    // The cached-query pattern: neutral for a bad index, whole table on first use.
    template <typename Prepare, typename Compute>
    double PointValue(TZelEnergySystemAnalysisValue flag, double TFlowPercentResults::*field,
                      int FC, int Point, Prepare prepare, Compute compute) const;
    const TFlowPercentResults& Pt(int FC, int Point) const {
        return m_bepParameters.FlowControl[FC].FlowPercent[Point];
    }
    double EfficiencyAt(int FC, double FlowPercent) const;
    double MotorEfficiency() const;
    template <typename Compute>
    double FcValue(TZelEnergySystemAnalysisValue flag, double TFlowControlResults::*field, int FC,
                   Compute compute) const;
    double YearValue(TZelEnergySystemAnalysisValue flag, double TPaybackYearResults::*field, int FC,
                     int Yr) const;
    template <typename Compute>
    double ScalarValue(TZelEnergySystemAnalysisValue flag, double& field, Compute compute) const;

    // Fills one column of the payback table of every FC.
    void FillPaybackColumn(TZelEnergySystemAnalysisValue flag) const;
    double DemandPowerInBillingUnit(int FC) const;
    bool IsPeakPoint(int FC, int Point) const;
    double InputEfficiency(int FC, int Point, double motor) const;
    void ComputeStaticHead() const;

    mutable TZelEnergySystemAnalysisValues m_savCalculatedValues;
    TZelClassState m_bcsClassState = Uninitialized;
    mutable TZelEnergySystemAnalysisParameters m_bepParameters;
    TZelEnergySystemAnalysisResetEvent m_evtReset;
    mutable TStaticHeadResults m_shResults;
    mutable bool m_blnStaticHeadCalculated = false;
};
