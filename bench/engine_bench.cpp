// How fast the engine answers what the windows ask: the project summary after a
// project setting changed (every system recalculated), and one system's full
// result set after the user edited one of its inputs.
#include "engine/efficiency.h"
#include "engine/energy_system.h"
#include "engine/engine_state.h"
#include "engine/project_analysis.h"
#include "engine/system_analysis.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

constexpr int kFanApplication = 1;  // efficiency-table index of a fan
constexpr int kPumpApplication = 2; // efficiency-table index of a pump
constexpr double kCustomCurve = 1.0;

// The setup's CO2 factors, in the order of Carbon_Foot_Print_Selection.
constexpr int kCoal = 0;
constexpr int kNaturalGas = 1;
constexpr int kOil = 2;

// A coal factor next to the setup's 0.705 that differs just enough to count as
// a change of a project setting.
constexpr double kCoalFactorNudged = 0.7051;

// PaybackTime answers infinity for the drive itself and for a method that saves
// nothing; those stay out of the running sum so the sum stays a usable number.
double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// The curves and CO2 factors the program setup writes into a fresh project.
void WriteSetupCurves(TZelEnergyProjectAnalysis& project) {
    const TEfficiencyCurve& inletVane = EfficiencyTypeInfo(vetInletVane).Default;
    const TEfficiencyCurve& outletDamper = EfficiencyTypeInfo(vetOutletDamper).Default;
    const TEfficiencyCurve& throttlingValve = EfficiencyTypeInfo(vetThrottlingValve).Default;
    for (int p = 1; p <= FlowPointCount; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        for (int a : {kFanApplication, kPumpApplication}) {
            project.SetEfficiency(a, FcVfd, p, DefaultVfdEfficiency);
            project.SetEfficiency(a, FcCustom1, p, kCustomCurve);
            project.SetEfficiency(a, FcCustom2, p, kCustomCurve);
        }
        project.SetEfficiency(kFanApplication, FcFirstMethod, p, inletVane[i]);
        project.SetEfficiency(kFanApplication, FcOutletDamper, p, outletDamper[i]);
        project.SetEfficiency(kPumpApplication, FcFirstMethod, p, throttlingValve[i]);
    }
    project.SetCfp_Lbs1(CarbonFactors()[kCoal].Default);
    project.SetCfp_Lbs2(CarbonFactors()[kNaturalGas].Default);
    project.SetCfp_Lbs3(CarbonFactors()[kOil].Default);
}

// A plausible plant: fans and pumps taking turns, motors from 5 to 200 hp,
// tariffs from 8 to 15 cents, a demand charge on every third system, a peak
// rate on every fifth, and one to three identical units each.
void FillSystem(TZelEnergySystemAnalysis& system, int index) {
    static constexpr float kMotorHp[] = {5,  7.5F, 10, 15,  20,  25,  30, 40,
                                         50, 60,   75, 100, 125, 150, 200};
    constexpr int kMotorSizes = static_cast<int>(std::size(kMotorHp));

    const bool fan = index % 2 == 1;
    const float hp = kMotorHp[index % kMotorSizes];
    system.SetApplication_Type(fan ? ApplicationFan : ApplicationPump);
    system.SetFlow_Control(fan ? index / 2 % 2 : 0); // fans: inlet vane or outlet damper
    system.SetMtr_Hp(hp);
    system.SetMtr_Eff(90.0F + static_cast<float>(index % 7));
    system.SetUtility_Rate(0.08F + 0.01F * static_cast<float>(index % 8));
    system.SetDrive_Sell_Price(250.0F * hp + 1500.0F);
    system.SetInstallation_Cost(80.0F * hp + 800.0F);
    system.SetSystems(static_cast<std::uint16_t>(1 + index % 3));
    if (index % 3 == 0) {
        system.SetDemand_Charge(9.5F);
        system.SetDemand_Rebate(20.0F);
    }
    if (index % 5 == 0) {
        system.SetAlternate_Rate(0.21F);
        system.SetPeak_Select(1, true);
    }
    if (index % 4 == 0) {
        system.SetUtility_MotorPowerRebate(30.0F); // per hp, one time
    }
    if (index % 2 == 0) {
        system.SetHoursSelect(0);
        system.SetHours_PerDay(24);
        system.SetDays_PerWeek(7);
        system.SetWeeks_PerYear(52);
    } else {
        system.SetHoursSelect(1);
        system.SetHours_PerYear(static_cast<std::uint16_t>(4000 + 10 * index));
    }
}

std::unique_ptr<EngineState> MakeProject(int systemCount) {
    auto state = std::make_unique<EngineState>();
    TZelEnergyProjectAnalysis& project = state->ProjectAnalysis;
    // Curves first: with no systems yet, writing them initialises nothing.
    WriteSetupCurves(project);
    project.SetSystemCount(systemCount);
    for (int i = 1; i <= systemCount; ++i)
        FillSystem(*project.SystemAnalysis(i), i);
    bool success = false;
    project.InitializeAll(success);
    if (!success)
        return nullptr;
    return state;
}

