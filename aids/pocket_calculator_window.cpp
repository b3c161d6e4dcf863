/*
 * Builds a calculator window around a PocketCalculator: a memory indicator and a right-aligned
 * display label above a grid of buttons laid out from the Buttons table. Every input ends in
 * Press, which forwards the key to m_calculator and then calls Refresh. Inputs are button clicks,
 * the shortcut table in keyPressEvent and typed characters mapped by KeyForCharacter. Refresh
 * copies the calculator's display text and memory flag into the two labels. Copy and paste are
 * shared actions on the window and the display, so the shortcuts and the display's context menu
 * run the same code through the clipboard.
 */
#include "aids/pocket_calculator_window.h"

#include "engine/text_routines.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

using Key = PocketCalculator::Key;

// One button of the grid: the calculator key it presses, its caption, object name, tooltip and its
// cell. ColumnSpan lets Equals fill the whole last row of five columns.
struct KeyButton {
    Key Pressed;
    const char16_t* Caption;
    const char* Name;
    const char* Hint; // the keyboard key
    int Row;
    int Column;
    int ColumnSpan;
};

// clang-format off
constexpr KeyButton Buttons[] = {
    {Key::MemoryClear,    u"MC",     "MemoryClear",    "Clear the memory (Ctrl+L)",        0, 0, 1},
    {Key::MemoryRecall,   u"MR",     "MemoryRecall",   "Recall the memory (Ctrl+R)",       0, 1, 1},
    {Key::MemoryAdd,      u"M+",     "MemoryAdd",      "Add to the memory (Ctrl+P)",       0, 2, 1},
    {Key::MemorySubtract, u"M\u2212", "MemorySubtract", "Subtract from the memory (Ctrl+Q)", 0, 3, 1},
    {Key::Backspace,      u"\u2190", "Backspace",      "Delete the last digit (Backspace)", 0, 4, 1},
    {Key::Digit7,         u"7",      "Digit7",         "7",                                1, 0, 1},
    {Key::Digit8,         u"8",      "Digit8",         "8",                                1, 1, 1},
    {Key::Digit9,         u"9",      "Digit9",         "9",                                1, 2, 1},
    {Key::Divide,         u"\u00f7", "Divide",         "Divide (/)",                       1, 3, 1},
    {Key::Clear,          u"C",      "Clear",          "Clear all (Esc)",                  1, 4, 1},
    {Key::Digit4,         u"4",      "Digit4",         "4",                                2, 0, 1},
    {Key::Digit5,         u"5",      "Digit5",         "5",                                2, 1, 1},
    {Key::Digit6,         u"6",      "Digit6",         "6",                                2, 2, 1},
    {Key::Multiply,       u"\u00d7", "Multiply",       "Multiply (*)",                     2, 3, 1},
    {Key::ClearEntry,     u"CE",     "ClearEntry",     "Clear the entry (Del)",            2, 4, 1},
    {Key::Digit1,         u"1",      "Digit1",         "1",                                3, 0, 1},
    {Key::Digit2,         u"2",      "Digit2",         "2",                                3, 1, 1},
    {Key::Digit3,         u"3",      "Digit3",         "3",                                3, 2, 1},
    {Key::Subtract,       u"\u2212", "Subtract",       "Subtract (-)",                     3, 3, 1},
    {Key::SquareRoot,     u"\u221a", "SquareRoot",     "Square root (R)",                  3, 4, 1},
    {Key::Digit0,         u"0",      "Digit0",         "0",                                4, 0, 1},
    {Key::Point,          u".",      "Point",          "Decimal separator",                4, 1, 1},
    {Key::ChangeSign,     u"\u00b1", "ChangeSign",     "Change the sign (F9)",             4, 2, 1},
    {Key::Add,            u"+",      "Add",            "Add (+)",                          4, 3, 1},
    {Key::Percent,        u"%",      "Percent",        "Percent (%)",                      4, 4, 1},
    {Key::Equals,         u"=",      "Equals",         "Result (= or Enter)",              5, 0, 5},
};
// clang-format on

