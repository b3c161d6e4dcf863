// The estimator's life-cycle widgets and its workbook export, placed into the
// pages the wizard builds: the inputs on Step 2, the figures beside the
// simple payback of the project and of the system calculation on Step 4, and
// "Export to Excel..." on Steps 4 and 5.
#include "workspace/estimator_window.h"
#include "workspace/life_cycle_widgets.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

QPushButton* ExcelButton(const QString& Name) {
    auto* button = new QPushButton(QStringLiteral("Export to Excel..."));
    button->setObjectName(Name);
    button->setToolTip(QStringLiteral("Write the project as a spreadsheet workbook"));
    return button;
}

} // namespace

void EstimatorWindow::PlaceLifeCycleWidgets() {
    m_lifeCycle = new LifeCycleGroup(m_app.Document);
    if (auto* step2 = qobject_cast<QVBoxLayout*>(findChild<QWidget*>("pnlStp2")->layout()))
        step2->insertWidget(2, m_lifeCycle); // below the utility and its demand charges

    auto* project = new FinancePanel(m_app, FinancePanel::Scope::Project);
    if (auto* rows =
            qobject_cast<QFormLayout*>(findChild<QGroupBox*>("grpStp4_Over_PaybEstm")->layout()))
        rows->addRow(project);
    auto* system = new FinancePanel(m_app, FinancePanel::Scope::ShownSystem);
    if (auto* rows =
            qobject_cast<QBoxLayout*>(findChild<QGroupBox*>("grpStp4_SystCalc_PaybTime")->layout()))
        rows->addWidget(system);

    auto* step4 = ExcelButton(QStringLiteral("ExportExcelStep4"));
    if (auto* rows =
            qobject_cast<QFormLayout*>(findChild<QGroupBox*>("grpStp4_Over_PaybEstm")->layout()))
        rows->addRow(step4);
    step4->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* step5 = ExcelButton(QStringLiteral("ExportExcelStep5"));
    step5->setMinimumWidth(320); // as the report's actions above it
    if (auto* actions =
            qobject_cast<QBoxLayout*>(findChild<QGroupBox*>("grpStp5_Actions")->layout()))
        actions->addWidget(step5, 0, Qt::AlignLeft);
    for (QPushButton* button : {step4, step5})
        connect(button, &QPushButton::clicked, this, [this] {
            if (!ValidateDutyCycle(false) || !CommitNumberFields())
                return;
            CommitWizardData();
            if (ExportWorkbook)
                ExportWorkbook();
        });
}
