// How long the customer's report of a full plant takes: 250 systems with every
// section on (1 + 250 x 4 = 1,001 pages) to PDF, beside drawing the same pages'
// texts and charts straight into a bare QPdfWriter; the first page of a preview;
// and the report through the command-line tool in PDF, RTF and HTML, for one
// system and for the plant.
#include "bench/bench_project.h"
#include "report/report_chart_painter.h"
#include "report/report_output.h"
#include "report/report_renderer.h"
#include "tests/report/report_fixture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <spawn.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kSystems = 250;

double PeakMegabytes(int Who) {
    rusage usage{};
    getrusage(Who, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_ReportToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    FixtureReport source(kSystems);
    FillTypical(source);
    int pages = 0;
    for (auto _ : state) {
        ReportBuilder builder(source.Sources(), ReportOptions(), QStringLiteral("12/12/2026"));
        const ReportWriteResult r =
            WriteReport(builder, ReportFormat::Pdf, folder.filePath(QStringLiteral("r.pdf")));
        if (r.Outcome != ReportWriteResult::Written) {
            state.SkipWithError(r.Error.toStdString().c_str());
            break;
        }
        pages = builder.PageCount();
    }
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = PeakMegabytes(RUSAGE_SELF);
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same texts and pictures drawn with no layout at all: one line per text,
// each chart into a fixed place. The pages are built before the clock starts.
void BM_BarePdfWriter(benchmark::State& state) {
    QTemporaryDir folder;
    FixtureReport source(kSystems);
    FillTypical(source);
    ReportBuilder builder(source.Sources(), ReportOptions(), QStringLiteral("12/12/2026"));
    QString error;
    const std::vector<ReportPage> pages = builder.BuildAll(error);
    for (auto _ : state) {
        QPdfWriter writer(folder.filePath(QStringLiteral("bare.pdf")));
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter p(&writer);
        p.setFont(QFont(ReportRenderer::FontFamily(), 8));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            int y = 20;
            for (const ReportBand& band : pages[i].Bands)
                for (const ReportBlock& block : band.Blocks) {
                    if (block.HasPicture) {
                        ReportChartPainter::Paint(p, QRectF(20, y, 700, 300), block.ChartData);
                        y += 300;
                    }
                    for (const ReportTable& t : block.Tables)
                        for (const auto& row : t.Rows) {
                            int x = 20;
                            for (const ReportCell& c : row) {
                                p.drawText(x, y, c.Text);
                                x += 120;
                            }
                            y += 12;
                        }
                }
        }
    }
    state.counters["pages"] = static_cast<double>(pages.size());
}
BENCHMARK(BM_BarePdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the preview waits for before it can show page 1 of the full plant.
void BM_FirstPreviewPage(benchmark::State& state) {
    FixtureReport source(kSystems);
    FillTypical(source);
    QImage image(816, 1056, QImage::Format_RGB32); // Letter at 96 pixels per inch
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (auto _ : state) {
        ReportBuilder builder(source.Sources(), ReportOptions(), QStringLiteral("12/12/2026"));
        ReportPage page;
        QString error;
        builder.BuildPage(0, page, error);
        image.fill(Qt::white);
        QPainter p(&image);
        ReportRenderer::Paint(p, page);
    }
}
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond);

// The report as a user makes it: pennarow-cli reading the project file and
// writing one format, for one system and for the full plant, so the plant's time
// reads as a multiple of the one-system report's on the same machine and load.
// Each run's peak memory is its own (wait4 of that child).
struct ChildRun {
    bool Ok = false;
    double PeakMegabytes = 0;
};

ChildRun RunChild(const std::vector<std::string>& Arguments) {
    std::vector<char*> argv;
    for (const std::string& a : Arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The listing of the files written is not the benchmark's output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0,
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

constexpr const char* kCliFormats[] = {"pdf", "rtf", "html"};

void BM_CliReport(benchmark::State& state) {
    const int systems = static_cast<int>(state.range(0));
    const char* format = kCliFormats[state.range(1)];
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("plant.PRWProj")).toStdString();
    if (!WriteBenchProject(file, systems)) {
        state.SkipWithError("could not write the project file");
        return;
    }
    const std::string output =
        folder.filePath(QStringLiteral("plant.") + QLatin1String(format)).toStdString();
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = RunChild({PENNAROW_CLI, "report", file, "--output", output});
        if (!run.Ok) {
            state.SkipWithError("pennarow-cli report failed");
            break;
        }
        peak = std::max(peak, run.PeakMegabytes);
    }
    state.SetLabel(std::string(format) + ", " + std::to_string(systems) + " system(s)");
    state.counters["peak_MB"] = peak;
    state.counters["file_MB"] =
        static_cast<double>(QFileInfo(QString::fromStdString(output)).size()) / 1e6;
    // An HTML report's charts are files of their own beside it.
    qint64 pictures = 0;
    QDirIterator files(ReportHtmlPictureFolder(QString::fromStdString(output)), QDir::Files);
    while (files.hasNext()) {
        files.next();
        pictures += files.fileInfo().size();
    }
    state.counters["pictures_MB"] = static_cast<double>(pictures) / 1e6;
}
BENCHMARK(BM_CliReport)
    ->ArgsProduct({{1, kSystems}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The plant's PDF against the one system's, the two started in turn, pair by
// pair: on a shared machine the load drifts between the runs of one size and
// the next, so each pair's ratio is taken on the same moment's machine, and
// the median of the pairs' ratios is the figure.
//
// On this 2-core machine, quiet (December 2026): 11.9, 11.7 and 11.8 times
// (one system 34 to 38 ms, the plant 425 to 510 ms) with the plant's pages
// written in two halves at once; 18.9 to 20.0 times in one piece with its
// texts put together from learnt pairs; 21 to 23 times before.
void BM_CliReportPlantAgainstOne(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string one = folder.filePath(QStringLiteral("one.PRWProj")).toStdString();
    const std::string plant = folder.filePath(QStringLiteral("plant.PRWProj")).toStdString();
    if (!WriteBenchProject(one, 1) || !WriteBenchProject(plant, kSystems)) {
        state.SkipWithError("could not write the project files");
        return;
    }
    const std::string output = folder.filePath(QStringLiteral("report.pdf")).toStdString();
    const auto timed = [&output](const std::string& File) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = RunChild({PENNAROW_CLI, "report", File, "--output", output}).Ok;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return ok ? took.count() : -1.0;
    };
    for (auto _ : state) {
        const double oneSeconds = timed(one);
        const double plantSeconds = timed(plant);
        if (oneSeconds <= 0 || plantSeconds <= 0) {
            state.SkipWithError("pennarow-cli report failed");
            break;
        }
        state.SetIterationTime(plantSeconds);
        state.counters["one_ms"] = oneSeconds * 1e3;
        state.counters["ratio"] = plantSeconds / oneSeconds;
    }
}
BENCHMARK(BM_CliReportPlantAgainstOne)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