// Everything the result pages show for one method of one system.
double ReadSystemTable(const TZelEnergySystemAnalysis& s, int fc) {
    double sum = 0;
    for (int p = 1; p <= FlowPointCount; ++p) {
        sum += s.FlowPercent_FlowPercent(fc, p);
        sum += s.FlowPercent_FlowTime(fc, p);
        sum += s.FlowPercent_OperatingTimePerYear(fc, p);
        sum += s.FlowPercent_Efficiency(fc, p);
        sum += s.FlowPercent_ShaftPower(fc, p);
        sum += s.FlowPercent_OperatingPowerRequired(fc, p);
        sum += s.FlowPercent_OperatingPowerRequiredTotal(fc, p);
        sum += s.FlowPercent_OperatingCostPerHour(fc, p);
        sum += s.FlowPercent_OperatingCostPerYear(fc, p);
        sum += s.FlowPercent_OperatingPowerPerYear(fc, p);
        sum += s.FlowPercent_OperatingPowerPerYearTotal(fc, p);
        sum += s.FlowPercent_SavedOperatingPowerPerYear(fc, p);
        sum += s.FlowPercent_SavedOperatingPowerPerYearTotal(fc, p);
        sum += s.FlowPercent_Co2WeightPerYear(fc, p);
        sum += s.FlowPercent_Co2WeightPerYearTotal(fc, p);
    }
    sum += s.FlowControl_OperatingCostPerYear(fc);
    sum += s.FlowControl_OperatingPowerPerYear(fc);
    sum += s.FlowControl_OperatingPowerPerYearTotal(fc);
    sum += s.FlowControl_SavedOperatingPowerPerYear(fc);
    sum += s.FlowControl_SavedOperatingPowerPerYearTotal(fc);
    sum += s.FlowControl_SavedOperatingCostPerYear(fc);
    sum += s.FlowControl_SavedOperatingCostPerYearTotal(fc);
    sum += s.FlowControl_SavedPowerRequiredMinimum(fc);
    sum += s.FlowControl_SavedUtilityDemandChargePerYear(fc);
    sum += s.FlowControl_SavedUtilityDemandChargePerYearTotal(fc);
    sum += s.FlowControl_EarnedUtilityDemandChargeRebate(fc);
    sum += s.FlowControl_SavedCostPerYear(fc);
    sum += s.FlowControl_SavedCostPerYearTotal(fc);
    sum += Finite(s.FlowControl_PaybackTime(fc));
    sum += s.FlowControl_Co2WeightPerYear(fc);
    sum += s.FlowControl_Co2WeightPerYearTotal(fc);
    sum += s.FlowControl_SavedCo2WeightPerYear(fc);
    sum += s.FlowControl_SavedCo2WeightPerYearTotal(fc);
    for (int yr = 1; yr <= PaybackColumnCount; ++yr) {
        sum += s.PaybackPerYear_EquipmentCostTotal(fc, yr);
        sum += s.PaybackPerYear_InstallationCostTotal(fc, yr);
        sum += s.PaybackPerYear_ExpensesTotal(fc, yr);
        sum += s.PaybackPerYear_SavedOperatingCostTotal(fc, yr);
        sum += s.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, yr);
        sum += s.PaybackPerYear_SavedCostTotal(fc, yr);
        sum += s.PaybackPerYear_UtilityRebateTotal(fc, yr);
        sum += s.PaybackPerYear_Savings(fc, yr);
        sum += s.PaybackPerYear_PaybackTotal(fc, yr);
        sum += s.PaybackPerYear_CumulativePaybackTotal(fc, yr);
    }
    return sum;
}

// The figures that do not depend on the method.
double ReadSystemScalars(const TZelEnergySystemAnalysis& s) {
    return s.OperatingTimePerYear() + s.OperatingTimePerYearTotal() + s.EquipmentCost() +
           s.InstallationCost() + s.UtilityMotorPowerRebate() + s.Co2WeightPerPower();
}

// The project summary: every total of every method and payback column.
double ReadProjectTotals(const TZelEnergyProjectAnalysis& project) {
    double sum = 0;
    for (int fc = 1; fc <= FlowControlCount; ++fc) {
        sum += project.FlowControl_OperatingPowerPerYearTotal(fc);
        sum += project.FlowControl_SavedOperatingPowerPerYearTotal(fc);
        sum += project.FlowControl_SavedCostPerYearTotal(fc);
        sum += project.FlowControl_SavedOperatingCostPerYearTotal(fc);
        sum += project.FlowControl_Co2WeightPerYearTotal(fc);
        sum += project.FlowControl_SavedCo2WeightPerYearTotal(fc);
        sum += Finite(project.FlowControl_PaybackTime(fc));
        for (int yr = 1; yr <= PaybackColumnCount; ++yr) {
            sum += project.PaybackPerYear_SavedOperatingCostTotal(fc, yr);
            sum += project.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, yr);
            sum += project.PaybackPerYear_EquipmentCostTotal(fc, yr);
            sum += project.PaybackPerYear_InstallationCostTotal(fc, yr);
            sum += project.PaybackPerYear_ExpensesTotal(fc, yr);
            sum += project.PaybackPerYear_SavedCostTotal(fc, yr);
            sum += project.PaybackPerYear_UtilityIncentiveTotal(fc, yr);
            sum += project.PaybackPerYear_UtilityRebateTotal(fc, yr);
            sum += project.PaybackPerYear_PaybackTotal(fc, yr);
            sum += project.PaybackPerYear_CumulativePaybackTotal(fc, yr);
        }
    }
    return sum;
}

