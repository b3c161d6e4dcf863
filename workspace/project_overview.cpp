#include "workspace/project_overview.h"

#include "workspace/duty_cycle_chart.h"
#include "workspace/form_builders.h"
#include "workspace/systems_tree.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct SummaryRow {
    const char* Panel; // the row's panel, hidden as a whole when the value does not apply
    const char* Caption;
    const char* Name;
    int Field;
};

QGroupBox* SummaryGroup(const QString& Title, const QString& Name,
                        std::initializer_list<SummaryRow> Rows) {
    auto* group = Named(new QGroupBox(Title), Name);
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(0);
    for (const SummaryRow& row : Rows) {
        QLabel* caption = Caption(QString::fromLatin1(row.Caption));
        caption->setMinimumWidth(130);
        QWidget* panel = Row(QString::fromLatin1(row.Panel),
                             {caption, ResultLabel(QString::fromLatin1(row.Name), row.Field)});
        layout->addWidget(panel);
    }
    return group;
}

} // namespace

ProjectOverview::ProjectOverview(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("pnlStp3_ProjMgmt"));
    m_tree = new SystemsTree;
    m_tree->setMinimumWidth(260);
    m_counter = Caption(QStringLiteral("0"), QStringLiteral("SystemCounterLabel"));

    auto* counter = new QHBoxLayout;
    counter->addWidget(
        Caption(QStringLiteral("Number of systems currently defined in this project:")));
    counter->addWidget(m_counter);
    counter->addStretch();

    auto* buttons = new QGridLayout;
    buttons->addWidget(Button(QStringLiteral("&Add System"), QStringLiteral("AddSystem")), 0, 0);
    buttons->addWidget(Button(QStringLiteral("&Edit System"), QStringLiteral("EditSystem")), 0, 1);
    buttons->addWidget(Button(QStringLiteral("&Remove System"), QStringLiteral("RemoveSystem")), 0,
                       2);
    buttons->addWidget(Button(QStringLiteral("&System Calculation"), QStringLiteral("SystemCalc")),
                       1, 0, 1, 2);
    buttons->addWidget(Button(QStringLiteral("Print"), QStringLiteral("PrintButton")), 1, 2);
    auto* left = new QVBoxLayout;
    left->addWidget(m_tree, 1);
    left->addLayout(buttons);

    m_tabs = Named(new QTabWidget, QStringLiteral("pgcStp3_ProjMgmt"));
    m_tabs->addTab(CreateNavigationTab(), QStringLiteral("Navigation"));
    m_tabs->addTab(CreateAggregateTab(), QStringLiteral("Fan Systems"));
    m_tabs->addTab(CreateMainSystemDataTab(), QStringLiteral("Main System Data"));
    m_tabs->addTab(CreateDutyCycleDataTab(), QStringLiteral("Duty Cycle Data"));

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_tabs, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(
        Heading(QStringLiteral("Project Overview"), QStringLiteral("lblStp3_ProjMgmt_Heading")));
    layout->addLayout(counter);
    layout->addLayout(columns, 1);
    ShowTabs(Navigation, -1);
}

void ProjectOverview::ShowTabs(Tab Active, int Additional) {
    m_tabs->setTabVisible(Active, true);
    m_tabs->setCurrentIndex(Active);
    for (int i = 0; i < m_tabs->count(); ++i)
        if (i != Active)
            m_tabs->setTabVisible(i, i == Additional);
}

