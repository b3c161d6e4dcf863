/*
 * Holds the desktop dialogs around workbooks. One path exports the open project through a save
 * dialog and WriteProjectWorkbook. RollupDialog keeps a list of project files and, on each change,
 * rebuilds a Rollup from all of them. ShowRollup then refills its two sortable tables: one row per
 * project, and one row per system. Number cells keep their value in Qt::UserRole for sorting. The
 * first cell of a row keeps the project path in Qt::UserRole + 1, which double-click and the
 * OpenProject callback use.
 */
#include "shell/workbook_dialogs.h"

#include "app/life_cycle_texts.h"
#include "app/project_session.h"
#include "workbook/project_workbook.h"
#include "workbook/rollup.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString Q(const std::string& Text) {
    return QString::fromStdString(Text);
}

// A cell that sorts by its number, not by the text it shows.
class NumberCell : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Compares the stored numbers, not the shown texts, so "1,200" sorts after "900".
    bool operator<(const QTableWidgetItem& Other) const override {
        return data(Qt::UserRole).toDouble() < Other.data(Qt::UserRole).toDouble();
    }
};

// Shown as Text; a payback of "never" sorts last.
QTableWidgetItem* NumberItem(double Value, const QString& Text) {
    auto* item = new NumberCell(Text);
    // A non-finite value, such as an infinite payback, is stored as 1e300. An ascending sort then
    // puts it after every real figure.
    item->setData(Qt::UserRole, std::isfinite(Value) ? Value : 1e300);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Rounds to whole numbers in the user's locale, for example 12345.6 gives "12,346" in an English
// locale.
QString Whole(double Value) {
    return QLocale().toString(Value, 'f', 0);
}

// For example, 3.456 years gives "3.46", and an infinite payback gives "never".
QString Payback(double Years) {
    return std::isfinite(Years) ? QLocale().toString(Years, 'f', 2) : QStringLiteral("never");
}

// Sorting is switched off first: with it on, each setItem could move rows while they are filled.
// ShowRollup switches it back on afterwards.
void Fill(QTableWidget* Table, const QStringList& Headers) {
    Table->setSortingEnabled(false);
    Table->clear();
    Table->setRowCount(0);
    Table->setColumnCount(static_cast<int>(Headers.size()));
    Table->setHorizontalHeaderLabels(Headers);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->verticalHeader()->hide();
}

} // namespace

// Suggests the project's name with .xlsx in the project's folder. "Pump House.PRWProj" gives "Pump
// House.xlsx", and "a.b.PRWProj" gives "a.b.xlsx". An unnamed project gets a fixed name.
void ExportProjectWorkbook(AppContext& App, QWidget* Parent) {
    const QFileInfo project(Q(App.Document.state().ProjectFileName));
    const QString suggested = project.fileName().isEmpty()
                                  ? QStringLiteral("Energy Project.xlsx")
                                  : project.completeBaseName() + QStringLiteral(".xlsx");
    const QString name = QFileDialog::getSaveFileName(Parent, QStringLiteral("Export to Excel"),
                                                      project.dir().filePath(suggested),
                                                      QStringLiteral("Excel Workbook (*.xlsx)"));
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    // The writer returns an error text on failure and nothing on success; only a failure is shown.
    if (const std::optional<std::string> error = WriteProjectWorkbook(App, name.toStdString()))
        App.Messages.Show(*error, MessageIcon::Warning, MessageButtons::Ok);
}

