#include "results/project_systems_table.h"

#include "app/app_context.h"
#include "app/result_tables.h"
#include "engine/text_routines.h"
#include "results/table_copy.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The numbers the rows are sorted by; the texts are what the user reads.
constexpr int kSortRole = Qt::UserRole + 1;
constexpr int kSystemRole = Qt::UserRole + 2;

QStandardItem* TextItem(const std::string& text) {
    auto* item = new QStandardItem(QString::fromStdString(text));
    item->setData(QString::fromStdString(text).toLower(), kSortRole);
    // A name cut short in a narrow window is read whole under the pointer.
    item->setToolTip(item->text());
    item->setEditable(false);
    return item;
}

} // namespace

QString TwoLineHeader(const QString& Header, const QFontMetrics& Metrics) {
    QString best = Header;
    int narrowest = Metrics.horizontalAdvance(Header);
    for (qsizetype at = Header.indexOf(QLatin1Char(' ')); at >= 0;
         at = Header.indexOf(QLatin1Char(' '), at + 1)) {
        const int width = std::max(Metrics.horizontalAdvance(Header.left(at)),
                                   Metrics.horizontalAdvance(Header.mid(at + 1)));
        if (width < narrowest) {
            narrowest = width;
            best = Header.left(at) + QLatin1Char('\n') + Header.mid(at + 1);
        }
    }
    return best;
}

namespace {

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
    // The names take the width the figures leave, cut short on one line
    // rather than pushing the payback and CO2 columns out of sight.
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->horizontalHeader()->setSectionResizeMode(SystemColumn, QHeaderView::Stretch);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setWordWrap(false);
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
    const QFontMetrics metrics = m_view->horizontalHeader()->fontMetrics();
    for (const std::string& header : table.Headers())
        headers << TwoLineHeader(QString::fromStdString(header), metrics);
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
    FitColumns();
}

// Every column but the names as wide as its figures or its header, whichever
// is wider. (Sizing to contents would add the height of the two-line header
// to every column's width for the sort mark.)
void ProjectSystemsTable::FitColumns() {
    QHeaderView* header = m_view->horizontalHeader();
    const QAbstractItemView* cells = m_view;
    const QFontMetrics metrics = header->fontMetrics();
    const QStyle* style = header->style();
    const int room = 3 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                     style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (column == SystemColumn)
            continue;
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        header->resizeSection(column, std::max(metrics.size(0, title).width() + room,
                                               cells->sizeHintForColumn(column)));
    }
}
