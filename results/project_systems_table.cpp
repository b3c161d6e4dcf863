#include "results/project_systems_table.h"

#include "app/app_context.h"
#include "app/life_cycle_texts.h"
#include "app/number_text.h"
#include "app/project_document.h"
#include "app/result_tables.h"
#include "app/result_texts.h"
#include "results/table_copy.h"

#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

QString narrowHeader(const QString& header, const QFontMetrics& metrics, int maxLines) {
    const QStringList words = header.split(QLatin1Char(' '));
    const qsizetype count = words.size();
    const auto line = [&](qsizetype from, qsizetype to) {
        return words.mid(from, to - from).join(QLatin1Char(' '));
    };
    const auto width = [&](qsizetype from, qsizetype to) {
        return metrics.horizontalAdvance(line(from, to));
    };
    QString best = header;
    int narrowest = metrics.horizontalAdvance(header);
    // Fewer lines first: more only where they make the header narrower.
    for (qsizetype first = 1; maxLines >= 2 && first < count; ++first)
        if (const int w = std::max(width(0, first), width(first, count)); w < narrowest) {
            narrowest = w;
            best = line(0, first) + QLatin1Char('\n') + line(first, count);
        }
    for (qsizetype first = 1; maxLines >= 3 && first < count; ++first)
        for (qsizetype second = first + 1; second < count; ++second)
            if (const int w =
                    std::max({width(0, first), width(first, second), width(second, count)});
                w < narrowest) {
                narrowest = w;
                best = line(0, first) + QLatin1Char('\n') + line(first, second) +
                       QLatin1Char('\n') + line(second, count);
            }
    return best;
}

