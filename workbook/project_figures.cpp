/*
 * Gathers one record per system and one for the project from the result readers in
 * app/system_results.h, walking the systems in the tree order that SystemsInTreeOrder derives from
 * the document state. Units and currency are read once and passed to every reader. Static-head
 * figures come through one template from either a system analysis or the project analysis, and
 * only when that analysis reports static head.
 */
#include "workbook/project_figures.h"

#include "app/system_results.h"

#include <algorithm>

std::vector<int> SystemsInTreeOrder(const AppContext& App) {
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    // A single-system project takes at most one system, so a project with none yields an empty
    // order.
    const int count = App.Document.state().ProjectType == TProjectType::MultiSystem
                          ? project.SystemCount()
                          : std::min(project.SystemCount(), 1);
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        // SystemOrder is read from position 1 upward, matching the engine's 1-based system
        // indexes; a single-system project always asks for system 1.
        int index = App.Document.state().ProjectType == TProjectType::MultiSystem
                        ? App.Document.state().SystemOrder[static_cast<std::size_t>(i)]
                        : 1;
        if (!project.IsValidSystemIndex(index))
            index = i; // an order never built: index order
        order.push_back(index);
    }
    return order;
}

namespace {

// The drive's figures with static head, read alike from a system and from the
// project; a system adds its share of static head and its minimum speed.
template <typename Analysis>
StaticHeadFigures ReadStaticHead(const Analysis& A, double SharePercent,
                                 double MinimumSpeedPercent) {
    // Shown is always true here, because both callers read static head only after the analysis
    // reports it.
    return {true,
            SharePercent,
            MinimumSpeedPercent,
            A.StaticHead_OperatingPowerPerYearTotal(),
            A.StaticHead_SavedOperatingPowerPerYearTotal(),
            A.StaticHead_SavedCostPerYearTotal(),
            A.StaticHead_PaybackTime()};
}

} // namespace

ProjectFigures CollectProjectFigures(const AppContext& App) {
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    const ResultUnits units = ReadResultUnits(App);
    ProjectFigures p;
    p.Name = App.Document.Customer().ProjectName;
    p.PowerUnit = units.PowerUnit;
    p.WeightUnit = units.WeightLabel;
    p.Currency = units.CurrencySymbol;
    for (const int i : SystemsInTreeOrder(App)) {
        const SystemResults r = ReadSystemResults(App, units, i);
        SystemFigures f;
        f.Index = i;
        f.Name = r.Title;
        f.Application = r.Type;
        f.PresentMethod = r.FlowControl;
        f.Units = r.Systems;
        f.MotorPower = r.MotorPower;
        f.HoursPerYear = r.OperatingHours;
        f.VfdEnergy = r.DriveEnergyTotal;
        f.PresentEnergy = r.PresentEnergyTotal;
        f.SavedEnergy = r.SavedEnergyTotal;
        f.SavedCost = r.SavedCostTotal;
        f.SavedDemandCharge = r.SavedDemandChargeTotal;
        f.Investment = r.ExpensesTotal[PaybackPurchaseColumn];
        f.SimplePayback = r.PaybackYears;
        f.SavedCo2 = r.SavedCo2Total;
        f.LifeCycle = r.LifeCycle;
        const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(i);
        if (s.HasStaticHead())
            f.StaticHead =
                ReadStaticHead(s, s.StaticHead_SharePercent(), s.StaticHead_MinimumSpeed() * 100);
        // The project's unit count is the sum of every system's identical systems.
        p.Units += f.Units;
        p.Systems.push_back(std::move(f));
    }
    const ProjectResults r = ReadProjectResults(App, units);
    p.VfdEnergy = r.DriveEnergy;
    p.PresentEnergy = r.PresentEnergy;
    p.SavedEnergy = r.SavedEnergy;
    p.SavedCost = r.SavedCost;
    p.SavedDemandCharge = r.SavedDemandChargeFirstYear;
    p.Investment = r.Expenses[PaybackPurchaseColumn];
    p.SimplePayback = r.PaybackYears;
    p.SavedCo2 = r.SavedCo2;
    p.LifeCycle = r.LifeCycle;
    if (project.HasStaticHead())
        p.StaticHead = ReadStaticHead(project, 0, 0);
    return p;
}
