// "Calculator": a small four-function pocket calculator with memory, percent
// and square root, worked with the mouse or the keyboard. Its display can be
// copied and a number pasted into it, both in the user's notation.
//
// The program creates one on the heap and opens it from the estimator's
// "&Calculator" button with Open(estimator): the window then belongs to the
// estimator, so that it takes input while the modal estimator is shown, and
// is deleted with it.
#pragma once

#include "aids/pocket_calculator.h"

#include <QWidget>

class QLabel;
class QKeyEvent;

class PocketCalculatorWindow : public QWidget {
    Q_OBJECT

public:
    explicit PocketCalculatorWindow(QWidget* Parent = nullptr);

    // Shows the window in front of Owner (may be nullptr), makes it Owner's
    // child window and gives it the focus.
    void Open(QWidget* Owner);

    const PocketCalculator& Calculator() const { return m_calculator; }

    void Press(PocketCalculator::Key Key);
    void CopyDisplay();
    void PasteIntoDisplay();

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Refresh();

    PocketCalculator m_calculator;
    QLabel* m_display = nullptr;
    QLabel* m_memory = nullptr;
};
