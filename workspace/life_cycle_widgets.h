// The life-cycle finance in the estimator: the three inputs on Step 2, and
// the figures with a discounted cumulative cash-flow chart beside the simple
// payback on Step 4 (for the project, and for the system calculated last).
// Each widget keeps itself up to date; the estimator only places them.
#pragma once

#include "app/app_context.h"
#include "engine/finance.h"

#include <QGroupBox>
#include <QWidget>

#include <memory>
#include <vector>

class ProjectDocument;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class ResultFieldsListener;

class LifeCycleGroup : public QGroupBox {
    Q_OBJECT

public:
    // Shows the document's inputs, follows their changes and writes an edit
    // back into the document (which marks the project modified).
    explicit LifeCycleGroup(ProjectDocument& Document, QWidget* Parent = nullptr);
    void ShowInputs();

private:
    ProjectDocument& m_document;
    QSpinBox* m_years;
    QDoubleSpinBox* m_discount;
    QDoubleSpinBox* m_escalation;
    bool m_showing = false;
};

// The discounted cumulative cash flow, one bar a year, below zero red.
class CashFlowChart : public QWidget {
public:
    explicit CashFlowChart(QWidget* Parent = nullptr);
    void SetValues(std::vector<double> Cumulative);
    QSize sizeHint() const override { return {320, 150}; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    std::vector<double> m_values;
};

class FinancePanel : public QWidget {
public:
    enum class Scope { Project, ShownSystem };
    FinancePanel(AppContext& App, Scope What, QWidget* Parent = nullptr);
    ~FinancePanel() override;
    void Refresh();

    // The texts as shown: "none" or "not reached" for a figure that does not exist.
    static QString MoneyText(const AppContext& App, double Value);
    static QString RateText(const std::optional<double>& Rate);
    static QString YearsText(const std::optional<double>& Years, int LifeYears);
    static QString RatioText(const std::optional<double>& Ratio);

private:
    AppContext& m_app;
    Scope m_scope;
    QLabel* m_npv;
    QLabel* m_irr;
    QLabel* m_payback;
    QLabel* m_sir;
    QLabel* m_note;
    CashFlowChart* m_chart = nullptr;
    std::unique_ptr<ResultFieldsListener> m_listener;
};
