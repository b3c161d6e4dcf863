#include "results/project_systems_table.h"

#include "app/app_context.h"
#include "app/result_tables.h"
#include "engine/text_routines.h"
#include "results/table_copy.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The numbers the rows are sorted by; the texts are what the user reads.
constexpr int kSortRole = Qt::UserRole + 1;
constexpr int kSystemRole = Qt::UserRole + 2;

QStandardItem* TextItem(const std::string& text) {
    auto* item = new QStandardItem(QString::fromStdString(text));
    item->setData(QString::fromStdString(text).toLower(), kSortRole);
    item->setEditable(false);
    return item;
}

QStandardItem* NumberItem(double value, int decimals, const QString& text = {}) {
    auto* item = new QStandardItem(
        text.isEmpty() ? QString::fromStdString(FloatToText(0, decimals, false, value)) : text);
    item->setData(value, kSortRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

} // namespace

ProjectSystemsTable::ProjectSystemsTable(AppContext& App, QWidget* Parent)
    : QWidget(Parent), m_app(App) {
    setObjectName(QStringLiteral("ProjectSystemsTable"));
    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(kSortRole);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("tblStp4_Over_ProjSyst"));
    m_view->setModel(m_sorted);
    m_view->setSortingEnabled(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->sortByColumn(PaybackColumn, Qt::AscendingOrder);
    connect(m_view, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (const int system = SystemAt(index.row()); system > 0)
            emit SystemActivated(system);
    });
    AddCopyTableAction(m_view, [this] { return ProjectTableTsv(BuildProjectTable(m_app)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_listener.emplace(m_app.Results, [this] { ScheduleRefresh(); });
}

void ProjectSystemsTable::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    Refresh();
}

// A step change calculates every system in turn: list them once afterwards.
void ProjectSystemsTable::ScheduleRefresh() {
    if (!isVisible() || m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        Refresh();
    });
}

int ProjectSystemsTable::SystemAt(int Row) const {
    const QModelIndex index = m_sorted->index(Row, SystemColumn);
    return index.isValid() ? index.data(kSystemRole).toInt() : 0;
}

void ProjectSystemsTable::Refresh() {
    const ProjectTable table = BuildProjectTable(m_app);
    QStringList headers;
    // The unit on a line of its own keeps the columns narrow enough for a laptop screen.
    for (const std::string& header : table.Headers())
        headers << QString::fromStdString(header).replace(QStringLiteral(" ("),
                                                          QStringLiteral("\n("));
    // The table shows one payback column: its text, sorted by the years.
    headers.removeAt(8);
    m_model->setColumnCount(static_cast<int>(headers.size()));
    m_model->setHorizontalHeaderLabels(headers);
    m_model->setRowCount(0);
    for (const ProjectTableRow& r : table.Rows) {
        QList<QStandardItem*> row;
        row << TextItem(r.Title) << TextItem(r.Type) << TextItem(r.FlowControl)
            << NumberItem(r.MotorPower, std::trunc(r.MotorPower) != r.MotorPower ? 1 : 0)
            << NumberItem(r.Systems, 0) << NumberItem(r.SavedEnergy, 0)
            << NumberItem(r.SavedCost, 0)
            << NumberItem(r.PaybackYears, 3, QString::fromStdString(r.PaybackText))
            << NumberItem(r.SavedCo2, 0);
        if (table.StaticHead)
            row << NumberItem(r.StaticHeadSavedCost, 0)
                << NumberItem(r.StaticHeadPaybackYears, 3,
                              QString::fromStdString(PaybackTimeText(r.StaticHeadPaybackYears)));
        row[SystemColumn]->setData(r.SystemIndex, kSystemRole);
        if (std::isinf(r.PaybackYears))
            row[PaybackColumn]->setForeground(QColor(Qt::red));
        m_model->appendRow(row);
    }
    m_sorted->invalidate();
}
