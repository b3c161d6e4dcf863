// A number field bound to a numbered parameter of the registry: its object
// name is "A1" and the parameter's number in two digits, typed keys are
// limited to what a number needs, and leaving the field is reported so that
// the estimator can check its range. A text that is not a number can be
// marked as refused.
#pragma once

#include "engine/parameter_registry.h"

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

// The registry's view of an estimator field.
class ParameterEditField : public TPrmEditField {
public:
    explicit ParameterEditField(QLineEdit* Edit) : m_edit(Edit) {}
    std::string Text() const override { return m_edit->text().toStdString(); }
    void SetText(const std::string& Text) override;

private:
    QLineEdit* m_edit;
};
