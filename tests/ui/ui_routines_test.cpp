/*
 * Tests the form helper routines on real Qt widgets. The routines covered are combo items that
 * carry integer values, key sets and the key filter on edits, stepping between visible tabs,
 * converting bar-separated file filters into file dialog filters, and a null control for each
 * routine. Key input goes through QTest events, so a filter sees keys as a keyboard would send
 * them.
 */
#include "ui/form_routines.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// ---- choosers --------------------------------------------------------------

// Items whose positions and values differ, a value carried twice, and an item
// put in without any value.
class ValueChooser : public ::testing::Test {
protected:
    // After SetUp the rows are 0 Fan (4), 1 Pump (9), 2 Pump again (9) and 3 Plain (no value),
    // because the item with value -1 is never added.
    void SetUp() override {
        AddValueItem(&box, QStringLiteral("Fan"), 4);
        AddValueItem(&box, QStringLiteral("None"), -1);
        AddValueItem(&box, QStringLiteral("Pump"), 9);
        AddValueItem(&box, QStringLiteral("Pump again"), 9);
        box.addItem(QStringLiteral("Plain"));
    }

    QComboBox box;
};

// Adding an item to an empty box selects nothing and emits no index change, which leaves
// currentIndex at -1.
TEST_F(ValueChooser, AddingSkipsTheNoneValueAndSelectsNothing) {
    QSignalSpy changes(&box, &QComboBox::currentIndexChanged);
    QComboBox fresh;
    QSignalSpy freshChanges(&fresh, &QComboBox::currentIndexChanged);
    AddValueItem(&fresh, QStringLiteral("Fan"), 0);

    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(1), QStringLiteral("Pump"));
    EXPECT_EQ(fresh.currentIndex(), -1);
    EXPECT_EQ(freshChanges.count(), 0);
    // Nothing is selected yet, so SelectedValue answers its default 3.
    EXPECT_EQ(SelectedValue(&box, 3), 3);

    SelectIndex(&box, 1);
    // Adding an item after a selection leaves that selection at index 1.
    AddValueItem(&box, QStringLiteral("Blower"), 12);
    EXPECT_EQ(box.currentIndex(), 1);
}

TEST_F(ValueChooser, ItemValueAnswersTheDefaultOutsideTheItemsAndForItemsWithoutValue) {
    const struct {
        int index;
        int expected;
    } cases[] = {{0, 4}, {2, 9}, {3, -7}, {4, -7}, {-1, -7}, {99, -7}};
    for (const auto& c : cases)
        EXPECT_EQ(ItemValue(&box, c.index, -7), c.expected) << "index " << c.index;
}

