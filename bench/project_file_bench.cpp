// How long opening and saving a full project take: the reader's Check pass and
// its Load pass over a file of 250 systems, as the main window runs them, and
// the save that puts a complete file on the disk before it replaces the old one.
#include "bench/bench_project.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string FullProjectFileName() {
    return (std::filesystem::temp_directory_path() / "pennarow-bench-250.PRWProj").string();
}

// Writes a multi-system project of 250 fans and pumps with varied inputs.
std::string WriteFullProject() {
    const std::string file = FullProjectFileName();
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

// Each save flushes the file and its folder to the disk: the figure depends on
// the disk far more than on the writer.
void BM_SaveFullProject(benchmark::State& state) {
    THeadlessProject program;
    FillBenchProject(program, MaxSystemCount);
    const std::string file = FullProjectFileName();
    TProjectFileContext context = program.Context();
    for (auto _ : state) {
        if (!WriteProjectFile(context, file, "12/12/2026")) {
            state.SkipWithError("the project could not be saved");
            break;
        }
    }
    std::remove(file.c_str());
}
BENCHMARK(BM_SaveFullProject)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
