/*
 * Binds the result labels under a root widget to ShownResults and rewrites them on each
 * notification from the results. Rebind scans the root for named QLabels that resultLabelSource
 * recognises and records each label with its source and palette. Refresh then sets each label's
 * text and colour and shows or hides the yearly rebate panel.
 */
#include "results/result_label_binder.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kYearlyRebatePanel = "pnlStp4_SystCalc_UtilRebt";
// The binder that shows a label, set on the label.
const char* const kBinderProperty = "resultLabelBinder";

} // namespace

ResultLabelBinder::ResultLabelBinder(QWidget* Root, ShownResults& Results)
    : QObject(Root), m_root(Root), m_results(Results) {
    // The listener calls Refresh each time m_results notifies. It is made before the first Rebind,
    // so no notification is missed after binding.
    m_listener.emplace(m_results, [this] { Refresh(); });
    Rebind();
}

void ResultLabelBinder::Rebind() {
    // Starts over each time, so repeated calls never hold a label twice.
    m_labels.clear();
    if (m_root.isNull())
        return;
    m_yearlyRebatePanel = m_root->findChild<QWidget*>(QLatin1String(kYearlyRebatePanel));
    for (QLabel* label : m_root->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.isEmpty())
            continue;
        // A page inside the root may show its labels with a binder of its own:
        // the first binder keeps them, so no label is formatted twice a run.
        const QVariant owner = label->property(kBinderProperty);
        // A label marked by another binder is skipped. One already marked by this binder is taken
        // again.
        if (owner.isValid() && owner.value<QObject*>() != this)
            continue;
        if (const std::optional<ResultLabelSource> source = resultLabelSource(name.toStdString())) {
            label->setProperty(kBinderProperty, QVariant::fromValue<QObject*>(this));
            // The palette at binding time is kept, so Refresh can restore it whenever the colour
            // returns to WindowText.
            m_labels.push_back({label, *source, label->palette()});
        }
    }
    Refresh();
}

void ResultLabelBinder::Refresh() {
    for (const Bound& bound : std::as_const(m_labels)) {
        // QPointer becomes null once a label is deleted, so deleted labels are skipped until the
        // next Rebind drops them.
        QLabel* label = bound.label.data();
        if (label == nullptr)
            continue;
        const QString text = QString::fromStdString(resultLabelText(m_results, bound.source));
        // Text and palette are set only when they differ, which avoids needless updates when the
        // results are unchanged.
        if (label->text() != text)
            label->setText(text);
        const ResultColor color = resultLabelColor(m_results, bound.source);
        // Starts from the saved palette each time, so a colour from an earlier run does not stay
        // once the result goes back to WindowText.
        QPalette palette = bound.normal;
        if (color != ResultColor::WindowText)
            palette.setColor(QPalette::WindowText, QColor::fromRgb(ResultColorRgb(color)));
        if (label->palette() != palette)
            label->setPalette(palette);
    }
    if (!m_yearlyRebatePanel.isNull())
        m_yearlyRebatePanel->setVisible(m_results.yearlyRebateRowVisible());
}
