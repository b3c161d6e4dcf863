// The project: up to 250 system analyses, the efficiency curve of every
// application and flow-control method, and the settings all systems share. It
// hands each system its curves and settings and adds the systems' results up
// into project totals, with the project's utility incentive in the payback.
#pragma once

#include "engine/system_analysis.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int MaxSystemCount = 250;

enum TZelEnergyProjectAnalysisValue : std::uint8_t {
    pavFlowControl_OperatingPowerPerYearTotal,
    pavFlowControl_SavedOperatingPowerPerYearTotal,
    pavFlowControl_SavedCostPerYearTotal,
    pavPaybackPerYear_SavedOperatingCostTotal,
    pavPaybackPerYear_SavedUtilityDemandChargeTotal,
    pavPaybackPerYear_EquipmentCostTotal,
    pavPaybackPerYear_InstallationCostTotal,
    pavPaybackPerYear_UtilityIncentiveTotal,
    pavPaybackPerYear_UtilityRebateTotal,
    pavPaybackPerYear_ExpensesTotal,
    pavPaybackPerYear_PaybackTotal,
    pavFlowControl_SavedOperatingCostPerYearTotal,
    pavFlowControl_PaybackTime,
    pavFlowControl_Co2WeightPerYearTotal,
    pavFlowControl_SavedCo2WeightPerYearTotal,
    pavPaybackPerYear_SavedCostTotal,
    pavPaybackPerYear_CumulativePaybackTotal,
    pavStaticHead,
};
using TZelEnergyProjectAnalysisValues = std::bitset<32>;

struct TProjectPaybackYearResults {
    double CumulativePaybackTotal = 0;
    double EquipmentCostTotal = 0;
    double ExpensesTotal = 0;
    double InstallationCostTotal = 0;
    double PaybackTotal = 0;
    double SavedCostTotal = 0;
    double SavedOperatingCostTotal = 0;
    double SavedUtilityDemandChargeTotal = 0;
    double UtilityIncentiveTotal = 0;
    double UtilityRebateTotal = 0;
};

struct TProjectFlowControlResults {
    double Co2WeightPerYearTotal = 0;
    double OperatingPowerPerYearTotal = 0;
    TZelFixedArray<TProjectPaybackYearResults, PaybackColumnCount> PaybackPerYear;
    double PaybackTime = 0;
    double SavedCo2WeightPerYearTotal = 0;
    double SavedCostPerYearTotal = 0;
    double SavedOperatingCostPerYearTotal = 0;
    double SavedOperatingPowerPerYearTotal = 0;
};

// The sums of the systems' drive figures with static head, against each
// system's present method.
struct TProjectStaticHeadResults {
    double Co2WeightPerYearTotal = 0;
    double OperatingPowerPerYearTotal = 0;
    double PaybackTime = 0;
    double SavedCo2WeightPerYearTotal = 0;
    double SavedCostPerYearTotal = 0;
    double SavedOperatingPowerPerYearTotal = 0;
};

struct TZelEnergyProjectAnalysisParameters {
    TZelFixedArray<TProjectFlowControlResults, FlowControlCount> FlowControl;
};

struct TZelEnergyProjectAnalysisSettings {
    std::int32_t Mode = 0; // carried, not used
    std::int32_t SystemIndex = 0;
};

class TZelDebugLog;

class TZelEnergyProjectAnalysis {
public:
    TZelEnergyProjectAnalysis();
    explicit TZelEnergyProjectAnalysis(bool& Success);
    ~TZelEnergyProjectAnalysis();
    TZelEnergyProjectAnalysis(const TZelEnergyProjectAnalysis&) = delete;
    TZelEnergyProjectAnalysis& operator=(const TZelEnergyProjectAnalysis&) = delete;

    TZelClassState ClassState() const { return m_bcsClassState; }
    static void Clear(bool& Success, TZelEnergyProjectAnalysisSettings& Settings);

    // Number of systems in use, 0..250; the totals run over systems 1..SystemCount.
    int SystemCount() const { return m_intSystemCount; }
    void SetSystemCount(int Count);
    bool IsValidSystemIndex(int SystemIndex) const;
    // The analysis of system 1..250 (not limited to SystemCount); nullptr outside.
    TZelEnergySystemAnalysis* SystemAnalysis(int SystemIndex) const;