// The key a typed character stands for; false for a character the calculator
// does not take.
bool KeyForCharacter(QChar character, Key& pressed) {
    // The range check keeps any digit whose digitValue falls outside 0..9 from reaching DigitKey.
    if (character.isDigit() && character.digitValue() >= 0 && character.digitValue() <= 9) {
        pressed = PocketCalculator::DigitKey(character.digitValue());
        return true;
    }
    // Both marks work as the point: a number pad types one or the other.
    if (character == u'.' || character == u',' ||
        QString(character) == QString::fromStdString(DecimalSeparator())) {
        pressed = Key::Point;
        return true;
    }
    // The operator keys a character can stand for. x and X also multiply, and r, R and @ all give
    // the square root. The first matching entry wins.
    static constexpr std::pair<char16_t, Key> typed[] = {
        {u'+', Key::Add},        {u'-', Key::Subtract},   {u'*', Key::Multiply},
        {u'x', Key::Multiply},   {u'X', Key::Multiply},   {u'/', Key::Divide},
        {u'=', Key::Equals},     {u'%', Key::Percent},    {u'r', Key::SquareRoot},
        {u'R', Key::SquareRoot}, {u'@', Key::SquareRoot},
    };
    for (const auto& [typedCharacter, key] : typed) {
        if (character == typedCharacter) {
            pressed = key;
            return true;
        }
    }
    // On false, pressed is left as the caller set it, so callers must look at the return value
    // first.
    return false;
}

} // namespace

