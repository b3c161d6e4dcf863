// The dumps of a system analysis and of the project for checking a calculation
// by hand: every input and every intermediate value, one a line, in a fixed
// order. Only the drive, the reference and the present method (FC 1..3) are
// written; the others are never used by a system.
#include "engine/debug_log.h"
#include "engine/project_analysis.h"
#include "engine/system_analysis.h"

#include <utility>

namespace {

// Both helpers below loop over flow controls 1 to this count, so changing it changes the number of
// lines in every block and shifts every later line of a dump.
constexpr int kDumpedFlowControls = 3;

using S = TZelEnergySystemAnalysis;
using P = TZelEnergyProjectAnalysis;

// Pointers to const member queries: IndexedQuery takes a flow control and an index, FcQuery takes
// a flow control only.
template <typename Object> using IndexedQuery = double (Object::*)(int, int) const;
template <typename Object> using FcQuery = double (Object::*)(int) const;

// For each query in array order, writes one line per flow control 1 to 3, with -1 in the index
// place. E.g. two queries give six lines, the first query's three before the second's.
template <typename Object, std::size_t N>
void LogFcBlocks(TZelDebugLog& log, const Object& object,
                 const std::pair<const char*, FcQuery<Object>> (&queries)[N]) {
    for (const auto& [name, query] : queries)
        for (int fc = 1; fc <= kDumpedFlowControls; ++fc)
            log.LogValue(name, fc, -1, (object.*query)(fc));
}

// Nested with the query outermost, then the flow control, then the index from 1 to count. One
// query with count 4 would give twelve lines: fc 1 with indexes 1 to 4, then fc 2, then fc 3.
template <typename Object, std::size_t N>
void LogIndexedBlocks(TZelDebugLog& log, const Object& object, int count,
                      const std::pair<const char*, IndexedQuery<Object>> (&queries)[N]) {
    for (const auto& [name, query] : queries)
        for (int fc = 1; fc <= kDumpedFlowControls; ++fc)
            for (int i = 1; i <= count; ++i)
                log.LogValue(name, fc, i, (object.*query)(fc, i));
}

} // namespace

