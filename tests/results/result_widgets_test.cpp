// The result widgets on the offscreen platform: labels found by name show the
// fields, the charts take the run's data, the choosers behave, and charts and
// tables leave the window as files and clipboard contents.
#include "app/project_session.h"
#include "results/chart_export.h"
#include "results/editor_duty_chart.h"
#include "results/graph_panels.h"
#include "results/project_systems_table.h"
#include "results/result_chart.h"
#include "results/result_chart_view.h"
#include "results/result_label_binder.h"
#include "results/result_labels.h"
#include "results/system_summary_pages.h"
#include "results/table_copy.h"
#include "tests/app/result_fixture.h"
#include "tests/support/example_projects.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using ResultWidgetsTest = ResultFixture;

QLabel* AddLabel(QWidget& parent, const char* name) {
    auto* label = new QLabel(&parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

TEST_F(ResultWidgetsTest, LabelsNamedAfterFieldsShowTheirTextAndColour) {
    QWidget window;
    QLabel* energy = AddLabel(window, "Present_Kw");
    QLabel* payback = AddLabel(window, "PaybackLabel02");
    QLabel* row = AddLabel(window, "lblStp3_ProjMgmt_FlowTime2_Valu");
    QLabel* other = AddLabel(window, "SomethingElse");
    other->setText(QStringLiteral("untouched"));
    auto* yearly = new QWidget(&window);
    yearly->setObjectName(QStringLiteral("pnlStp4_SystCalc_UtilRebt"));
    const QColor normal = payback->palette().color(QPalette::WindowText);

    ResultLabelBinder binder(&window, results);
    EXPECT_EQ(binder.BoundLabelCount(), 3);
    EXPECT_EQ(energy->text(), QStringLiteral("N/A"));

    TZelEnergySystemAnalysis& fan = AddFan();
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(energy->text(), QStringLiteral("65,323 kWh"));
    EXPECT_EQ(payback->text(), QStringLiteral("1.275 Years"));
    EXPECT_EQ(payback->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(row->text(), QStringLiteral("50"));
    EXPECT_EQ(other->text(), QStringLiteral("untouched"));
    EXPECT_TRUE(yearly->isHidden()); // a one-time incentive

    SetDutyCycle(fan, {{100, 100}});
    fan.SetUtility_MotorPowerRebateInterval(RebateYearly);
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(payback->text(), QStringLiteral("Never"));
    EXPECT_EQ(payback->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(yearly->isHidden());
    EXPECT_NE(normal, QColor(Qt::red));

    // A label the window adds later is found after a rebind.
    QLabel* late = AddLabel(window, "Tot_Present_Kw");
    binder.Rebind();
    EXPECT_EQ(late->text(), QStringLiteral("130,647 kWh")); // both identical systems
    results.clear();
    EXPECT_EQ(energy->text(), QStringLiteral("N/A"));
}

// Which result a label shows is named by its object name: every result the
// screen shows has its labels, each label names its result back, and the
// duty-cycle cells and the two category figures have names of their own.
// A page with a binder of its own inside a window with one: each label is
// shown by one binder only, so no label is formatted twice a run.
TEST_F(ResultWidgetsTest, ALabelIsShownByTheFirstBinderThatFindsIt) {
    QWidget window;
    auto* page = new QWidget(&window);
    QLabel* onPage = AddLabel(*page, "Present_Kw");
    AddLabel(window, "Kw_System");
    ResultLabelBinder pageBinder(page, results);
    ResultLabelBinder windowBinder(&window, results);
    EXPECT_EQ(pageBinder.BoundLabelCount(), 1);
    EXPECT_EQ(windowBinder.BoundLabelCount(), 1);
    windowBinder.Rebind(); // finding the labels again keeps its own
    EXPECT_EQ(windowBinder.BoundLabelCount(), 1);
    EXPECT_EQ(onPage->text(), QStringLiteral("N/A"));
}

TEST(ResultLabelsTest, EveryLabelNamesTheResultItShows) {
    int resultLabels = 0;
    for (int i = 0; i < kResultItemCount; ++i) {
        const auto item = static_cast<ResultItem>(i);
        for (const std::string& name : resultLabelNames(item)) {
            const std::optional<ResultLabelSource> source = resultLabelSource(name);
            ASSERT_TRUE(source.has_value()) << name;
            EXPECT_EQ(source->kind, ResultLabelSource::Kind::Result) << name;
            EXPECT_EQ(source->item, item) << name;
            ++resultLabels;
        }
    }
    // Four results have two labels (the Step 4 page and the Step 3 summary, or
    // the system's and the project's payback mode).
    EXPECT_EQ(resultLabels, 99);
    // Only the report shows the payback table's expenses of one system.
    for (ResultItem item :
         {ResultItem::ExpensesFirstYear, ResultItem::ExpensesYear1, ResultItem::ExpensesFiveYears})
        EXPECT_TRUE(resultLabelNames(item).empty()) << static_cast<int>(item);
    EXPECT_EQ(resultLabelNames(ResultItem::Title),
              (std::vector<std::string>{"SystemIdLabel", "lblStp3_ProjMgmt_SystIden_Valu"}));

    const auto cell = resultLabelSource("lblStp3_ProjMgmt_FlowPercLabl7_Valu");
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->kind, ResultLabelSource::Kind::DutyCycle);
    EXPECT_EQ(cell->point, 7);
    EXPECT_EQ(cell->column, DutyCycleColumn::FlowPercentLabel);
    EXPECT_EQ(resultLabelSource("lblApplTypeAggr_TotlPowr_Valu")->kind,
              ResultLabelSource::Kind::Aggregate);
    EXPECT_FALSE(resultLabelSource("NoSuchLabel").has_value());
    EXPECT_FALSE(resultLabelSource("lblStp3_ProjMgmt_FlowTime11_Valu").has_value());
    // 99 result labels, 2 category figures, 4 cells of 10 points.
    EXPECT_EQ(resultLabelNames().size(), 99u + 2u + 40u);
}

// A label shows its result's text from the shown results at every refresh:
// both labels of a result read alike, the duty-cycle cells keep the last
// run's rows through a clear (empty before any run), and a category figure
// the overview filled reads "N/A" again after any change of the results.
TEST_F(ResultWidgetsTest, LabelsFormatTheirResultAtEveryRefresh) {
    QWidget window;
    QLabel* title = AddLabel(window, "SystemIdLabel");
    QLabel* summaryTitle = AddLabel(window, "lblStp3_ProjMgmt_SystIden_Valu");
    QLabel* rate = AddLabel(window, "lblStp3_ProjMgmt_UtilRateType1_Valu");
    QLabel* time = AddLabel(window, "lblStp3_ProjMgmt_FlowTime3_Valu");
    QLabel* units = AddLabel(window, "lblApplTypeAggr_NumbOfSyst_Valu");
    ResultLabelBinder binder(&window, results);
    EXPECT_EQ(binder.BoundLabelCount(), 5);
    EXPECT_EQ(title->text(), QStringLiteral("N/A"));
    EXPECT_EQ(rate->text(), QString());
    EXPECT_EQ(units->text(), QStringLiteral("N/A"));

    AddPump();
    units->setText(QStringLiteral("4"));
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(title->text(), QStringLiteral("Chilled water pump P-2"));
    EXPECT_EQ(summaryTitle->text(), title->text());
    EXPECT_EQ(rate->text(), QStringLiteral("Off-Peak/Alternate"));
    EXPECT_EQ(time->text(), QStringLiteral("30"));
    EXPECT_EQ(units->text(), QStringLiteral("N/A"));

    results.clear();
    EXPECT_EQ(title->text(), QStringLiteral("N/A"));
    EXPECT_EQ(rate->text(), QStringLiteral("Off-Peak/Alternate"));
    EXPECT_EQ(time->text(), QStringLiteral("30"));
}

// The example projects' labels read as the figures of `pennarow-cli evaluate
// --format csv` (Riverside system 1: 180,443.7 kWh present, 83,686.5 saved;
// the project saves 651,751.0 lbs of CO2, 325.88 short tons; system 4 runs
// across the line 4,200 h a year; the older-kind pump presents 219,384.8 kWh),
// and after a clear as "N/A" with the duty-cycle cells of the last system.
TEST_F(ResultWidgetsTest, ExampleLabelsReadAsTheCommandLineFigures) {
    QWidget window;
    std::map<std::string, QLabel*> labels;
    for (const std::string& name : resultLabelNames()) {
        auto* label = new QLabel(&window);
        label->setObjectName(QString::fromStdString(name));
        labels[name] = label;
    }
    ResultLabelBinder binder(&window, results);
    struct Shown {
        const char* label;
        const char* text;
    };
    const struct {
        const char* file;
        int system; // 0: the results cleared after the last
        std::vector<Shown> texts;
    } cases[] = {
        {"Riverside central plant.PRWProj",
         1,
         {{"Present_Kw", "180,444 kWh"},
          {"Tot_Kw_Saved", "83,686 kWh"},
          {"Tot_Co2_Saved3", "325.88 Ton(s)"},
          {"PaybackLabel02", "0.755 Years"},
          {"FlowType", "Inlet Vane"},
          {"lblStp3_ProjMgmt_HorsPerDayOrYear_Valu", "24 Hours"},
          {"lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu", "$ 60 per HP; One-time"},
          {"lblStp3_ProjMgmt_UtilRateType1_Valu", "Normal"}}},
        {"Riverside central plant.PRWProj",
         4,
         {{"Present_Kw", "197,807 kWh"},
          {"Tot_Kw_Saved", "115,013 kWh"},
          {"PaybackLabel02", "0.431 Years"},
          {"PaybackLabel023", "0.729 Years"},
          {"FlowType", "None (Across-the-Line)"},
          {"lblStp3_ProjMgmt_HorsPerDayOrYear_Valu", "4,200 Hours"},
          {"lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu", "$ 3,000 per system; One-time"},
          {"lblStp3_ProjMgmt_UtilRateType1_Valu", "Off-Peak/Alternate"},
          {"lblApplTypeAggr_TotlPowr_Valu", "N/A"}}},
        {"Riverside central plant.PRWProj",
         0,
         {{"Present_Kw", "N/A"},
          {"PaybackLabel023", "N/A"},
          {"lblStp3_ProjMgmt_UtilRateType1_Valu", "Off-Peak/Alternate"}}},
        {"Lakeshore boiler feed pump (older kind).PRW",
         1,
         {{"Present_Kw", "219,385 kWh"},
          {"Tot_Kw_Saved", "93,433 kWh"},
          {"Tot_Co2_Saved3", "32.94 Ton(s)"},
          {"PaybackLabel023", "0.615 Years"},
          {"FlowType", "Throttling Valve"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " #" + std::to_string(c.system));
        if (c.system == 0) {
            results.clear();
        } else {
            ASSERT_TRUE(OpenProjectData(app, exampleProject(c.file)));
            ASSERT_TRUE(CalculateSingleSystem(app, c.system));
            ASSERT_TRUE(results.showSystemResults(c.system));
        }
        for (const Shown& shown : c.texts)
            EXPECT_EQ(labels.at(shown.label)->text().toStdString(), shown.text) << shown.label;
    }
}

TEST_F(ResultWidgetsTest, GraphPanelFollowsEveryRun) {
    SystemGraphPanel panel(results);
    ASSERT_EQ(panel.Tabs()->count(), 6);
    const QStringList captions = {"Duty Cycle",   "Payback",        "Power Required",
                                  "Energy Usage", "Energy Savings", "CO2 Emissions"};
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_EQ(panel.Tabs()->tabText(tab), captions[tab]);

    AddFan();
    ASSERT_TRUE(Run(1));
    ResultBarChart* power = panel.BarPage(SystemGraphPanel::PowerRequired)->Chart();
    EXPECT_EQ(power->objectName(), QStringLiteral("PowerChart1"));
    const QList<QAbstractSeries*> series = power->series();
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0]->objectName(), QStringLiteral("PowerRequired_Compare"));
    EXPECT_EQ(series[0]->name(), QStringLiteral("None (Across-the-Line) "));
    // Each bar is a rectangle of four corners on the zero line.
    const auto* drive = static_cast<QAreaSeries*>(series[1]);
    EXPECT_EQ(drive->upperSeries()->count(), 8);
    EXPECT_EQ(power->LeftAxisLabels(), QStringList({"0.0", "5.0", "10.0", "15.0", "20.0"}));
    const auto* flow = static_cast<QValueAxis*>(power->axes(Qt::Horizontal).constFirst());
    EXPECT_DOUBLE_EQ(flow->max(), 105);

    ResultPaybackChart* payback = panel.PaybackPage()->Chart();
    EXPECT_EQ(payback->objectName(), QStringLiteral("PaybackChart1"));
    EXPECT_EQ(payback->Line()->count(), 6);
    EXPECT_NEAR(payback->Line()->at(0).y(), -7000, 1e-3);
    EXPECT_EQ(payback->ZeroLine()->count(), 6);
    EXPECT_EQ(payback->LeftAxisLabels().constFirst(), QStringLiteral("-10,000"));

    // A later run with another system refills the same charts.
    TZelEnergySystemAnalysis& pump = AddPump();
    pump.SetApplication_Description("P-2");
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(power->series()[0]->name(), QStringLiteral("Throttling Valve "));
    EXPECT_EQ(static_cast<QAreaSeries*>(power->series()[1])->upperSeries()->count(), 12);
}

TEST_F(ResultWidgetsTest, ShowValuesChoosersResetTheirMarksWithThem) {
    SystemGraphPanel panel(results);
    AddFan();
    ASSERT_TRUE(Run(1));
    BarChartPage* power = panel.BarPage(SystemGraphPanel::PowerRequired);
    QComboBox* values = panel.findChild<QComboBox*>(QStringLiteral("PowerRequiredValues"));
    ASSERT_EQ(values, power->ValuesCombo());
    ASSERT_EQ(values->count(), 3);
    EXPECT_EQ(values->itemText(1), QStringLiteral("Variable Frequency Drive"));
    EXPECT_EQ(values->itemText(2), QStringLiteral("None (Across-the-Line) "));
    values->setCurrentIndex(1); // the drive's marks: 15 and 2 kW
    EXPECT_EQ(power->Chart()->MarkTexts(), QStringList({"15.4", "1.92"}));
    values->setCurrentIndex(2); // the present method's
    EXPECT_EQ(power->Chart()->MarkTexts(), QStringList({"14.9", "14.9"}));

    BarChartPage* duty = panel.BarPage(SystemGraphPanel::DutyCycle);
    duty->ValuesCombo()->setCurrentIndex(1);
    EXPECT_EQ(duty->Chart()->MarkTexts(), QStringList({"50", "50"}));

    ASSERT_TRUE(Run(1));
    // Two-series choosers go back to "None" and their marks go with them;
    // one-series choosers keep the choice and show the new run's marks.
    EXPECT_EQ(values->currentIndex(), 0);
    EXPECT_TRUE(power->Chart()->MarkTexts().isEmpty());
    EXPECT_EQ(duty->ValuesCombo()->currentIndex(), 1);
    EXPECT_EQ(duty->Chart()->MarkTexts().size(), 2);

    PaybackChartPage* payback = panel.PaybackPage();
    payback->ValuesCombo()->setCurrentIndex(1);
    EXPECT_EQ(payback->Chart()->MarkTexts().constFirst(), QStringLiteral("$ -7,000"));
    payback->YearsCombo()->setCurrentIndex(2); // "3 Years"
    EXPECT_EQ(payback->YearsCombo()->currentText(), QStringLiteral("3 Years"));
    EXPECT_EQ(payback->Chart()->XAxisMaximum(), 3);
    const auto* years =
        static_cast<QValueAxis*>(payback->Chart()->axes(Qt::Horizontal).constFirst());
    EXPECT_DOUBLE_EQ(years->max(), 3);
    panel.ResetChoosers();
    EXPECT_EQ(payback->YearsCombo()->currentText(), QStringLiteral("5 Years"));
    EXPECT_DOUBLE_EQ(years->max(), 5);
}

TEST_F(ResultWidgetsTest, ToolTipsGiveTheValueAndItsUnit) {
    SystemGraphPanel panel(results);
    AddFan();
    ASSERT_TRUE(Run(1));
    const ResultBarChart* usage = panel.BarPage(SystemGraphPanel::EnergyUsage)->Chart();
    const BarChartData& data = usage->Data();
    // Inside the drive's bar at half flow, then between the bars.
    const double centre = data.BarCentre(1, 50);
    EXPECT_EQ(usage->ToolTipAt({centre, 100}),
              QStringLiteral("Variable Frequency Drive\n50 % flow: 8,418.0 kWh"));
    EXPECT_EQ(usage->ToolTipAt({75, 100}), QString());
    EXPECT_EQ(usage->ToolTipAt({centre, 9000}), QString()); // above the bar
    const ResultBarChart* duty = panel.BarPage(SystemGraphPanel::DutyCycle)->Chart();
    EXPECT_EQ(duty->ToolTipAt({100, 10}),
              QStringLiteral("Duty Cycle\n100 % flow: 50 % of the time"));
    EXPECT_EQ(panel.PaybackPage()->Chart()->ToolTipAt({2.1, 0}), QStringLiteral("Year 2: $ 3,977"));
}

TEST_F(ResultWidgetsTest, HoveringABarWithoutAButtonShowsItsValue) {
    SystemGraphPanel panel(results);
    AddFan();
    ASSERT_TRUE(Run(1));
    panel.resize(900, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ResultChartView* view = panel.BarPage(SystemGraphPanel::EnergyUsage)->View();
    panel.Tabs()->setCurrentWidget(panel.BarPage(SystemGraphPanel::EnergyUsage));
    QCoreApplication::processEvents();
    ResultBarChart* usage = panel.BarPage(SystemGraphPanel::EnergyUsage)->Chart();
    const QPointF inChart = usage->mapToPosition({usage->Data().BarCentre(1, 50), 100});
    const QPoint atView = view->mapFromScene(usage->mapToScene(inChart));

    // A plain move, no button held, delivered as the window system does:
    // through the application, which drops it for a widget without tracking.
    QMouseEvent move(QEvent::MouseMove, atView, view->viewport()->mapToGlobal(atView), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Variable Frequency Drive\n50 % flow: 8,418.0 kWh"));
    QToolTip::hideText();
}

TEST_F(ResultWidgetsTest, ProjectGraphShowsTheProjectPayback) {
    ProjectGraphPanel panel(results);
    EXPECT_EQ(panel.Tabs()->objectName(), QStringLiteral("GraphControl2"));
    AddPump();
    project.SetUtility_Rebate(500);
    TProjectValues values = app.Document.Values();
    values.Customer.ProjectName = "Riverside <pumps>";
    app.Document.Replace(values);
    ASSERT_TRUE(Run(1));
    ResultPaybackChart* chart = panel.PaybackPage()->Chart();
    EXPECT_NEAR(chart->Line()->at(0).y(), -4500, 1e-3);
    // The title is rich text: the name is escaped, not taken for markup.
    EXPECT_TRUE(chart->title().contains(QStringLiteral("Simple Payback: Riverside &lt;pumps&gt;")))
        << chart->title().toStdString();
    QSignalSpy back(&panel, &ProjectGraphPanel::GoBackClicked);
    panel.findChild<QPushButton*>(QStringLiteral("GraphGoBack2"))->click();
    EXPECT_EQ(back.count(), 1);
}

// Both payback tabs hold the discounted cash flow beside the payback; a change
// of the life-cycle inputs redraws it at once, the payback stays.
TEST_F(ResultWidgetsTest, PaybackTabsShowTheCashFlowBesideThePaybackAndFollowTheLifeCycle) {
    SystemGraphPanel systemPanel(results);
    ProjectGraphPanel projectPanel(results);
    // A dear drive: some years to pay back.
    AddFan().SetDrive_Sell_Price(10000);
    ASSERT_TRUE(Run(1));
    systemPanel.ShowGraph(SystemGraphPanel::Payback);
    struct Panel {
        GraphPanel* Graphs;
        PaybackChartPage* Payback;
        CashFlowChartPage* CashFlow;
        const CashFlowChartData& Data;
    } panels[] = {
        {&systemPanel, systemPanel.PaybackPage(), systemPanel.CashFlowPage(),
         results.charts().CashFlow},
        {&projectPanel, projectPanel.PaybackPage(), projectPanel.CashFlowPage(),
         results.charts().ProjectCashFlow},
    };
    const auto expectLine = [](const CashFlowChartPage& page, const CashFlowChartData& data) {
        const ResultCashFlowChart& chart = *page.Chart();
        ASSERT_EQ(chart.Line()->count(), static_cast<int>(data.Values.size()));
        for (int year = 0; year < chart.Line()->count(); ++year) {
            EXPECT_DOUBLE_EQ(chart.Line()->at(year).x(), year);
            EXPECT_DOUBLE_EQ(chart.Line()->at(year).y(),
                             data.Values[static_cast<std::size_t>(year)]);
        }
        // The discounted payback sits on the zero line, or nowhere.
        ASSERT_EQ(chart.BreakEven()->count(), data.PaybackYears ? 1 : 0);
        if (data.PaybackYears) {
            EXPECT_DOUBLE_EQ(chart.BreakEven()->at(0).x(), *data.PaybackYears);
            EXPECT_DOUBLE_EQ(chart.BreakEven()->at(0).y(), 0);
        }
        EXPECT_TRUE(chart.title().contains(QString::fromStdString(data.PaybackText)))
            << chart.title().toStdString();
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.Graphs->objectName().toStdString());
        QWidget* sheet = p.Graphs->Tabs()->currentWidget();
        EXPECT_EQ(p.Payback->parentWidget(), sheet);
        EXPECT_EQ(p.CashFlow->parentWidget(), sheet);
        EXPECT_EQ(p.Graphs->CurrentCharts(),
                  (QList<ResultChart*>{p.Payback->Chart(), p.CashFlow->Chart()}));
        EXPECT_EQ(p.CashFlow->Chart()->objectName(), QString::fromStdString(p.Data.Name));
        ASSERT_EQ(p.Data.Values.size(), 16u);
        expectLine(*p.CashFlow, p.Data);
        EXPECT_EQ(p.CashFlow->Chart()->LeftAxisLabels().constFirst(),
                  QString::fromStdString(AxisLabel(p.Data.Left, p.Data.Left.Minimum)));
    }
    // The fan pays back within its life: the point is marked and named.
    ASSERT_TRUE(results.charts().CashFlow.PaybackYears);
    EXPECT_GT(*results.charts().CashFlow.PaybackYears, 4);
    const ResultCashFlowChart& fan = *systemPanel.CashFlowPage()->Chart();
    EXPECT_EQ(fan.ToolTipAt({*results.charts().CashFlow.PaybackYears, 0}),
              QString::fromStdString(results.charts().CashFlow.PaybackText));
    EXPECT_EQ(fan.ToolTipAt({3.1, 0}),
              QStringLiteral("Year 3: ") +
                  PaybackValueText("$", results.charts().CashFlow.Values[3]));
    EXPECT_TRUE(fan.ToolTipAt({3.5, 0}).isEmpty());
    systemPanel.CashFlowPage()->ValuesCombo()->setCurrentIndex(1);
    // Fifteen years are marked every third year.
    EXPECT_EQ(fan.MarkTexts().size(), 6);
    EXPECT_EQ(fan.MarkTexts().constFirst(), QStringLiteral("$ -10,500"));

    const double paybackYear0 = systemPanel.PaybackPage()->Chart()->Line()->at(0).y();
    TLifeCycleInputs shortLife;
    shortLife.LifeYears = 2; // too short to pay back
    shortLife.DiscountRatePercent = 12;
    app.Document.SetLifeCycle(shortLife);
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.Graphs->objectName().toStdString());
        ASSERT_EQ(p.Data.Values.size(), 3u);
        EXPECT_FALSE(p.Data.PaybackYears);
        expectLine(*p.CashFlow, p.Data);
    }
    EXPECT_DOUBLE_EQ(systemPanel.PaybackPage()->Chart()->Line()->at(0).y(), paybackYear0);
    EXPECT_EQ(fan.MarkTexts().size(), 3); // the chooser's choice stays
}

TEST_F(ResultWidgetsTest, ChartsLeaveAsSvgPngAndClipboard) {
    SystemGraphPanel panel(results);
    AddFan();
    ASSERT_TRUE(Run(1));
    ResultChart& chart = *panel.BarPage(SystemGraphPanel::PowerRequired)->Chart();
    const QString svg = folder.filePath("power.svg");
    ASSERT_TRUE(SaveChartSvg(chart, svg, QStringLiteral("Power Required")));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("Power Required: Supply fan AHU-1")); // text, not pixels

    const QString png = folder.filePath("power.png");
    ASSERT_TRUE(SaveChartPng(chart, png));
    const QImage image(png);
    EXPECT_EQ(image.size(), (ChartPictureSize * 2).toSize());
    // The chart keeps its own size on screen.
    const QSizeF before = chart.size();
    ChartImage(chart);
    EXPECT_EQ(chart.size(), before);

    EXPECT_FALSE(SaveChartPng(chart, folder.filePath("no such folder/power.png")));

    CopyChart(chart);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasImage());
    EXPECT_TRUE(copied->data(QStringLiteral("image/svg+xml")).contains("<svg"));
}