// Qt::Dialog makes this its own dialog window even when it has a parent. StrongFocus lets the
// window itself take key presses, because the buttons never take focus.
PocketCalculatorWindow::PocketCalculatorWindow(QWidget* Parent) : QWidget(Parent, Qt::Dialog) {
    setObjectName(QStringLiteral("CalculatorForm"));
    setWindowTitle(QStringLiteral("Calculator"));
    setFocusPolicy(Qt::StrongFocus);

    m_memory = new QLabel;
    m_memory->setObjectName(QStringLiteral("MemoryIndicator"));
    m_memory->setToolTip(QStringLiteral("A number is in the memory"));
    // The indicator's width is fixed to that of "MM", so the display does not shift when "M"
    // appears or goes.
    m_memory->setFixedWidth(m_memory->fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    m_display = new QLabel;
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::StyledPanel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setAutoFillBackground(true);
    m_display->setBackgroundRole(QPalette::Base);
    m_display->setMargin(4);
    QFont large = m_display->font();
    // The display font is 1.6 times the widget's default size, e.g. 9 pt becomes 14.4 pt; the
    // minimum width below is measured in this larger font.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    m_display->setFont(large);
    // The longest display: fifteen digits with sign, point and exponent.
    m_display->setMinimumWidth(
        m_display->fontMetrics().horizontalAdvance(QStringLiteral("-8.88888888888888e+888")) +
        2 * m_display->margin() + 2 * m_display->frameWidth());
    // With ActionsContextMenu, the display's right-click menu lists exactly the actions added to
    // it: Copy and Paste.
    m_display->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* copy = new QAction(QStringLiteral("&Copy"), this);
    copy->setShortcut(QKeySequence::Copy);
    auto* paste = new QAction(QStringLiteral("&Paste"), this);
    paste->setShortcut(QKeySequence::Paste);
    connect(copy, &QAction::triggered, this, &PocketCalculatorWindow::CopyDisplay);
    connect(paste, &QAction::triggered, this, &PocketCalculatorWindow::PasteIntoDisplay);
    // The actions are added to the window as well, so Ctrl+C and Ctrl+V work while the window has
    // focus. The display's menu holds the same two objects.
    addAction(copy);
    addAction(paste);
    m_display->addAction(copy);
    m_display->addAction(paste);

    auto* top = new QHBoxLayout;
    top->addWidget(m_memory);
    top->addWidget(m_display, 1);

    auto* keys = new QGridLayout;
    for (const KeyButton& key : Buttons) {
        QString caption = QString::fromUtf16(key.Caption);
        // The point button shows the locale's separator from DecimalSeparator instead of the
        // table's ".", so it matches the user's notation.
        if (key.Pressed == Key::Point)
            caption = QString::fromStdString(DecimalSeparator());
        auto* button = new QPushButton(caption);
        button->setObjectName(QString::fromLatin1(key.Name));
        button->setToolTip(QString::fromLatin1(key.Hint));
        // The keyboard always works the calculator, never a focused button.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(44, 34);
        keys->addWidget(button, key.Row, key.Column, 1, key.ColumnSpan);
        // The lambda captures the key by value, so each button presses its own key.
        const Key pressed = key.Pressed;
        connect(button, &QPushButton::clicked, this, [this, pressed] { Press(pressed); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(keys);
    // SetFixedSize pins the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The labels show the calculator's starting state before the window is first shown.
    Refresh();
}

// setParent hides a widget, so show() must follow the reparenting. raise and activateWindow then
// bring the window in front of the owner.
void PocketCalculatorWindow::Open(QWidget* Owner) {
    // A window of the owner takes input even while the owner is modal.
    if (Owner != nullptr && parentWidget() != Owner)
        setParent(Owner, Qt::Dialog);
    show();
    raise();
    activateWindow();
    // The window itself takes the focus so that keyPressEvent receives the keyboard.
    setFocus(Qt::OtherFocusReason);
}

// Button clicks and key presses both arrive here; the labels are redrawn after every key.
void PocketCalculatorWindow::Press(PocketCalculator::Key Key) {
    m_calculator.Press(Key);
    Refresh();
}

void PocketCalculatorWindow::CopyDisplay() {
    QApplication::clipboard()->setText(QString::fromStdString(m_calculator.Display()));
}

void PocketCalculatorWindow::PasteIntoDisplay() {
    // When the calculator refuses the clipboard text, the display stays as it was and the user
    // hears a beep.
    if (m_calculator.Paste(QApplication::clipboard()->text().toStdString()))
        Refresh();
    else
        QApplication::beep();
}

// The table is matched first. An entry matches only when the Ctrl state is exactly the one it
// names. So Ctrl+R recalls the memory, while a plain R falls through to KeyForCharacter and takes
// the square root.
void PocketCalculatorWindow::keyPressEvent(QKeyEvent* Event) {
    struct KeyPress {
        int QtKey;
        bool Control;
        Key Pressed;
    };
    static constexpr KeyPress pressed[] = {
        {Qt::Key_L, true, Key::MemoryClear},        {Qt::Key_R, true, Key::MemoryRecall},
        {Qt::Key_P, true, Key::MemoryAdd},          {Qt::Key_Q, true, Key::MemorySubtract},
        {Qt::Key_Return, false, Key::Equals},       {Qt::Key_Enter, false, Key::Equals},
        {Qt::Key_Backspace, false, Key::Backspace}, {Qt::Key_Delete, false, Key::ClearEntry},
        {Qt::Key_Escape, false, Key::Clear},        {Qt::Key_F9, false, Key::ChangeSign},
    };
    const bool control = Event->modifiers().testFlag(Qt::ControlModifier);
    for (const KeyPress& press : pressed) {
        if (press.QtKey == Event->key() && press.Control == control) {
            Press(press.Pressed);
            return;
        }
    }
    // Equals is only a placeholder here; it is used only when KeyForCharacter returns true and has
    // overwritten it.
    Key typed = Key::Equals;
    const QString text = Event->text();
    // With Ctrl held, no character is taken, so Ctrl+C and Ctrl+V stay with the actions. Text of
    // more than one character, or of none, is not read.
    if (!control && text.size() == 1 && KeyForCharacter(text.front(), typed)) {
        Press(typed);
        return;
    }
    // Any key not taken above goes to QWidget's default handling.
    QWidget::keyPressEvent(Event);
}

// The memory label shows "M" while the calculator holds a memory and is empty otherwise.
void PocketCalculatorWindow::Refresh() {
    m_display->setText(QString::fromStdString(m_calculator.Display()));
    m_memory->setText(m_calculator.HasMemory() ? QStringLiteral("M") : QString());
}
