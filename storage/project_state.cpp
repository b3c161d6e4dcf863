/*
 * Maps the five utility parameters onto the fields of TUtilityValues and fills utility values,
 * project settings and the system order with their starting values. Every default comes from
 * BuiltInParameterDefault, and UtilityParameterValue is the one table that both the parameter test
 * and the default filling go through.
 */
#include "storage/project_state.h"

float* UtilityParameterValue(TUtilityValues& Utility, int Parameter) {
    switch (Parameter) {
    case Prm(TParameter::Rate):
        return &Utility.Rate;
    case Prm(TParameter::AlternateRate):
        return &Utility.AlternateRate;
    case Prm(TParameter::DemandCharge):
        return &Utility.DemandCharge;
    case Prm(TParameter::DemandRebate):
        return &Utility.DemandRebate;
    case Prm(TParameter::ProjectRebate):
        return &Utility.ProjectRebate;
    // Any parameter without a case yields nullptr, which IsUtilityParameter relies on.
    default:
        return nullptr;
    }
}

bool IsUtilityParameter(int Parameter) {
    // The probe is used only for whether a field's address comes back; its values are never read.
    TUtilityValues probe;
    return UtilityParameterValue(probe, Parameter) != nullptr;
}

TUtilityValues DefaultUtilityValues() {
    TUtilityValues utility;
    // Each entry of UtilityParameters has a case above, so the pointer is never null here.
    for (int parameter : UtilityParameters)
        *UtilityParameterValue(utility, parameter) =
            BuiltInParameterDefault(parameter).DefaultValue;
    return utility;
}

TProjectSettings DefaultProjectSettings() {
    TProjectSettings settings;
    for (std::size_t f = 0; f < CarbonFactors().size(); ++f)
        settings.CarbonFactors[f] =
            BuiltInParameterDefault(CarbonFactors()[f].Parameter).DefaultValue;
    settings.DriveEfficiency =
        BuiltInParameterDefault(Prm(TParameter::DriveEfficiency)).DefaultValue;
    for (const TEfficiencyType type : ProjectFileCurves)
        for (int p = 0; p < FlowPointCount; ++p)
            settings.Curves[type][static_cast<std::size_t>(p)] =
                BuiltInParameterDefault(EfficiencyTypeInfo(type).FirstParameter + p).DefaultValue;
    return settings;
}

void SetSystemOrderByIndex(TApplicationState& State, int Count) {
    // Clearing first leaves entry 0 and every entry past Count at 0.
    State.SystemOrder.fill(0);
    // The loop stops at 250 even when Count is larger; Count 3 gives 0, 1, 2, 3, 0 and so on.
    for (int i = 1; i < static_cast<int>(State.SystemOrder.size()) && i <= Count; ++i)
        State.SystemOrder[static_cast<std::size_t>(i)] = i;
}
