// The Step 3 summary of the selected system in a multi-system project: "Main
// System Data" (a read-only copy of its inputs, in the result labels) and
// "Duty Cycle Data" (the chart of its duty cycle). The estimator puts both on
// the tabs beside its systems tree; they follow the shown results by
// themselves.
#pragma once

#include "app/shown_results.h"

#include <optional>

#include <QWidget>

class QGridLayout;
class QGroupBox;
class QLabel;
class ResultBarChart;
class ResultChartView;
class ResultLabelBinder;

class MainSystemDataPage : public QWidget {
    Q_OBJECT

public:
    explicit MainSystemDataPage(ShownResults& Results, QWidget* Parent = nullptr);

    // Shows the texts of the last run with the rows that apply to the system.
    void Refresh();

private:
    QLabel* AddRow(QGridLayout* Grid, const QString& Caption, const char* ValueLabel,
                   const char* CaptionName = nullptr);

    ShownResults& m_results;
    std::optional<ShownResultsListener> m_listener;
    ResultLabelBinder* m_binder;
    QList<QWidget*> m_flowControlRow;
    QList<QWidget*> m_dailyRows;
};

class DutyCycleDataPage : public QWidget {
    Q_OBJECT

public:
    explicit DutyCycleDataPage(ShownResults& Results, QWidget* Parent = nullptr);

    ResultBarChart* Chart() const { return m_chart; }
    void Refresh();

private:
    ShownResults& m_results;
    std::optional<ShownResultsListener> m_listener;
    int m_shownRun = -1;
    ResultBarChart* m_chart;
    ResultChartView* m_view;
};
