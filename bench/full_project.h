// A plant of 250 fans and pumps with varied inputs, written as a project file
// for the benchmarks that open, evaluate or report a full project.
#pragma once

#include "storage/headless_project.h"

#include <filesystem>
#include <string>

// Writes a multi-system project of 250 fans and pumps with varied inputs.
inline std::string WriteFullProject() {
    THeadlessProject program;
    program.State.ProjectType = TProjectType::MultiSystem;
    program.Workspace.ProjectName = "Full plant";
    program.Workspace.UtilityName = "City Power";
    for (int n : {4, 5, 6, 7})
        program.Registry.ShowPrmDefault(n);
    TZelEnergyProjectAnalysis& project = program.Engine.ProjectAnalysis;
    project.SetSystemCount(MaxSystemCount);
    for (int i = 1; i <= MaxSystemCount; ++i) {
        TZelEnergySystemAnalysis& s = *project.SystemAnalysis(i);
        s.SetApplication_Description("System " + std::to_string(i));
        s.SetApplication_Type(i % 2);
        s.SetMtr_Hp(static_cast<float>(5 + i % 40 * 5));
        s.SetMtr_Eff(90.0F + static_cast<float>(i % 6));
        s.SetDrive_Sell_Price(static_cast<float>(2000 + 40 * i));
        s.SetHours_PerDay(24);
        s.SetDays_PerWeek(7);
        s.SetWeeks_PerYear(52);
        s.SetSystems(static_cast<std::uint16_t>(1 + i % 3));
    }
    SetSystemOrderByIndex(program.State, MaxSystemCount);
    const std::string file =
        (std::filesystem::temp_directory_path() / "pennarow-bench-250.PRWProj").string();
    TProjectFileContext context = program.Context();
    if (!WriteProjectFile(context, file, "12/12/2026"))
        return {};
    return file;
}