// Dumps the system between the ---sta--- and ---stp--- markers: the settings, then the inputs,
// then the results. Double values use LogValue(name, fc, index, value), with -1 where there is no
// flow control or index; the other values use the overloads taking the value first and the name
// after it.
void TZelEnergySystemAnalysis::DebugLog(TZelDebugLog& Log) const {
    const TZelEnergySystemAnalysisSettings& s = m_bepParameters.Settings;
    Log.LogValue("---sta---", "");
    Log.LogValue(s.Carbon_Foot_Print_Selection, "Carbon_Foot_Print_Selection");
    Log.LogValue("Cfp_Lbs", -1, -1, s.Cfp_Lbs);
    Log.LogValue("Cfp_Lbs1", -1, -1, s.Cfp_Lbs1);
    Log.LogValue("Cfp_Lbs2", -1, -1, s.Cfp_Lbs2);
    Log.LogValue("Cfp_Lbs3", -1, -1, s.Cfp_Lbs3);
    Log.LogValue("Kva_Conversion", -1, -1, s.Kva_Conversion);
    Log.LogValue(s.L3s, "L3s");
    Log.LogValue(s.Power_Kw_Selected, "Power_Kw_Selected");
    // The efficiency table is dumped with the settings, for flow controls 1 to 3 and every flow
    // point.
    LogIndexedBlocks<S>(Log, *this, FlowPointCount,
                        {{"FlowPercent_Efficiency", &S::FlowPercent_Efficiency}});

    // The inputs.
    Log.LogValue("Alternate_Rate", -1, -1, Alternate_Rate());
    Log.LogValue(Application_Type(), "Application_Type");
    // Brace initialisation of std::int32_t refuses a narrowing conversion, so this would not
    // compile for a wider type, and it selects the std::int32_t overload of LogValue.
    Log.LogValue(std::int32_t{Days_PerWeek()}, "Days_PerWeek");
    Log.LogValue("Demand_Charge", -1, -1, Demand_Charge());
    Log.LogValue("Demand_Rebate", -1, -1, Demand_Rebate());
    Log.LogValue("Drive_MotorEfficiency", -1, -1, Drive_MotorEfficiency());
    Log.LogValue("Drive_Sell_Price", -1, -1, Drive_Sell_Price());
    Log.LogValue(Flow_Control(), "Flow_Control");
    Log.LogValue(Flow_IsAcrossTheLine(), "Flow_IsAcrossTheLine");
    // Each point is a line of its own, with its number as the index.
    for (int p = 1; p <= FlowPointCount; ++p)
        Log.LogValue(std::int32_t{Flow_Percent(p)}, "Flow_Percent", p);
    for (int p = 1; p <= FlowPointCount; ++p)
        Log.LogValue(std::int32_t{Flow_Time(p)}, "Flow_Time", p);
    Log.LogValue(std::int32_t{Hours_PerDay()}, "Hours_PerDay");
    Log.LogValue(std::int32_t{Hours_PerYear()}, "Hours_PerYear");
    Log.LogValue(std::int32_t{HoursSelect()}, "HoursSelect");
    Log.LogValue("Installation_Cost", -1, -1, Installation_Cost());
    Log.LogValue(demandUnit(), "Kw_Kva"); // the label older logs carry
    Log.LogValue("Motor_EfficiencyLostPerRewind", -1, -1, Motor_EfficiencyLostPerRewind());
    Log.LogValue("Motor_NumberOfTimesRewound", -1, -1, Motor_NumberOfTimesRewound());
    Log.LogValue("Motor_Price", -1, -1, Motor_Price());
    Log.LogValue(Motor_Rpm(), "Motor_Rpm");
    Log.LogValue("Mtr_Eff", -1, -1, Mtr_Eff());
    Log.LogValue("Mtr_Hp", -1, -1, Mtr_Hp());
    Log.LogValue("Mtr_Kw", -1, -1, Mtr_Kw());
    for (int p = 1; p <= FlowPointCount; ++p)
        Log.LogValue(Peak_Select(p), "Peak_Select", p);
    Log.LogValue(std::int32_t{Systems()}, "Systems");
    Log.LogValue("Utility_MotorPowerRebate", -1, -1, Utility_MotorPowerRebate());
    Log.LogValue(std::int32_t{Utility_MotorPowerRebateInterval()},
                 "Utility_MotorPowerRebateInterval");
    Log.LogValue(Utility_MotorPowerRebatePer(), "Utility_MotorPowerRebatePer");
    Log.LogValue("Utility_Rate", -1, -1, Utility_Rate());
    Log.LogValue(std::int32_t{Weeks_PerYear()}, "Weeks_PerYear");

    // The results.
    Log.LogValue(static_cast<std::int32_t>(OperatingTimePerYear()), "OperatingTimePerYear");
    // The per-point results: for each query, flow controls 1 to 3, each with all FlowPointCount
    // points.
    LogIndexedBlocks<S>(
        Log, *this, FlowPointCount,
        {{"FlowPercent_FlowTime", &S::FlowPercent_FlowTime},
         {"FlowPercent_OperatingTimePerYear", &S::FlowPercent_OperatingTimePerYear},
         {"FlowPercent_FlowPercent", &S::FlowPercent_FlowPercent},
         {"FlowPercent_ShaftPower", &S::FlowPercent_ShaftPower},
         {"FlowPercent_OperatingPowerRequired", &S::FlowPercent_OperatingPowerRequired},
         {"FlowPercent_OperatingCostPerHour", &S::FlowPercent_OperatingCostPerHour},
         {"FlowPercent_OperatingCostPerYear", &S::FlowPercent_OperatingCostPerYear},
         {"FlowPercent_OperatingPowerPerYear", &S::FlowPercent_OperatingPowerPerYear}});
    // Eight yearly figures per flow control, three lines each, in the order listed.
    LogFcBlocks<S>(
        Log, *this,
        {{"FlowControl_OperatingCostPerYear", &S::FlowControl_OperatingCostPerYear},
         {"FlowControl_OperatingPowerPerYear", &S::FlowControl_OperatingPowerPerYear},
         {"FlowControl_SavedPowerRequiredMinimum", &S::FlowControl_SavedPowerRequiredMinimum},
         {"FlowControl_SavedUtilityDemandChargePerYear",
          &S::FlowControl_SavedUtilityDemandChargePerYear},
         {"FlowControl_EarnedUtilityDemandChargeRebate",
          &S::FlowControl_EarnedUtilityDemandChargeRebate},
         {"FlowControl_SavedOperatingCostPerYear", &S::FlowControl_SavedOperatingCostPerYear},
         {"FlowControl_SavedOperatingPowerPerYear", &S::FlowControl_SavedOperatingPowerPerYear},
         {"FlowControl_SavedCostPerYear", &S::FlowControl_SavedCostPerYear}});
    Log.LogValue("EquipmentCost", -1, -1, EquipmentCost());
    Log.LogValue("InstallationCost", -1, -1, InstallationCost());
    Log.LogValue("UtilityMotorPowerRebate", -1, -1, UtilityMotorPowerRebate());
    // The payback tables run over PaybackColumnCount columns for each of the three flow controls.
    LogIndexedBlocks<S>(
        Log, *this, PaybackColumnCount,
        {{"PaybackPerYear_SavedOperatingCost", &S::PaybackPerYear_SavedOperatingCost},
         {"PaybackPerYear_SavedCost", &S::PaybackPerYear_SavedCost},
         {"PaybackPerYear_EquipmentCost", &S::PaybackPerYear_EquipmentCost},
         {"PaybackPerYear_InstallationCost", &S::PaybackPerYear_InstallationCost},
         {"PaybackPerYear_SavedUtilityDemandCharge", &S::PaybackPerYear_SavedUtilityDemandCharge},
         {"PaybackPerYear_UtilityRebate", &S::PaybackPerYear_UtilityRebate},
         {"PaybackPerYear_Expenses", &S::PaybackPerYear_Expenses},
         {"PaybackPerYear_Savings", &S::PaybackPerYear_Savings},
         {"PaybackPerYear_Payback", &S::PaybackPerYear_Payback},
         {"PaybackPerYear_PaybackTotal", &S::PaybackPerYear_PaybackTotal},
         {"PaybackPerYear_CumulativePayback", &S::PaybackPerYear_CumulativePayback},
         {"PaybackPerYear_CumulativePaybackTotal", &S::PaybackPerYear_CumulativePaybackTotal}});
    // Written after the payback tables and before the CO2 figures; the order of blocks is part of
    // the dump's fixed layout.
    LogFcBlocks<S>(Log, *this, {{"FlowControl_PaybackTime", &S::FlowControl_PaybackTime}});
    Log.LogValue("Co2WeightPerPower", -1, -1, Co2WeightPerPower());
    LogFcBlocks<S>(Log, *this,
                   {{"FlowControl_Co2WeightPerYear", &S::FlowControl_Co2WeightPerYear},
                    {"FlowControl_SavedCo2WeightPerYear", &S::FlowControl_SavedCo2WeightPerYear}});
    Log.LogValue("---stp---", "");
}

