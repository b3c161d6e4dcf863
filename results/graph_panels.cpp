/*
 * Builds the estimator's graph views from chart pages, each a chart view with its value choosers.
 * GraphPanel holds the tabs and buttons and, once a derived constructor calls Start, follows
 * ShownResults. A new run refills every chart through the derived Fill, while a change of the
 * cash-flow revision alone redraws only the cash flow through FillCashFlow. SystemGraphPanel has
 * six tabs in the order of its Graph enum, with the payback and cash-flow pages side by side on
 * the payback tab; ProjectGraphPanel has only such a payback tab.
 */
#include "results/graph_panels.h"

#include "app/shown_results.h"
#include "results/chart_export.h"
#include "results/result_chart.h"
#include "results/result_chart_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kYears = 5;

QComboBox* Chooser(const QString& name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // AdjustToContents lets the combo's width follow its longest item, since the items can be
    // replaced on a run.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// "Show values:" and its chooser, left-aligned under the chart.
QHBoxLayout* ChooserRow(QComboBox* values, QWidget* parent) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Show values:"), parent);
    label->setBuddy(values);
    row->addWidget(label);
    row->addWidget(values);
    return row;
}

QVBoxLayout* PageLayout(QWidget* page, ResultChartView* view) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    // Stretch 1 gives the chart view all the spare height above the chooser row that callers add
    // after it.
    layout->addWidget(view, 1);
    return layout;
}

// "&Go Back" on the left, "&Print Page" on the right.
QHBoxLayout* PanelButtons(QWidget* panel, const QString& suffix, const std::function<void()>& back,
                          const std::function<void()>& print) {
    auto* row = new QHBoxLayout;
    auto* goBack = new QPushButton(QStringLiteral("&Go Back"), panel);
    goBack->setObjectName(QStringLiteral("GraphGoBack") + suffix);
    auto* printPage = new QPushButton(QStringLiteral("&Print Page"), panel);
    printPage->setObjectName(QStringLiteral("PrintGraph") + suffix);
    QObject::connect(goBack, &QPushButton::clicked, panel, back);
    QObject::connect(printPage, &QPushButton::clicked, panel, print);
    row->addWidget(goBack);
    row->addStretch(1);
    row->addWidget(printPage);
    return row;
}

QStringList ToQStringList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

// The combo's current items, which BarChartPage::SetData compares with a run's value choices.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// ---- BarChartPage ----

BarChartPage::BarChartPage(const QString& ValuesCombo, QWidget* Parent) : QWidget(Parent) {
    m_chart = new ResultBarChart;
    m_view = new ResultChartView(m_chart, this);
    m_values = Chooser(ValuesCombo, this);
    // Only "None" at first; callers may add items, and SetData replaces the list when a run's
    // choices differ from it.
    m_values->addItem(QStringLiteral("None"));
    QVBoxLayout* layout = PageLayout(this, m_view);
    QHBoxLayout* row = ChooserRow(m_values, this);
    row->addStretch(1);
    layout->addLayout(row);
    connect(m_values, &QComboBox::currentIndexChanged, this, &BarChartPage::ApplyMarks);
}

void BarChartPage::SetData(const BarChartData& Data) {
    m_chart->setObjectName(QString::fromStdString(Data.Name));
    m_chart->SetData(Data);
    const QStringList choices = ToQStringList(Data.ValueChoices);
    // A chart comparing two series is offered its choices anew, on "None"
    // with no marks; a one-series chart keeps what the user chose.
    if (Data.Series.size() > 1 || Items(m_values) != choices) {
        // Blocked so that the refill does not call ApplyMarks on a half-built list; ApplyMarks
        // runs once below for the final choice.
        const QSignalBlocker quiet(m_values);
        m_values->clear();
        m_values->addItems(choices);
        m_values->setCurrentIndex(0);
    }
    // Runs on every SetData, so a kept choice is applied to the new data.
    ApplyMarks();
}