TEST_F(ValueChooser, IndexOfValueFindsTheFirstCarrierAndNeverSearchesNone) {
    const struct {
        int value;
        // Value 9 finds index 1, the first of two carriers; -1 and 0 find nothing, so the plain
        // item is not matched as value 0.
        int expected;
    } cases[] = {{4, 0}, {9, 1}, {-1, -1}, {0, -1}, {5, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(IndexOfValue(&box, c.value), c.expected) << "value " << c.value;
    QComboBox empty;
    EXPECT_EQ(IndexOfValue(&empty, 4), -1);
}

TEST_F(ValueChooser, SelectingByValueOrIndexLeavesTheSelectionWhenNothingMatches) {
    ASSERT_TRUE(SelectValue(&box, 9));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(SelectedValue(&box, 3), 9);

    // Each failed select leaves the selection on index 1.
    EXPECT_FALSE(SelectValue(&box, 5));
    EXPECT_FALSE(SelectValue(&box, -1));
    EXPECT_FALSE(SelectIndex(&box, 4));
    EXPECT_FALSE(SelectIndex(&box, -1));
    EXPECT_EQ(box.currentIndex(), 1);

    // Selecting the plain item succeeds, but its value is the default 3.
    EXPECT_TRUE(SelectIndex(&box, 3));
    EXPECT_EQ(SelectedValue(&box, 3), 3) << "the plain item carries no value";
}

TEST_F(ValueChooser, TextsByIndexAndValueFallBackToTheDefault) {
    const QString fallback = QStringLiteral("?");
    EXPECT_EQ(ItemText(&box, 2, fallback), QStringLiteral("Pump again"));
    EXPECT_EQ(ItemText(&box, 4, fallback), fallback);
    // ValueText uses the first carrier of 9, "Pump", not "Pump again".
    EXPECT_EQ(ValueText(&box, 9, fallback), QStringLiteral("Pump"));
    EXPECT_EQ(ValueText(&box, 5, fallback), fallback);
    EXPECT_EQ(ValueText(&box, -1, fallback), fallback);
}

TEST_F(ValueChooser, SetValueTextRenamesTheCarrierAndKeepsTheSelection) {
    SelectIndex(&box, 1);
    // Renaming row 0 must not move the selection off row 1.
    EXPECT_TRUE(SetValueText(&box, 4, QStringLiteral("Centrifugal fan")));
    EXPECT_EQ(box.itemText(0), QStringLiteral("Centrifugal fan"));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.currentText(), QStringLiteral("Pump"));

    EXPECT_FALSE(SetValueText(&box, 5, QStringLiteral("Blower")));
    EXPECT_EQ(box.itemText(1), QStringLiteral("Pump"));
}

TEST(SelectFirstItems, ReachesNestedListsOnlyWhenRecursive) {
    // Each pass builds a new form, which owns and deletes its boxes, so the two modes never share
    // state.
    for (const bool recursive : {false, true}) {
        QWidget form;
        auto* direct = new QComboBox(&form);
        auto* inner = new QWidget(&form);
        auto* nested = new QComboBox(inner);
        auto* tooShort = new QComboBox(&form);
        for (QComboBox* box : {direct, nested}) {
            for (int value : {1, 2, 3})
                AddValueItem(box, QString::number(value), value);
        }
        AddValueItem(tooShort, QStringLiteral("only"), 1);

        // Index 2 is set only on boxes with at least three items; tooShort has one and stays
        // unselected, and the box inside inner is reached only when recursive is true.
        SelectFirstItems(&form, recursive, 2);

        EXPECT_EQ(direct->currentIndex(), 2) << "recursive " << recursive;
        EXPECT_EQ(nested->currentIndex(), recursive ? 2 : -1) << "recursive " << recursive;
        EXPECT_EQ(tooShort->currentIndex(), -1) << "recursive " << recursive;
    }
}

// ---- keys ------------------------------------------------------------------

TEST(KeySets, AcceptAndRejectDiscardByMembership) {
    // The digits plus "." form the set; ',', '/' and ':' sit right beside "." and the digits in
    // ASCII, so they test the set's edges.
    const KeySet digits = KeySet::Range(u'0', u'9') | KeySet(u".");
    const struct {
        char16_t key;
        bool inSet;
    } cases[] = {{u'0', true},  {u'9', true},  {u'.', true}, {u'a', false},
                 {u',', false}, {u'/', false}, {u':', false}};
    for (const auto& c : cases) {
        // AcceptKeys clears a key outside the set and RejectKeys clears a key inside it; the int
        // overloads clear the key to 0.
        QChar accepted(c.key);
        QChar rejected(c.key);
        AcceptKeys(accepted, digits);
        RejectKeys(rejected, digits);
        EXPECT_EQ(accepted, c.inSet ? QChar(c.key) : QChar()) << char(c.key);
        EXPECT_EQ(rejected, c.inSet ? QChar() : QChar(c.key)) << char(c.key);

        int acceptedCode = c.key;
        int rejectedCode = c.key;
        AcceptKeys(acceptedCode, digits);
        RejectKeys(rejectedCode, digits);
        EXPECT_EQ(acceptedCode, c.inSet ? int(c.key) : 0) << char(c.key);
        EXPECT_EQ(rejectedCode, c.inSet ? 0 : int(c.key)) << char(c.key);
    }
}

TEST(KeySets, CharactersAboveCode255AreNeverInASet) {
    // A set holds only codes 0 to 255: a range up to 0xFFFF plus "€" and "Ā" compares equal to
    // Range(0, 255).
    const KeySet everything = KeySet::Range(0, 0xFFFF) | KeySet(u"\u20AC\u0100");
    EXPECT_TRUE(everything.contains(QChar(0xFF)));
    EXPECT_EQ(everything, KeySet::Range(0, 255));

    // Because no code above 255 is ever in a set, Accept always clears such a key and Reject
    // always keeps it.
    for (const char16_t above : {u'\u0100', u'\u20AC'}) {
        QChar accepted(above);
        AcceptKeys(accepted, everything);
        EXPECT_TRUE(accepted.isNull());
        QChar rejected(above);
        RejectKeys(rejected, everything);
        EXPECT_EQ(rejected, QChar(above));
    }
    int code = 0x100;
    AcceptKeys(code, everything);
    EXPECT_EQ(code, 0);
    // A negative code is outside every set, so Accept clears it to 0.
    int negative = -1;
    AcceptKeys(negative, everything);
    EXPECT_EQ(negative, 0);

    // 0xE9 is within 0 to 255, so it can be in a set and is kept.
    QChar latin1(0xE9);
    AcceptKeys(latin1, KeySet(u"\u00E9"));
    EXPECT_EQ(latin1, QChar(0xE9));
}

// QTest::keyClicks only knows the ASCII keys.
void Type(QWidget* edit, const QString& text) {
    // The key code comes from the uppercased character, and the text carries the character itself,
    // so "€" and "Ā" reach the widget.
    for (const QChar key : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key.toUpper().unicode()), QString(key),
                            Qt::NoModifier);
}