TEST_F(ResultWidgetsTest, PrintedChartFillsOneLandscapePage) {
    SystemGraphPanel panel(results);
    AddFan();
    ASSERT_TRUE(Run(1));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = folder.filePath("chart.pdf");
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Portrait); // as a dialog might leave it
    PrintChartOn(*panel.CurrentChart(), printer);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1);
    file.close();

    // The payback tab's two charts share the one page, side by side.
    panel.ShowGraph(SystemGraphPanel::Payback);
    QList<QChart*> both;
    for (ResultChart* chart : panel.CurrentCharts())
        both << chart;
    ASSERT_EQ(both.size(), 2);
    const QString twoCharts = folder.filePath("payback.pdf");
    QPrinter second(QPrinter::HighResolution);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(twoCharts);
    PrintChartsOn(both, second);
    QFile printed(twoCharts);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray pages = printed.readAll();
    EXPECT_EQ(pages.count("/Type /Page\n") + pages.count("/Type /Page\r"), 1);
}

TEST_F(ResultWidgetsTest, ChartDataRendersWithoutAWindow) {
    AddFan();
    ASSERT_TRUE(Run(1));
    QImage page(600, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    ResultBarChart bars;
    bars.SetData(results.charts().EnergySavings);
    bars.SetMarks(1);
    RenderChart(bars, painter, QRectF(0, 0, 600, 400));
    ResultPaybackChart payback;
    payback.SetData(results.charts().ProjectPayback);
    payback.SetXAxisMaximum(5);
    payback.SetMarksVisible(true);
    RenderChart(payback, painter, QRectF(300, 200, 300, 200));
    painter.end();
    // Something was drawn in both places: the lime bars and the blue line.
    int lime = 0;
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            lime += c.green() > 200 && c.red() < 60 && c.blue() < 60;
            blue += c.blue() > 200 && c.red() < 60 && c.green() < 60 && x >= 300 && y >= 200;
        }
    EXPECT_GT(lime, 100);
    EXPECT_GT(blue, 50);
}

