// Step 4: the energy estimation. Its overview shows the project's totals, the
// defined systems with their graphs and, for a project of several systems,
// their table and the project's payback graph; its system calculation shows
// one system's results and payback analysis. The result labels follow the
// shown results; the page tells the window what the user asked for through
// its signals.
#pragma once

#include "app/app_context.h"

#include <QWidget>

class ProjectSystemsTable;
class QComboBox;
class QFormLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;

class EstimationStepPage : public QWidget {
    Q_OBJECT

public:
    // What the page shows: the overview of a project with several systems
    // (with their table and the project's payback graph), that of a single
    // system, or the calculation of one system.
    enum class View { ProjectOverview, SingleSystemOverview, SystemCalculation };

    // The six graph buttons, on the overview and on the system calculation:
    // object name stem, caption and tab of the system graph view.
    struct GraphButton {
        const char* name;
        const char* caption;
        int tab;
    };
    static constexpr GraphButton kGraphButtons[] = {
        {"DutyCycleGraph", "&Duty Cycle", 0},         {"PaybackGraph", "&Payback", 1},
        {"PowerRequired", "Power &Required", 2},      {"AnnualEnergy", "Energy &Usage", 3},
        {"AnnualSavingsGraph", "Energy &Savings", 4}, {"Co2Savings2", "&CO2 Emissions", 5},
    };
    // The names of the graph buttons on the system calculation end in this.
    static constexpr const char* kSystemCalculationSuffix = "_SystCalc";

    explicit EstimationStepPage(AppContext& app, QWidget* parent = nullptr);

    // The systems table and "Export to Excel..." below the project's payback.
    // The window calls it once it is built: they follow its step buttons in
    // the tab order.
    void placeTrailingControls();
    void showView(View shown);
    void setProjectIdentification(const QString& text);
    // The defined systems of a project of several systems, to choose one.
    QComboBox* definedSystems() const { return m_definedSystems; }

signals:
    void definedSystemChosen(int systemIndex);
    // "Edit/View System" and "System Calculation" of the overview.
    void editSystemRequested();
    void systemCalculationRequested();
    void projectPaybackGraphRequested();
    void carbonFootprintSettingsRequested();
    // A graph button: the system graph view on that tab.
    void graphRequested(int tab);
    // A double-click on a system of the systems table.
    void systemActivated(int systemIndex);
    void exportWorkbookRequested();

private:
    QWidget* createOverview();
    QWidget* createSystemCalculation();
    QWidget* createGraphButtonRow(const QString& name, const QString& suffix);

    AppContext& m_app;
    QWidget* m_overview = nullptr;
    QVBoxLayout* m_overviewLayout = nullptr;
    QWidget* m_systemCalculation = nullptr;
    QLabel* m_projectIdentification = nullptr;
    QComboBox* m_definedSystems = nullptr;
    QWidget* m_projectPayback = nullptr;
    QFormLayout* m_projectPaybackRows = nullptr;
    ProjectSystemsTable* m_systemsTable = nullptr;
};