TEST(KeyFilterOnEdit, TypingKeepsTheSetWhileEditingKeysGetThrough) {
    QLineEdit edit;
    // "a", "€" and the space are filtered out, which leaves "123".
    ASSERT_NE(KeyFilter::install(&edit, KeyFilter::Mode::Accept, u"0123456789"), nullptr);
    Type(&edit, QStringLiteral("1a2\u20AC 3"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));

    // As a keyboard sends it: with its control character for a text.
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_Backspace, QStringLiteral("\b"),
                        Qt::NoModifier);
    // Backspace removed "3"; Left then Delete remove "2", and of "x7" only "7" passes, which gives
    // "17".
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, QStringLiteral("x7"));
    EXPECT_EQ(edit.text(), QStringLiteral("17"));

    // Ctrl+A must pass the filter as an editing key, so the typed "9" replaces the selected text.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("9")) << "select all replaced by the typed digit";

    QLineEdit name;
    // In Reject mode only "|" and ";" are dropped; "é" and "Ā" are kept, the latter because it is
    // above 255.
    KeyFilter::install(&name, KeyFilter::Mode::Reject, u"|;");
    Type(&name, QStringLiteral("a|b;c\u00E9\u0100"));
    EXPECT_EQ(name.text(), QStringLiteral("abc\u00E9\u0100"));

    // A null edit installs nothing and yields nullptr.
    EXPECT_EQ(KeyFilter::install(nullptr, KeyFilter::Mode::Accept, u"1"), nullptr);
}

// ---- tabs ------------------------------------------------------------------

// Five pages; the tabs of pages 1 and 3 are hidden.
class VisibleTabs : public ::testing::Test {
protected:
    // Pages 0, 2 and 4 stay visible, and the test starts on page 0.
    void SetUp() override {
        for (int i = 0; i < 5; ++i)
            pages.addTab(new QWidget, QString::number(i));
        pages.setTabVisible(1, false);
        pages.setTabVisible(3, false);
        pages.setCurrentIndex(0);
    }

    QTabWidget pages;
};

