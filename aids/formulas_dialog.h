// "Useful Formulas (English Units)" and "Useful Formulas (Metric Units)": five
// pages of small engineering calculators. Each calculator runs when its
// "Calculate" button is pressed and when one of its fields is left; the window
// keeps what was entered until the program ends.
#pragma once

#include "aids/formula_sheet.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTabWidget;

class FormulasDialog : public QDialog {
    Q_OBJECT

public:
    explicit FormulasDialog(FormulaUnits Units, QWidget* Parent = nullptr);

    // Shows the dialog modally on its first page; answers the dialog's result.
    int ShowFirstPage();

    // Opens a help topic ("FORMULAS"); set by the program.
    std::function<void(const QString&)> ShowHelp;
    // A clamped entry beeps (QApplication::beep unless replaced).
    std::function<void()> Beep;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* CreatePage(int Page);
    QGroupBox* CreateCalculator(FormulaCalculator Calculator);
    QLineEdit* CreateField(FormulaField Field);
    QComboBox* CreatePressureChooser(int Chooser);

    // Reads the calculator's edited fields, shows its result and rewrites all
    // fields from their stored values.
    void Calculate(FormulaCalculator Calculator);
    void RewriteFields();
    void EnableThreePhaseInputs();
    // A field whose text is no number keeps it, marked, until it is edited.
    void SetRefused(FormulaField Field, bool Refused);
    // Typing and pasting stop at the field's length; a longer text the
    // program wrote (a rewritten "1,000.00") stays whole.
    bool LimitLength(QLineEdit* Edit, const QKeyEvent* Event);

    FormulaSheet m_sheet;
    QTabWidget* m_pages = nullptr;
    std::array<QLineEdit*, FormulaFieldCount> m_fields{};
    std::array<QLabel*, FormulaCalculatorCount> m_results{};
    std::array<QComboBox*, 2> m_pressureChoosers{};
    QComboBox* m_threePhase = nullptr;
    // Beside the slip's result, not in a message box: a box would take the
    // next typed entry and lose it.
    QLabel* m_slipWarning = nullptr;
    std::array<bool, FormulaFieldCount> m_refused{};
};
