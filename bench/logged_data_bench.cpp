// How long a year of one-minute logged data (525,600 rows) takes from the file
// to the ten duty-cycle points: the first rows looked at, every row read,
// sorted and binned, as the command line and the import dialog do it. Peak
// memory is measured on the command line with /usr/bin/time -v (see README).
//
// Run with an argument --write-log=FILE to only write the log, for that measurement.
#include "storage/logged_data_file.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kYearOfMinutes = 525'600;

// A fan's year: a daily swing between 35 and 95 % flow, stopped on Sundays.
bool WriteYearLog(const std::string& FileName) {
    std::FILE* file = std::fopen(FileName.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fputs("Timestamp,Flow %\r\n", file);
    int day = 1, month = 1;
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int minute = 0; minute < kYearOfMinutes; ++minute) {
        const int ofDay = minute % 1440;
        if (minute > 0 && ofDay == 0 && ++day > days[month - 1]) {
            day = 1;
            ++month;
        }
        const bool sunday = (minute / 1440) % 7 == 3;
        const double flow = sunday ? 0 : 65 + 30 * std::sin(2 * 3.141592653589793 * ofDay / 1440.0);
        std::fprintf(file, "2026-%02d-%02dT%02d:%02d:00,%.2f\r\n", month, day, ofDay / 60,
                     ofDay % 60, flow);
    }
    return std::fclose(file) == 0;
}

std::string YearLogFileName() {
    return (std::filesystem::temp_directory_path() / "pennarow-bench-year.csv").string();
}

void BM_YearOfMinutesToDutyCycle(benchmark::State& state) {
    const std::string file = YearLogFileName();
    if (!WriteYearLog(file)) {
        state.SkipWithError("could not write the log");
        return;
    }
    for (auto _ : state) {
        LoggedImport import;
        import.FileName = file;
        LoggedDataError error;
        bool ok = InspectLoggedData(file, import.Layout, error);
        const std::optional<int> time = ok ? FirstLoggedTimeColumn(import.Layout) : std::nullopt;
        const std::optional<int> value =
            ok ? FindLoggedColumn(import.Layout, "Flow %") : std::nullopt;
        ok = time && value;
        if (ok) {
            import.TimeColumn = *time;
            import.ValueColumn = *value;
            import.Format = SniffLoggedDateFormat(import.Layout, *time).value_or(import.Format);
            ok = ReadAndBinLoggedData(import, error);
        }
        if (!ok || import.Result.Samples != kYearOfMinutes) {
            state.SkipWithError("the log was not read whole");
            break;
        }
        benchmark::DoNotOptimize(import.Result);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::remove(file.c_str());
}
BENCHMARK(BM_YearOfMinutesToDutyCycle)->Unit(benchmark::kMillisecond);

// Binning alone, as the dialog repeats it when the unit or a threshold changes.
void BM_BinYearOfMinutes(benchmark::State& state) {
    std::vector<LoggedSample> samples;
    samples.reserve(kYearOfMinutes);
    for (int minute = 0; minute < kYearOfMinutes; ++minute)
        samples.push_back({minute * std::int64_t{60'000}, 65 + 30 * std::sin(minute * 0.0043633)});
    LoggedBinning binning;
    binning.Unit = LoggedUnit::Speed;
    binning.StaticShare = 0.3;
    for (auto _ : state)
        benchmark::DoNotOptimize(BinLoggedSamples(samples, binning));
}
BENCHMARK(BM_BinYearOfMinutes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--write-log=", 12) == 0)
            return WriteYearLog(argv[i] + 12) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