void BarChartPage::ApplyMarks() {
    const int item = m_values->currentIndex();
    const std::size_t series = m_chart->Data().Series.size();
    unsigned mask = 0;
    // Trace: with two series, item 1 gives mask 2 and item 2 gives mask 1. With one series, item 1
    // gives mask 1. Item 0, and item 2 of a one-series chart, give 0.
    if (item == 1)
        mask = series > 1 ? 2u : 1u; // the drive is the second of two series
    else if (item == 2 && series > 1)
        mask = 1u; // the present method
    m_chart->SetMarks(mask);
}

// ---- PaybackChartPage ----

PaybackChartPage::PaybackChartPage(const QString& ValuesCombo, const QString& YearsCombo,
                                   QWidget* Parent)
    : QWidget(Parent) {
    m_chart = new ResultPaybackChart;
    m_view = new ResultChartView(m_chart, this);
    m_values = Chooser(ValuesCombo, this);
    m_values->addItems({QStringLiteral("None"), QStringLiteral("Payback")});
    m_years = Chooser(YearsCombo, this);
    m_years->addItem(QStringLiteral("1 Year"));
    // The items run from "1 Year" to "5 Years", so item i stands for i + 1 years.
    for (int year = 2; year <= kYears; ++year)
        m_years->addItem(QStringLiteral("%1 Years").arg(year));
    // Made before the connection below, so this first choice of "5 Years" does not call
    // SetXAxisMaximum.
    m_years->setCurrentIndex(kYears - 1);
    QVBoxLayout* layout = PageLayout(this, m_view);
    QHBoxLayout* row = ChooserRow(m_values, this);
    row->addSpacing(24);
    auto* yearsLabel = new QLabel(QStringLiteral("X-axis Max:"), this);
    yearsLabel->setBuddy(m_years);
    row->addWidget(yearsLabel);
    row->addWidget(m_years);
    row->addStretch(1);
    layout->addLayout(row);
    connect(m_values, &QComboBox::currentIndexChanged, this,
            [this](int item) { m_chart->SetMarksVisible(item == 1); });
    connect(m_years, &QComboBox::currentIndexChanged, this,
            [this](int item) { m_chart->SetXAxisMaximum(item + 1); });
}

void PaybackChartPage::SetData(const PaybackChartData& Data) {
    m_chart->setObjectName(QString::fromStdString(Data.Name));
    m_chart->SetData(Data);
}

void PaybackChartPage::ResetYears() {
    // Emits currentIndexChanged, and so resets the axis, only when another year was chosen.
    m_years->setCurrentIndex(kYears - 1);
}

// ---- CashFlowChartPage ----

CashFlowChartPage::CashFlowChartPage(const QString& ValuesCombo, QWidget* Parent)
    : QWidget(Parent) {
    m_chart = new ResultCashFlowChart;
    m_view = new ResultChartView(m_chart, this);
    m_values = Chooser(ValuesCombo, this);
    m_values->addItems({QStringLiteral("None"), QStringLiteral("Cash Flow")});
    QVBoxLayout* layout = PageLayout(this, m_view);
    QHBoxLayout* row = ChooserRow(m_values, this);
    row->addStretch(1);
    layout->addLayout(row);
    connect(m_values, &QComboBox::currentIndexChanged, this,
            [this](int item) { m_chart->SetMarksVisible(item == 1); });
}

void CashFlowChartPage::SetData(const CashFlowChartData& Data) {
    m_chart->setObjectName(QString::fromStdString(Data.Name));
    m_chart->SetData(Data);
}

// ---- GraphPanel ----

GraphPanel::GraphPanel(ShownResults& Results, const QString& Name, const QString& TabsName,
                       const QString& Suffix, QWidget* Parent)
    : QWidget(Parent), m_results(Results) {
    setObjectName(Name);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(TabsName);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(PanelButtons(
        this, Suffix, [this] { emit GoBackClicked(); },
        [this] {
            // The charts are gathered as QChart pointers for PrintCharts; with none, no print
            // dialog is shown.
            QList<QChart*> charts;
            for (ResultChart* chart : CurrentCharts())
                charts << chart;
            if (!charts.isEmpty())
                PrintCharts(charts, this);
        }));
}

