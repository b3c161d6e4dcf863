// How long the user waits between editing an input and seeing the results: the
// engine's own recalculation of one system, the results read from it, and the
// results shown in the window's labels with every chart refilled and painted. Measured on system 1
// of the Riverside example (ten systems).
#include "app/project_session.h"
#include "results/graph_panels.h"
#include "results/project_systems_table.h"
#include "results/result_chart.h"
#include "results/result_label_binder.h"
#include "results/system_summary_pages.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#ifndef PENNAROW_EXAMPLES_DIR
#error "PENNAROW_EXAMPLES_DIR must name the examples folder"
#endif

namespace {

constexpr int kSystem = 1;
constexpr int kPresent = 3;
// Two rates the edit alternates between, so every run sees a real change.
constexpr float kRates[] = {0.092f, 0.093f};
// The size a chart has in the estimator window at 1366 x 768.
constexpr QSize kChartSize(1300, 560);

struct OpenProject {
    OpenProject()
        : app(messages,
              std::make_unique<SettingsStore>(store.filePath("store.ini").toStdString())) {
        app.Preferences.setup().loadAllPreferences();
        if (!OpenProjectData(app, PENNAROW_EXAMPLES_DIR "/Riverside central plant.PRWProj"))
            throw std::runtime_error("the example project does not open");
    }

    // The user's edit: the system's rate changes, which clears its results.
    void Edit() {
        const float rate = kRates[++edits % 2];
        app.Document.engine().ProjectAnalysis.SystemAnalysis(kSystem)->SetUtility_Rate(rate);
        app.Document.registry().SetPrmValue(Prm(TParameter::Rate), rate);
    }

    bool Show() { return app.Document.results().showSystemResults(kSystem); }

    QTemporaryDir store;
    RecordedMessages messages;
    AppContext app;
    long edits = 0;
};

// The estimator's result labels: one of every name.
std::unique_ptr<QWidget> LabelWindow() {
    auto window = std::make_unique<QWidget>();
    for (const std::string& name : resultLabelNames())
        (new QLabel(window.get()))->setObjectName(QString::fromStdString(name));
    return window;
}

// The engine alone: the edited system recalculated and every value the
// results show computed, with the project totals.
void BM_EngineRecalculation(benchmark::State& state) {
    OpenProject p;
    TZelEnergyProjectAnalysis& project = p.app.Document.engine().ProjectAnalysis;
    for (auto _ : state) {
        p.Edit();
        CalculateSingleSystem(p.app, kSystem);
        const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(kSystem);
        double sum = s.FlowControl_PaybackTime(kPresent) + s.FlowControl_Co2WeightPerYear(kPresent);
        sum += project.FlowControl_PaybackTime(kPresent) +
               project.FlowControl_SavedCo2WeightPerYearTotal(kPresent);
        TFlowPercentArray_Single values;
        s.FlowPercent_OperatingPowerRequiredTotal_AsArray(kPresent, values);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_EngineRecalculation)->Unit(benchmark::kMicrosecond);

// The results and the chart data, without any window.
void BM_ShownResults(benchmark::State& state) {
    OpenProject p;
    for (auto _ : state) {
        p.Edit();
        CalculateSingleSystem(p.app, kSystem);
        if (!p.Show())
            state.SkipWithError("the results run failed");
    }
}
BENCHMARK(BM_ShownResults)->Unit(benchmark::kMicrosecond);

// What the user waits for: the run, every label of the window, the charts
// refilled (the six system charts, the project payback and the Step 3 duty
// cycle), and then none painted (argument 0), the visible one painted (1), or
// all nine painted (2).
void BM_ShowResultsAndRedrawCharts(benchmark::State& state) {
    OpenProject p;
    const std::unique_ptr<QWidget> labels = LabelWindow();
    ResultLabelBinder binder(labels.get(), p.app.Document.results());
    SystemGraphPanel graphs(p.app.Document.results());
    ProjectGraphPanel projectGraph(p.app.Document.results());
    DutyCycleDataPage duty(p.app.Document.results());
    MainSystemDataPage main(p.app.Document.results());
    graphs.resize(1366, 700);
    graphs.ShowGraph(SystemGraphPanel::EnergyUsage);
    graphs.show();
    QApplication::processEvents();
    QList<ResultChart*> charts;
    for (int tab = 0; tab < graphs.Tabs()->count(); ++tab) {
        graphs.ShowGraph(static_cast<SystemGraphPanel::Graph>(tab));
        charts << graphs.CurrentChart();
    }
    charts << projectGraph.CurrentChart() << duty.Chart();
    graphs.ShowGraph(SystemGraphPanel::EnergyUsage);
    const int paint = static_cast<int>(state.range(0));
    QImage canvas(kChartSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        p.Edit();
        CalculateSingleSystem(p.app, kSystem);
        if (!p.Show())
            state.SkipWithError("the results run failed");
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        for (ResultChart* chart : charts) {
            if (paint == 0 || (paint == 1 && chart != graphs.CurrentChart()))
                continue;
            chart->resize(kChartSize);
            chart->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(kChartSize)),
                                   chart->sceneBoundingRect());
        }
    }
}
BENCHMARK(BM_ShowResultsAndRedrawCharts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Step 4's table of the ten systems painted once, as the view does whenever
// it is uncovered or scrolled: every header and cell drawn, no new results.
// Argument 1: in a window so narrow that the long texts take two lines.
void BM_PaintProjectTable(benchmark::State& state) {
    OpenProject p;
    ProjectSystemsTable table(p.app);
    table.resize(state.range(0) == 0 ? 1366 : 900, 400);
    table.show();
    QApplication::processEvents();
    QImage canvas(table.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        table.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_PaintProjectTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
