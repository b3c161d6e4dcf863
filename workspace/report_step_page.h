// Step 5: the report buttons, the export format, the report layout and the
// project's save buttons. The page keeps the layout rules itself (the chart
// and section boxes belong to the full report; one section stays chosen) and
// tells the window what the user asked for through its signals, the workbook
// export among them.
#pragma once

#include "report/report_choices.h"

#include <QWidget>

#include <array>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class ReportStepPage : public QWidget {
    Q_OBJECT

public:
    explicit ReportStepPage(QWidget* Parent = nullptr);

    ReportChoices Choices() const;
    ReportLayoutChoices Layout() const;
    void SetLayout(const ReportLayoutChoices& Layout);
    // "Export to Excel..." below the report's actions. The window calls it
    // once it is built: the button comes last in its tab order.
    void placeWorkbookExport();

signals:
    void reportActionRequested(ReportAction Action);
    void saveRequested();
    void saveAsRequested();
    void editLayoutRequested();
    // The user unticked the last section of the full report; it was ticked again.
    void lastSectionKept();
    // "Export to Excel...": the project as a spreadsheet workbook.
    void exportWorkbookRequested();

private:
    void ApplyFullReportRule();
    void KeepOneSection(QCheckBox* Clicked, QCheckBox* Other);

    QBoxLayout* m_actions = nullptr;
    QComboBox* m_format = nullptr;
    QRadioButton* m_pageOnly = nullptr;
    QRadioButton* m_fullReport = nullptr;
    QCheckBox* m_systemData = nullptr;
    QCheckBox* m_chartPages = nullptr;
    std::array<QCheckBox*, 6> m_charts{};
};