    // Hands system Settings.SystemIndex the project's settings and curves; a
    // system must have been initialised before its results are read.
    void Initialize(bool& Success, const TZelEnergyProjectAnalysisSettings& Settings);
    void InitializeAll(bool& Success);
    // True when system SystemIndex is in use and has an application and a
    // present method the project has curves for (what Initialize needs).
    bool IsAnalysable(int SystemIndex) const;
    // How often Initialize has run on any system: a calculation path that
    // initialises a system more than once per change shows here.
    std::int64_t InitializeCount() const { return m_initializeCount; }
    void CloneEfficiency(bool& Success, int ApplicationIndexTo, int FlowControlIndex,
                         int ApplicationIndexFrom);

    // A change that calls for other curves (a system's application or
    // control method, a shared setting) initialises the systems it concerns
    // at once. While a batch is open it only marks them, Initialize takes a
    // system's mark away, and when the last open batch closes every system
    // in use that is still marked is initialised once. Storing a record opens
    // one around the store and the calculation after it: a new application
    // and its method change two values of the record, yet the system is
    // initialised once, and nobody reads its results with the old curves.
    class InitializeBatch {
    public:
        explicit InitializeBatch(TZelEnergyProjectAnalysis& project);
        ~InitializeBatch();
        InitializeBatch(const InitializeBatch&) = delete;
        InitializeBatch& operator=(const InitializeBatch&) = delete;

    private:
        TZelEnergyProjectAnalysis& m_project;
    };

    // ---- properties; a change re-initialises every system ----
    std::int32_t Carbon_Foot_Print_Selection() const;
    void SetCarbon_Foot_Print_Selection(std::int32_t Value);
    double Cfp_Lbs() const;
    void SetCfp_Lbs(double Value);
    double Cfp_Lbs1() const;
    void SetCfp_Lbs1(double Value);
    double Cfp_Lbs2() const;
    void SetCfp_Lbs2(double Value);
    double Cfp_Lbs3() const;
    void SetCfp_Lbs3(double Value);
    TZelCompatibilityMode CompatibilityMode() const;
    void SetCompatibilityMode(TZelCompatibilityMode Value);
    double Kva_Conversion() const;
    void SetKva_Conversion(double Value); // only a positive power factor
    bool L3s() const;
    void SetL3s(bool Value);
    bool Power_Kw_Selected() const;
    void SetPower_Kw_Selected(bool Value);
    // Efficiency[ApplicationIndex 1..3, FlowControlIndex 1..7, FlowPercentIndex 1..10];
    // index 2 (the across-the-line reference) is never written.
    double Efficiency(int ApplicationIndex, int FlowControlIndex, int FlowPercentIndex) const;
    void SetEfficiency(int ApplicationIndex, int FlowControlIndex, int FlowPercentIndex,
                       double Value);

    // ---- properties that only clear the project totals ----
    float Utility_Rebate() const;
    void SetUtility_Rebate(float Value);
    std::uint16_t Utility_IncentiveRebateInterval() const;
    void SetUtility_IncentiveRebateInterval(std::uint16_t Value);

    // ---- project totals (FC 1..7, Yr 1..7) ----
    double FlowControl_OperatingPowerPerYearTotal(int FC) const;
    double FlowControl_SavedOperatingPowerPerYearTotal(int FC) const;
    double FlowControl_SavedCostPerYearTotal(int FC) const;
    double FlowControl_SavedOperatingCostPerYearTotal(int FC) const;
    double FlowControl_Co2WeightPerYearTotal(int FC) const;
    double FlowControl_SavedCo2WeightPerYearTotal(int FC) const;
    double FlowControl_PaybackTime(int FC) const;
    double PaybackPerYear_SavedOperatingCostTotal(int FC, int Yr) const;
    double PaybackPerYear_SavedUtilityDemandChargeTotal(int FC, int Yr) const;
    double PaybackPerYear_EquipmentCostTotal(int FC, int Yr) const;
    double PaybackPerYear_InstallationCostTotal(int FC, int Yr) const;
    double PaybackPerYear_ExpensesTotal(int FC, int Yr) const;
    double PaybackPerYear_SavedCostTotal(int FC, int Yr) const;
    double PaybackPerYear_UtilityIncentiveTotal(int FC, int Yr) const;
    double PaybackPerYear_UtilityRebateTotal(int FC, int Yr) const;
    double PaybackPerYear_PaybackTotal(int FC, int Yr) const;
    double PaybackPerYear_CumulativePaybackTotal(int FC, int Yr) const;
    void PaybackPerYear_PaybackTotal_AsArray(int FC, TPaybackYearArray_Single& Values) const;