TEST_F(VisibleTabs, ActivateTabRefusesInvalidAndHiddenTabs) {
    const struct {
        int index;
        bool activated;
    } cases[] = {{-1, false}, {1, false}, {3, false}, {5, false}, {2, true}, {4, true}};
    // Resetting to page 0 before each row lets a refused tab be seen as the page not changing.
    for (const auto& c : cases) {
        pages.setCurrentIndex(0);
        EXPECT_EQ(ActivateTab(&pages, c.index), c.activated) << "index " << c.index;
        EXPECT_EQ(pages.currentIndex(), c.activated ? c.index : 0) << "index " << c.index;
    }
}

// Stepping skips hidden tabs: from 0 it goes to 2 and then to 4, it stops at both ends and reports
// false there, and once tab 4 is hidden, 2 becomes the last visible tab.
TEST_F(VisibleTabs, SteppingSkipsHiddenTabsAndStopsAtTheEnds) {
    EXPECT_FALSE(SelectPreviousVisibleTab(&pages));
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_TRUE(SelectNextVisibleTab(&pages));
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_TRUE(SelectNextVisibleTab(&pages));
    EXPECT_EQ(pages.currentIndex(), 4);
    EXPECT_FALSE(SelectNextVisibleTab(&pages));
    EXPECT_EQ(pages.currentIndex(), 4);
    EXPECT_TRUE(SelectPreviousVisibleTab(&pages));
    EXPECT_EQ(pages.currentIndex(), 2);

    pages.setTabVisible(4, false);
    EXPECT_FALSE(SelectNextVisibleTab(&pages));
    EXPECT_EQ(pages.currentIndex(), 2);
}

// ---- edits and file dialogs ------------------------------------------------

TEST(FileFilters, BarFormBecomesTheFileDialogForm) {
    // Each "description|patterns|" pair becomes one choice, with ";" in patterns turned into
    // spaces and choices joined by ";;"; a description without its patterns gets them in
    // parentheses, and a choice with empty patterns is dropped.
    const struct {
        QString filter;
        QString dialogFilter;
    } cases[] = {
        {QStringLiteral("Energy Files (*.PRWProj;*.PRW)|*.PRWProj;*.PRW|"),
         QStringLiteral("Energy Files (*.PRWProj *.PRW)")},
        {QStringLiteral("(*.csv)|*.csv|"), QStringLiteral("(*.csv)")},
        {QString(), QString()},
        // Every choice is kept.
        {QStringLiteral("Pennarow Files (*.PRWProj)|*.PRWProj|All Files (*.*)|*.*|"),
         QStringLiteral("Pennarow Files (*.PRWProj);;All Files (*.*)")},
        // Patterns missing from the text are listed; a choice without any is left out.
        {QStringLiteral("Bitmap|*.bmp|Empty||"), QStringLiteral("Bitmap (*.bmp)")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogFilter(c.filter), c.dialogFilter) << c.filter.toStdString();
}

// ---- missing controls ------------------------------------------------------

TEST(MissingControls, EveryRoutineDoesNothingOrAnswersItsDefault) {
    // With a null control, each routine neither acts nor crashes: it returns false, -1 or the
    // default passed in.
    AddValueItem(nullptr, QStringLiteral("Fan"), 1);
    EXPECT_FALSE(IsValidItemIndex(nullptr, 0));
    EXPECT_EQ(ItemValue(nullptr, 0, 5), 5);
    EXPECT_EQ(SelectedValue(nullptr, 3), 3);
    EXPECT_EQ(IndexOfValue(nullptr, 1), -1);
    EXPECT_FALSE(SelectIndex(nullptr, 0));
    EXPECT_FALSE(SelectValue(nullptr, 1));
    EXPECT_EQ(ItemText(nullptr, 0, QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ValueText(nullptr, 1, QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(SetValueText(nullptr, 1, QStringLiteral("x")));
    SelectFirstItems(nullptr, true, 0);

    EXPECT_FALSE(ActivateTab(nullptr, 0));
    EXPECT_FALSE(SelectPreviousVisibleTab(nullptr));
    EXPECT_FALSE(SelectNextVisibleTab(nullptr));
}
