/*
 * Builds step 5 of the workflow. On the left is a column of report action buttons with the export
 * format chooser, then the save buttons and "Edit Report"; on the right is a group of report
 * layout choices. Each action button emits reportActionRequested with its own ReportAction. The
 * format chooser is filled from ReportFormats() in order, so Choices() can turn the chosen index
 * back into a format. The layout group keeps two rules: the section and chart boxes are enabled
 * only while the full report is chosen, and unticking the last ticked section ticks the other one
 * back. placeWorkbookExport adds one more action to the same column once the window is built.
 */
#include "workspace/report_step_page.h"

#include "workspace/form_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

ReportStepPage::ReportStepPage(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("pnlStp5"));

    auto* actions = Named(new QGroupBox, QStringLiteral("grpStp5_Actions"));
    auto* actionsLayout = new QVBoxLayout(actions);
    struct ActionButton {
        const char* Name;
        const char* Caption;
        ReportAction Action;
    };
    // The order of this table is the order of the buttons from top to bottom.
    const ActionButton buttons[] = {
        {"PreviewReport", "View Energy Savings Estimation Report", ReportAction::Preview},
        {"PrintReport", "Print Energy Savings Estimation Report", ReportAction::Print},
        {"ExportButton", "Export Energy Savings Estimation Report", ReportAction::Export},
        {"EmailButton", "E-mail Energy Savings Estimation Report", ReportAction::Mail},
    };
    for (const ActionButton& b : buttons) {
        QPushButton* button = Button(QString::fromLatin1(b.Caption), QString::fromLatin1(b.Name));
        button->setMinimumWidth(320);
        actionsLayout->addWidget(button, 0, Qt::AlignLeft);
        // The lambda captures its own copy of the action, because the table is local to the
        // constructor and would be gone when a click arrives.
        const ReportAction action = b.Action;
        connect(button, &QPushButton::clicked, this,
                [this, action] { emit reportActionRequested(action); });
        // Building the chooser inside the loop places it directly below the Export button.
        if (action == ReportAction::Export) {
            m_format = Named(new QComboBox, QStringLiteral("ExportSelection"));
            for (const ReportFormatInfo& format : ReportFormats())
                m_format->addItem(QString::fromLatin1(format.ChooserText));
            m_format->setCurrentIndex(0);
            actionsLayout->addWidget(m_format, 0, Qt::AlignLeft);
        }
    }

    auto* layoutGroup =
        Named(new QGroupBox(QStringLiteral("Report Layout")), QStringLiteral("grpStp5_RprtLayt"));
    auto* choices = new QVBoxLayout(layoutGroup);
    m_pageOnly = Named(new QRadioButton(QStringLiteral("Energy Savings Estimation Page")),
                       QStringLiteral("Page_R1"));
    m_fullReport = Named(new QRadioButton(QStringLiteral("Full Energy Savings Estimation Report")),
                         QStringLiteral("Page_R2"));
    // The full report is checked before the toggled connection exists, so ApplyFullReportRule does
    // not run here. This is consistent, because the boxes start enabled.
    m_fullReport->setChecked(true);
    choices->addWidget(m_pageOnly);
    choices->addWidget(m_fullReport);
    auto* sections = new QVBoxLayout;
    // The left indent sets the sections, and below them the charts, under the full report choice.
    sections->setContentsMargins(24, 0, 0, 0);
    m_systemData = Named(new QCheckBox(QStringLiteral("System Data")), QStringLiteral("Page_R2b"));
    m_chartPages =
        Named(new QCheckBox(QStringLiteral("Chart Page(s)")), QStringLiteral("Page_R2c"));
    sections->addWidget(m_systemData);
    sections->addWidget(m_chartPages);
    auto* charts = new QVBoxLayout;
    charts->setContentsMargins(24, 0, 0, 0);
    // Six names for the six chart boxes. Index i gets the object name G(i+1), so "Payback" becomes
    // G1 and "Annual Energy Savings" becomes G6.
    const char* const chartNames[] = {"Payback",        "Duty Cycle",
                                      "Power Required", "Annual Energy Usage",
                                      "CO2 Emissions",  "Annual Energy Savings"};
    for (std::size_t i = 0; i < m_charts.size(); ++i) {
        m_charts[i] = Named(new QCheckBox(QString::fromLatin1(chartNames[i])),
                            QStringLiteral("G%1").arg(i + 1));
        charts->addWidget(m_charts[i]);
    }
    sections->addLayout(charts);
    choices->addLayout(sections);
    choices->addStretch();
    // toggled fires whenever the full report's state changes. The two radio buttons share one
    // parent and so exclude each other, which means choosing the estimation page unticks the full
    // report and runs the rule too.
    connect(m_fullReport, &QRadioButton::toggled, this, &ReportStepPage::ApplyFullReportRule);
    // clicked, unlike toggled, comes only from the user. Calls to setChecked, such as those in
    // SetLayout, therefore never trigger KeepOneSection.
    connect(m_systemData, &QCheckBox::clicked, this,
            [this] { KeepOneSection(m_systemData, m_chartPages); });
    connect(m_chartPages, &QCheckBox::clicked, this,
            [this] { KeepOneSection(m_chartPages, m_systemData); });

    auto* save =
        Named(new QGroupBox(QStringLiteral("Save Project")), QStringLiteral("grpStp5_SaveProj"));
    auto* saveLayout = new QHBoxLayout(save);
    QPushButton* saveButton = Button(QStringLiteral("Save"), QStringLiteral("BitBtn15"));
    QPushButton* saveAsButton = Button(QStringLiteral("Save as..."), QStringLiteral("SaveButton"));
    saveLayout->addWidget(saveButton);
    saveLayout->addWidget(saveAsButton);
    saveLayout->addStretch();
    connect(saveButton, &QPushButton::clicked, this, &ReportStepPage::saveRequested);
    connect(saveAsButton, &QPushButton::clicked, this, &ReportStepPage::saveAsRequested);

    QPushButton* editReport =
        Button(QStringLiteral("&Edit Report"), QStringLiteral("EditReportButton"));
    connect(editReport, &QPushButton::clicked, this, &ReportStepPage::editLayoutRequested);

    auto* left = new QVBoxLayout;
    left->addWidget(actions);
    left->addWidget(save);
    left->addWidget(editReport, 0, Qt::AlignLeft);
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(layoutGroup);
    columns->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Heading(QStringLiteral("Pennarow Report"), QStringLiteral("lblStp5_Heading")));
    layout->addLayout(columns);
    layout->addStretch();
    // Kept so that placeWorkbookExport can append its button below the actions and the format
    // chooser.
    m_actions = actionsLayout;
}

