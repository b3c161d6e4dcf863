// How long opening a full project takes: the reader's Check pass and its Load
// pass over a file of 250 systems, as the main window runs them.
#include "bench/bench_project.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Writes a multi-system project of 250 fans and pumps with varied inputs.
std::string WriteFullProject() {
    const std::string file =
        (std::filesystem::temp_directory_path() / "pennarow-bench-250.PRWProj").string();
    return WriteBenchProject(file, MaxSystemCount) ? file : std::string();
}

void BM_OpenFullProject(benchmark::State& state) {
    const std::string file = WriteFullProject();
    if (file.empty()) {
        state.SkipWithError("could not write the project file");
        return;
    }
    THeadlessProject program;
    TProjectFileContext context = program.Context();
    for (auto _ : state) {
        const bool ok = ReadProjectFile(context, file, TReadMode::Check) &&
                        ReadProjectFile(context, file, TReadMode::Load);
        if (!ok || program.Engine.ProjectAnalysis.SystemCount() != MaxSystemCount) {
            state.SkipWithError("the project did not load");
            break;
        }
    }
    std::remove(file.c_str());
}
BENCHMARK(BM_OpenFullProject)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
