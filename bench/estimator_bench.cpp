// How the estimator window keeps up with a large project: opening a project
// into the window until it is shown (250 systems beside 1), and selecting
// another system in the systems tree until its values and results are shown.
// Runs headless on the offscreen platform.
#include "app/project_session.h"
#include "storage/headless_project.h"
#include "workspace/estimator_window.h"
#include "workspace/project_overview.h"
#include "workspace/systems_tree.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A multi-system project of Count fans and pumps with varied inputs.
std::string WriteProject(const QTemporaryDir& folder, int Count) {
    THeadlessProject program;
    program.State.ProjectType = 1;
    program.Workspace.ProjectName = "Plant";
    for (int n = 1; n <= ParameterCount; ++n)
        program.Registry.ShowPrmCurrent(n);
    TZelEnergyProjectAnalysis& project = program.Engine.ProjectAnalysis;
    project.SetSystemCount(Count);
    for (int i = 1; i <= Count; ++i) {
        TZelEnergySystemAnalysis& s = *project.SystemAnalysis(i);
        s.SetApplication_Description("System " + std::to_string(i));
        s.SetApplication_Type(i % 2);
        s.SetMtr_Hp(static_cast<float>(5 + i % 40 * 5));
        s.SetMtr_Eff(90.0F + static_cast<float>(i % 6));
        s.SetDrive_Sell_Price(static_cast<float>(2000 + 40 * i));
        s.SetSystems(static_cast<std::uint16_t>(1 + i % 3));
        s.SetHours_PerDay(24);
        s.SetDays_PerWeek(7);
        s.SetWeeks_PerYear(52);
    }
    SetSystemOrderByIndex(program.State, Count);
    const std::string file =
        folder.filePath(QStringLiteral("bench-%1.PRWProj").arg(Count)).toStdString();
    TProjectFileContext context = program.Context();
    return WriteProjectFile(context, file, "12/12/2026") ? file : std::string();
}

struct Program {
    Program(const QTemporaryDir& folder)
        : app(messages, nullptr,
              std::make_unique<TCustomRegistry>(folder.filePath("store.ini").toStdString())),
          window(app) {
        app.Setup.Load_Opt2();
    }
    RecordedMessages messages;
    AppContext app;
    EstimatorWindow window;
};

// The main window's Open: the file is read, then the window shows the project.
void BM_OpenProjectIntoWindow(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string file = WriteProject(folder, static_cast<int>(state.range(0)));
    Program program(folder);
    for (auto _ : state) {
        if (!OpenProjectData(program.app, file)) {
            state.SkipWithError(program.messages.Messages.empty()
                                    ? "the project did not open"
                                    : program.messages.Messages.back().Text.c_str());
            break;
        }
        program.window.show();
        state.PauseTiming();
        program.window.CloseForHandOff();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenProjectIntoWindow)
    ->Arg(1)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The window's own part of opening: showing a project already read.
void BM_ShowOpenedProject(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string file = WriteProject(folder, static_cast<int>(state.range(0)));
    Program program(folder);
    if (!OpenProjectData(program.app, file)) {
        state.SkipWithError("the project did not open");
        return;
    }
    for (auto _ : state) {
        program.window.show();
        state.PauseTiming();
        program.window.CloseForHandOff();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowOpenedProject)
    ->Arg(1)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A click on another system node of a 250-system project.
void BM_SelectSystemInTree(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string file = WriteProject(folder, MaxSystemCount);
    Program program(folder);
    if (!OpenProjectData(program.app, file)) {
        state.SkipWithError("the project did not open");
        return;
    }
    program.window.show();
    SystemsTree* tree = program.window.Overview()->Tree();
    int next = 1;
    for (auto _ : state) {
        tree->setCurrentItem(tree->SystemItem(next));
        next = next % MaxSystemCount + 1;
    }
    program.window.CloseForHandOff();
}
BENCHMARK(BM_SelectSystemInTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