void GraphPanel::Start() {
    // The listener is given Refresh as its callback, and the direct call shows results that
    // already exist. Start is left to the derived constructors because Fill is pure virtual here
    // and could not reach their overrides from the base constructor.
    m_listener.emplace(m_results, [this] { Refresh(); });
    Refresh();
}

void GraphPanel::Refresh() {
    const SystemCharts& charts = m_results.charts();
    // Until the results hold charts nothing is drawn and the recorded run and revision stay as
    // they were.
    if (!charts.Filled)
        return;
    const int cashFlow = m_results.cashFlowRevision();
    // A new run refills everything and also records the cash-flow revision, so the cash flow is
    // not refilled a second time on the next refresh.
    if (m_results.runCount() != m_shownRun) {
        m_shownRun = m_results.runCount();
        m_shownCashFlow = cashFlow;
        Fill(charts);
    } else if (cashFlow != m_shownCashFlow) {
        m_shownCashFlow = cashFlow;
        FillCashFlow(charts);
    }
}

QWidget* GraphPanel::PaybackSheet(const QString& Name, QWidget* Payback, QWidget* CashFlow) {
    auto* sheet = new QWidget;
    sheet->setObjectName(Name);
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Equal stretches give each of the two pages half the width, with no margins or gap between
    // them.
    layout->addWidget(Payback, 1);
    layout->addWidget(CashFlow, 1);
    return sheet;
}

// ---- SystemGraphPanel ----

SystemGraphPanel::SystemGraphPanel(ShownResults& Results, QWidget* Parent)
    : GraphPanel(Results, QStringLiteral("GraphPanel"), QStringLiteral("GraphControl"), {},
                 Parent) {
    m_duty = new BarChartPage(QStringLiteral("DutyCycleValue"));
    // SetData replaces this list with the run's value choices whenever they differ from it.
    m_duty->ValuesCombo()->addItem(QStringLiteral("Duty Cycle"));
    m_payback = new PaybackChartPage(QStringLiteral("PaybackValues"), QStringLiteral("YearsCombo"));
    m_payback->setObjectName(QStringLiteral("PaybackChartPage"));
    m_cashFlow = new CashFlowChartPage(QStringLiteral("CashFlowValues"));
    m_cashFlow->setObjectName(QStringLiteral("CashFlowChartPage"));
    QWidget* paybackSheet = PaybackSheet(QStringLiteral("PaybackSheet"), m_payback, m_cashFlow);
    m_power = new BarChartPage(QStringLiteral("PowerRequiredValues"));
    m_usage = new BarChartPage(QStringLiteral("AnnualEnergyValues"));
    m_savings = new BarChartPage(QStringLiteral("EnergySavingsValues"));
    m_savings->ValuesCombo()->addItem(QStringLiteral("Energy Savings"));
    m_co2 = new BarChartPage(QStringLiteral("AnnualCo2Values"));
    const struct {
        QWidget* Page;
        const char* Caption;
        const char* Name;
    } tabs[] = {{m_duty, "Duty Cycle", "DutyCycleSheet"},
                {paybackSheet, "Payback", "PaybackSheet"},
                {m_power, "Power Required", "PowerRequiredSheet"},
                {m_usage, "Energy Usage", "EnergyUsageSheet"},
                {m_savings, "Energy Savings", "EnergySavingsSheet"},
                {m_co2, "CO2 Emissions", "Co2EmissionsSheet"}};
    for (const auto& tab : tabs) {
        // Each page is named here; the payback sheet is given the same name that PaybackSheet
        // already set.
        tab.Page->setObjectName(QLatin1String(tab.Name));
        m_tabs->addTab(tab.Page, QString::fromLatin1(tab.Caption));
    }
    Start();
}

