/*
 * Builds and runs a modal window of calculator groups spread over tabbed pages. Each group reads
 * its QLineEdit fields into the FormulaSheet member, asks that sheet for a result and shows it in
 * a bold label. Building the pages fills the field, result and chooser arrays, and the constructor
 * connects those arrays afterwards, so the connections must come after CreatePage. Input passes
 * through eventFilter and LimitLength at each keystroke. Calculate then runs on a button press, a
 * focus loss or a chooser change, stores the input in the sheet, and RewriteFields writes every
 * field's text back. The refused flags keep a field's bad text across calculations until the user
 * edits it.
 */
#include "aids/formulas_dialog.h"

#include "engine/text_routines.h"
#include "ui/form_routines.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room around a text inside an edit's or a label's frame.
constexpr int FramePadding = 16;

// The widest text a result label has room for from the start; a longer
// result widens the window.
const QString TypicalResult = QStringLiteral("88,888,888.88 ft-lbs");

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Turns the enum into an index of m_fields, m_refused or m_results, which relies on the
// enumerators running from zero, as the casts from 0..Count-1 in this file also assume.
std::size_t Slot(FormulaField field) {
    return static_cast<std::size_t>(field);
}

std::size_t Slot(FormulaCalculator calculator) {
    return static_cast<std::size_t>(calculator);
}

const QString HelpTopic = QStringLiteral("FORMULAS");

} // namespace

FormulasDialog::FormulasDialog(FormulaUnits Units, QWidget* Parent)
    : QDialog(Parent), m_sheet(Units) {
    setObjectName(Units == FormulaUnits::Metric ? QStringLiteral("FM2") : QStringLiteral("FM"));
    setWindowTitle(Text(FormulasWindowTitle(Units)));
    setModal(true);
    // The default beep; a caller may replace Beep, and Calculate checks that it is set before
    // calling it.
    Beep = [] { QApplication::beep(); };

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Building the pages also creates every field, result label and chooser, which the connections
    // below use without a null check.
    for (int page = 0; page < FormulaPageCount; ++page)
        m_pages->addTab(CreatePage(page), Text(PageCaption(Units, page)));

    auto* help = new QPushButton(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    auto* back = new QPushButton(QStringLiteral("&Go Back"));
    back->setObjectName(QStringLiteral("GoBack"));
    auto* next = new QPushButton(QStringLiteral("&Next Page"));
    next->setObjectName(QStringLiteral("NextPage"));
    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("Close"));
    // Return in a field must not press a button of the window.
    for (QPushButton* button : {help, back, next, close})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(next);
    buttons->addSpacing(16);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // ShowHelp may be left unset, in which case Help does nothing.
    connect(help, &QPushButton::clicked, this, [this] {
        if (ShowHelp)
            ShowHelp(HelpTopic);
    });
    // F1 goes through the Help button, so it shares the unset check above.
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, help, &QPushButton::click);
    connect(back, &QPushButton::clicked, this, [this] { SelectPreviousVisibleTab(m_pages); });
    connect(next, &QPushButton::clicked, this, [this] { SelectNextVisibleTab(m_pages); });
    // Close accepts, so ShowFirstPage answers QDialog::Accepted; Escape or the window's own close
    // rejects.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Chooser 1 sits beside the fan pressure field and chooser 2 beside the pump's, so a change
    // recalculates only that calculator; a false from SetPressureUnit means there is nothing to
    // redo.
    for (int chooser = 1; chooser <= 2; ++chooser) {
        QComboBox* box = m_pressureChoosers[static_cast<std::size_t>(chooser - 1)];
        connect(box, &QComboBox::currentIndexChanged, this, [this, chooser](int index) {
            if (!m_sheet.SetPressureUnit(chooser, index))
                return;
            Calculate(chooser == 1 ? FormulaCalculator::Fan : FormulaCalculator::Pump);
        });
    }
    connect(m_threePhase, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 arrives when the box is emptied; out-of-range indexes are dropped so the
        // cast stays a valid ThreePhaseSelection.
        if (index < 0 || index >= ThreePhaseSelectionCount)
            return;
        m_sheet.SetThreePhase(static_cast<ThreePhaseSelection>(index));
        EnableThreePhaseInputs();
        // The shown result belongs to the old selection, with its unit.
        Calculate(FormulaCalculator::ThreePhase);
    });
    EnableThreePhaseInputs();
}

int FormulasDialog::ShowFirstPage() {
    // Each showing starts on the first tab, whatever page was open at the last close; exec blocks
    // until the dialog ends.
    m_pages->setCurrentIndex(0);
    return exec();
}

// ---- pages ----