TEST_F(ResultWidgetsTest, ProjectTableSortsAndOpensASystem) {
    AddFan(); // 1: pays back in 1.275 years
    TZelEnergySystemAnalysis& never = AddFan();
    never.SetApplication_Description("Exhaust fan");
    SetDutyCycle(never, {{100, 100}}); // 2: never
    AddPump();                         // 3: 1.387 years, the largest motor
    ProjectSystemsTable table(app);
    table.Refresh();
    QTableView* view = table.View();
    ASSERT_EQ(view->model()->rowCount(), 3);
    // Sorted by payback first: "Never" comes last.
    EXPECT_EQ(table.SystemAt(0), 1);
    EXPECT_EQ(table.SystemAt(2), 2);
    EXPECT_EQ(view->model()->index(2, ProjectTableModel::PaybackColumn).data().toString(),
              QStringLiteral("Never"));
    view->sortByColumn(ProjectTableModel::MotorPowerColumn, Qt::DescendingOrder);
    EXPECT_EQ(table.SystemAt(0), 3);
    EXPECT_EQ(view->model()->index(0, ProjectTableModel::MotorPowerColumn).data().toString(),
              QStringLiteral("20"));
    view->sortByColumn(ProjectTableModel::EnergyColumn, Qt::DescendingOrder);
    EXPECT_EQ(view->model()->index(0, ProjectTableModel::EnergyColumn).data().toString(),
              QStringLiteral("54,885"));
    view->sortByColumn(ProjectTableModel::SystemColumn, Qt::AscendingOrder);
    EXPECT_EQ(table.SystemAt(0), 3); // "Chilled water pump P-2" before "Exhaust fan"
    EXPECT_EQ(
        view->model()->headerData(ProjectTableModel::SavingsColumn, Qt::Horizontal).toString(),
        QStringLiteral("Savings\n($/year)"));
    // A short header names its column in full under the pointer.
    EXPECT_EQ(
        view->model()->headerData(ProjectTableModel::NpvColumn, Qt::Horizontal, Qt::ToolTipRole),
        QStringLiteral("Net Present Value, one system ($)"));

    QSignalSpy opened(&table, &ProjectSystemsTable::SystemActivated);
    emit view->activated(view->model()->index(1, 0));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toInt(), table.SystemAt(1));

    // "Copy Table" puts every system on the clipboard as cells, in the order
    // shown.
    view->sortByColumn(ProjectTableModel::NpvColumn, Qt::DescendingOrder);
    QAction* copy = view->findChild<QAction*>(QStringLiteral("CopyTable"));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    const QStringList lines =
        QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("System\tType\t")));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(lines[row + 1].section(QLatin1Char('\t'), 0, 0),
                  view->model()->index(row, ProjectTableModel::SystemColumn).data().toString())
            << row;
}