namespace {

// The names keep room for about this many characters before the headers of
// the figures take a third line to leave them more.
constexpr int kNameCharacters = 20;

QString toText(const std::string& text) {
    return QString::fromStdString(text);
}

// A figure that does not exist sorts as none.
QVariant sortedValue(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

QVariant sortedPayback(double years) {
    return std::isinf(years) ? QVariant() : QVariant(years);
}

// The texts of a narrow table on two lines, split at the blank that leaves
// them narrowest ("Pump\nSystem"); the model keeps them on one.
class WrappingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool wrapped = false;

    // A new table: its texts are split anew when first drawn.
    void forgetTexts() { m_split.clear(); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (wrapped && wraps(index.column()))
            option->text = split(option->text, *option);
    }

private:
    // Every cell is drawn and sized many times: each text is measured once
    // for the font it is drawn in.
    QString split(const QString& text, const QStyleOptionViewItem& option) const {
        if (option.font != m_splitFont) {
            m_split.clear();
            m_splitFont = option.font;
        }
        auto known = m_split.constFind(text);
        if (known == m_split.cend())
            known = m_split.insert(text, narrowHeader(text, option.fontMetrics, 2)
                                             .replace(QLatin1Char('\n'), QChar::LineSeparator));
        return *known;
    }

    mutable QHash<QString, QString> m_split;
    mutable QFont m_splitFont;

    // The long texts and the paybacks with their unit; the names wrap where
    // their column ends, as the view wraps any text.
    static bool wraps(int column) {
        switch (column) {
        case ProjectTableModel::TypeColumn:
        case ProjectTableModel::FlowControlColumn:
        case ProjectTableModel::PaybackColumn:
        case ProjectTableModel::DiscountedPaybackColumn:
        case ProjectTableModel::StaticHeadPaybackColumn:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

ProjectTableModel::ProjectTableModel(QObject* parent) : QAbstractTableModel(parent) {
    updateHeaders();
}

void ProjectTableModel::setTable(ProjectTable shown) {
    beginResetModel();
    m_table = std::move(shown);
    updateHeaders();
    endResetModel();
}

void ProjectTableModel::setHeaderFont(const QFont& font) {
    m_headerFont = font;
    updateHeaders();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ProjectTableModel::setHeaderLines(int lines) {
    if (lines == m_headerLines)
        return;
    m_headerLines = lines;
    updateHeaders();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ProjectTableModel::updateHeaders() {
    // The copied table's headers in full: the same columns, with the years of
    // the payback in a column of their own after its text.
    const std::vector<std::string> full = m_table.Headers();
    const QFontMetrics metrics(m_headerFont);
    m_headerNames.clear();
    m_headerTexts.clear();
    for (int section = 0; section < columnCount(); ++section) {
        const QString name =
            toText(full[static_cast<std::size_t>(section < NpvColumn ? section : section + 1)]);
        // Short names for the life-cycle figures, so that the table keeps to
        // the width of a small screen.
        QString shown = name;
        switch (section) {
        case NpvColumn:
            shown = QStringLiteral("NPV, one system (%1)").arg(toText(m_table.CurrencySymbol));
            break;
        case IrrColumn:
            shown = QStringLiteral("IRR");
            break;
        case DiscountedPaybackColumn:
            shown = QStringLiteral("Disc. Payback");
            break;
        case SirColumn:
            shown = QStringLiteral("SIR");
            break;
        default:
            break;
        }
        m_headerNames.push_back(name);
        m_headerTexts.push_back(narrowHeader(shown, metrics, m_headerLines));
    }
}

int ProjectTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_table.Rows.size());
}

int ProjectTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return m_table.StaticHead ? ColumnCount : StaticHeadSavingsColumn;
}

QVariant ProjectTableModel::displayText(const ProjectTableRow& row, int column) const {
    const TLifeCycleResult& life = row.LifeCycle;
    switch (column) {
    case SystemColumn:
        return toText(row.Title);
    case TypeColumn:
        return toText(row.Type);
    case FlowControlColumn:
        return toText(row.FlowControl);
    case MotorPowerColumn:
        return toText(GeneralValueText("", "", row.MotorPower)); // one decimal for a fraction
    case SystemsColumn:
        return numberText(row.Systems);
    case EnergyColumn:
        return numberText(row.SavedEnergy);
    case SavingsColumn:
        return numberText(row.SavedCost);
    case PaybackColumn:
        return toText(row.PaybackText);
    // The life-cycle figures in the words of the system calculation; money in
    // whole units as the other money columns.
    case NpvColumn:
        return numberText(life.NetPresentValue);
    case IrrColumn:
        return LifeCycleRateText(life.InternalRateOfReturn);
    case DiscountedPaybackColumn:
        return LifeCycleYearsText(life.DiscountedPaybackYears, m_table.LifeCycle.LifeYears);
    case SirColumn:
        return LifeCycleRatioText(life.SavingsToInvestmentRatio);
    case Co2Column:
        return numberText(row.SavedCo2);
    case StaticHeadSavingsColumn:
        return numberText(row.StaticHeadSavedCost);
    case StaticHeadPaybackColumn:
        return toText(PaybackTimeText(row.StaticHeadPaybackYears));
    default:
        return {};
    }
}

QVariant ProjectTableModel::sortValue(const ProjectTableRow& row, int column) const {
    const TLifeCycleResult& life = row.LifeCycle;
    switch (column) {
    case SystemColumn:
    case TypeColumn:
    case FlowControlColumn:
        return displayText(row, column);
    case MotorPowerColumn:
        return row.MotorPower;
    case SystemsColumn:
        return row.Systems;
    case EnergyColumn:
        return row.SavedEnergy;
    case SavingsColumn:
        return row.SavedCost;
    case PaybackColumn:
        return sortedPayback(row.PaybackYears);
    case NpvColumn:
        return life.NetPresentValue;
    case IrrColumn:
        return sortedValue(life.InternalRateOfReturn);
    case DiscountedPaybackColumn:
        return sortedValue(life.DiscountedPaybackYears);
    case SirColumn:
        return sortedValue(life.SavingsToInvestmentRatio);
    case Co2Column:
        return row.SavedCo2;
    case StaticHeadSavingsColumn:
        return row.StaticHeadSavedCost;
    case StaticHeadPaybackColumn:
        return sortedPayback(row.StaticHeadPaybackYears);
    default:
        return {};
    }
}

QVariant ProjectTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ProjectTableRow& row = m_table.Rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    const bool isText = column <= FlowControlColumn;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, column);
    case Qt::ToolTipRole:
        // A name cut short in a narrow window is read whole under the pointer.
        return isText ? displayText(row, column) : QVariant();
    case Qt::TextAlignmentRole:
        return isText ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (column == PaybackColumn && std::isinf(row.PaybackYears))
            return QColor(Qt::red);
        return {};
    case SortRole:
        return sortValue(row, column);
    case SystemRole:
        return row.SystemIndex;
    default:
        return {};
    }
}

QVariant ProjectTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
        const auto at = static_cast<std::size_t>(section);
        if (role == Qt::ToolTipRole)
            return m_headerNames[at];
        if (role == Qt::DisplayRole)
            return m_headerTexts[at];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// A figure that does not exist goes below the others, and equal rows keep the
// tree's order, in both directions: the proxy sorts a column downwards by
// asking whether right < left.
bool ProjectTableSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const bool downwards = sortOrder() == Qt::DescendingOrder;
    const QVariant a = left.data(ProjectTableModel::SortRole);
    const QVariant b = right.data(ProjectTableModel::SortRole);
    if (a.isValid() != b.isValid())
        return a.isValid() != downwards;
    int order = 0;
    if (a.typeId() == QMetaType::QString)
        order = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    else if (a.isValid())
        order = a.toDouble() < b.toDouble() ? -1 : (b.toDouble() < a.toDouble() ? 1 : 0);
    if (order != 0)
        return order < 0;
    return (left.row() < right.row()) != downwards;
}

