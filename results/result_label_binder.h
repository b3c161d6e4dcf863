// Shows the results in the labels of a window: every QLabel below the root
// whose objectName is a result label (results/result_labels.h) shows its
// text, in its colour, after every calculation run and every clear. The panel
// "pnlStp4_SystCalc_UtilRebt" (the yearly rebates of years 2 to 5) is shown
// only for a yearly incentive.
#pragma once

#include "app/shown_results.h"
#include "results/result_labels.h"

#include <optional>

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QVector>

class QLabel;
class QWidget;

class ResultLabelBinder : public QObject {
    Q_OBJECT

public:
    ResultLabelBinder(QWidget* Root, ShownResults& Results);

    // Finds the labels again (after the window added some) and shows the texts.
    void Rebind();
    // Writes the current texts into the labels.
    void Refresh();
    int BoundLabelCount() const { return static_cast<int>(m_labels.size()); }

private:
    struct Bound {
        QPointer<QLabel> label;
        ResultLabelSource source;
        QPalette normal; // the label's own colours, for WindowText
    };

    QPointer<QWidget> m_root;
    QPointer<QWidget> m_yearlyRebatePanel;
    ShownResults& m_results;
    std::optional<ShownResultsListener> m_listener;
    QVector<Bound> m_labels;
};
