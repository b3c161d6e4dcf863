// How long opening a full project takes: the reader's Check pass and its Load
// pass over a file of 250 systems, as the main window runs them.
#include "engine_state.h"
#include "parameter_registry.h"
#include "prm_memory_fields.h"
#include "project_file.h"
#include "project_state.h"
#include "user_messages.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Program {
    Program() : registry(&forms) { registry.RegisterAll(); }
    TProjectFileContext Context() { return {engine, registry, state, workspace, messages, nullptr}; }

    EngineState engine;
    TPrmMemoryForms forms;
    TParameterRegistry registry;
    TApplicationState state;
    TWorkspaceFields workspace;
    RecordedMessages messages;
};

// Writes a multi-system project of 250 fans and pumps with varied inputs.
std::string WriteFullProject() {
    Program program;
    program.state.ProjectType = 1;
    program.workspace.ProjectName = "Full plant";
    program.workspace.UtilityName = "City Power";
    for (int n : {4, 5, 6, 7})
        program.registry.ShowPrmDefault(n);
    TZelEnergyProjectAnalysis& project = program.engine.ProjectAnalysis;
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
    SetSystemOrderByIndex(program.state, MaxSystemCount);
    const std::string file =
        (std::filesystem::temp_directory_path() / "pennarow-bench-250.PRWProj").string();
    TProjectFileContext context = program.Context();
    if (!WriteProjectFile(context, file, "12/12/2026"))
        return {};
    return file;
}

void BM_OpenFullProject(benchmark::State& state) {
    const std::string file = WriteFullProject();
    if (file.empty()) {
        state.SkipWithError("could not write the project file");
        return;
    }
    Program program;
    TProjectFileContext context = program.Context();
    for (auto _ : state) {
        const bool ok = ReadProjectFile(context, file, TReadMode::Check) &&
                        ReadProjectFile(context, file, TReadMode::Load);
        if (!ok || program.engine.ProjectAnalysis.SystemCount() != MaxSystemCount) {
            state.SkipWithError("the project did not load");
            break;
        }
    }
    std::remove(file.c_str());
}
BENCHMARK(BM_OpenFullProject)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
