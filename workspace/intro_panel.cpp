/*
 * Builds the introduction panel from top to bottom: a heading, a subtitle, a numbered list of five
 * steps, then a bottom row with the show-again check box and three buttons. The panel acts on none
 * of its buttons itself. Each click is re-emitted as one of its signals for the owner to handle.
 * The labels of Steps 1 and 3 are kept so SetStepTitles can rename them later. The check box state
 * is read and set through ShowsIntroduction and SetShowsIntroduction.
 */
#include "workspace/intro_panel.h"

#include "workspace/form_builders.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

IntroPanel::IntroPanel(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("ProjectPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(
        Heading(QStringLiteral("Welcome to the Pennarow for VFDs"), QStringLiteral("IntroTitle")));
    layout->addWidget(
        Caption(QStringLiteral("Follow each step to complete your energy savings estimation."),
                QStringLiteral("IntroSubtitle")));
    layout->addSpacing(16);
    // Each entry gives an object name and a display text; both are converted with fromLatin1.
    const std::pair<const char*, const char*> steps[] = {
        {"IntroStep1", "Customer Information"},
        {"IntroStep2", "Utility Information"},
        {"IntroStep3", "Define System"},
        {"IntroStep4", "Energy Estimation"},
        {"IntroStep5", "View, Print or E-mail Energy Savings Estimation Report"},
    };
    int number = 1;
    for (const auto& [name, text] : steps) {
        auto* row = new QHBoxLayout;
        // The number uses the heading font, for example "3." for the third entry.
        row->addWidget(Heading(QStringLiteral("%1.").arg(number)));
        QLabel* title = Caption(QString::fromLatin1(text), QString::fromLatin1(name));
        // Stretch factor 1 lets the title take the rest of the row's width.
        row->addWidget(title, 1);
        layout->addLayout(row);
        // Only the labels of Steps 1 and 3 are kept; the others cannot be reached after
        // construction.
        if (number == 1)
            m_step1 = title;
        else if (number == 3)
            m_step3 = title;
        ++number;
    }
    layout->addStretch();
    m_showAgain = Named(new QCheckBox(QStringLiteral("Show introduction screen")),
                        QStringLiteral("IntroScreen"));
    m_showAgain->setToolTip(
        QStringLiteral("Uncheck to show introduction screen with every new project"));
    QPushButton* start = Button(QStringLiteral("&Start Project"), QStringLiteral("BitBtn22"),
                                QStringLiteral("Proceed to Step 1."));
    QPushButton* help = Button(QStringLiteral("&Help"), QStringLiteral("BitBtn4"));
    QPushButton* mainMenu = Button(QStringLiteral("&Main Menu"), QStringLiteral("BitBtn23"));
    // Clicks go straight out as the panel's signals, so whoever owns the panel decides what Start,
    // Help and Main Menu do.
    connect(start, &QPushButton::clicked, this, &IntroPanel::startRequested);
    connect(help, &QPushButton::clicked, this, &IntroPanel::helpRequested);
    connect(mainMenu, &QPushButton::clicked, this, &IntroPanel::mainMenuRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAgain);
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(help);
    buttons->addWidget(mainMenu);
    layout->addLayout(buttons);
}

void IntroPanel::SetStepTitles(const QString& Step1, const QString& Step3) {
    // Relies on the constructor having set both pointers, which it always does for the five-entry
    // list.
    m_step1->setText(Step1);
    m_step3->setText(Step3);
}

bool IntroPanel::ShowsIntroduction() const {
    return m_showAgain->isChecked();
}

void IntroPanel::SetShowsIntroduction(bool Shows) {
    m_showAgain->setChecked(Shows);
}
