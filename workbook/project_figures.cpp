#include "workbook/project_figures.h"

#include "app/system_texts.h"

#include <algorithm>

std::vector<int> SystemsInTreeOrder(const AppContext& App) {
    const TZelEnergyProjectAnalysis& project = App.Engine.ProjectAnalysis;
    const int count = App.State.ProjectType == TProjectType::MultiSystem
                          ? project.SystemCount()
                          : std::min(project.SystemCount(), 1);
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        int index = App.State.ProjectType == TProjectType::MultiSystem
                        ? App.State.SystemOrder[static_cast<std::size_t>(i)]
                        : 1;
        if (!project.IsValidSystemIndex(index))
            index = i; // an order never built: index order
        order.push_back(index);
    }
    return order;
}

ProjectFigures CollectProjectFigures(const AppContext& App) {
    const TZelEnergyProjectAnalysis& project = App.Engine.ProjectAnalysis;
    const TLifeCycleInputs& inputs = App.Document.LifeCycle();
    constexpr int fc = PresentMethodIndex;
    ProjectFigures p;
    p.Name = App.Document.Customer().ProjectName;
    p.PowerUnit = GetPowerUnits(project);
    p.WeightUnit = App.Setup.WeightLabel;
    p.Currency = App.State.CurrencySymbol;
    const bool kw = project.Power_Kw_Selected();
    for (const int i : SystemsInTreeOrder(App)) {
        const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(i);
        SystemFigures f;
        f.Index = i;
        f.Name = GetSystemTitle(project, i);
        f.Application = GetSystemType(project, i);
        f.PresentMethod = GetSystemFlowControl(project, App.Setup, i);
        f.Units = s.Systems();
        f.MotorPower = kw ? s.Mtr_Kw() : s.Mtr_Hp();
        f.HoursPerYear = s.OperatingTimePerYear();
        f.VfdEnergy = s.FlowControl_OperatingPowerPerYearTotal(FcVfd);
        f.PresentEnergy = s.FlowControl_OperatingPowerPerYearTotal(fc);
        f.SavedEnergy = s.FlowControl_SavedOperatingPowerPerYearTotal(fc);
        f.SavedCost = s.FlowControl_SavedCostPerYearTotal(fc);
        f.SavedDemandCharge = s.FlowControl_SavedUtilityDemandChargePerYearTotal(fc);
        f.Investment = s.PaybackPerYear_ExpensesTotal(fc, PaybackPurchaseColumn);
        f.SimplePayback = s.FlowControl_PaybackTime(fc);
        f.SavedCo2 = s.FlowControl_SavedCo2WeightPerYearTotal(fc);
        f.LifeCycle = SystemLifeCycle(s, inputs);
        if (s.HasStaticHead())
            f.StaticHead = {true,
                            s.StaticHead_SharePercent(),
                            s.StaticHead_MinimumSpeed() * 100,
                            s.StaticHead_OperatingPowerPerYearTotal(),
                            s.StaticHead_SavedOperatingPowerPerYearTotal(),
                            s.StaticHead_SavedCostPerYearTotal(),
                            s.StaticHead_PaybackTime()};
        p.Units += f.Units;
        p.Systems.push_back(std::move(f));
    }
    p.VfdEnergy = project.FlowControl_OperatingPowerPerYearTotal(FcVfd);
    p.PresentEnergy = project.FlowControl_OperatingPowerPerYearTotal(fc);
    p.SavedEnergy = project.FlowControl_SavedOperatingPowerPerYearTotal(fc);
    p.SavedCost = project.FlowControl_SavedCostPerYearTotal(fc);
    p.SavedDemandCharge =
        project.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, PaybackFirstYear);
    p.Investment = project.PaybackPerYear_ExpensesTotal(fc, PaybackPurchaseColumn);
    p.SimplePayback = project.FlowControl_PaybackTime(fc);
    p.SavedCo2 = project.FlowControl_SavedCo2WeightPerYearTotal(fc);
    p.LifeCycle = ProjectLifeCycle(project, inputs);
    if (project.HasStaticHead())
        p.StaticHead = {true,
                        0,
                        0,
                        project.StaticHead_OperatingPowerPerYearTotal(),
                        project.StaticHead_SavedOperatingPowerPerYearTotal(),
                        project.StaticHead_SavedCostPerYearTotal(),
                        project.StaticHead_PaybackTime()};
    return p;
}