ProjectSystemsTable::ProjectSystemsTable(AppContext& App, QWidget* Parent)
    : QWidget(Parent), m_app(App) {
    setObjectName(QStringLiteral("ProjectSystemsTable"));
    m_model = new ProjectTableModel(this);
    m_sorted = new ProjectTableSortModel(this);
    m_sorted->setSourceModel(m_model);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("tblStp4_Over_ProjSyst"));
    m_view->setModel(m_sorted);
    m_cells = new WrappingDelegate(m_view);
    m_view->setItemDelegate(m_cells);
    m_model->setHeaderFont(m_view->horizontalHeader()->font());
    m_view->setSortingEnabled(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    // The names take the width the figures leave, cut short (or, in a table
    // too narrow for one line, on more lines) rather than pushing the payback
    // and CO2 columns out of sight.
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setWordWrap(false);
    m_view->sortByColumn(ProjectTableModel::PaybackColumn, Qt::AscendingOrder);
    connect(m_view, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (const int system = SystemAt(index.row()); system > 0)
            emit SystemActivated(system);
    });
    // Only the sorted column needs room for the sort mark.
    connect(m_view->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &ProjectSystemsTable::FitColumns);
    AddCopyTableAction(m_view, [this] { return shownTsv(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_listener.emplace(m_app.Document.results(), [this] { ScheduleRefresh(); });
    // The life-cycle figures follow the inputs at once, as the system's do.
    connect(&m_app.Document, &ProjectDocument::lifeCycleChanged, this,
            &ProjectSystemsTable::ScheduleRefresh);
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
    const QModelIndex index = m_sorted->index(Row, ProjectTableModel::SystemColumn);
    return index.isValid() ? index.data(ProjectTableModel::SystemRole).toInt() : 0;
}

std::string ProjectSystemsTable::shownTsv() const {
    const ProjectTable& all = m_model->table();
    ProjectTable shown = all;
    shown.Rows.clear();
    for (int row = 0; row < m_sorted->rowCount(); ++row) {
        const int source = m_sorted->mapToSource(m_sorted->index(row, 0)).row();
        shown.Rows.push_back(all.Rows[static_cast<std::size_t>(source)]);
    }
    return ProjectTableTsv(shown);
}

void ProjectSystemsTable::Refresh() {
    m_model->setTable(BuildProjectTable(m_app));
    static_cast<WrappingDelegate*>(m_cells)->forgetTexts();
    m_view->horizontalHeader()->setSectionResizeMode(ProjectTableModel::SystemColumn,
                                                     QHeaderView::Stretch);
    FitColumns();
}

// A window dragged wider or narrower sends many sizes in a row: fit the
// columns once to the last of them.
void ProjectSystemsTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        FitColumns();
    });
}

// Every column but the names as wide as its figures or its header, whichever
// is wider; the sorted column with room for the sort mark beside its header.
// (Sizing to contents would give every column that room.) When the names are
// left too little room, the headers take a third line, then the long texts a
// second one, the rows growing to hold them.
void ProjectSystemsTable::FitColumns() {
    QHeaderView* header = m_view->horizontalHeader();
    const QAbstractItemView* cells = m_view;
    const QFontMetrics metrics = header->fontMetrics();
    const int namesRoom = kNameCharacters * metrics.averageCharWidth();
    std::vector<int> widths(static_cast<std::size_t>(m_model->columnCount()), 0);
    auto* texts = static_cast<WrappingDelegate*>(m_cells);
    const bool wasWrapped = texts->wrapped;
    const struct {
        int headerLines;
        bool wrapped;
    } fits[] = {{2, false}, {3, false}, {3, true}};
    for (const auto& fit : fits) {
        m_model->setHeaderLines(fit.headerLines);
        texts->wrapped = fit.wrapped;
        m_view->setWordWrap(fit.wrapped);
        // What the style keeps of a header for its text, with and without the mark.
        QStyleOptionHeader option;
        option.initFrom(header);
        option.orientation = Qt::Horizontal;
        option.state |= QStyle::State_Horizontal;
        option.rect = QRect(0, 0, 1000, header->sizeHint().height());
        const auto room = [&](QStyleOptionHeader::SortIndicator mark) {
            option.sortIndicator = mark;
            return option.rect.width() -
                   header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
        };
        const int plain = room(QStyleOptionHeader::None);
        const int marked = room(QStyleOptionHeader::SortDown);
        int figures = 0;
        for (int column = 0; column < m_model->columnCount(); ++column) {
            if (column == ProjectTableModel::SystemColumn)
                continue;
            const QString title = m_model->headerData(column, Qt::Horizontal).toString();
            const int extra = column == header->sortIndicatorSection() ? marked : plain;
            widths[static_cast<std::size_t>(column)] =
                std::max(metrics.size(0, title).width() + extra, cells->sizeHintForColumn(column));
            figures += widths[static_cast<std::size_t>(column)];
        }
        if (figures + namesRoom <= m_view->viewport()->width())
            break;
    }
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (column != ProjectTableModel::SystemColumn)
            header->resizeSection(column, widths[static_cast<std::size_t>(column)]);
    // Rows of one line unless a text takes two.
    QHeaderView* rows = m_view->verticalHeader();
    if (texts->wrapped) {
        rows->setSectionResizeMode(QHeaderView::ResizeToContents);
    } else if (wasWrapped) {
        rows->setSectionResizeMode(QHeaderView::Interactive);
        for (int row = 0; row < rows->count(); ++row)
            rows->resizeSection(row, rows->defaultSectionSize());
    }
    m_view->viewport()->update();
}
