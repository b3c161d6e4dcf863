/*
 * Keeps a group box comparing the cube-law drive with the drive under static head for the system
 * shown in the results. The constructor lays out an inputs line, a red word-wrapped warning, a
 * grid whose row 0 holds the column headers, a line of speeds and a fixed note, then registers a
 * listener on the shown results so each change calls Refresh. Refresh asks SystemStaticHeadTexts
 * for the shown system's index and fills the labels, creating grid labels the first time their row
 * appears and reusing them afterwards. CellText reads the texts back.
 */
#include "results/static_head_group.h"

#include "app/app_context.h"
#include "app/static_head_texts.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

StaticHeadResultsGroup::StaticHeadResultsGroup(AppContext& App, QWidget* Parent)
    : QGroupBox(Parent), m_app(App) {
    setTitle(QStringLiteral("Drive with Static Head"));
    setObjectName(QStringLiteral("grpStaticHead"));
    m_inputs = new QLabel;
    m_inputs->setObjectName(QStringLiteral("lblStaticHead_Inputs"));
    m_warning = new QLabel;
    m_warning->setObjectName(QStringLiteral("lblStaticHead_Warning"));
    m_warning->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_warning->setWordWrap(true);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(16);
    m_grid->addWidget(new QLabel(QStringLiteral("<b>Cube Law</b>")), 0, 1, Qt::AlignRight);
    m_grid->addWidget(new QLabel(QStringLiteral("<b>With Static Head</b>")), 0, 2, Qt::AlignRight);
    m_grid->setColumnStretch(3, 1);
    m_speeds = new QLabel;
    m_speeds->setObjectName(QStringLiteral("lblStaticHead_Speeds"));
    m_speeds->setWordWrap(true);
    auto* note = new QLabel(QString::fromUtf8(StaticHeadNote));
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_inputs);
    layout->addWidget(m_warning);
    layout->addLayout(m_grid);
    layout->addWidget(m_speeds);
    layout->addWidget(note);
    // The listener is registered only after every child label exists, because Refresh writes to
    // all of them; the direct call shows the current results at once.
    m_listener.emplace(m_app.Document.results(), [this] { Refresh(); });
    Refresh();
}

void StaticHeadResultsGroup::Refresh() {
    const StaticHeadTexts t = SystemStaticHeadTexts(m_app, m_app.Document.results().systemIndex());
    // While hidden the labels keep their earlier texts; nothing is filled until the texts are
    // shown again.
    setVisible(t.Shown);
    if (!t.Shown)
        return;
    m_inputs->setText(QString::fromStdString(t.Inputs));
    m_warning->setText(QString::fromStdString(t.Warning));
    m_warning->setVisible(!t.Warning.empty());
    // Figure i goes to grid row i + 1 below the headers, with caption, cube-law value and
    // static-head value in columns 0, 1 and 2.
    for (std::size_t i = 0; i < t.Figures.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const std::string* texts[] = {&t.Figures[i].Caption, &t.Figures[i].CubeLaw,
                                      &t.Figures[i].StaticHead};
        for (int column = 0; column < 3; ++column) {
            // A label placed by an earlier Refresh is reused, so repeated refreshes do not stack
            // widgets in the same cell.
            auto* label = m_grid->itemAtPosition(row, column) != nullptr
                              ? static_cast<QLabel*>(m_grid->itemAtPosition(row, column)->widget())
                              : nullptr;
            if (label == nullptr) {
                label = new QLabel;
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                // Captions align left and figures right, matching the right-aligned headers above
                // them.
                m_grid->addWidget(label, row, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
            }
            label->setText(QString::fromStdString(*texts[column]));
        }
    }
    m_speeds->setText(QStringLiteral("Speed at each duty point: ") +
                      QString::fromStdString(t.Speeds) +
                      QStringLiteral(" (* held at minimum speed, the flow throttled)"));
}

// Row 0 gives the inputs line whatever the column; a cell with no label, or holding some other
// widget, gives an empty string.
QString StaticHeadResultsGroup::CellText(int Row, int Column) const {
    if (Row == 0)
        return m_inputs->text();
    QLayoutItem* item = m_grid->itemAtPosition(Row, Column);
    const auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label != nullptr ? label->text() : QString();
}
