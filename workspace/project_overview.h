// Step 3 of a multi-system project: the systems counter, the systems tree with
// its buttons, and the tabs beside it ("Navigation", the category aggregate,
// "Main System Data" and "Duty Cycle Data").
#pragma once

#include <QWidget>

class DutyCycleDataPage;
class MainSystemDataPage;
class QLabel;
class QTabWidget;
class ResultFields;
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

    // The summary tabs show the selected system from Fields.
    explicit ProjectOverview(ResultFields& Fields, QWidget* Parent = nullptr);

    SystemsTree* Tree() const { return m_tree; }
    QTabWidget* Tabs() const { return m_tabs; }
    MainSystemDataPage* MainSystemDataTab() const { return m_mainSystemData; }
    QLabel* Counter() const { return m_counter; }

    // Makes Active the active page and shows exactly it and the Additional one.
    void ShowTabs(Tab Active, int Additional);

private:
    QWidget* CreateNavigationTab();
    QWidget* CreateAggregateTab();

    SystemsTree* m_tree;
    QTabWidget* m_tabs;
    QLabel* m_counter;
    MainSystemDataPage* m_mainSystemData;
    DutyCycleDataPage* m_dutyCycleData;
};