QWidget* FormulasDialog::CreatePage(int Page) {
    auto* page = new QWidget;
    static const char* const names[FormulaPageCount] = {"PowerPage", "TorquePage", "MotorPage",
                                                        "OhmsLawPage", "PowerAcPage"};
    // Page indexes the name table, so it must be below FormulaPageCount.
    page->setObjectName(QString::fromLatin1(names[Page]));
    auto* grid = new QGridLayout(page);
    int placed = 0;
    QWidget* previous = nullptr;
    QList<QGroupBox*> groups;
    int captionWidth = 0;
    for (int c = 0; c < FormulaCalculatorCount; ++c) {
        const auto calculator = static_cast<FormulaCalculator>(c);
        if (CalculatorInfo(calculator).Page != Page)
            continue;
        QGroupBox* group = CreateCalculator(calculator);
        // Groups fill two columns row by row: the third calculator of a page lands at row 1,
        // column 0.
        grid->addWidget(group, placed / 2, placed % 2);
        ++placed;
        groups.append(group);
        // Only captions with a buddy are measured, which are the field captions and the
        // three-phase caption, not unit or result labels.
        for (const QLabel* label : group->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() != nullptr)
                captionWidth = std::max(captionWidth, label->sizeHint().width());
        // Tab goes through the calculators in reading order, each one's fields
        // before its "Calculate" button.
        for (QWidget* widget : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Labels and other widgets without tab focus drop out; the chain continues from the
            // previous group's last widget, so one Tab sequence runs through the whole page.
            if ((widget->focusPolicy() & Qt::TabFocus) == 0)
                continue;
            if (previous != nullptr)
                setTabOrder(previous, widget);
            previous = widget;
        }
    }
    // The fields of a page line up from group to group.
    for (QGroupBox* group : groups)
        static_cast<QGridLayout*>(group->layout())->setColumnMinimumWidth(0, captionWidth);
    // An empty stretching row under the last one keeps the groups at the top of the page.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QGroupBox* FormulasDialog::CreateCalculator(FormulaCalculator Calculator) {
    const FormulaCalculatorInfo& info = CalculatorInfo(Calculator);
    auto* group = new QGroupBox(Text(info.Title));
    group->setObjectName(Text(info.ResultName) + QStringLiteral("Group"));
    auto* grid = new QGridLayout(group);
    // Column 3 takes the spare width, so caption, field and unit stay packed at the left.
    grid->setColumnStretch(3, 1);
    int row = 0;
    if (Calculator == FormulaCalculator::ThreePhase) {
        // Only the three-phase calculator gets this box; the constructor and showEvent use
        // m_threePhase without a null check.
        m_threePhase = new QComboBox(group);
        m_threePhase->setObjectName(QStringLiteral("SELAC"));
        for (std::string_view item : ThreePhaseSelectionTexts())
            m_threePhase->addItem(Text(item));
        auto* caption = new QLabel(QStringLiteral("Select Calculation"), group);
        caption->setBuddy(m_threePhase);
        grid->addWidget(caption, row, 0);
        grid->addWidget(m_threePhase, row, 1, 1, 2);
        ++row;
    }
    for (FormulaField field : info.Inputs) {
        const FormulaFieldInfo& fieldInfo = FieldInfo(field);
        auto* caption = new QLabel(Text(fieldInfo.Caption), group);
        // CreateField returns an edit with no parent; setParent puts it among the group's children
        // after its caption, which sets its place in the tab chain.
        QLineEdit* edit = CreateField(field);
        edit->setParent(group);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        // Pressure fields get a unit chooser instead of a unit label: 1 for the fan, 2 for the
        // pump, matching the constructor's mapping to Fan and Pump.
        if (field == FormulaField::FANPRESS || field == FormulaField::PUMPPRES) {
            QComboBox* chooser = CreatePressureChooser(field == FormulaField::FANPRESS ? 1 : 2);
            chooser->setParent(group);
            grid->addWidget(chooser, row, 2, 1, 2, Qt::AlignLeft);
        } else {
            const std::string_view unit = m_sheet.Units() == FormulaUnits::Metric
                                              ? fieldInfo.MetricUnit
                                              : fieldInfo.EnglishUnit;
            // A field with no unit text for these units leaves column 2 empty.
            if (!unit.empty())
                grid->addWidget(new QLabel(Text(unit), group), row, 2);
        }
        ++row;
    }

    auto* calculate = new QPushButton(QStringLiteral("Calculate"), group);
    calculate->setObjectName(Text(info.ResultName) + QStringLiteral("Calculate"));
    calculate->setAutoDefault(false);
    auto* result = new QLabel(group);
    result->setObjectName(Text(info.ResultName));
    result->setFrameShape(QFrame::StyledPanel);
    result->setFrameShadow(QFrame::Sunken);
    result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = result->font();
    bold.setBold(true);
    result->setFont(bold);
    // The label starts wide enough for TypicalResult plus frame room; Calculate only ever widens
    // it.
    result->setMinimumWidth(result->fontMetrics().horizontalAdvance(TypicalResult) + FramePadding);
    m_results[Slot(Calculator)] = result;
    grid->setRowMinimumHeight(row, 6);
    ++row;
    grid->addWidget(calculate, row, 0);
    grid->addWidget(result, row, 1, 1, 3);
    // Only the slip calculator has a warning label; Calculate shows or hides it after each slip
    // result.
    if (Calculator == FormulaCalculator::Slip) {
        m_slipWarning = new QLabel(Text(SlipWarningText), group);
        m_slipWarning->setObjectName(QStringLiteral("SLIPWarning"));
        m_slipWarning->setWordWrap(true);
        m_slipWarning->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
        // Its room is kept while it is hidden, so the page does not jump.
        QSizePolicy keep = m_slipWarning->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        m_slipWarning->setSizePolicy(keep);
        m_slipWarning->hide();
        ++row;
        grid->addWidget(m_slipWarning, row, 0, 1, 4);
    }
    // A stretching row below the last used one keeps the rows at the top when a neighbouring group
    // is taller.
    grid->setRowStretch(row + 1, 1);

    connect(calculate, &QPushButton::clicked, this, [this, Calculator] { Calculate(Calculator); });
    return group;
}

