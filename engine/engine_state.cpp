/*
 * Gives the project analysis its start values and EngineState a constructor that applies them to
 * its own project, so each engine state starts from the same settings.
 */
#include "engine/engine_state.h"

#include "engine/efficiency.h"

namespace {
// Demand is billed per kVA with this power factor when the utility asks for it.
constexpr double kDefaultPowerFactor = 0.98;
} // namespace

void ApplyStartValues(TZelEnergyProjectAnalysis& Project) {
    Project.SetCarbon_Foot_Print_Selection(0);
    Project.SetCfp_Lbs(1.0);
    Project.SetCompatibilityMode(bcmZelwood);
    // Only the FcNone curve is written, 1.0 at each flow point of each application; other curves
    // are untouched.
    for (int a = 1; a <= ApplicationIndexCount; ++a)
        for (int p = 1; p <= FlowPointCount; ++p)
            Project.SetEfficiency(a, FcNone, p, 1.0);
    Project.SetKva_Conversion(kDefaultPowerFactor);
    Project.SetL3s(true);
    Project.SetPower_Kw_Selected(false);
    Project.SetUtility_Rebate(0);
    Project.SetUtility_IncentiveRebateInterval(RebateOneTime);
    for (int i = 1; i <= MaxSystemCount; ++i)
        DefaultSystem(*Project.SystemAnalysis(i));
}

EngineState::EngineState() {
    ApplyStartValues(ProjectAnalysis);
}