// The life-cycle figures in the words of the system calculation, sorted by
// their numbers; one that does not exist stays last whichever way a column is
// sorted.
TEST_F(ResultWidgetsTest, ProjectTableSortsLifeCycleFiguresWithNoneLast) {
    AddFan(); // 1: NPV 24,984, 78.4 %, 1.4 years, SIR 8.14
    TZelEnergySystemAnalysis& never = AddFan();
    never.SetApplication_Description("Exhaust fan");
    SetDutyCycle(never, {{100, 100}}); // 2: loses money: no IRR, no discounted payback
    TZelEnergySystemAnalysis& pump = AddPump();
    pump.SetDrive_Sell_Price(2000);
    pump.SetInstallation_Cost(0); // 3: an IRR above 100 %: "180.2 %" sorts after "78.4 %"
    TZelEnergySystemAnalysis& free = AddFan();
    free.SetApplication_Description("Free fan");
    free.SetDrive_Sell_Price(0);
    free.SetInstallation_Cost(0); // 4: nothing invested: no IRR, no SIR
    ProjectSystemsTable table(app);
    table.Refresh();
    QTableView* view = table.View();
    const QAbstractItemModel& rows = *view->model();
    ASSERT_EQ(rows.rowCount(), 4);
    const auto shown = [&](int system, int column) {
        for (int row = 0; row < rows.rowCount(); ++row)
            if (table.SystemAt(row) == system)
                return rows.index(row, column).data().toString();
        return QString();
    };
    EXPECT_EQ(shown(1, ProjectTableModel::NpvColumn), QStringLiteral("24,984"));
    EXPECT_EQ(shown(1, ProjectTableModel::IrrColumn), QStringLiteral("78.4 %"));
    EXPECT_EQ(shown(1, ProjectTableModel::DiscountedPaybackColumn), QStringLiteral("1.4 years"));
    EXPECT_EQ(shown(1, ProjectTableModel::SirColumn), QStringLiteral("8.14"));
    EXPECT_EQ(shown(4, ProjectTableModel::DiscountedPaybackColumn), QStringLiteral("0.0 years"));

    // Systems that tie (both without an IRR) keep the tree's order.
    const struct {
        int column;
        Qt::SortOrder order;
        std::vector<int> systems; // top to bottom
        const char* none;         // the text of the last rows
    } cases[] = {
        {ProjectTableModel::PaybackColumn, Qt::AscendingOrder, {4, 3, 1, 2}, "Never"},
        {ProjectTableModel::PaybackColumn, Qt::DescendingOrder, {1, 3, 4, 2}, "Never"},
        {ProjectTableModel::IrrColumn, Qt::AscendingOrder, {1, 3, 2, 4}, "none"},
        {ProjectTableModel::IrrColumn, Qt::DescendingOrder, {3, 1, 2, 4}, "none"},
        {ProjectTableModel::DiscountedPaybackColumn,
         Qt::AscendingOrder,
         {4, 3, 1, 2},
         "not within 15 years"},
        {ProjectTableModel::DiscountedPaybackColumn,
         Qt::DescendingOrder,
         {1, 3, 4, 2},
         "not within 15 years"},
        {ProjectTableModel::SirColumn, Qt::AscendingOrder, {2, 1, 3, 4}, "none"},
        {ProjectTableModel::SirColumn, Qt::DescendingOrder, {3, 1, 2, 4}, "none"},
        {ProjectTableModel::NpvColumn, Qt::AscendingOrder, {2, 1, 4, 3}, nullptr},
    };
    for (const auto& c : cases) {
        view->sortByColumn(c.column, c.order);
        std::vector<int> order;
        for (int row = 0; row < rows.rowCount(); ++row)
            order.push_back(table.SystemAt(row));
        EXPECT_EQ(order, c.systems) << "column " << c.column << " order " << c.order;
        if (c.none != nullptr) {
            EXPECT_EQ(rows.index(3, c.column).data().toString(), QLatin1String(c.none))
                << "column " << c.column;
        }
    }

    // A change of the life inputs shows at once.
    table.show();
    TLifeCycleInputs inputs;
    inputs.LifeYears = 1;
    app.Document.SetLifeCycle(inputs);
    QApplication::processEvents();
    EXPECT_EQ(shown(1, ProjectTableModel::DiscountedPaybackColumn),
              QStringLiteral("not within 1 years"));
}

