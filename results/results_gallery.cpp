// Pictures of the result widgets for one project, to look at them without
// running the program: every chart tab, the project payback, the Step 3
// summary pages, the project table and the editor's duty-cycle chart, as PNG
// files (and the power chart as SVG) in the output folder.
//
//   pennarow-results-gallery PROJECT.PRWProj OUTPUT-FOLDER [SYSTEM] [--auto-units]
#include "app/project_session.h"
#include "results/chart_export.h"
#include "results/editor_duty_chart.h"
#include "results/graph_panels.h"
#include "results/project_systems_table.h"
#include "results/result_chart.h"
#include "results/system_summary_pages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Resizes and shows the widget, then runs pending events so the new size is laid out and painted
// before the grab; prints "wrote" or "FAILED" with the path and returns whether the PNG was saved,
// which main folds into its exit status.
bool Grab(QWidget& widget, const QSize& size, const QString& file) {
    widget.resize(size);
    widget.show();
    QApplication::processEvents();
    const bool saved = widget.grab().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    // With neither a platform chosen nor a display, the offscreen platform lets the program run
    // without a screen; this has to happen before QApplication is built, since the platform is
    // picked then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    // Both the project and the output folder are required; a usage error exits with 2, every later
    // failure with 1.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s PROJECT OUTPUT-FOLDER [SYSTEM] [--auto-units]\n",
                     qPrintable(args.value(0)));
        return 2;
    }
    const QDir out(args[2]);
    QDir().mkpath(out.path());
    // The system defaults to 1; a third argument that is not a number reads as 0.
    const int system = args.size() > 3 ? args[3].toInt() : 1;

    // The settings store lives in a temporary folder that is removed when main returns, so
    // preferences stored during this run do not outlast it.
    QTemporaryDir store;
    RecordedMessages messages;
    AppContext app(messages,
                   std::make_unique<SettingsStore>(store.filePath("store.ini").toStdString()));
    app.Preferences.setup().loadAllPreferences();
    // On failure the messages recorded while opening are the only explanation printed.
    if (!OpenProjectData(app, args[1].toStdString())) {
        for (const auto& m : messages.Messages)
            std::fprintf(stderr, "%s\n", m.Text.c_str());
        return 1;
    }
    // A preference: opening the project has applied the stored one.
    app.Document.state().AutoPowerUnits = args.contains(QStringLiteral("--auto-units"));

    // Every widget is built before the calculations, so the pages' listeners are already in place
    // when the results change.
    SystemGraphPanel graphs(app.Document.results());
    ProjectGraphPanel project(app.Document.results());
    MainSystemDataPage main(app.Document.results());
    DutyCycleDataPage duty(app.Document.results());
    ProjectSystemsTable table(app);
    EditorDutyChart editor;

    // Every system once, as a step change does, the chosen one last.
    for (int i = 1; i <= app.Document.SystemCount(); ++i)
        if (i != system)
            CalculateSingleSystem(app, i);
    // Only the chosen system must calculate; failures of the other systems are ignored.
    if (!CalculateSingleSystem(app, system)) {
        std::fprintf(stderr, "system %d cannot be calculated\n", system);
        return 1;
    }
    if (!app.Document.results().showSystemResults(system))
        return 1;

    const QSize panel(1366, 700);
    bool ok = true;
    // One picture per tab, named by tab index and the tab widget's object name; the cast relies on
    // tab order matching the order of SystemGraphPanel::Graph.
    for (int tab = 0; tab < graphs.Tabs()->count(); ++tab) {
        graphs.ShowGraph(static_cast<SystemGraphPanel::Graph>(tab));
        ok &= Grab(graphs, panel,
                   out.filePath(QStringLiteral("graph_%1_%2.png")
                                    .arg(tab)
                                    .arg(graphs.Tabs()->widget(tab)->objectName())));
    }
    // The marks of both series of the power chart, and of the payback line.
    graphs.ShowGraph(SystemGraphPanel::PowerRequired);
    graphs.BarPage(SystemGraphPanel::PowerRequired)->ValuesCombo()->setCurrentIndex(1);
    ok &= Grab(graphs, panel, out.filePath(QStringLiteral("graph_power_drive_values.png")));
    graphs.ShowGraph(SystemGraphPanel::Payback);
    graphs.PaybackPage()->ValuesCombo()->setCurrentIndex(1);
    graphs.PaybackPage()->YearsCombo()->setCurrentIndex(2);
    ok &= Grab(graphs, panel, out.filePath(QStringLiteral("graph_payback_values_3years.png")));
    graphs.CashFlowPage()->ValuesCombo()->setCurrentIndex(1);
    ok &= Grab(graphs, panel, out.filePath(QStringLiteral("graph_cash_flow_values.png")));
    // Hidden once its pictures are taken, before the other widgets are shown and grabbed.
    graphs.hide();

    ok &= Grab(project, panel, out.filePath(QStringLiteral("project_payback.png")));
    ok &= Grab(main, QSize(900, 420), out.filePath(QStringLiteral("main_system_data.png")));
    ok &= Grab(duty, QSize(900, 420), out.filePath(QStringLiteral("duty_cycle_data.png")));
    ok &= Grab(table, QSize(1300, 360), out.filePath(QStringLiteral("project_table.png")));
    // A made-up duty cycle: point p gets flow 110 - 10p, so point 1 is 100 and each next point is
    // 10 lower; points 1–4 take 20 each and 5–8 take 5 each, 100 in all.
    TFlowPercentArray_Single flow, time;
    for (int p = 1; p <= FlowPointCount; ++p) {
        flow[p] = static_cast<float>(110 - 10 * p);
        time[p] = p <= 4 ? 20.0f : p <= 8 ? 5.0f : 0.0f;
    }
    editor.SetTable(flow, time, true);
    ok &= Grab(editor, QSize(340, 210), out.filePath(QStringLiteral("editor_duty_chart.png")));
    // Raising point 1 from 20 to 35 makes the times add up to 115 instead of 100.
    time[1] = 35;
    editor.SetTable(flow, time, false);
    ok &= Grab(editor, QSize(340, 210), out.filePath(QStringLiteral("editor_duty_chart_red.png")));

    // The power chart is exported last, as SVG and as PNG, straight from the chart rather than by
    // grabbing the panel.
    ResultChart* power = graphs.BarPage(SystemGraphPanel::PowerRequired)->Chart();
    ok &= SaveChartSvg(*power, out.filePath(QStringLiteral("power_required.svg")),
                       QStringLiteral("Power Required"));
    ok &= SaveChartPng(*power, out.filePath(QStringLiteral("power_required_export.png")));
    // Exits 0 only when every grab and both exports succeeded.
    return ok ? 0 : 1;
}
