// The roll-up of an energy manager's plants: 100 project files of 250
// systems each, opened, calculated and ranked, then written as a workbook and
// as CSV, the way pennarow-cli rollup runs it.
#include "bench/bench_project.h"
#include "workbook/rollup.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProjects = 100;
constexpr int kSystems = 250;

class RollupFiles {
public:
    RollupFiles() {
        // The 100 files are the same plant written once and copied: the
        // reader and the engine do the same work for each.
        const std::string first = m_folder.filePath("plant-000.PRWProj").toStdString();
        m_valid = WriteBenchProject(first, kSystems);
        m_files.push_back(first);
        for (int i = 1; i < kProjects && m_valid; ++i) {
            const std::string name =
                m_folder.filePath(QString("plant-%1.PRWProj").arg(i, 3, 10, QChar('0')))
                    .toStdString();
            m_valid = QFile::copy(QString::fromStdString(first), QString::fromStdString(name));
            m_files.push_back(name);
        }
    }
    bool Valid() const { return m_valid && m_folder.isValid(); }
    const std::vector<std::string>& Files() const { return m_files; }
    std::string Output(const char* Name) const { return m_folder.filePath(Name).toStdString(); }

private:
    QTemporaryDir m_folder;
    std::vector<std::string> m_files;
    bool m_valid = false;
};

const RollupFiles& Files() {
    static const RollupFiles files;
    return files;
}

void RollUp(benchmark::State& state, const char* Output) {
    const RollupFiles& files = Files();
    if (!files.Valid()) {
        state.SkipWithError("the project files could not be written");
        return;
    }
    QTemporaryDir settings;
    for (auto _ : state) {
        RecordedMessages messages;
        AppContext app(
            messages,
            std::make_unique<SettingsStore>(settings.filePath("store.ini").toStdString()));
        const Rollup rollup = RollUpProjects(app, files.Files());
        if (rollup.Systems.size() != static_cast<std::size_t>(kProjects * kSystems)) {
            state.SkipWithError("a project was not rolled up");
            return;
        }
        if (WriteRollup(rollup, files.Output(Output))) {
            state.SkipWithError("the roll-up could not be written");
            return;
        }
    }
}

void BM_RollupWorkbook(benchmark::State& state) {
    RollUp(state, "rollup.xlsx");
}
BENCHMARK(BM_RollupWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RollupCsv(benchmark::State& state) {
    RollUp(state, "rollup.csv");
}
BENCHMARK(BM_RollupCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