TEST(ProjectTableHeader, SplitsAtTheBlanksThatMakeItNarrowest) {
    const QFontMetrics metrics{QFont()};
    const struct {
        const char* header;
        int lines;
        const char* shown;
    } cases[] = {
        {"Number of Systems", 2, "Number of\nSystems"},
        {"Energy Savings (kWh/year)", 2, "Energy Savings\n(kWh/year)"},
        {"CO2 Savings (lbs/year)", 2, "CO2 Savings\n(lbs/year)"},
        {"Energy Savings (kWh/year)", 3, "Energy\nSavings\n(kWh/year)"},
        // A third line only where it makes the header narrower.
        {"Savings ($/year)", 3, "Savings\n($/year)"},
        {"Payback", 3, "Payback"},
        {"Payback with Static Head", 1, "Payback with Static Head"},
        {"", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(narrowHeader(QString::fromLatin1(c.header), metrics, c.lines).toStdString(),
                  c.shown)
            << c.header << " on " << c.lines;
}

// The model measures its headers when the table or the number of lines
// changes, not each time the view asks: every change shows at once.
TEST(ProjectTableHeader, FollowsTheTableAndTheLines) {
    ProjectTableModel model;
    const auto header = [&](int column, int role = Qt::DisplayRole) {
        return model.headerData(column, Qt::Horizontal, role).toString().toStdString();
    };
    ProjectTable table;
    table.CurrencySymbol = "$";
    model.setTable(table);
    EXPECT_EQ(header(ProjectTableModel::SavingsColumn), "Savings\n($/year)");
    EXPECT_EQ(model.columnCount(), ProjectTableModel::StaticHeadSavingsColumn);

    table.CurrencySymbol = "\u20ac";
    table.StaticHead = true;
    model.setTable(table);
    EXPECT_EQ(header(ProjectTableModel::SavingsColumn), "Savings\n(\u20ac/year)");
    EXPECT_EQ(header(ProjectTableModel::NpvColumn, Qt::ToolTipRole),
              "Net Present Value, one system (\u20ac)");
    EXPECT_EQ(header(ProjectTableModel::StaticHeadPaybackColumn, Qt::ToolTipRole),
              "Payback with Static Head (years)");

    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    model.setHeaderLines(3);
    EXPECT_EQ(header(ProjectTableModel::EnergyColumn), "Energy\nSavings\n(kWh/year)");
    model.setHeaderLines(2);
    EXPECT_EQ(header(ProjectTableModel::EnergyColumn), "Energy Savings\n(kWh/year)");
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ResultWidgetsTest, MainSystemDataShowsTheRowsThatApply) {
    MainSystemDataPage page(results);
    DutyCycleDataPage duty(results);
    page.show();
    AddFan();
    AddPump();
    ASSERT_TRUE(Run(1));
    auto text = [&](const char* name) {
        return page.findChild<QLabel*>(QLatin1String(name))->text();
    };
    EXPECT_EQ(text("lblStp3_ProjMgmt_SystIden_Valu"), QStringLiteral("Supply fan AHU-1"));
    EXPECT_EQ(text("lblStp3_ProjMgmt_HorsPerDayOrYear"), QStringLiteral("Hours per Day:"));
    EXPECT_EQ(text("lblStp3_ProjMgmt_UtilRateType1_Valu"), QStringLiteral("Normal"));
    QLabel* days = page.findChild<QLabel*>(QStringLiteral("lblStp3_ProjMgmt_DaysPerWeek_Valu"));
    EXPECT_TRUE(days->isVisible());
    EXPECT_EQ(duty.Chart()->objectName(), QStringLiteral("chtDutyCycle"));
    EXPECT_EQ(duty.Chart()->Data().Series[0].Bars.size(), 2u);

    ASSERT_TRUE(Run(2)); // the pump counts yearly hours
    EXPECT_EQ(text("lblStp3_ProjMgmt_HorsPerDayOrYear"), QStringLiteral("Hours per Year:"));
    EXPECT_EQ(text("lblStp3_ProjMgmt_UtilRateType1_Valu"), QStringLiteral("Off-Peak/Alternate"));
    EXPECT_FALSE(days->isVisible());
    EXPECT_EQ(duty.Chart()->Data().Series[0].Bars.size(), 3u);
}

TEST(EditorDutyChartTest, BarsFollowTheTableAndTurnRedWhenItIsWrong) {
    EditorDutyChart chart;
    TFlowPercentArray_Single flow, time;
    flow[1] = 100;
    time[1] = 60;
    flow[2] = 50;
    time[2] = 30;
    chart.SetTable(flow, time, true);
    ASSERT_EQ(chart.Chart()->Data().Series[0].Bars.size(), 2u);
    EXPECT_EQ(chart.Chart()->Data().Series[0].Color, ChartDriveColor);
    chart.SetTable(flow, time, false);
    EXPECT_EQ(static_cast<QAreaSeries*>(chart.Chart()->series()[0])->brush().color(),
              QColor(Qt::red));
}

} // namespace
