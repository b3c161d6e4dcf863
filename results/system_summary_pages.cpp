/*
 * Builds the two Step 3 summary pages. MainSystemDataPage lays out captioned value labels in
 * titled grid groups spread over reflowing columns; the value labels carry result-label object
 * names, and a ResultLabelBinder is given the page once they all exist, while the page's own
 * Refresh only shows or hides rows that depend on the system. DutyCycleDataPage holds a bar chart
 * of the duty cycle and sets its data once per calculation run. Both pages register a
 * ShownResultsListener in their constructor and refresh once right away.
 */
#include "results/system_summary_pages.h"

#include "app/result_tables.h"
#include "app/shown_results.h"
#include "results/result_chart.h"
#include "results/result_chart_view.h"
#include "results/result_label_binder.h"
#include "results/table_copy.h"
#include "ui/reflow_columns.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The grid belongs to the new box and is handed back through the reference, so the caller adds
// rows to the group just made; column 1 stretches so values take the spare width.
QGroupBox* Group(const QString& title, QGridLayout*& grid) {
    auto* box = new QGroupBox(title);
    grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    return box;
}

// A bold, mouse-selectable label whose object name identifies the result it shows.
QLabel* ValueLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// ---- MainSystemDataPage ----

MainSystemDataPage::MainSystemDataPage(ShownResults& Results, QWidget* Parent)
    : QWidget(Parent), m_results(Results) {
    setObjectName(QStringLiteral("MainSystemDataPage"));
    // Three columns where the page is wide enough; beside the systems tree on a
    // laptop screen the duty cycle moves next to the other groups, then below them.
    auto* columns = new ReflowColumns;
    columns->setContentsMargins(0, 4, 0, 4);
    // Each column block is a plain widget with a margin-free vertical layout, handed back through
    // the reference so groups can be stacked into it.
    const auto stacked = [](QVBoxLayout*& blocks) {
        auto* widget = new QWidget;
        blocks = new QVBoxLayout(widget);
        blocks->setContentsMargins(0, 0, 0, 0);
        return widget;
    };
    QVBoxLayout* left = nullptr;
    QVBoxLayout* middle = nullptr;
    // AddBlock returns the block's index, which SetArrangements below refers to.
    const int system = columns->AddBlock(stacked(left), 1);
    const int operation = columns->AddBlock(stacked(middle), 1);

    QGridLayout* grid = nullptr;
    left->addWidget(Group(QStringLiteral("System Data"), grid));
    AddRow(grid, QStringLiteral("Name:"), "lblStp3_ProjMgmt_SystIden_Valu");
    AddRow(grid, QStringLiteral("Type:"), "lblStp3_ProjMgmt_ApplType_Valu");
    QLabel* flow = AddRow(grid, QStringLiteral("Flow Control:"), "lblStp3_ProjMgmt_FlowType_Valu",
                          "lblStp3_ProjMgmt_FlowType");
    // The caption is read back from column 0 of the row AddRow just appended, so Refresh can hide
    // caption and value together.
    m_flowControlRow = {flow, grid->itemAtPosition(grid->rowCount() - 1, 0)->widget()};
    AddRow(grid, QStringLiteral("# Systems:"), "lblStp3_ProjMgmt_NumbOfSyst_Valu");

    left->addWidget(Group(QStringLiteral("Variable Frequency Drive Data"), grid));
    AddRow(grid, QStringLiteral("Drive Cost:"), "lblStp3_ProjMgmt_DrivPric_Valu");
    AddRow(grid, QStringLiteral("Install Cost:"), "lblStp3_ProjMgmt_DrivInstCost_Valu");

    left->addWidget(Group(QStringLiteral("Motor Data"), grid));
    AddRow(grid, QStringLiteral("Power:"), "lblStp3_ProjMgmt_MotrPowr_Valu");
    AddRow(grid, QStringLiteral("Efficiency:"), "lblStp3_ProjMgmt_MotrEffc_Valu");
    left->addStretch(1);

    middle->addWidget(Group(QStringLiteral("Hours of Operation"), grid));
    // The caption itself is a result: "Hours per Day:" or "Hours per Year:".
    AddRow(grid, {}, "lblStp3_ProjMgmt_HorsPerDayOrYear_Valu", "lblStp3_ProjMgmt_HorsPerDayOrYear");
    QLabel* days = AddRow(grid, QStringLiteral("Days per Week:"),
                          "lblStp3_ProjMgmt_DaysPerWeek_Valu", "lblStp3_ProjMgmt_DaysPerWeek");
    // Days per week and weeks per year, each as value and caption, are shown or hidden together
    // with dailyHoursVisible.
    m_dailyRows = {days, grid->itemAtPosition(grid->rowCount() - 1, 0)->widget()};
    QLabel* weeks = AddRow(grid, QStringLiteral("Weeks per Year:"),
                           "lblStp3_ProjMgmt_WeekPerYear_Valu", "lblStp3_ProjMgmt_WeekPerYear");
    m_dailyRows << weeks << grid->itemAtPosition(grid->rowCount() - 1, 0)->widget();

    middle->addWidget(Group(QStringLiteral("Utility Information"), grid));
    AddRow(grid, QStringLiteral("Rate:"), "lblStp3_ProjMgmt_UtilRate_Valu");
    AddRow(grid, QStringLiteral("Alternate Rate:"), "lblStp3_ProjMgmt_UtilAltrRate_Valu");
    AddRow(grid, QStringLiteral("Demand Charge:"), "lblStp3_ProjMgmt_UtilDmndChrg_Valu");
    AddRow(grid, QStringLiteral("Demand Charge Rebate:"), "lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu");
    AddRow(grid, QStringLiteral("Utility Rebate:"), "lblStp3_ProjMgmt_UtilInctRebt_Valu");
    AddRow(grid, QStringLiteral("Utility Incentive:"), "lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu");
    middle->addStretch(1);

    // The duty cycle, one row a point.
    QGroupBox* duty = Group(QStringLiteral("Duty Cycle"), grid);
    duty->setObjectName(QStringLiteral("grpStp3_ProjMgmt_DutyCycl"));
    // In the duty table column 1 stops stretching and the last column, the label, takes the spare
    // width instead.
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(4, 1);
    const QString headers[] = {QStringLiteral("Point"), QStringLiteral("Flow (%)"),
                               QStringLiteral("Time (%)"), QStringLiteral("Rate"),
                               QStringLiteral("Label")};
    for (int column = 0; column < 5; ++column) {
        auto* header = new QLabel(QStringLiteral("<b>%1</b>").arg(headers[column]));
        grid->addWidget(header, 0, column);
    }
    for (int point = 1; point <= FlowPointCount; ++point) {
        const auto names = dutyCycleRowLabelNames(point);
        auto* caption = new QLabel(QString::number(point));
        caption->setObjectName(QStringLiteral("lblStp3_ProjMgmt_DutyCycl%1").arg(point));
        grid->addWidget(caption, point, 0);
        // Names: rate type, flow, label, time; shown as flow, time, rate, label.
        const int columnOf[] = {3, 1, 4, 2};
        for (int i = 0; i < 4; ++i) {
            auto* value = new QLabel;
            value->setObjectName(QString::fromStdString(names[static_cast<std::size_t>(i)]));
            // Flow and time, the numeric columns, align right; rate type and label align left.
            value->setAlignment(i == 1 || i == 3 ? Qt::AlignRight | Qt::AlignVCenter
                                                 : Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(value, point, columnOf[i]);
        }
    }
    // The text is built when the command fires, so it copies the results shown at that moment.
    AddCopyTableAction(duty, [this] { return DutyCycleTsv(m_results); });
    const int dutyCycle = columns->AddBlock(duty, 1);
    // Each arrangement lists columns of block indices, from three separate columns down to all
    // three blocks stacked in one.
    columns->SetArrangements({{{system}, {operation}, {dutyCycle}},
                              {{system, operation}, {dutyCycle}},
                              {{system}, {operation, dutyCycle}},
                              {{system, operation, dutyCycle}}});

    // The columns sit in a frameless scroll area, so a page shorter than its groups scrolls
    // instead of squeezing them.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(columns);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The binder is created after every named label has been added to the page.
    m_binder = new ResultLabelBinder(this, m_results);
    m_listener.emplace(m_results, [this] { Refresh(); });
    Refresh();
}

QLabel* MainSystemDataPage::AddRow(QGridLayout* Grid, const QString& Caption, const char* ValueName,
                                   const char* CaptionName) {
    // Each call appends one row at the grid's current row count, caption in column 0 and value in
    // column 1; the buddy links the caption to its value.
    const int row = Grid->rowCount();
    auto* caption = new QLabel(Caption);
    if (CaptionName != nullptr)
        caption->setObjectName(QLatin1String(CaptionName));
    QLabel* value = ValueLabel(ValueName);
    caption->setBuddy(value);
    Grid->addWidget(caption, row, 0);
    Grid->addWidget(value, row, 1);
    return value;
}

// Only visibility is handled here; the texts themselves are not set by this page.
void MainSystemDataPage::Refresh() {
    for (QWidget* w : m_flowControlRow)
        w->setVisible(m_results.flowControlRowVisible());
    for (QWidget* w : m_dailyRows)
        w->setVisible(m_results.dailyHoursVisible());
}

// ---- DutyCycleDataPage ----

DutyCycleDataPage::DutyCycleDataPage(ShownResults& Results, QWidget* Parent)
    : QWidget(Parent), m_results(Results) {
    setObjectName(QStringLiteral("DutyCycleDataPage"));
    m_chart = new ResultBarChart;
    m_chart->setObjectName(QStringLiteral("chtDutyCycle"));
    m_view = new ResultChartView(m_chart, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_view);
    m_listener.emplace(m_results, [this] { Refresh(); });
    Refresh();
}

void DutyCycleDataPage::Refresh() {
    // Skips when the charts are not filled or this run is already drawn, so the chart keeps what
    // it last showed; m_shownRun starts at -1 so the first filled run is always drawn.
    if (!m_results.charts().Filled || m_results.runCount() == m_shownRun)
        return;
    m_shownRun = m_results.runCount();
    m_chart->SetData(m_results.charts().DutyCycleSummary);
}
