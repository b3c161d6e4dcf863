// Start-up: from starting the program until its main window is drawn, beside
// a bare Qt main window with a menu bar started the same way. Each run starts
// the process anew with PENNAROW_REPORT_SHOWN set; the window reports the
// moment of its first complete paint and the process ends there. Runs on the
// platform the environment names (offscreen when none: under xvfb-run, X).
//
// Every run is an ordinary start: the process ends at once when its window is
// shown, as if killed, so its instance lock and hand-off socket stay behind;
// they are cleared before the next start, outside the timing, as a clean exit
// would. (Taking over what a crashed instance left is a different path.)
//
// The third timing, PennarowEstimatorReady, runs until the work the window
// leaves for after its first paint is done: the estimator's library loaded and
// its window made.
//
// Figures on a shared 2-core machine with other builds running (December
// 2026), PennarowAgainstBare, medians of 25 pairs: offscreen 1.58 and 1.81
// times the bare window (37.6 ms and 54.2 ms against 25.4 ms and 25.7 ms), on
// Xvfb 1.35 and 1.38 times (98.8 ms and 118 ms against 75.5 ms and 82.6 ms).
// Started in turn with the bare window, 40 pairs each, medians of the pair
// ratios in wall time: offscreen 1.64 times, the program before the
// estimator's library was split off 1.98 times; on Xvfb 1.35 against 1.56
// times. The estimator is ready 110 to 170 ms after the start.
//
// By instructions counted under callgrind, offscreen 95 million against 63
// million for the bare window (119 million before), on Xvfb 149 million
// against 97 million (178 million before). What the split and the rest took
// off: loading and binding Qt Charts with Qt OpenGL, Qt PrintSupport and
// libxlsxwriter with libcrypto and minizip, 12 million (now loaded with the
// estimator's library after the first paint); the splash, 15 million (the
// build paints it, the window shows the pixels); on X the hicolor icon
// theme's index, 29 million, read for toolbar icons it does not hold. What
// remains beyond the bare window: the toolbar, the home screen and the status
// bar (rich-text links, a bold title, the SVG drawing), about 24 million; the
// engine's 250 systems, 4 million; the settings read at the first showing, 2
// million; the program's own libraries and exports, 2 million.
//
// Later, counted with the marks of each step (Xvfb 111 million against 72
// million, offscreen 91 against 63 at its start): the window icon drawn from
// its SVG at four sizes for each of the two windows, 9 million on X (now
// painted by the build, as are the toolbar's pictures, which also spared the
// icon-engine plugin); the session's start, 2 million and a settings file
// flushed to disk, now after the first paint; the project-type dialog and the
// help index, 1 million, now made when first used. After: Xvfb 99 million
// against 72, offscreen 88 against 63. Beyond the bare window then: laying
// out and drawing the home screen's and status bar's texts (13 labels, the
// bold title) and the SVG drawing, 16 million; the engine, 4 million; loading
// the program and its further libraries, 2.5 million. In wall time on a busy
// machine (load 2 to 3.5): Xvfb 1.18 to 1.42 times the bare window over twelve
// runs, offscreen 1.42 to 1.72. Qt's raster engine shares fills of more than
// about a hundred spans with its global thread pool and waits for them (the
// toolbar's bottom lines and the home drawing: 61 tasks at the first paint),
// which a busy machine makes slow: with those fills kept on the painting
// thread the Xvfb ratio was 1.23 against 1.36 in runs side by side.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// An empty folder for the lock file and the socket of the next start.
void ClearRunFolder(const QString& Folder) {
    QDir(Folder).removeRecursively();
    QDir().mkpath(Folder);
    QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Nanoseconds from fork to the reported moment; -1 when the program did not report.
long long TimeToReport(const char* Program, const QString& RunFolder, const char* Word) {
    ClearRunFolder(RunFolder);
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
    const std::size_t at = output.find(std::string(Word) + ' ');
    long long reported = 0;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at + std::strlen(Word), " %lld", &reported) != 1)
        return -1;
    return reported - started;
}

// Word: "shown" for the first paint of the main window, "ready" for the end of
// the work that follows it (the estimator and its library loaded). With a
// Yardstick, each repetition starts it first and then Program, so a machine
// whose speed drifts meets both alike: the counter "ratio" is Program's time
// over the yardstick's.
void StartUntil(benchmark::State& state, const char* Program, const char* Word,
                const char* Yardstick = nullptr) {
    // A private home: the program's settings, lock and socket stay out of the
    // user's (a running instance is not disturbed), and the first start of this
    // version is over before the timing starts.
    QTemporaryDir home;
    const QString runFolder = home.filePath(QStringLiteral("run"));
    setenv("HOME", qPrintable(home.path()), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath(QStringLiteral("config"))), 1);
    setenv("XDG_STATE_HOME", qPrintable(home.filePath(QStringLiteral("state"))), 1);
    // A Wayland display is named relative to the user's runtime folder: keep
    // it reachable once the runtime folder is the private one.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (wayland != nullptr && wayland[0] != '/' && runtime != nullptr)
        setenv("WAYLAND_DISPLAY", (std::string(runtime) + "/" + wayland).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", qPrintable(runFolder), 1);
    setenv("TMPDIR", qPrintable(runFolder), 1);
    unsetenv("PENNAROW_REPORT_SHOWN");
    unsetenv("PENNAROW_REPORT_READY");
    setenv(std::strcmp(Word, "ready") == 0 ? "PENNAROW_REPORT_READY" : "PENNAROW_REPORT_SHOWN", "1",
           1);
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (int warm = 0; warm < 2; ++warm)
        if (TimeToReport(Program, runFolder, Word) < 0 ||
            (Yardstick != nullptr && TimeToReport(Yardstick, runFolder, Word) < 0)) {
            state.SkipWithError("the program did not report its window");
            return;
        }
    for (auto _ : state) {
        const long long yardstick =
            Yardstick != nullptr ? TimeToReport(Yardstick, runFolder, Word) : 1;
        const long long elapsed = TimeToReport(Program, runFolder, Word);
        if (elapsed < 0 || yardstick < 0) {
            state.SkipWithError("the program did not report its window");
            break;
        }
        state.SetIterationTime(static_cast<double>(elapsed) / 1e9);
        if (Yardstick != nullptr) {
            state.counters["yardstick_ms"] = static_cast<double>(yardstick) / 1e6;
            state.counters["ratio"] = static_cast<double>(elapsed) / static_cast<double>(yardstick);
        }
    }
}

} // namespace

// One start per repetition, so the median is that of single starts.
BENCHMARK_CAPTURE(StartUntil, BareQtMainWindow, PENNAROW_BARE_WINDOW, "shown")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(StartUntil, Pennarow, PENNAROW_PROGRAM, "shown")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true);
// The two in turn, start by start.
BENCHMARK_CAPTURE(StartUntil, PennarowAgainstBare, PENNAROW_PROGRAM, "shown", PENNAROW_BARE_WINDOW)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true);
// The work the main window waits with until it is shown: the estimator's
// library and window.
BENCHMARK_CAPTURE(StartUntil, PennarowEstimatorReady, PENNAROW_PROGRAM, "ready")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