// Builds the two tables under tabs, plus the status line and the buttons. The Close button ends
// the dialog through reject(). Because no roll-up exists yet, the closing ShowRollup shows only
// the headers and the prompt.
RollupDialog::RollupDialog(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("RollupDialog"));
    setWindowTitle(QStringLiteral("Roll-up of Projects"));
    resize(1100, 600);
    m_projects = new QTableWidget;
    m_projects->setObjectName(QStringLiteral("RollupProjects"));
    m_systems = new QTableWidget;
    m_systems->setObjectName(QStringLiteral("RollupSystems"));
    auto* tabs = new QTabWidget;
    tabs->addTab(m_projects, QStringLiteral("Projects"));
    tabs->addTab(m_systems, QStringLiteral("Systems by payback"));
    m_status = new QLabel;
    auto* add = new QPushButton(QStringLiteral("Add Projects..."));
    auto* exportButton = new QPushButton(QStringLiteral("Export..."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(add, QDialogButtonBox::ActionRole);
    buttons->addButton(exportButton, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &RollupDialog::AddProjects);
    connect(exportButton, &QPushButton::clicked, this, &RollupDialog::Export);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(
        "One row per project, and every system of every project ranked by simple payback. "
        "Click a column title to sort; double-click a row to open its project.")));
    layout->addWidget(tabs, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    for (QTableWidget* table : {m_projects, m_systems})
        connect(table, &QTableWidget::cellDoubleClicked, this, [this, table](int row) {
            // Column 0 of every row holds the path, and sorting moves it along with its row.
            // Unread projects hold an empty path, so double-clicking them does nothing.
            const QString file = table->item(row, 0)->data(Qt::UserRole + 1).toString();
            if (!file.isEmpty() && OpenProject) {
                // The dialog is accepted before the callback opens the project.
                accept();
                OpenProject(file);
            }
        });
    ShowRollup();
}

RollupDialog::~RollupDialog() = default;

// The chosen files are added to the current list. A cancelled dialog returns an empty list and
// leaves the roll-up as it was.
void RollupDialog::AddProjects() {
    const QStringList files =
        QFileDialog::getOpenFileNames(this, QStringLiteral("Projects to roll up"), QString(),
                                      QStringLiteral("Energy Files (*.PRWProj *.PRW)"));
    if (!files.isEmpty())
        RollUp(m_files + files);
}

// The whole roll-up is computed again from every file. removeDuplicates keeps each first
// occurrence, so {a, b} plus {b, c} becomes {a, b, c} in that order.
void RollupDialog::RollUp(const QStringList& Files) {
    m_files = Files;
    m_files.removeDuplicates();
    std::vector<std::string> names;
    for (const QString& file : m_files)
        names.push_back(file.toStdString());
    m_rollup = std::make_unique<Rollup>(RollUpProjectsApart(names));
    ShowRollup();
}

