// The formula windows and the pocket calculator window, worked through their
// widgets as a user does: typing, leaving fields, clicking.
#include "aids/formulas_dialog.h"
#include "aids/pocket_calculator_window.h"

#include "engine/text_routines.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FormulasWindow : public ::testing::Test {
protected:
    // The expected texts below, such as "1,000.00" and "15.15 HP", assume a point before the
    // decimals and a comma between thousands, so each test sets both before it builds a dialog.
    void SetUp() override { SetNumberSeparators(".", ","); }

    // Shows the window active, so that leaving a field moves the focus.
    void Show(FormulasDialog& dialog) {
        // Beep is replaced by a counter so that a test can check that each clamped value beeps
        // once and that a value in range or a shortened typing does not beep.
        dialog.Beep = [this] { ++beeps; };
        dialog.show();
        dialog.activateWindow();
        // An ASSERT inside this void helper only returns from Show, so a window that never becomes
        // active records a failure while the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // The field is looked up by object name. A name that is not found records a failure and
    // returns null.
    static QLineEdit* Field(QWidget& dialog, const char* name) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }
    // A missing label also gives an empty text, which is what some tests expect of a result they
    // want blank. Only the recorded EXPECT_NE failure tells the two cases apart.
    static QString Result(QWidget& dialog, const char* name) {
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->text() : QString();
    }
    // Selects the field's text, types over it and leaves the field with Tab.
    static void TypeAndLeave(QWidget& dialog, const char* name, const QString& text) {
        QLineEdit* edit = Field(dialog, name);
        // The field is focused and all of its text selected before typing, so the keys replace the
        // whole value: a field reading "1,000.00" becomes "3", not "1,000.003".
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Tab is the leave that the tests rely on for the clamping, formatting, marking and
        // recalculation they check.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    static void Click(QWidget& dialog, const QString& button) {
        auto* push = dialog.findChild<QPushButton*>(button);
        ASSERT_NE(push, nullptr) << button.toStdString();
        QTest::mouseClick(push, Qt::LeftButton);
    }

    // The slip warning is a label beside the result. Whether it is visible tells whether the last
    // slip calculation failed its speed check.
    static QLabel* SlipWarning(QWidget& dialog) {
        return dialog.findChild<QLabel*>(QStringLiteral("SLIPWarning"));
    }

    // Each test gets a fresh fixture, so the count starts at zero and counts only the beeps of
    // that test's dialog.
    int beeps = 0;
};

