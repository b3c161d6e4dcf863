#include "results/result_label_binder.h"

#include <QLabel>
#include <QWidget>

namespace {

const char* const kYearlyRebatePanel = "pnlStp4_SystCalc_UtilRebt";

} // namespace

ResultLabelBinder::ResultLabelBinder(QWidget* Root, ShownResults& Results)
    : QObject(Root), m_root(Root), m_results(Results) {
    m_listener.emplace(m_results, [this] { Refresh(); });
    Rebind();
}

void ResultLabelBinder::Rebind() {
    m_labels.clear();
    if (m_root.isNull())
        return;
    for (QLabel* label : m_root->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.isEmpty())
            continue;
        if (const std::optional<ResultLabelSource> source = resultLabelSource(name.toStdString()))
            m_labels.push_back({label, *source, label->palette()});
    }
    Refresh();
}

void ResultLabelBinder::Refresh() {
    for (const Bound& bound : std::as_const(m_labels)) {
        QLabel* label = bound.label.data();
        if (label == nullptr)
            continue;
        const QString text = QString::fromStdString(resultLabelText(m_results, bound.source));
        if (label->text() != text)
            label->setText(text);
        const ResultColor color = resultLabelColor(m_results, bound.source);
        QPalette palette = bound.normal;
        if (color != ResultColor::WindowText)
            palette.setColor(QPalette::WindowText, QColor::fromRgb(ResultColorRgb(color)));
        if (label->palette() != palette)
            label->setPalette(palette);
    }
    if (m_root.isNull())
        return;
    if (auto* panel = m_root->findChild<QWidget*>(QLatin1String(kYearlyRebatePanel)))
        panel->setVisible(m_results.yearlyRebateRowVisible());
}
