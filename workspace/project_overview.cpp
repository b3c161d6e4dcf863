#include "workspace/project_overview.h"

#include "results/system_summary_pages.h"
#include "workspace/form_builders.h"
#include "workspace/systems_tree.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

ProjectOverview::ProjectOverview(ResultFields& Fields, QWidget* Parent) : QWidget(Parent) {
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
    // The selected system's summary: both pages follow the result fields.
    m_mainSystemData = new MainSystemDataPage(Fields);
    m_dutyCycleData = new DutyCycleDataPage(Fields);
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