// A benchmark that times an empty setup proves nothing: the drive must save
// something against the present methods before any timing counts.
bool ProjectSavesEnergy(const TZelEnergyProjectAnalysis& project) {
    return project.FlowControl_SavedOperatingPowerPerYearTotal(FcFirstMethod) > 0 &&
           project.FlowControl_SavedCostPerYearTotal(FcFirstMethod) > 0;
}

void BM_ProjectRecalculateAll(benchmark::State& state) {
    const std::unique_ptr<EngineState> engine = MakeProject(MaxSystemCount);
    if (!engine || !ProjectSavesEnergy(engine->ProjectAnalysis)) {
        state.SkipWithError("the project setup calculates no savings");
        return;
    }
    TZelEnergyProjectAnalysis& project = engine->ProjectAnalysis;
    const int systemCount = project.SystemCount();
    const double coalFactor = project.Cfp_Lbs1();
    bool nudged = false;
    double sum = 0;
    for (auto _ : state) {
        // A project setting hands every system new settings and clears its cache.
        nudged = !nudged;
        project.SetCfp_Lbs1(nudged ? kCoalFactorNudged : coalFactor);
        sum += ReadProjectTotals(project);
        for (int i = 1; i <= systemCount; ++i) {
            const TZelEnergySystemAnalysis& system = *project.SystemAnalysis(i);
            sum += ReadSystemScalars(system);
            sum += ReadSystemTable(system, FcVfd);
            sum += ReadSystemTable(system, FcFirstMethod);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * systemCount);
}
BENCHMARK(BM_ProjectRecalculateAll)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// What the windows read of the drive with static head: its points and figures.
double ReadStaticHead(const TZelEnergySystemAnalysis& s) {
    double sum = 0;
    for (int p = 1; p <= FlowPointCount; ++p)
        sum += s.StaticHead_Speed(p) + s.StaticHead_ShaftPower(p) +
               s.StaticHead_OperatingPowerRequired(p) + s.StaticHead_OperatingPowerPerYear(p) +
               (s.StaticHead_AtMinimumSpeed(p) ? 1 : 0);
    sum += s.StaticHead_OperatingPowerPerYearTotal() + s.StaticHead_SavedOperatingPowerPerYear() +
           s.StaticHead_SavedCostPerYearTotal() + Finite(s.StaticHead_PaybackTime()) +
           s.StaticHead_SavedCo2WeightPerYearTotal();
    return sum;
}

// One system's full result set after the user edited one of its inputs; with
// static head the system has a static share and a minimum speed and the
// second estimate is read beside the rest. It should cost at most half as
// much again as the cube law alone.
void TimeSystemChange(benchmark::State& state, bool staticHead) {
    const std::unique_ptr<EngineState> engine = MakeProject(1);
    if (!engine || !ProjectSavesEnergy(engine->ProjectAnalysis)) {
        state.SkipWithError("the project setup calculates no savings");
        return;
    }
    TZelEnergySystemAnalysis& system = *engine->ProjectAnalysis.SystemAnalysis(1);
    if (staticHead) {
        system.SetFlow_StaticHeadShare(30);
        system.SetFlow_MinimumSpeed(25);
    }
    const float rate = system.Utility_Rate();
    const float otherRate = rate + 0.005F;
    bool changed = false;
    double sum = 0;
    for (auto _ : state) {
        // The record tells its analysis, which clears every cached result.
        changed = !changed;
        system.SetUtility_Rate(changed ? otherRate : rate);
        sum += ReadSystemScalars(system);
        for (int fc = FcVfd; fc <= FcFirstMethod; ++fc)
            sum += ReadSystemTable(system, fc);
        if (staticHead)
            sum += ReadStaticHead(system);
        benchmark::DoNotOptimize(sum);
    }
    if (staticHead && system.StaticHead_SavedOperatingPowerPerYear() >=
                          system.FlowControl_SavedOperatingPowerPerYear(FcFirstMethod))
        state.SkipWithError("the static head changed nothing");
}

void BM_SystemChangeOneInput(benchmark::State& state) {
    TimeSystemChange(state, false);
}
BENCHMARK(BM_SystemChangeOneInput)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_SystemChangeWithStaticHead(benchmark::State& state) {
    TimeSystemChange(state, true);
}
BENCHMARK(BM_SystemChangeWithStaticHead)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