// The project dump has the same markers: its two project inputs come first, then the totals per
// flow control and per payback column.
void TZelEnergyProjectAnalysis::DebugLog(TZelDebugLog& Log) const {
    Log.LogValue("---sta---", "");
    Log.LogValue(std::int32_t{Utility_IncentiveRebateInterval()},
                 "Utility_IncentiveRebateInterval");
    Log.LogValue("Utility_Rebate", -1, -1, Utility_Rebate());
    LogFcBlocks<P>(
        Log, *this,
        {{"FlowControl_OperatingPowerPerYearTotal", &P::FlowControl_OperatingPowerPerYearTotal},
         {"FlowControl_SavedOperatingPowerPerYearTotal",
          &P::FlowControl_SavedOperatingPowerPerYearTotal},
         {"FlowControl_SavedCostPerYearTotal", &P::FlowControl_SavedCostPerYearTotal}});
    // Each query here gives three times PaybackColumnCount lines.
    LogIndexedBlocks<P>(
        Log, *this, PaybackColumnCount,
        {{"PaybackPerYear_SavedOperatingCostTotal", &P::PaybackPerYear_SavedOperatingCostTotal},
         {"PaybackPerYear_SavedCostTotal", &P::PaybackPerYear_SavedCostTotal},
         {"PaybackPerYear_SavedUtilityDemandChargeTotal",
          &P::PaybackPerYear_SavedUtilityDemandChargeTotal},
         {"PaybackPerYear_EquipmentCostTotal", &P::PaybackPerYear_EquipmentCostTotal},
         {"PaybackPerYear_InstallationCostTotal", &P::PaybackPerYear_InstallationCostTotal},
         {"PaybackPerYear_UtilityIncentiveTotal", &P::PaybackPerYear_UtilityIncentiveTotal},
         {"PaybackPerYear_UtilityRebateTotal", &P::PaybackPerYear_UtilityRebateTotal},
         {"PaybackPerYear_PaybackTotal", &P::PaybackPerYear_PaybackTotal},
         {"PaybackPerYear_CumulativePaybackTotal", &P::PaybackPerYear_CumulativePaybackTotal}});
    // The project's payback time sits among these per-flow-control totals, after the payback
    // tables.
    LogFcBlocks<P>(
        Log, *this,
        {{"FlowControl_SavedOperatingCostPerYearTotal",
          &P::FlowControl_SavedOperatingCostPerYearTotal},
         {"FlowControl_PaybackTime", &P::FlowControl_PaybackTime},
         {"FlowControl_Co2WeightPerYearTotal", &P::FlowControl_Co2WeightPerYearTotal},
         {"FlowControl_SavedCo2WeightPerYearTotal", &P::FlowControl_SavedCo2WeightPerYearTotal}});
    Log.LogValue("---stp---", "");
}
