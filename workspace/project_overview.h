// Step 3 of a multi-system project: the systems counter, the systems tree with
// its buttons, and the tabs beside it ("Navigation", the category aggregate,
// "Main System Data" and "Duty Cycle Data"). Its buttons and the tree's menu
// tell the window what the user asked for through the page's signals.
#pragma once

#include "app/app_context.h"

#include <QWidget>

class DutyCycleDataPage;
class MainSystemDataPage;
class QLabel;
class QTabWidget;
class SystemsTree;

class ProjectOverview : public QWidget {
    Q_OBJECT

public:
    // Pages of the tab control beside the tree.
    enum Tab {
        Navigation = 0,
        ApplicationTypeAggregate = 1,
        MainSystemData = 2,
        DutyCycleData = 3
    };

    // The summary tabs show the selected system from the program's shown results.
    explicit ProjectOverview(AppContext& App, QWidget* Parent = nullptr);

    SystemsTree* Tree() const { return m_tree; }
    QTabWidget* Tabs() const { return m_tabs; }

    // Makes Active the active page and shows exactly it and the Additional one.
    void ShowTabs(Tab Active, int Additional);
    void showSystemCount(int count);
    // The category aggregate tab: its title, the number of units and their power.
    void showAggregate(const QString& title, const QString& units, const QString& power);

signals:
    // The buttons, and the same commands from the tree's menu.
    void addSystemRequested();
    void editSystemRequested();
    void removeSystemRequested();
    void systemCalculationRequested();
    void printRequested();
    // "Customer Information" on the navigation tab.
    void customerInformationRequested();

private:
    QWidget* CreateNavigationTab();
    QWidget* CreateAggregateTab();

    SystemsTree* m_tree;
    QTabWidget* m_tabs;
    QLabel* m_counter;
    QLabel* m_aggregateUnits = nullptr;
    QLabel* m_aggregatePower = nullptr;
    MainSystemDataPage* m_mainSystemData;
    DutyCycleDataPage* m_dutyCycleData;
};