TEST_F(FormulasWindow, ClampsAFieldLeftOutOfRangeAndRewritesTheResult) {
    FormulasDialog dialog(FormulaUnits::English);
    Show(dialog);
    // With the start values this is 1000 CFM x 50 psf / (0.95 x 33000) = 50000 / 31350 = 1.595,
    // shown as 1.59 HP.
    EXPECT_EQ(Result(dialog, "FANHP"), QStringLiteral("1.59 HP"));

    // 0.05 is below the lowest efficiency the field accepts. It is raised to 0.10 with one beep,
    // and the fan result is computed from the raised value, not the typed one.
    TypeAndLeave(dialog, "FANEFF1", QStringLiteral("0.05"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Field(dialog, "FANEFF1")->text(), QStringLiteral("0.10"));
    // 1000 CFM x 50 psf / (0.1 x 33000) = 15.15 HP
    EXPECT_EQ(Result(dialog, "FANHP"), QStringLiteral("15.15 HP"));

    // 1.5 is above the highest efficiency, so it comes down to 1.00 and the beep count reaches 2.
    TypeAndLeave(dialog, "FANEFF1", QStringLiteral("1.5"));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(Field(dialog, "FANEFF1")->text(), QStringLiteral("1.00"));
    // 50000 / 33000 = 1.52 HP
    EXPECT_EQ(Result(dialog, "FANHP"), QStringLiteral("1.52 HP"));

    // A value in range does not beep; "3" reads "3.00" afterwards.
    TypeAndLeave(dialog, "F1", QStringLiteral("3"));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(Field(dialog, "F1")->text(), QStringLiteral("3.00"));
}

TEST_F(FormulasWindow, ShowsItsStartValuesAndResultsWhole) {
    FormulasDialog dialog(FormulaUnits::English);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Useful Formulas (English Units)"));
    // Longer than the six characters a user may type, and still whole.
    EXPECT_EQ(Field(dialog, "F1")->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(Field(dialog, "SPEED1")->text(), QStringLiteral("1,750.00"));
    EXPECT_EQ(Field(dialog, "POLES")->text(), QStringLiteral("4"));
    // 60 Hz x 120 / 4 poles = 1800 RPM synchronous.
    EXPECT_EQ(Result(dialog, "SPD"), QStringLiteral("1,800.00 RPM"));
    // (1800 - 1750) / 1800 = 2.78 % slip.
    EXPECT_EQ(Result(dialog, "SLIP"), QStringLiteral("2.78 %"));
    EXPECT_EQ(Result(dialog, "ACC"), QStringLiteral("184.58 A"));
    // The full load speed of 1750 is below the synchronous 1800, so the warning stays hidden.
    EXPECT_FALSE(SlipWarning(dialog)->isVisible());

    // A metric dialog is built beside the English one. Its tab titles, unit suffixes and pressure
    // choices are checked to differ.
    FormulasDialog metric(FormulaUnits::Metric);
    Show(metric);
    auto* pages = metric.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Power (kW)"));
    EXPECT_EQ(Field(metric, "FULLSPEED")->text(), QStringLiteral("1,458.00"));
    EXPECT_TRUE(Result(metric, "FANHP").endsWith(QStringLiteral(" kW")));
    EXPECT_TRUE(Result(metric, "TRQ1CALC").endsWith(QStringLiteral(" Nm")));
    EXPECT_EQ(metric.findChild<QComboBox*>(QStringLiteral("PRESSURE2"))->itemText(3),
              QStringLiteral("mBar"));
}

TEST_F(FormulasWindow, LimitsTyping) {
    FormulasDialog dialog(FormulaUnits::English);
    Show(dialog);
    // The field takes six characters, so the seventh typed digit is dropped. The remaining 123456
    // is shown with grouping and two decimals.
    TypeAndLeave(dialog, "RAD", QStringLiteral("1234567"));
    EXPECT_EQ(Field(dialog, "RAD")->text(), QStringLiteral("123,456.00"));
    // The pole count takes two characters: "123" becomes 12, and the speed is computed from 12.
    TypeAndLeave(dialog, "POLES", QStringLiteral("123"));
    EXPECT_EQ(Field(dialog, "POLES")->text(), QStringLiteral("12"));
    // 60 Hz x 120 / 12 poles
    EXPECT_EQ(Result(dialog, "SPD"), QStringLiteral("600.00 RPM"));
    // An odd pole count is raised to the next even one, 7 to 8, giving 60 x 120 / 8 = 900 RPM.
    TypeAndLeave(dialog, "POLES", QStringLiteral("7"));
    EXPECT_EQ(Field(dialog, "POLES")->text(), QStringLiteral("8"));
    EXPECT_EQ(Result(dialog, "SPD"), QStringLiteral("900.00 RPM"));
    // Neither the shortened typing nor the raised pole count beeps.
    EXPECT_EQ(beeps, 0);

    // Paste stops at the length too.
    QApplication::clipboard()->setText(QStringLiteral("98765432"));
    QLineEdit* frequency = Field(dialog, "FREQ");
    frequency->setFocus(Qt::MouseFocusReason);
    frequency->selectAll();
    // Pasting into the frequency field keeps only its first four characters, 9876 of the eight
    // pasted digits.
    QTest::keySequence(frequency, QKeySequence::Paste);
    EXPECT_EQ(frequency->text(), QStringLiteral("9876"));
}

// Text that is no number became 0 (or, with keys swallowed, another number)
// without a word.
TEST_F(FormulasWindow, MarksATextThatIsNoNumberAndKeepsIt) {
    FormulasDialog dialog(FormulaUnits::English);
    Show(dialog);
    // The fan result from the start values is kept so it can be compared once the flow is
    // corrected.
    const QString fan = Result(dialog, "FANHP");
    for (const QString& typed : {QStringLiteral("1,5"), QStringLiteral("5-3"),
                                 QStringLiteral("12..5"), QStringLiteral("abc")}) {
        SCOPED_TRACE(typed.toStdString());
        TypeAndLeave(dialog, "F1", typed);
        QLineEdit* flow = Field(dialog, "F1");
        // The text is kept exactly as typed, not turned into 0 or clamped. A style sheet and a
        // tooltip mark it.
        EXPECT_EQ(flow->text(), typed);
        EXPECT_FALSE(flow->styleSheet().isEmpty());
        EXPECT_TRUE(flow->toolTip().startsWith(QStringLiteral("Not a number")));
        // The fan result is emptied instead of being computed from an earlier flow.
        EXPECT_EQ(Result(dialog, "FANHP"), QString());
    }
    // Another calculator is not held up by it.
    TypeAndLeave(dialog, "VOLTS", QStringLiteral("12"));
    // The resistance result depends only on its own fields, so it is computed while the flow field
    // is still marked.
    EXPECT_EQ(Result(dialog, "O1"), QStringLiteral("1.20 Ohm(s)"));

    // Corrected, the mark goes and the result is back.
    TypeAndLeave(dialog, "F1", QStringLiteral("1000"));
    // Once the text reads as a number it is formatted again, the style sheet and tooltip are
    // cleared, and the fan result returns to its start value.
    EXPECT_EQ(Field(dialog, "F1")->text(), QStringLiteral("1,000.00"));
    EXPECT_TRUE(Field(dialog, "F1")->styleSheet().isEmpty());
    EXPECT_TRUE(Field(dialog, "F1")->toolTip().isEmpty());
    EXPECT_EQ(Result(dialog, "FANHP"), fan);

    // Every key is taken: "-5e3" was "53" once the minus and the "e" were
    // swallowed. A flow or a voltage is a magnitude: a negative one is
    // marked and nothing is computed from it.
    for (const char* name : {"F1", "VOLTS"}) {
        SCOPED_TRACE(name);
        // The whole "-5e3" reaches the field, because no key is filtered out. A negative flow or
        // voltage is then marked like any other text that is not a number.
        TypeAndLeave(dialog, name, QStringLiteral("-5e3"));
        EXPECT_EQ(Field(dialog, name)->text(), QStringLiteral("-5e3"));
        EXPECT_FALSE(Field(dialog, name)->styleSheet().isEmpty());
    }
    // Both results stay empty while either marked field feeds them.
    EXPECT_EQ(Result(dialog, "FANHP"), QString());
    EXPECT_EQ(Result(dialog, "O1"), QString());
}

TEST_F(FormulasWindow, ShowsTheLongestTextsWhole) {
    FormulasDialog dialog(FormulaUnits::English);
    Show(dialog);
    // Six nines is the largest value a user can type into these fields.
    TypeAndLeave(dialog, "FORCE1", QStringLiteral("999999"));
    TypeAndLeave(dialog, "RAD", QStringLiteral("999999"));
    QLineEdit* radius = Field(dialog, "RAD");
    EXPECT_EQ(radius->text(), QStringLiteral("999,999.00"));
    // The field must be wider than its formatted text, so "999,999.00" is shown whole.
    EXPECT_GT(radius->width(), radius->fontMetrics().horizontalAdvance(radius->text()));
    // 999999 lbs x 999999 ft, far beyond the label's first width
    auto* result = dialog.findChild<QLabel*>(QStringLiteral("TRQCALC2"));
    // 999999 x 999999 = 999,998,000,001. The label's minimum width grows to fit this text.
    EXPECT_EQ(result->text(), QStringLiteral("999,998,000,001.00 ft-lbs"));
    EXPECT_GT(result->minimumWidth(), result->fontMetrics().horizontalAdvance(result->text()));
}

// The warning was a message box that took the next typed entry and lost it.
TEST_F(FormulasWindow, SaysBesideTheSlipWhenTheFullLoadSpeedIsAboveSynchronous) {
    FormulasDialog dialog(FormulaUnits::English);
    Show(dialog);
    // Page index 2 holds the slip fields.
    dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    QLineEdit* full = Field(dialog, "FULLSPEED");
    full->setFocus(Qt::MouseFocusReason);
    full->selectAll();
    // The speed is typed without leaving the field, so only the Calculate button starts the check.
    QTest::keyClicks(full, QStringLiteral("1850"));
    Click(dialog, QStringLiteral("SLIPCalculate"));
    // Pending events are processed so that the result label and the warning are updated before
    // they are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Result(dialog, "SLIP"), QStringLiteral("Error!"));
    ASSERT_TRUE(SlipWarning(dialog)->isVisible());
    EXPECT_EQ(SlipWarning(dialog)->text(),
              QStringLiteral("Synchronous Speed must to be greater or equal to Full Load RPM."));
    // No other modal window opened over the dialog, so the next typed keys still reach its fields.
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);

    // Typing goes on into the fields, and a valid speed takes the warning away.
    TypeAndLeave(dialog, "SYNCSPEED", QStringLiteral("1900"));
    EXPECT_EQ(Field(dialog, "SYNCSPEED")->text(), QStringLiteral("1,900.00"));
    EXPECT_FALSE(SlipWarning(dialog)->isVisible());
    // (1900 - 1850) / 1900 = 2.63 %, and the warning hides again.
    EXPECT_EQ(Result(dialog, "SLIP"), QStringLiteral("2.63 %"));

    TypeAndLeave(dialog, "AMPS", QStringLiteral("0"));
    // A current of zero gives Error! in the resistance result. The slip warning stays hidden
    // because it follows only the slip check.
    EXPECT_EQ(Result(dialog, "O1"), QStringLiteral("Error!"));
    EXPECT_FALSE(SlipWarning(dialog)->isVisible());
}

TEST_F(FormulasWindow, KeepsChoicesAndValuesBetweenShowings) {
    FormulasDialog dialog(FormulaUnits::English);
    Show(dialog);
    auto* pressure = dialog.findChild<QComboBox*>(QStringLiteral("PRESSURE1"));
    ASSERT_NE(pressure, nullptr);
    // Choosing a pressure unit recalculates the fan result at once, without leaving any field.
    pressure->setCurrentIndex(2); // in wg: the fan runs at once
    // 1000 CFM x 50 in wg / (0.95 x 6356) = 8.28 HP
    EXPECT_EQ(Result(dialog, "FANHP"), QStringLiteral("8.28 HP"));

    auto* selection = dialog.findChild<QComboBox*>(QStringLiteral("SELAC"));
    ASSERT_NE(selection, nullptr);
    selection->setCurrentText(QStringLiteral("Volt-Amperes"));
    // Volt-Amperes needs only the current, so the fields for power, power factor and efficiency
    // are disabled.
    EXPECT_TRUE(Field(dialog, "CURR5")->isEnabled());
    EXPECT_FALSE(Field(dialog, "HP5")->isEnabled());
    EXPECT_FALSE(Field(dialog, "PF5")->isEnabled());
    EXPECT_FALSE(Field(dialog, "EFF5")->isEnabled());
    // Changing it calculates at once, in the new unit: 460 V x 150 A x 1.732 / 1000
    EXPECT_EQ(Result(dialog, "ACC"), QStringLiteral("119.51 kVA"));
    selection->setCurrentText(QStringLiteral("kW (output)"));
    // 0.8 x 0.85 x 460 V x 150 A x 1.732 / 1000: the motor's output
    EXPECT_EQ(Result(dialog, "ACC"), QStringLiteral("81.27 kW"));
    selection->setCurrentText(QStringLiteral("Volt-Amperes"));

    TypeAndLeave(dialog, "GPM", QStringLiteral("250"));
    // Hiding and showing the same dialog object must keep the combo choices, the enabled fields,
    // the typed values and the results.
    dialog.hide();
    Show(dialog);
    EXPECT_EQ(pressure->currentIndex(), 2);
    EXPECT_EQ(selection->currentText(), QStringLiteral("Volt-Amperes"));
    EXPECT_FALSE(Field(dialog, "HP5")->isEnabled());
    EXPECT_EQ(Field(dialog, "GPM")->text(), QStringLiteral("250.00"));
    EXPECT_EQ(Result(dialog, "ACC"), QStringLiteral("119.51 kVA"));
}

TEST_F(FormulasWindow, MovesBetweenPagesAndOpensItsHelp) {
    FormulasDialog dialog(FormulaUnits::Metric);
    QStringList topics;
    // The help is replaced by a recorder, so the test sees the topic without a help window
    // opening.
    dialog.ShowHelp = [&topics](const QString& topic) { topics << topic; };
    Show(dialog);
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 5);
    // GoBack on the first page stays on page 0.
    Click(dialog, QStringLiteral("GoBack"));
    EXPECT_EQ(pages->currentIndex(), 0);
    // Six clicks from page 0 stop at the last of the five pages, index 4.
    for (int i = 0; i < 6; ++i)
        Click(dialog, QStringLiteral("NextPage"));
    EXPECT_EQ(pages->currentIndex(), 4);
    EXPECT_EQ(pages->tabText(4), QStringLiteral("Power AC"));
    Click(dialog, QStringLiteral("GoBack"));
    EXPECT_EQ(pages->currentIndex(), 3);
    Click(dialog, QStringLiteral("Help"));
    EXPECT_EQ(topics, QStringList{QStringLiteral("FORMULAS")});

    // Opened from the menu, the window starts on its first page.
    dialog.hide();
    int shownPage = -1;
    // The timer fires inside the loop that ShowFirstPage runs while the window is open. It records
    // the page and rejects the dialog, so that ShowFirstPage returns.
    QTimer::singleShot(0, &dialog, [&] {
        shownPage = pages->currentIndex();
        dialog.reject();
    });
    dialog.ShowFirstPage();
    EXPECT_EQ(shownPage, 0);
}

