// The drive with static head beside the cube-law drive, for the system shown
// in the results: its inputs, energy, savings, payback and CO2 next to
// the cube law's, the speed at each duty point with the points held at
// minimum speed marked, and what the figures mean. Hidden while the system
// has neither a static share nor a minimum speed.
#pragma once

#include "app/shown_results.h"

#include <QGroupBox>

#include <optional>

class AppContext;
class QGridLayout;
class QLabel;

class StaticHeadResultsGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit StaticHeadResultsGroup(AppContext& App, QWidget* Parent = nullptr);

    // Shows the texts of the system of the last calculation run.
    void Refresh();
    // The text of row Row (0 inputs ..) and column Column (1 cube law, 2 static head).
    QString CellText(int Row, int Column) const;

private:
    AppContext& m_app;
    std::optional<ShownResultsListener> m_listener;
    QLabel* m_inputs;
    QLabel* m_warning;
    QGridLayout* m_grid;
    QLabel* m_speeds;
};
