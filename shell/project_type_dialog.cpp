/*
 * Builds a modal dialog with two panels: a single-system panel with a fan or pump chooser and its
 * own start button, and a multi-system panel with a start button. Each start button runs its SetUp
 * method, which records the choice in m_choice and reports success; the dialog accepts only on
 * success, so Choice() is meant to be read after exec returns accepted. Cancel or Escape rejects
 * and leaves m_choice as it was. Help forwards a topic name to ShowHelp when that callback is set,
 * and each showing resets the chooser to its first entry.
 */
#include "shell/project_type_dialog.h"

#include "ui/value_chooser.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A word-wrapping label; the bold variant is also enlarged by 15 percent, so a 9-point font
// becomes 10.35 points.
QLabel* Text(const QString& text, bool bold = false) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.15);
        label->setFont(font);
    }
    return label;
}

// A framed panel that groups one project kind's texts and start button.
QFrame* Block() {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

} // namespace

ProjectTypeDialog::ProjectTypeDialog(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("AppSel2"));
    setWindowTitle(QStringLiteral("Pennarow"));
    setModal(true);

    auto* single = Block();
    auto* singleLayout = new QVBoxLayout(single);
    singleLayout->addWidget(Text(QStringLiteral("Single Drive System Project"), true));
    singleLayout->addWidget(Text(
        QStringLiteral("Define your system and estimate your investment and energy savings.")));
    singleLayout->addWidget(Text(QStringLiteral("Select desired system then click start button.")));
    // The item values 0 and 1 are the application number that SetUpSingleSystemProject stores in
    // the choice.
    m_systemSelect = new QComboBox;
    m_systemSelect->setObjectName(QStringLiteral("SystemSelect"));
    AddValueItem(m_systemSelect, QStringLiteral("Fan"), 0);
    AddValueItem(m_systemSelect, QStringLiteral("Pump"), 1);
    auto* startSingle = new QPushButton(QStringLiteral("&Start"));
    startSingle->setObjectName(QStringLiteral("StartSingle"));
    startSingle->setToolTip(QStringLiteral("Start Estimation"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_systemSelect, 1);
    row->addWidget(startSingle);
    singleLayout->addLayout(row);
    singleLayout->addWidget(Text(QStringLiteral(
        "Note: Application can always be changed after selection is made and an estimation is "
        "started.")));

    auto* multi = Block();
    auto* multiLayout = new QVBoxLayout(multi);
    multiLayout->addWidget(Text(QStringLiteral("Multi Drive System Project"), true));
    multiLayout->addWidget(Text(QStringLiteral(
        "Define a project that contains multiple fan or pump systems of similar or different size, "
        "and estimate your investment and energy savings. Each system can be used for a "
        "different application.")));
    multiLayout->addWidget(
        Text(QStringLiteral("Click start button to select project with multiple systems.")));
    auto* startMulti = new QPushButton(QStringLiteral("S&tart"));
    startMulti->setObjectName(QStringLiteral("StartMulti"));
    startMulti->setToolTip(QStringLiteral("Start Estimation"));
    multiLayout->addWidget(startMulti, 0, Qt::AlignRight);
    multiLayout->addStretch();

    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setToolTip(QStringLiteral("Go Back to the main menu"));
    auto* help = new QPushButton(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    help->setToolTip(QStringLiteral("Get Help!"));

    // Row 0 holds the heading across both columns, row 1 the two panels side by side, and row 2
    // the Help and Cancel buttons pushed to the right.
    auto* layout = new QGridLayout(this);
    layout->addWidget(Text(QStringLiteral("Select from the following options:"), true), 0, 0, 1, 2);
    layout->addWidget(single, 1, 0);
    layout->addWidget(multi, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    setMinimumWidth(620);

    // The dialog closes only when the set-up reports success; otherwise it stays open with nothing
    // accepted.
    connect(startSingle, &QPushButton::clicked, this, [this] {
        bool ok = false;
        SetUpSingleSystemProject(ok);
        if (ok)
            accept();
    });
    connect(startMulti, &QPushButton::clicked, this, [this] {
        bool ok = false;
        SetUpMultiSystemProject(ok);
        if (ok)
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too
    // Without a ShowHelp callback the Help button does nothing.
    connect(help, &QPushButton::clicked, this, [this] {
        if (ShowHelp)
            ShowHelp(QStringLiteral("NEW_PROJECT"));
    });
}

// The reset happens before the base showEvent, so the dialog appears with Fan selected even after
// an earlier showing picked Pump.
void ProjectTypeDialog::showEvent(QShowEvent* Event) {
    SelectIndex(m_systemSelect, 0); // the first entry each time the dialog is shown
    QDialog::showEvent(Event);
}

void ProjectTypeDialog::SetUpSingleSystemProject(bool& Success) {
    Success = false;
    // With no selected item SelectedValue gives the default -1, so Success stays false and
    // m_choice keeps its previous value.
    const int application = SelectedValue(m_systemSelect, -1);
    if (application < 0)
        return;
    m_choice = {TProjectType::SingleSystem, application};
    Success = true;
}

void ProjectTypeDialog::SetUpMultiSystemProject(bool& Success) {
    // A multi-system project needs no selection here, so it always succeeds; -1 stands for no
    // single application.
    m_choice = {TProjectType::MultiSystem, -1};
    Success = true;
}