void ReportStepPage::placeWorkbookExport() {
    QPushButton* exportWorkbook = WorkbookExportButton(QStringLiteral("ExportExcelStep5"));
    exportWorkbook->setMinimumWidth(320); // as the report's actions above it
    // Appended last in the actions column, so it also comes last in that column's tab order.
    m_actions->addWidget(exportWorkbook, 0, Qt::AlignLeft);
    connect(exportWorkbook, &QPushButton::clicked, this, &ReportStepPage::exportWorkbookRequested);
}

ReportChoices ReportStepPage::Choices() const {
    // Any index outside the list, such as -1 when nothing is selected, is clamped to 0 or to the
    // last format.
    const int last = static_cast<int>(ReportFormats().size()) - 1;
    const int index = std::clamp(m_format->currentIndex(), 0, last);
    return {Layout(), ReportFormats()[static_cast<std::size_t>(index)].Format};
}

// Reads every box even while it is disabled, so section and chart choices survive a switch to the
// estimation page alone.
ReportLayoutChoices ReportStepPage::Layout() const {
    ReportLayoutChoices layout;
    for (std::size_t i = 0; i < m_charts.size(); ++i)
        layout.Charts[i] = m_charts[i]->isChecked();
    layout.EstimationPageOnly = m_pageOnly->isChecked();
    layout.SystemData = m_systemData->isChecked();
    layout.ChartPages = m_chartPages->isChecked();
    return layout;
}

void ReportStepPage::SetLayout(const ReportLayoutChoices& Layout) {
    for (std::size_t i = 0; i < m_charts.size(); ++i)
        m_charts[i]->setChecked(Layout.Charts[i]);
    (Layout.EstimationPageOnly ? m_pageOnly : m_fullReport)->setChecked(true);
    m_systemData->setChecked(Layout.SystemData);
    m_chartPages->setChecked(Layout.ChartPages);
    // Called explicitly because toggled does not fire when the chosen radio button was already
    // checked. Without this call the boxes could stay enabled or disabled from an earlier state.
    ApplyFullReportRule();
}

// The sections and charts belong to the full report: the estimation page
// alone has none to choose.
void ReportStepPage::ApplyFullReportRule() {
    const bool full = m_fullReport->isChecked();
    for (QCheckBox* chart : m_charts)
        chart->setEnabled(full);
    m_systemData->setEnabled(full);
    m_chartPages->setEnabled(full);
}

// At least one section of the full report stays chosen.
void ReportStepPage::KeepOneSection(QCheckBox* Clicked, QCheckBox* Other) {
    // Clicked already holds its new state. For example, if only System Data is ticked and the user
    // unticks it, both boxes are clear, so Chart Pages is ticked again and lastSectionKept is
    // emitted.
    if (Clicked->isChecked() || Other->isChecked())
        return;
    Other->setChecked(true);
    emit lastSectionKept();
}
