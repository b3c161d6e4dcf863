#include "workspace/parameter_edit.h"

#include "app/number_text.h"
#include "ui/key_set.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

constexpr int kFieldWidth = 84;

} // namespace

ParameterEdit::ParameterEdit(int Parameter, QWidget* Parent)
    : QLineEdit(Parent), m_parameter(Parameter) {
    setObjectName(QString::fromStdString(parameterFieldName(Parameter)));
    setAlignment(Qt::AlignRight);
    setFixedWidth(kFieldWidth);
    connect(this, &QLineEdit::textEdited, this, [this] { SetRefused(false); });
}

void ParameterEdit::SetRefused(bool Refused) {
    if (Refused == m_refused)
        return;
    m_refused = Refused;
    setStyleSheet(Refused ? QStringLiteral("QLineEdit { background: #ffd0d0; }") : QString());
    setToolTip(Refused ? QStringLiteral("Not a number: enter digits and a decimal separator.")
                       : QString());
}

void ParameterEdit::keyPressEvent(QKeyEvent* Event) {
    // Digits, the minus sign, the locale's decimal separator and a full stop,
    // which is read as the decimal point wherever it cannot be misread. Keys
    // without text and shortcuts (copy, paste, undo) pass.
    const QString text = Event->text();
    const bool shortcut = Event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::MetaModifier);
    if (!text.isEmpty() && !shortcut && !text.at(0).isNull() &&
        text.at(0).category() != QChar::Other_Control) {
        const KeySet allowed(QStringLiteral("0123456789-.") + decimalSeparatorText());
        for (QChar key : text)
            if (!allowed.contains(key)) {
                Event->accept();
                return;
            }
    }
    QLineEdit::keyPressEvent(Event);
}

void ParameterEdit::focusInEvent(QFocusEvent* Event) {
    QLineEdit::focusInEvent(Event);
    emit Entered();
}

void ParameterEdit::focusOutEvent(QFocusEvent* Event) {
    QLineEdit::focusOutEvent(Event);
    // A pop-up (the field's own menu) leaves the focus where it is.
    if (Event->reason() != Qt::PopupFocusReason)
        emit Left();
}

void ParameterEditField::setText(const std::string& Text) {
    const QString text = QString::fromStdString(Text);
    if (m_edit->text() != text)
        m_edit->setText(text);
    if (auto* edit = qobject_cast<ParameterEdit*>(m_edit))
        edit->SetRefused(false);
}