QLineEdit* FormulasDialog::CreateField(FormulaField Field) {
    auto* edit = new QLineEdit;
    edit->setObjectName(Text(FieldInfo(Field).Name));
    edit->setAlignment(Qt::AlignRight);
    // Wide enough for the longest text a field shows after a calculation:
    // six typed digits rewritten with grouping and two decimals.
    const QString widest = QString::fromStdString(FloatToText(0, 2, false, 999999));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(widest) + FramePadding);
    // Every key is taken, so that what was typed is what is judged: a text
    // that is no number is marked, never quietly shortened into another one.
    edit->installEventFilter(this);
    // textEdited fires on user edits, not on setText, so RewriteFields never clears a refused mark
    // but any keystroke in the field does.
    connect(edit, &QLineEdit::textEdited, this, [this, Field] { SetRefused(Field, false); });
    m_fields[Slot(Field)] = edit;
    return edit;
}

QComboBox* FormulasDialog::CreatePressureChooser(int Chooser) {
    auto* box = new QComboBox;
    box->setObjectName(Chooser == 1 ? QStringLiteral("PRESSURE1") : QStringLiteral("PRESSURE2"));
    for (std::string_view unit : PressureUnitTexts(m_sheet.Units(), Chooser))
        box->addItem(Text(unit));
    m_pressureChoosers[static_cast<std::size_t>(Chooser - 1)] = box;
    return box;
}

// ---- behaviour ----

void FormulasDialog::showEvent(QShowEvent* Event) {
    // The boxes are set from the sheet with their signals blocked, so this sync neither stores the
    // unit again nor starts a calculation for each box.
    for (int chooser = 1; chooser <= 2; ++chooser) {
        QComboBox* box = m_pressureChoosers[static_cast<std::size_t>(chooser - 1)];
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(m_sheet.PressureUnit(chooser));
    }
    {
        const QSignalBlocker quiet(m_threePhase);
        m_threePhase->setCurrentIndex(static_cast<int>(m_sheet.ThreePhase()));
    }
    // setText clears each rewritten field's modified flag, so the calculations below read back
    // only refused fields that still hold the user's text.
    RewriteFields();
    for (FormulaCalculator calculator : ShowOrder)
        Calculate(calculator);
    // Runs after the selection box was restored, so the enabled fields match the restored
    // selection.
    EnableThreePhaseInputs();
    QDialog::showEvent(Event);
}

bool FormulasDialog::eventFilter(QObject* Watched, QEvent* Event) {
    auto* edit = qobject_cast<QLineEdit*>(Watched);
    if (edit == nullptr)
        return QDialog::eventFilter(Watched, Event);
    // A true from LimitLength swallows the key, so the edit never sees it.
    if (Event->type() == QEvent::KeyPress && LimitLength(edit, static_cast<QKeyEvent*>(Event)))
        return true;
    // Leaving a field, not the window: switching to another program or opening
    // the field's context menu keeps the typing as it is.
    if (Event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
        // The field's index in m_fields is its FormulaField, whose info names the calculator to
        // run.
        const auto field = std::find(m_fields.begin(), m_fields.end(), edit);
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            field != m_fields.end())
            Calculate(FieldInfo(static_cast<FormulaField>(field - m_fields.begin())).Calculator);
    }
    return QDialog::eventFilter(Watched, Event);
}

