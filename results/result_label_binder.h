// Shows the result fields in the labels of a window: every QLabel below the
// root whose objectName is a result label (a field's label or a row label of
// the duty-cycle summary) shows that text, in the field's colour, after every
// calculation run and every clear. The panel "pnlStp4_SystCalc_UtilRebt" (the
// yearly rebates of years 2 to 5) is shown only for a yearly incentive.
#pragma once

#include "app/result_fields.h"

#include <optional>

#include <QHash>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QLabel;
class QWidget;

class ResultLabelBinder : public QObject {
    Q_OBJECT

public:
    ResultLabelBinder(QWidget* Root, ResultFields& Fields);

    // Finds the labels again (after the window added some) and shows the texts.
    void Rebind();
    // Writes the current texts into the labels.
    void Refresh();
    int BoundLabelCount() const { return static_cast<int>(m_labels.size()); }

private:
    struct Bound {
        QPointer<QLabel> Label;
        QPalette Normal; // the label's own colours, for WindowText
    };

    QPointer<QWidget> m_root;
    ResultFields& m_fields;
    std::optional<ResultFieldsListener> m_listener;
    QHash<QString, Bound> m_labels;
};