    // ---- the drive with static head: sums over the systems in use ----
    bool HasStaticHead() const; // some system has a static share or a minimum speed
    double StaticHead_OperatingPowerPerYearTotal() const;
    double StaticHead_SavedOperatingPowerPerYearTotal() const;
    double StaticHead_SavedCostPerYearTotal() const;
    double StaticHead_Co2WeightPerYearTotal() const;
    double StaticHead_SavedCo2WeightPerYearTotal() const;
    // With the project's incentive, as the drive's project payback.
    double StaticHead_PaybackTime() const;
    const TProjectStaticHeadResults& StaticHead() const;

    bool IsCalculated(int Value) const;
    void SetCalculated(int Value);

    // ---- listeners on every system ----
    void SystemAnalysisReset(TZelEnergySystemAnalysis* Sender);
    void SystemChanged(TZelEnergySystem* Sender, TZelEnergySystemValue ValueChanged);

    void DebugLog(TZelDebugLog& Log) const;

private:
    static bool ValidFc(int FC) { return FC >= 1 && FC <= FlowControlCount; }
    static bool ValidYear(int Yr) { return Yr >= 1 && Yr <= PaybackColumnCount; }
    void ReinitializeAll();
    // System systemIndex needs its curves: now, or when the open batch closes.
    void initializeSystem(int systemIndex);
    void initializeMarkedSystems();
    void ClearTotals() { m_pavCalculatedValues.reset(); }
    template <typename Sum>
    double FcTotal(TZelEnergyProjectAnalysisValue flag, double TProjectFlowControlResults::*field,
                   int FC, Sum sum) const;
    template <typename Sum>
    double YearTotal(TZelEnergyProjectAnalysisValue flag, double TProjectPaybackYearResults::*field,
                     int FC, int Yr, Sum sum) const;
    double SumOfSystems(double (TZelEnergySystemAnalysis::*query)(int) const, int FC) const;
    double SumOfSystems(double (TZelEnergySystemAnalysis::*query)(int, int) const, int FC,
                        int Yr) const;
    double RunningIncentive(int FC, int Yr) const;

    using EfficiencyTable =
        TZelFixedArray<TZelFixedArray<TZelFixedArray<double, FlowPointCount>, FlowControlCount>, 3>;

    EfficiencyTable m_baaApplication;
    TZelCompatibilityMode m_bcmCompatibilityMode = bcmZelwood;
    TZelClassState m_bcsClassState = Uninitialized;
    std::int64_t m_initializeCount = 0;
    mutable TZelEnergyProjectAnalysisParameters m_bepParameters;
    mutable TProjectStaticHeadResults m_shTotals;
    bool m_blnPaybackPerYear_Cumulative = false;
    bool m_blnPower_IsInKw = false;
    std::vector<std::unique_ptr<TZelEnergySystemAnalysis>> m_bsaSystemAnalysis;
    std::int32_t m_intCo2Emissions_Selection = 0;
    mutable TZelEnergyProjectAnalysisValues m_pavCalculatedValues;
    double m_relCo2Emissions_Coal = 0;
    double m_relCo2Emissions_Custom = 0;
    double m_relCo2Emissions_NaturalGas = 0;
    double m_relCo2Emissions_Oil = 0;
    double m_relKvaPowerFactor = 0;
    float m_sngUtility_IncentiveRebate = 0;
    std::uint16_t m_wrdUtility_IncentiveRebateInterval = 0;
    int m_intSystemCount = 0;
    int m_batchDepth = 0;
    std::bitset<MaxSystemCount + 1> m_initializeMarks; // by system index
};
