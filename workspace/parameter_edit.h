// A number field of a numbered parameter: its object name is the parameter's
// field name ("A1" and the number in two digits), typed keys are
// limited to what a number needs, and leaving the field is reported so that
// the estimator can check its range. A text that is not a number can be
// marked as refused.
#pragma once

#include "app/parameter_fields.h"

#include <QLineEdit>

class ParameterEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ParameterEdit(int Parameter, QWidget* Parent = nullptr);

    int Parameter() const { return m_parameter; }
    // Marks the field while its text is not a number; the mark goes with the next edit.
    void SetRefused(bool Refused);
    bool IsRefused() const { return m_refused; }

signals:
    void Entered();
    void Left();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    int m_parameter;
    bool m_refused = false;
};

// An estimator field as the parameter fields see it.
class ParameterEditField : public ParameterField {
public:
    explicit ParameterEditField(QLineEdit* Edit) : m_edit(Edit) {}
    std::string text() const override { return m_edit->text().toStdString(); }
    void setText(const std::string& Text) override;

private:
    QLineEdit* m_edit;
};