// Rebuilds both tables from m_rollup on each call, so nothing from an earlier roll-up stays.
void RollupDialog::ShowRollup() {
    Fill(m_projects,
         {QStringLiteral("File"), QStringLiteral("Project"), QStringLiteral("Systems"),
          QStringLiteral("Energy saved (kWh/yr)"), QStringLiteral("Cost saved/yr"),
          QStringLiteral("CO2 saved/yr"), QStringLiteral("Payback (years)"), QStringLiteral("NPV"),
          QStringLiteral("IRR"), QStringLiteral("Not read because")});
    Fill(m_systems,
         {QStringLiteral("Project"), QStringLiteral("System"), QStringLiteral("Present method"),
          QStringLiteral("Identical systems"), QStringLiteral("Energy saved (kWh/yr)"),
          QStringLiteral("Cost saved/yr"), QStringLiteral("Payback (years)"),
          QStringLiteral("NPV, one system"), QStringLiteral("IRR")});
    if (!m_rollup) {
        m_status->setText(QStringLiteral("Add the project files to roll up."));
        return;
    }
    const Rollup& r = *m_rollup;
    int unread = 0;
    m_projects->setRowCount(static_cast<int>(r.Projects.size()));
    for (int row = 0; row < static_cast<int>(r.Projects.size()); ++row) {
        const RollupProject& p = r.Projects[static_cast<std::size_t>(row)];
        auto* file = new QTableWidgetItem(QFileInfo(Q(p.File)).fileName());
        // Only the file name is shown. The full path is stored only for a project that was read.
        file->setData(Qt::UserRole + 1, p.Read() ? Q(p.File) : QString());
        m_projects->setItem(row, 0, file);
        // An unread project fills just the file and the reason; its other cells stay empty, and it
        // is counted for the status line.
        if (!p.Read()) {
            ++unread;
            m_projects->setItem(row, 9, new QTableWidgetItem(Q(p.Reason)));
            continue;
        }
        const ProjectFigures& f = p.Figures;
        m_projects->setItem(row, 1, new QTableWidgetItem(Q(f.Name)));
        m_projects->setItem(
            row, 2,
            NumberItem(static_cast<double>(f.Systems.size()), QString::number(f.Systems.size())));
        m_projects->setItem(row, 3, NumberItem(f.SavedEnergy, Whole(f.SavedEnergy)));
        m_projects->setItem(row, 4,
                            NumberItem(f.SavedCost, Q(f.Currency) + " " + Whole(f.SavedCost)));
        m_projects->setItem(row, 5,
                            NumberItem(f.SavedCo2, Whole(f.SavedCo2) + " " + Q(f.WeightUnit)));
        m_projects->setItem(row, 6, NumberItem(f.SimplePayback, Payback(f.SimplePayback)));
        m_projects->setItem(row, 7,
                            NumberItem(f.LifeCycle.NetPresentValue,
                                       Q(f.Currency) + " " + Whole(f.LifeCycle.NetPresentValue)));
        // A missing rate sorts as -1e300, first in ascending order, while LifeCycleRateText gives
        // its text.
        m_projects->setItem(row, 8,
                            NumberItem(f.LifeCycle.InternalRateOfReturn.value_or(-1e300),
                                       LifeCycleRateText(f.LifeCycle.InternalRateOfReturn)));
    }
    m_systems->setRowCount(static_cast<int>(r.Systems.size()));
    for (int row = 0; row < static_cast<int>(r.Systems.size()); ++row) {
        const RollupSystem& s = r.Systems[static_cast<std::size_t>(row)];
        // s.Project indexes r.Projects; the system's money columns use the owning project's
        // currency.
        const RollupProject& p = r.Projects[s.Project];
        const SystemFigures& f = r.SystemOf(s);
        auto* project = new QTableWidgetItem(Q(p.Figures.Name));
        // Gives the system row its project's path, so double-clicking a system opens its project.
        project->setData(Qt::UserRole + 1, Q(p.File));
        m_systems->setItem(row, 0, project);
        m_systems->setItem(row, 1, new QTableWidgetItem(Q(f.Name)));
        m_systems->setItem(row, 2, new QTableWidgetItem(Q(f.PresentMethod)));
        m_systems->setItem(row, 3, NumberItem(f.Units, QString::number(f.Units)));
        m_systems->setItem(row, 4, NumberItem(f.SavedEnergy, Whole(f.SavedEnergy)));
        m_systems->setItem(
            row, 5, NumberItem(f.SavedCost, Q(p.Figures.Currency) + " " + Whole(f.SavedCost)));
        m_systems->setItem(row, 6, NumberItem(f.SimplePayback, Payback(f.SimplePayback)));
        m_systems->setItem(
            row, 7,
            NumberItem(f.LifeCycle.NetPresentValue,
                       Q(p.Figures.Currency) + " " + Whole(f.LifeCycle.NetPresentValue)));
        m_systems->setItem(row, 8,
                           NumberItem(f.LifeCycle.InternalRateOfReturn.value_or(-1e300),
                                      LifeCycleRateText(f.LifeCycle.InternalRateOfReturn)));
    }
    // Sorting goes back on only after every item is placed.
    for (QTableWidget* table : {m_projects, m_systems}) {
        table->setSortingEnabled(true);
        table->resizeColumnsToContents();
    }
    // The totals come from r.Totals, not from the table rows. For example, 3 projects, 12 systems
    // and one unreadable file end in " 1 file could not be read.".
    m_status->setText(
        QStringLiteral("%1 projects, %2 systems; %3 cost saved per year in all.%4")
            .arg(r.Totals.Projects)
            .arg(r.Totals.Systems)
            .arg(Whole(r.Totals.SavedCost))
            .arg(unread > 0
                     ? (unread == 1 ? QStringLiteral(" 1 file could not be read.")
                                    : QStringLiteral(" %1 files could not be read.").arg(unread))
                     : QString()));
}

void RollupDialog::Export() {
    // There is nothing to export before the first roll-up.
    if (!m_rollup)
        return;
    const QString name = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export the roll-up"), QStringLiteral("Roll-up.xlsx"),
        QStringLiteral("Excel Workbook (*.xlsx);;CSV (*.csv)"));
    if (name.isEmpty())
        return;
    // Success and failure are both reported in the status line, not in a message box.
    if (const std::optional<std::string> error = WriteRollup(*m_rollup, name.toStdString()))
        m_status->setText(Q(*error));
    else
        m_status->setText(QStringLiteral("Written: ") + name);
}
