// The life-cycle finance in the estimator: the three inputs on Step 2, and
// the figures beside the simple payback on Step 4 (for the project, and for
// the system calculated last). The discounted cash flow is drawn in the graph
// views beside the payback chart. Each widget keeps itself up to date; the
// estimator only places them.
#pragma once

#include "app/app_context.h"
#include "engine/finance.h"

#include <QGroupBox>
#include <QWidget>

#include <memory>

class ProjectDocument;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class ShownResultsListener;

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

class FinancePanel : public QWidget {
public:
    enum class Scope { Project, ShownSystem };
    FinancePanel(AppContext& App, Scope What, QWidget* Parent = nullptr);
    ~FinancePanel() override;
    void Refresh();

private:
    AppContext& m_app;
    Scope m_scope;
    QLabel* m_npv;
    QLabel* m_irr;
    QLabel* m_payback;
    QLabel* m_sir;
    QLabel* m_note;
    std::unique_ptr<ShownResultsListener> m_listener;
};
