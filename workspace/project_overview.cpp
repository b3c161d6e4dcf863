/*
 * Builds the project overview page: the system counter on top, the systems tree with a grid of
 * command buttons on the left, and a tab control beside them holding navigation help, the category
 * aggregate and two summary pages of the selected system. The page does no work itself. Each
 * button, and each of the tree's four menu commands, is forwarded to one of the page's signals, so
 * the window handles a command the same way whichever control raised it. The window then fills the
 * page through showSystemCount, showAggregate and ShowTabs, and the constructor leaves only the
 * navigation tab visible.
 */
#include "workspace/project_overview.h"

#include "results/static_head_group.h"
#include "results/system_summary_pages.h"
#include "workspace/form_builders.h"
#include "workspace/systems_tree.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

ProjectOverview::ProjectOverview(AppContext& App, QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("pnlStp3_ProjMgmt"));
    m_tree = new SystemsTree;
    m_tree->setMinimumWidth(260);
    // The counter reads "0" until the window calls showSystemCount.
    m_counter = Caption(QStringLiteral("0"), QStringLiteral("SystemCounterLabel"));

    auto* counter = new QHBoxLayout;
    counter->addWidget(
        Caption(QStringLiteral("Number of systems currently defined in this project:")));
    counter->addWidget(m_counter);
    counter->addStretch();

    auto* buttons = new QGridLayout;
    // One entry per button: its caption, its object name, the page signal its click emits, and its
    // grid cell. Columns is 2 only for "System Calculation", so it spans columns 0 and 1 of row 1,
    // and "Print" takes column 2.
    struct CommandButton {
        const char* Caption;
        const char* Name;
        void (ProjectOverview::*Signal)();
        int Row, Column, Columns;
    };
    for (const CommandButton& b : {
             CommandButton{"&Add System", "AddSystem", &ProjectOverview::addSystemRequested, 0, 0,
                           1},
             CommandButton{"&Edit System", "EditSystem", &ProjectOverview::editSystemRequested, 0,
                           1, 1},
             CommandButton{"&Remove System", "RemoveSystem",
                           &ProjectOverview::removeSystemRequested, 0, 2, 1},
             CommandButton{"&System Calculation", "SystemCalc",
                           &ProjectOverview::systemCalculationRequested, 1, 0, 2},
             CommandButton{"Print", "PrintButton", &ProjectOverview::printRequested, 1, 2, 1},
         }) {
        QPushButton* button = Button(QString::fromLatin1(b.Caption), QString::fromLatin1(b.Name));
        // The click drives the page's signal directly, with no slot in between.
        connect(button, &QPushButton::clicked, this, b.Signal);
        buttons->addWidget(button, b.Row, b.Column, 1, b.Columns);
    }
    // The tree's menu raises the same signals as the buttons, so both paths reach the window as
    // one command. Print has no menu counterpart here.
    connect(m_tree, &SystemsTree::addSystemRequested, this, &ProjectOverview::addSystemRequested);
    connect(m_tree, &SystemsTree::editSystemRequested, this, &ProjectOverview::editSystemRequested);
    connect(m_tree, &SystemsTree::systemCalculationRequested, this,
            &ProjectOverview::systemCalculationRequested);
    connect(m_tree, &SystemsTree::removeSystemRequested, this,
            &ProjectOverview::removeSystemRequested);
    auto* left = new QVBoxLayout;
    left->addWidget(m_tree, 1);
    left->addLayout(buttons);

    // The tabs must be added in the order of the Tab enum, because ShowTabs and showAggregate use
    // its values as tab indices.
    m_tabs = Named(new QTabWidget, QStringLiteral("pgcStp3_ProjMgmt"));
    m_tabs->addTab(CreateNavigationTab(), QStringLiteral("Navigation"));
    m_tabs->addTab(CreateAggregateTab(), QStringLiteral("Fan Systems"));
    // The selected system's summary: both pages follow the shown results.
    m_mainSystemData = new MainSystemDataPage(App.Document.results());
    m_dutyCycleData = new DutyCycleDataPage(App.Document.results());
    // The drive with static head beside the cube law's (hidden without static head).
    static_cast<QVBoxLayout*>(m_mainSystemData->layout())
        ->addWidget(new StaticHeadResultsGroup(App));
    // Tabs 2 and 3 are MainSystemData and DutyCycleData, matching the enum.
    m_tabs->addTab(m_mainSystemData, QStringLiteral("Main System Data"));
    m_tabs->addTab(m_dutyCycleData, QStringLiteral("Duty Cycle Data"));

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_tabs, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(
        Heading(QStringLiteral("Project Overview"), QStringLiteral("lblStp3_ProjMgmt_Heading")));
    layout->addLayout(counter);
    layout->addLayout(columns, 1);
    // -1 matches no tab index, so only Navigation stays visible at start.
    ShowTabs(Navigation, -1);
}

// Active is shown before it is made current. Every other tab is visible only if its index equals
// Additional. For example, ShowTabs(MainSystemData, 3) shows tabs 2 and 3 and hides 0 and 1.
// Additional is an int so that -1 can mean "no second tab".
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
    QPushButton* customer =
        Button(QStringLiteral("Customer Information"), QStringLiteral("BitBtn25"));
    connect(customer, &QPushButton::clicked, this, &ProjectOverview::customerInformationRequested);
    layout->addWidget(customer, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

// The two value labels stay empty until showAggregate fills them.
QWidget* ProjectOverview::CreateAggregateTab() {
    auto* page = Named(new QWidget, QStringLiteral("ttsApplTypeAggr"));
    auto* form = new QFormLayout(page);
    m_aggregateUnits = ResultLabel(QStringLiteral("lblApplTypeAggr_NumbOfSyst_Valu"));
    m_aggregatePower = ResultLabel(QStringLiteral("lblApplTypeAggr_TotlPowr_Valu"));
    form->addRow(Caption(QStringLiteral("Number of Systems:")), m_aggregateUnits);
    form->addRow(Caption(QStringLiteral("Total Power:")), m_aggregatePower);
    return page;
}

void ProjectOverview::showSystemCount(int count) {
    m_counter->setText(QString::number(count));
}

void ProjectOverview::showAggregate(const QString& title, const QString& units,
                                    const QString& power) {
    // The title replaces the text of tab 1, which starts as "Fan Systems".
    m_tabs->setTabText(ApplicationTypeAggregate, title);
    m_aggregateUnits->setText(units);
    m_aggregatePower->setText(power);
}