// ---- the pocket calculator -------------------------------------------------------

TEST(PocketCalculatorWindowTest, WorksFromTheKeyboardAndTheButtons) {
    SetNumberSeparators(".", ",");
    PocketCalculatorWindow window;
    // The window is opened without a parent, and the keys below are sent to the window itself
    // rather than to a button.
    window.Open(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* display = window.findChild<QLabel*>(QStringLiteral("Display"));
    ASSERT_NE(display, nullptr);

    QTest::keyClicks(&window, QStringLiteral("12+7"));
    // Return acts as the equals key.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(display->text(), QStringLiteral("19"));

    QTest::keyClick(&window, Qt::Key_Escape); // clears, does not close
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(display->text(), QStringLiteral("0"));

    // The buttons are found by object name: 9 and then the square root give 3.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Digit9")), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("SquareRoot")), Qt::LeftButton);
    EXPECT_EQ(display->text(), QStringLiteral("3"));
    // M+ stores the 3, and the indicator shows that memory holds a value.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("MemoryAdd")), Qt::LeftButton);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("MemoryIndicator"))->text(),
              QStringLiteral("M"));

    QTest::keySequence(&window, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("3"));
    // The pasted text has a comma between thousands. It is read as 1250.5 and shown without
    // grouping.
    QApplication::clipboard()->setText(QStringLiteral("1,250.5"));
    QTest::keySequence(&window, QKeySequence::Paste);
    EXPECT_EQ(display->text(), QStringLiteral("1250.5"));
    QTest::keyClicks(&window, QStringLiteral("*2="));
    // The pasted number is an operand: 1250.5 x 2 = 2501.
    EXPECT_EQ(display->text(), QStringLiteral("2501"));
}

} // namespace
