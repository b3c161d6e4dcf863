#include "app/project_session.h"

bool OpenProjectData(AppContext& App, const std::string& FileName) {
    TProjectFileContext context = App.FileContext();
    if (!ReadProjectFile(context, FileName, TReadMode::Check))
        return false;
    App.State.ProjectSettingsActive = true;
    if (!ReadProjectFile(context, FileName, TReadMode::Load)) {
        App.Setup.Load_Opt2();
        return false;
    }
    App.State.ProjectModified = false;
    App.State.ProjectFileName = FileName;
    App.State.ProjectActive = true;
    App.State.OpenExistingProject = true;
    LoadCustomerInfo(context);
    TZelEnergyProjectAnalysis& project = App.Engine.ProjectAnalysis;
    if (App.State.ProjectType != 1 && project.SystemCount() > 1)
        project.SetSystemCount(1);
    SetSystemOrderByIndex(App.State, project.SystemCount());
    return true;
}

void ApplyProjectUtilityValues(AppContext& App, int SystemIndex) {
    TParameterRegistry& r = App.Registry;
    for (int n :
         {kPrmAlternateRate, kPrmDemandCharge, kPrmDemandRebate, kPrmProjectRebate, kPrmRate})
        r.SetPrmValue(n, false, r.EditSingle(n, r.PrmValue(n)));
    TZelEnergyProjectAnalysis& project = App.Engine.ProjectAnalysis;
    project.SetUtility_IncentiveRebateInterval(App.Workspace.IncentiveYearly ? 0 : 1);
    project.SetUtility_Rebate(r.PrmValue(kPrmProjectRebate));
    TZelEnergySystemAnalysis* system = project.SystemAnalysis(SystemIndex);
    if (system == nullptr)
        return;
    system->SetAlternate_Rate(r.PrmValue(kPrmAlternateRate));
    system->SetDemand_Charge(r.PrmValue(kPrmDemandCharge));
    system->SetDemand_Rebate(r.PrmValue(kPrmDemandRebate));
    system->SetKw_Kva(App.Workspace.KvaKw);
    system->SetUtility_Rate(r.PrmValue(kPrmRate));
}

bool CalculateSingleSystem(AppContext& App, int SystemIndex) {
    TZelEnergyProjectAnalysis& project = App.Engine.ProjectAnalysis;
    if (!project.IsValidSystemIndex(SystemIndex))
        return false;
    ApplyProjectUtilityValues(App, SystemIndex);
    TZelEnergyProjectAnalysisSettings settings;
    bool ok = false;
    TZelEnergyProjectAnalysis::Clear(ok, settings);
    if (!ok)
        return false;
    settings.SystemIndex = SystemIndex;
    project.Initialize(ok, settings);
    return ok;
}
