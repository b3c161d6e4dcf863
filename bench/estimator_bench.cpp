// How the estimator window keeps up with a large project: opening a project
// into the window until it is shown (250 systems beside 1), and selecting
// another system in the systems tree until its values and results are shown.
// Runs headless on the offscreen platform.
#include "app/project_session.h"
#include "bench/bench_project.h"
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

std::string WriteProject(const QTemporaryDir& folder, int Count) {
    const std::string file =
        folder.filePath(QStringLiteral("bench-%1.PRWProj").arg(Count)).toStdString();
    return WriteBenchProject(file, Count) ? file : std::string();
}

struct Program {
    Program(const QTemporaryDir& folder)
        : app(messages,
              std::make_unique<SettingsStore>(folder.filePath("store.ini").toStdString())),
          window(app) {
        app.Preferences.setup().loadAllPreferences();
    }
    RecordedMessages messages;
    AppContext app;
    EstimatorWindow window;
};

// Showing a project in the window; with ReadEachTime the file is read first,
// as the main window's Open does.
void ShowProject(benchmark::State& state, bool ReadEachTime) {
    QTemporaryDir folder;
    const std::string file = WriteProject(folder, static_cast<int>(state.range(0)));
    Program program(folder);
    if (!ReadEachTime && !OpenProjectData(program.app, file)) {
        state.SkipWithError("the project did not open");
        return;
    }
    for (auto _ : state) {
        if (ReadEachTime && !OpenProjectData(program.app, file)) {
            state.SkipWithError("the project did not open");
            break;
        }
        program.window.show();
        state.PauseTiming();
        program.window.CloseForHandOff();
        state.ResumeTiming();
    }
}

// The main window's Open: the file is read, then the window shows the project.
void BM_OpenProjectIntoWindow(benchmark::State& state) {
    ShowProject(state, true);
}
// The window's own part: showing a project already read.
void BM_ShowOpenedProject(benchmark::State& state) {
    ShowProject(state, false);
}
BENCHMARK(BM_OpenProjectIntoWindow)
    ->Arg(1)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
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
        tree->setCurrentIndex(tree->SystemIndex(next));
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
