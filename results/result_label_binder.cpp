#include "results/result_label_binder.h"

#include "app/result_fields.h"

#include <QLabel>
#include <QWidget>

namespace {

const char* const kYearlyRebatePanel = "pnlStp4_SystCalc_UtilRebt";

} // namespace

ResultLabelBinder::ResultLabelBinder(QWidget* Root, ResultFields& Fields)
    : QObject(Root), m_root(Root), m_fields(Fields) {
    m_listener.emplace(m_fields, [this] { Refresh(); });
    Rebind();
}

void ResultLabelBinder::Rebind() {
    m_labels.clear();
    if (m_root.isNull())
        return;
    for (QLabel* label : m_root->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (!name.isEmpty() && m_fields.LabelText(name.toStdString()) != nullptr)
            m_labels.insert(name, {label, label->palette()});
    }
    Refresh();
}

void ResultLabelBinder::Refresh() {
    for (auto it = m_labels.begin(); it != m_labels.end(); ++it) {
        QLabel* label = it->Label.data();
        if (label == nullptr)
            continue;
        const std::string name = it.key().toStdString();
        const QString text = QString::fromStdString(*m_fields.LabelText(name));
        if (label->text() != text)
            label->setText(text);
        const int field = ResultFields::FieldOfLabel(name);
        const ResultColor color = m_fields.Color(field);
        QPalette palette = it->Normal;
        if (color != ResultColor::WindowText)
            palette.setColor(QPalette::WindowText, QColor::fromRgb(ResultColorRgb(color)));
        if (label->palette() != palette)
            label->setPalette(palette);
    }
    if (m_root.isNull())
        return;
    if (auto* panel = m_root->findChild<QWidget*>(QLatin1String(kYearlyRebatePanel)))
        panel->setVisible(m_fields.YearlyRebateRowVisible());
}
