// The graph views of the estimator: the six charts of the shown system on
// their tabs, and the project's payback. The payback tabs show the discounted
// cash flow over the drive's life beside the simple payback. Each chart has
// its "Show values:" chooser (the payback also "X-axis Max:"), and the panel
// has "&Go Back" and "&Print Page". The panels follow the shown results:
// every calculation run refills them, and a change of the life-cycle inputs
// redraws the cash flow.
#pragma once

#include "app/shown_results.h"

#include <optional>

#include "app/result_charts.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class ResultBarChart;
class ResultCashFlowChart;
class ResultChart;
class ResultChartView;
class ResultPaybackChart;

// One bar chart with its "Show values:" chooser. A chart of one series keeps
// the chooser's choice from run to run; a chart comparing two series is
// offered "None", the drive and the present method anew on every run, back
// on "None" with the marks hidden.
class BarChartPage : public QWidget {
    Q_OBJECT

public:
    // ValuesCombo: the chooser's object name.
    BarChartPage(const QString& ValuesCombo, QWidget* Parent = nullptr);

    void SetData(const BarChartData& Data);
    ResultBarChart* Chart() const { return m_chart; }
    ResultChartView* View() const { return m_view; }
    QComboBox* ValuesCombo() const { return m_values; }

private:
    void ApplyMarks();

    ResultBarChart* m_chart;
    ResultChartView* m_view;
    QComboBox* m_values;
};

// A payback chart with "Show values:" and "X-axis Max:" ("1 Year" ..
// "5 Years"; the bottom axis ends at the chosen year).
class PaybackChartPage : public QWidget {
    Q_OBJECT

public:
    PaybackChartPage(const QString& ValuesCombo, const QString& YearsCombo,
                     QWidget* Parent = nullptr);

    void SetData(const PaybackChartData& Data);
    // "X-axis Max:" back to "5 Years".
    void ResetYears();
    ResultPaybackChart* Chart() const { return m_chart; }
    ResultChartView* View() const { return m_view; }
    QComboBox* ValuesCombo() const { return m_values; }
    QComboBox* YearsCombo() const { return m_years; }

private:
    ResultPaybackChart* m_chart;
    ResultChartView* m_view;
    QComboBox* m_values;
    QComboBox* m_years;
};

// The discounted cumulative cash flow with "Show values:" ("None", "Cash
// Flow": the values at the labelled years).
class CashFlowChartPage : public QWidget {
    Q_OBJECT

public:
    CashFlowChartPage(const QString& ValuesCombo, QWidget* Parent = nullptr);

    void SetData(const CashFlowChartData& Data);
    ResultCashFlowChart* Chart() const { return m_chart; }
    ResultChartView* View() const { return m_view; }
    QComboBox* ValuesCombo() const { return m_values; }

private:
    ResultCashFlowChart* m_chart;
    ResultChartView* m_view;
    QComboBox* m_values;
};

// What both graph views share: the tabs, "&Go Back" and "&Print Page" (the
// chart of the visible tab, landscape), and refilling on every run.
class GraphPanel : public QWidget {
    Q_OBJECT

public:
    QTabWidget* Tabs() const { return m_tabs; }
    // The chart of the visible tab (on a payback tab the payback).
    virtual ResultChart* CurrentChart() const = 0;
    // Every chart of the visible tab, left to right: what "&Print Page" prints.
    virtual QList<ResultChart*> CurrentCharts() const = 0;
    // The "X-axis Max:" choosers back to "5 Years", as each showing of the
    // estimator starts.
    virtual void ResetChoosers() = 0;
    // Fills the charts from the last run (also done on every run by itself).
    void Refresh();

signals:
    void GoBackClicked();

protected:
    // Suffix tells the buttons of the two panels apart ("GraphGoBack2").
    GraphPanel(ShownResults& Results, const QString& Name, const QString& TabsName,
               const QString& Suffix, QWidget* Parent);
    // Called by the panel's constructor once its tabs are in place.
    void Start();
    virtual void Fill(const SystemCharts& Charts) = 0;
    // Only the cash flow changed (the life-cycle inputs did).
    virtual void FillCashFlow(const SystemCharts& Charts) = 0;
    // A payback tab: the payback and the cash flow side by side.
    static QWidget* PaybackSheet(const QString& Name, QWidget* Payback, QWidget* CashFlow);

    QTabWidget* m_tabs;

private:
    ShownResults& m_results;
    std::optional<ShownResultsListener> m_listener;
    int m_shownRun = -1;
    int m_shownCashFlow = -1;
};

// The system graph view (GraphPanel) with its tabs (GraphControl).
class SystemGraphPanel : public GraphPanel {
    Q_OBJECT

public:
    enum Graph { DutyCycle, Payback, PowerRequired, EnergyUsage, EnergySavings, Co2Emissions };

    explicit SystemGraphPanel(ShownResults& Results, QWidget* Parent = nullptr);

    void ShowGraph(Graph Which);
    Graph CurrentGraph() const;
    BarChartPage* BarPage(Graph Which) const;
    PaybackChartPage* PaybackPage() const { return m_payback; }
    CashFlowChartPage* CashFlowPage() const { return m_cashFlow; }
    ResultChart* CurrentChart() const override;
    QList<ResultChart*> CurrentCharts() const override;
    void ResetChoosers() override;

protected:
    void Fill(const SystemCharts& Charts) override;
    void FillCashFlow(const SystemCharts& Charts) override;

private:
    BarChartPage* m_duty;
    PaybackChartPage* m_payback;
    CashFlowChartPage* m_cashFlow;
    BarChartPage* m_power;
    BarChartPage* m_usage;
    BarChartPage* m_savings;
    BarChartPage* m_co2;
};

// The project graph view (GraphPanel2): the project's payback and cash flow
// (GraphControl2).
class ProjectGraphPanel : public GraphPanel {
    Q_OBJECT

public:
    explicit ProjectGraphPanel(ShownResults& Results, QWidget* Parent = nullptr);

    PaybackChartPage* PaybackPage() const { return m_payback; }
    CashFlowChartPage* CashFlowPage() const { return m_cashFlow; }
    ResultChart* CurrentChart() const override;
    QList<ResultChart*> CurrentCharts() const override;
    void ResetChoosers() override;

protected:
    void Fill(const SystemCharts& Charts) override;
    void FillCashFlow(const SystemCharts& Charts) override;

private:
    PaybackChartPage* m_payback;
    CashFlowChartPage* m_cashFlow;
};