QWidget* ProjectOverview::CreateNavigationTab() {
    auto* page = Named(new QWidget, QStringLiteral("ttsNavigation"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(WrappedText(QStringLiteral(
        "<b>Add a system:</b> click \"Add System\" (or right-click the tree), enter the system's "
        "data "
        "and click \"Add System\" below the editor.<br><br>"
        "<b>Modify a system:</b> select it in the tree and click \"Edit System\", or double-click "
        "it; "
        "change its data and click \"Update System\".<br><br>"
        "<b>Rename a system:</b> edit it and change its \"Name:\".<br><br>"
        "<b>Remove a system:</b> select it and click \"Remove System\".<br><br>"
        "<b>Change the order:</b> drag a system onto another system of the same category.")));
    layout->addWidget(Button(QStringLiteral("Customer Information"), QStringLiteral("BitBtn25")), 0,
                      Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget* ProjectOverview::CreateAggregateTab() {
    auto* page = Named(new QWidget, QStringLiteral("ttsApplTypeAggr"));
    auto* form = new QFormLayout(page);
    form->addRow(Caption(QStringLiteral("Number of Systems:")),
                 ResultLabel(QStringLiteral("lblApplTypeAggr_NumbOfSyst_Valu"), 0));
    form->addRow(Caption(QStringLiteral("Total Power:")),
                 ResultLabel(QStringLiteral("lblApplTypeAggr_TotlPowr_Valu"), 1));
    return page;
}

QWidget* ProjectOverview::CreateMainSystemDataTab() {
    auto* content = new QWidget;
    auto* inputs = new QVBoxLayout;
    inputs->addWidget(SummaryGroup(
        QStringLiteral("System Data"), QStringLiteral("grpStp3_ProjMgmt_SystData"),
        {{"pnlStp3_ProjMgmt_SystIden", "Name:", "lblStp3_ProjMgmt_SystIden_Valu", 91},
         {"pnlStp3_ProjMgmt_ApplType", "Type:", "lblStp3_ProjMgmt_ApplType_Valu", 92},
         {"pnlStp3_ProjMgmt_FlowType", "Flow Control:", "lblStp3_ProjMgmt_FlowType_Valu", 36},
         {"pnlStp3_ProjMgmt_FlowMiniHead", "Minimum Head:", "lblStp3_ProjMgmt_FlowMiniHead_Valu",
          7}}));
    inputs->addWidget(SummaryGroup(
        QStringLiteral("Motor Data"), QStringLiteral("grpStp3_ProjMgmt_MotrData"),
        {{"pnlStp3_ProjMgmt_MotrPowr", "Power:", "lblStp3_ProjMgmt_MotrPowr_Valu", 41},
         {"pnlStp3_ProjMgmt_MotrEffc", "Efficiency:", "lblStp3_ProjMgmt_MotrEffc_Valu", 37},
         {"pnlStp3_ProjMgmt_MotrVltg", "Voltage:", "lblStp3_ProjMgmt_MotrVltg_Valu", 44},
         {"pnlStp3_ProjMgmt_MotrFla", "FLA:", "lblStp3_ProjMgmt_MotrFla_Valu", 39},
         {"pnlStp3_ProjMgmt_MotrRpm", "RPM:", "lblStp3_ProjMgmt_MotrRpm_Valu", 43},
         {"pnlStp3_ProjMgmt_MotrNumbOfTimeRwnd",
          "Times Rewound:", "lblStp3_ProjMgmt_MotrNumbOfTimeRwnd_Valu", 40},
         {"pnlStp3_ProjMgmt_MotrEffcLostPerRwnd",
          "Eff. Lost/Rewind:", "lblStp3_ProjMgmt_MotrEffcLostPerRwnd_Valu", 38},
         {"pnlStp3_ProjMgmt_MotrPric", "Rewind Cost:", "lblStp3_ProjMgmt_MotrPric_Valu", 42}}));
    inputs->addWidget(SummaryGroup(
        QStringLiteral("Variable Frequency Drive Data"),
        QStringLiteral("grpStp3_ProjMgmt_DrivData"),
        {{"pnlStp3_ProjMgmt_DrivPric", "Drive Cost:", "lblStp3_ProjMgmt_DrivPric_Valu", 6},
         {"pnlStp3_ProjMgmt_DrivInstCost", "Install Cost:", "lblStp3_ProjMgmt_DrivInstCost_Valu",
          4},
         {"pnlStp3_ProjMgmt_NumbOfSyst", "# Systems:", "lblStp3_ProjMgmt_NumbOfSyst_Valu", 45},
         {"pnlStp3_ProjMgmt_DrivMotrEffc", "New Motor Eff.:", "lblStp3_ProjMgmt_DrivMotrEffc_Valu",
          5},
         {"pnlStp3_ProjMgmt_CataNumb", "Catalog Number:", "lblStp3_ProjMgmt_CataNumb_Valu", 2}}));

    auto* hours = Named(new QGroupBox(QStringLiteral("Hours of Operation")),
                        QStringLiteral("grpStp3_ProjMgmt_Hours"));
    auto* hoursLayout = new QVBoxLayout(hours);
    hoursLayout->setSpacing(0);
    QLabel* hoursCaption = ResultLabel(QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear"), 49);
    hoursCaption->setMinimumWidth(130);
    hoursLayout->addWidget(Row(
        QStringLiteral("pnlStp3_ProjMgmt_HorsPerDayOrYear"),
        {hoursCaption, ResultLabel(QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear_Valu"), 50)}));
    for (const SummaryRow& row :
         {SummaryRow{"pnlStp3_ProjMgmt_DaysPerWeek",
                     "Days per Week:", "lblStp3_ProjMgmt_DaysPerWeek_Valu", 48},
          SummaryRow{"pnlStp3_ProjMgmt_WeekPerYear",
                     "Weeks per Year:", "lblStp3_ProjMgmt_WeekPerYear_Valu", 51}}) {
        QLabel* caption = Caption(QString::fromLatin1(row.Caption));
        caption->setMinimumWidth(130);
        hoursLayout->addWidget(
            Row(QString::fromLatin1(row.Panel),
                {caption, ResultLabel(QString::fromLatin1(row.Name), row.Field)}));
    }
    inputs->addWidget(hours);
    inputs->addWidget(
        SummaryGroup(QStringLiteral("Incentive"), QStringLiteral("grpStp3_ProjMgmt_Incentive"),
                     {{"pnlStp3_ProjMgmt_UtilMotrPowrRebt",
                       "Utility Incentive:", "lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu", 97}}));
    inputs->addStretch();

    auto* utility = SummaryGroup(
        QStringLiteral("Utility"), QStringLiteral("grpStp3_ProjMgmt_Utility"),
        {{"pnlStp3_ProjMgmt_UtilRate", "Cost per kWh:", "lblStp3_ProjMgmt_UtilRate_Valu", 98},
         {"pnlStp3_ProjMgmt_UtilAltrRate", "Alternate Rate:", "lblStp3_ProjMgmt_UtilAltrRate_Valu",
          93},
         {"pnlStp3_ProjMgmt_UtilDmndChrg", "Demand Charge:", "lblStp3_ProjMgmt_UtilDmndChrg_Valu",
          94},
         {"pnlStp3_ProjMgmt_UtilDmndChrgRebt",
          "Demand Charge Rebate:", "lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu", 95},
         {"pnlStp3_ProjMgmt_UtilInctRebt", "Utility Rebate:", "lblStp3_ProjMgmt_UtilInctRebt_Valu",
          96}});
    auto* duty = Named(new QGroupBox(QStringLiteral("Duty Cycle")),
                       QStringLiteral("grpStp3_ProjMgmt_DutyCycl"));
    auto* dutyLayout = new QVBoxLayout(duty);
    dutyLayout->setSpacing(0);
    for (int p = 1; p <= 10; ++p) {
        auto* rate =
            Caption(QString(), QStringLiteral("lblStp3_ProjMgmt_UtilRateType%1_Valu").arg(p));
        rate->setMinimumWidth(120);
        auto* flow = Caption(QString(), QStringLiteral("lblStp3_ProjMgmt_FlowPerc%1_Valu").arg(p));
        flow->setMinimumWidth(40);
        flow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* time = Caption(QString(), QStringLiteral("lblStp3_ProjMgmt_FlowTime%1_Valu").arg(p));
        time->setMinimumWidth(40);
        time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* label =
            Caption(QString(), QStringLiteral("lblStp3_ProjMgmt_FlowPercLabl%1_Valu").arg(p));
        auto* number = Caption(QStringLiteral("%1.").arg(p),
                               QStringLiteral("lblStp3_ProjMgmt_DutyCycl%1").arg(p));
        number->setMinimumWidth(24);
        dutyLayout->addWidget(Row(QStringLiteral("pnlStp3_ProjMgmt_FlowPercAndFlowTime%1").arg(p),
                                  {number, label, rate, flow, Caption(QStringLiteral("% flow")),
                                   time, Caption(QStringLiteral("% time"))}));
    }
    auto* right = new QVBoxLayout;
    right->addWidget(utility);
    right->addWidget(duty);
    right->addStretch();
    auto* columns = new QHBoxLayout(content);
    columns->addLayout(inputs);
    columns->addLayout(right);
    // Values the editor does not offer stay off the summary too.
    for (const char* hidden :
         {"pnlStp3_ProjMgmt_FlowMiniHead", "pnlStp3_ProjMgmt_MotrVltg", "pnlStp3_ProjMgmt_MotrFla",
          "pnlStp3_ProjMgmt_MotrRpm", "pnlStp3_ProjMgmt_MotrNumbOfTimeRwnd",
          "pnlStp3_ProjMgmt_MotrEffcLostPerRwnd", "pnlStp3_ProjMgmt_MotrPric",
          "pnlStp3_ProjMgmt_DrivMotrEffc", "pnlStp3_ProjMgmt_CataNumb"})
        content->findChild<QWidget*>(QString::fromLatin1(hidden))->hide();

    auto* scroll = Named(new QScrollArea, QStringLiteral("ttsMainSystemData"));
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QWidget* ProjectOverview::CreateDutyCycleDataTab() {
    auto* page = Named(new QWidget, QStringLiteral("ttsDutyCycleData"));
    auto* place = Named(new QFrame, QStringLiteral("chtDutyCycle"));
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    m_dutyChart = Named(new DutyCycleChart, QStringLiteral("DutyCycleDataChart"));
    placeLayout->addWidget(m_dutyChart);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(place);
    return page;
}