bool FormulasDialog::LimitLength(QLineEdit* Edit, const QKeyEvent* Event) {
    const auto field = std::find(m_fields.begin(), m_fields.end(), Edit);
    if (field == m_fields.end())
        return false;
    const int maxLength = FieldInfo(static_cast<FormulaField>(field - m_fields.begin())).MaxLength;
    // Room counts the selection as free, since typed or pasted text replaces it: with MaxLength 6,
    // text 12345 and 45 selected, room is 6 - (5 - 2) = 3.
    const auto room = [&] {
        return maxLength - static_cast<int>(Edit->text().size() - Edit->selectedText().size());
    };
    // A paste is always handled here: the trimmed clipboard text is cut to the room, and nothing
    // is inserted when there is no room or only blanks.
    if (Event->matches(QKeySequence::Paste)) {
        const QString pasted = QApplication::clipboard()->text().trimmed();
        if (room() > 0 && !pasted.isEmpty())
            Edit->insert(pasted.left(room()));
        return true;
    }
    const QString typed = Event->text();
    // Backspace, arrows and Return carry no printable text and pass through, so a full field can
    // still be edited.
    if (typed.isEmpty() || !typed.front().isPrint())
        return false;
    // At room 0 every printable key is swallowed.
    return typed.size() > room();
}

void FormulasDialog::Calculate(FormulaCalculator Calculator) {
    // Both flags gather over all inputs, so one beep sounds however many entries were clamped.
    bool clamped = false;
    bool refused = false;
    for (FormulaField field : CalculatorInfo(Calculator).Inputs) {
        QLineEdit* edit = m_fields[Slot(field)];
        // Only what the user changed is read back: a field's rounded text
        // would otherwise replace the value behind it.
        if (!edit->isModified())
            continue;
        // A refused field keeps its text and its modified flag, because RewriteFields skips it, so
        // it is read and refused again at every calculation until it is edited.
        switch (m_sheet.StoreFieldText(field, edit->text().toStdString())) {
        case FieldEntry::Stored:
            SetRefused(field, false);
            break;
        case FieldEntry::Clamped:
            SetRefused(field, false);
            clamped = true;
            break;
        case FieldEntry::Refused:
            SetRefused(field, true);
            break;
        }
        refused = refused || m_refused[Slot(field)];
    }
    if (clamped && Beep)
        Beep();
    QLabel* result = m_results[Slot(Calculator)];
    // The sheet calculates even when an input was refused; only the display of its outcome and the
    // slip warning are suppressed.
    const FormulaOutcome outcome = m_sheet.Calculate(Calculator);
    // No result from an input that is not there.
    result->setText(refused ? QString() : QString::fromStdString(outcome.Text));
    // A huge result widens its label, and so the window, rather than being
    // cut off; the label never shrinks back, so the window does not jump.
    const int needed = result->fontMetrics().horizontalAdvance(result->text()) + FramePadding;
    // With a minimum of 180 and a needed 240, the label grows to 240; a later need of 100 leaves
    // it at 240.
    if (needed > result->minimumWidth())
        result->setMinimumWidth(needed);
    // Every field is rewritten, not just this calculator's, so a clamped entry shows its clamped
    // value and no rewritten field counts as modified next time.
    RewriteFields();
    if (Calculator == FormulaCalculator::Slip)
        m_slipWarning->setVisible(!refused && outcome.SlipWarning);
}

void FormulasDialog::RewriteFields() {
    for (int f = 0; f < FormulaFieldCount; ++f) {
        const auto field = static_cast<FormulaField>(f);
        // A refused field keeps the user's text so it can be corrected rather than replaced.
        if (!m_refused[Slot(field)])
            m_fields[Slot(field)]->setText(QString::fromStdString(m_sheet.FieldText(field)));
    }
}

void FormulasDialog::EnableThreePhaseInputs() {
    // Inputs the current selection does not use are disabled.
    for (FormulaField field : CalculatorInfo(FormulaCalculator::ThreePhase).Inputs)
        m_fields[Slot(field)]->setEnabled(ThreePhaseUsesInput(m_sheet.ThreePhase(), field));
}

void FormulasDialog::SetRefused(FormulaField Field, bool Refused) {
    bool& marked = m_refused[Slot(Field)];
    // Skipping an unchanged mark avoids restyling on every calculation and keystroke.
    if (marked == Refused)
        return;
    marked = Refused;
    QLineEdit* edit = m_fields[Slot(Field)];
    // An empty style sheet and tooltip give the edit back its ordinary look.
    edit->setStyleSheet(Refused ? QStringLiteral("QLineEdit { background: #ffd0d0; }") : QString());
    edit->setToolTip(
        Refused ? QStringLiteral("Not a number of 0 or more: enter digits and a decimal separator.")
                : QString());
}