void SystemGraphPanel::ShowGraph(Graph Which) {
    m_tabs->setCurrentIndex(static_cast<int>(Which));
}

SystemGraphPanel::Graph SystemGraphPanel::CurrentGraph() const {
    return static_cast<Graph>(m_tabs->currentIndex());
}

BarChartPage* SystemGraphPanel::BarPage(Graph Which) const {
    switch (Which) {
    case DutyCycle:
        return m_duty;
    case PowerRequired:
        return m_power;
    case EnergyUsage:
        return m_usage;
    case EnergySavings:
        return m_savings;
    case Co2Emissions:
        return m_co2;
    // Payback has no bar page, so it and any index outside the enum give nullptr.
    default:
        return nullptr;
    }
}

ResultChart* SystemGraphPanel::CurrentChart() const {
    if (CurrentGraph() == Payback)
        return m_payback->Chart();
    BarChartPage* page = BarPage(CurrentGraph());
    return page != nullptr ? page->Chart() : nullptr;
}

QList<ResultChart*> SystemGraphPanel::CurrentCharts() const {
    // On the payback tab both charts go out in their on-screen order, with the payback left of the
    // cash flow.
    if (CurrentGraph() == Payback)
        return {m_payback->Chart(), m_cashFlow->Chart()};
    if (ResultChart* chart = CurrentChart())
        return {chart};
    return {};
}

void SystemGraphPanel::ResetChoosers() {
    m_payback->ResetYears();
}

void SystemGraphPanel::Fill(const SystemCharts& Charts) {
    // Every system chart, the cash flow included, is refilled from the same run.
    m_co2->SetData(Charts.Co2Emissions);
    m_duty->SetData(Charts.DutyCycle);
    m_savings->SetData(Charts.EnergySavings);
    m_usage->SetData(Charts.EnergyUsage);
    m_payback->SetData(Charts.Payback);
    m_cashFlow->SetData(Charts.CashFlow);
    m_power->SetData(Charts.PowerRequired);
}

void SystemGraphPanel::FillCashFlow(const SystemCharts& Charts) {
    m_cashFlow->SetData(Charts.CashFlow);
}

// ---- ProjectGraphPanel ----

ProjectGraphPanel::ProjectGraphPanel(ShownResults& Results, QWidget* Parent)
    : GraphPanel(Results, QStringLiteral("GraphPanel2"), QStringLiteral("GraphControl2"),
                 QStringLiteral("2"), Parent) {
    m_payback = new PaybackChartPage(QStringLiteral("PaybackVal2"), QStringLiteral("YearsCombo2"));
    m_payback->setObjectName(QStringLiteral("ProjectPaybackChartPage"));
    m_cashFlow = new CashFlowChartPage(QStringLiteral("CashFlowVal2"));
    m_cashFlow->setObjectName(QStringLiteral("ProjectCashFlowChartPage"));
    m_tabs->addTab(PaybackSheet(QStringLiteral("ProjectPaybackSheet"), m_payback, m_cashFlow),
                   QStringLiteral("Payback"));
    Start();
}

// The project view has only its payback tab, so that chart is always the current one.
ResultChart* ProjectGraphPanel::CurrentChart() const {
    return m_payback->Chart();
}

QList<ResultChart*> ProjectGraphPanel::CurrentCharts() const {
    return {m_payback->Chart(), m_cashFlow->Chart()};
}

void ProjectGraphPanel::ResetChoosers() {
    m_payback->ResetYears();
}

void ProjectGraphPanel::Fill(const SystemCharts& Charts) {
    m_payback->SetData(Charts.ProjectPayback);
    m_cashFlow->SetData(Charts.ProjectCashFlow);
}

void ProjectGraphPanel::FillCashFlow(const SystemCharts& Charts) {
    m_cashFlow->SetData(Charts.ProjectCashFlow);
}
