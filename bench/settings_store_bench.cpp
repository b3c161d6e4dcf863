// What the preferences cost when their file has grown damaged and large: the
// program's start reads about a hundred values and its setup writes a few
// changed ones. One store object reads the file once and writes the changes
// together.
#include "storage/settings_store.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int kReads = 100;
constexpr int kChangedWrites = 10;

std::string DamagedStore(std::size_t Bytes) {
    const std::string file =
        (std::filesystem::temp_directory_path() / "pennarow-bench-settings.ini").string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "[PROGRAM]\nCS=1\n";
    std::mt19937 random(3);
    std::string line;
    for (std::size_t written = 0; written < Bytes; written += line.size()) {
        line =
            "junk" + std::to_string(random()) + "=" + std::string(40 + random() % 80, 'x') + "\n";
        out << line;
    }
    return file;
}

void BM_PreferencesOnADamagedFile(benchmark::State& state) {
    const std::string file = DamagedStore(static_cast<std::size_t>(state.range(0)) << 20);
    int round = 0;
    for (auto _ : state) {
        SettingsStore store(file);
        std::int64_t sum = 0;
        for (int i = 0; i < kReads; ++i)
            sum += store.ReadInteger("PROGRAM", "CS", 1);
        for (int i = 0; i < kChangedWrites; ++i)
            store.WriteInteger("EFF", "W" + std::to_string(i), round);
        benchmark::DoNotOptimize(sum);
        ++round;
    }
    std::remove(file.c_str());
}
BENCHMARK(BM_PreferencesOnADamagedFile)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
