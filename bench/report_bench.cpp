// How long the customer's report of a full plant takes: 250 systems with every
// section on (1 + 250 x 4 = 1,001 pages) to PDF, beside drawing the same pages'
// texts and charts straight into a bare QPdfWriter; the first page of a preview;
// and the same report through the command-line tool.
#include "bench/bench_project.h"
#include "report/report_output.h"
#include "report/report_renderer.h"
#include "tests/report/report_fixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
                        p.save();
                        p.translate(20, y);
                        p.scale(0.9, 0.9);
                        p.drawPicture(0, 0, block.Picture);
                        p.restore();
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

void BM_CliReport(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("plant.PRWProj")).toStdString();
    if (!WriteBenchProject(file, kSystems)) {
        state.SkipWithError("could not write the project file");
        return;
    }
    for (auto _ : state) {
        QProcess cli;
        cli.start(QStringLiteral(PENNAROW_CLI),
                  {QStringLiteral("report"), QString::fromStdString(file),
                   QStringLiteral("--output"), folder.filePath(QStringLiteral("plant.pdf"))});
        if (!cli.waitForFinished(600000) || cli.exitCode() != 0) {
            state.SkipWithError(cli.readAllStandardError().toStdString().c_str());
            break;
        }
    }
    state.counters["peak_MB"] = PeakMegabytes(RUSAGE_CHILDREN);
}
BENCHMARK(BM_CliReport)->Unit(benchmark::kMillisecond)->Iterations(2);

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
