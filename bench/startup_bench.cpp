// Start-up: from starting the program until its main window is drawn, beside
// a bare Qt main window with a menu bar started the same way. Each run starts
// the process anew with PENNAROW_REPORT_SHOWN set; the window reports the
// moment of its first complete paint and the process ends there. Runs on the
// platform the environment names (offscreen when none: under xvfb-run, X).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

long long Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Nanoseconds from fork to the reported paint; -1 when the program did not report.
long long TimeToShown(const char* Program) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const long long started = Now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(Program, Program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long shown = 0;
    if (std::sscanf(output.c_str(), "shown %lld", &shown) != 1)
        return -1;
    return shown - started;
}

void StartUntilShown(benchmark::State& state, const char* Program) {
    // A private home: the program's settings and lock stay out of the user's,
    // and the first start of this version (which shows a splash) is over
    // before the timing starts.
    QTemporaryDir home;
    setenv("HOME", qPrintable(home.path()), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath(QStringLiteral("config"))), 1);
    setenv("XDG_STATE_HOME", qPrintable(home.filePath(QStringLiteral("state"))), 1);
    setenv("PENNAROW_REPORT_SHOWN", "1", 1);
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (int warm = 0; warm < 2; ++warm)
        if (TimeToShown(Program) < 0) {
            state.SkipWithError("the program did not report its window");
            return;
        }
    for (auto _ : state) {
        const long long elapsed = TimeToShown(Program);
        if (elapsed < 0) {
            state.SkipWithError("the program did not report its window");
            break;
        }
        state.SetIterationTime(static_cast<double>(elapsed) / 1e9);
    }
}

} // namespace

// One start per repetition, so the median is that of single starts.
BENCHMARK_CAPTURE(StartUntilShown, BareQtMainWindow, PENNAROW_BARE_WINDOW)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(StartUntilShown, Pennarow, PENNAROW_PROGRAM)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
