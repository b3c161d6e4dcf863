/*
 * Serves the systems tree from m_rows, a copy of each category's system numbers read from
 * ProjectSystems, rather than from the document itself. Keeping the copy lets each change be
 * announced with the rows as they were before it. An index's internal id tells the kind of its
 * node, and a system node's id also carries its category. Each document signal reads the rows anew
 * and compares them with the copy. It then announces one inserted, removed or moved row, or resets
 * the model when no single row describes the change. Every handler ends in structureChanged,
 * directly or through reset.
 */
#include "workspace/systems_tree_model.h"

#include "app/project_document.h"
#include "app/project_systems.h"
#include "app/system_texts.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace {

// What an index's internal id says: the node is the project, a category, or a
// system of the category Id - kSystemOfCategory.
constexpr quintptr kProjectNode = 0;
// Category nodes share one id, and their row tells them apart.
constexpr quintptr kCategoryNode = 1;
// System ids start here. A system of category 0 has id 2, and one of category 1 has id 3.
constexpr quintptr kSystemOfCategory = 2;

// Indexed by the row of a category node.
const char* const kCategoryTitles[CategoryCount] = {"Fan Systems", "Pump Systems"};

} // namespace

SystemsTreeModel::SystemsTreeModel(const ProjectSystems& systems, const ProjectDocument& document,
                                   QObject* parent)
    : QAbstractItemModel(parent), m_systems(systems), m_document(document) {
    // The icons are taken once from the application style and then returned for every node.
    const QStyle* style = QApplication::style();
    m_projectIcon = style->standardIcon(QStyle::SP_DirHomeIcon);
    m_fanIcon = style->standardIcon(QStyle::SP_DirIcon);
    m_pumpIcon = style->standardIcon(QStyle::SP_DirLinkIcon);
    m_systemIcon = style->standardIcon(QStyle::SP_FileIcon);
    m_rows = readRows();
    m_projectTitle = QString::fromStdString(m_systems.ProjectTitle());
    connect(&document, &ProjectDocument::systemsReset, this, &SystemsTreeModel::reset);
    connect(&document, &ProjectDocument::systemAdded, this, &SystemsTreeModel::systemAdded);
    connect(&document, &ProjectDocument::systemRemoved, this, &SystemsTreeModel::systemRemoved);
    connect(&document, &ProjectDocument::systemMoved, this, &SystemsTreeModel::systemMoved);
    connect(&document, &ProjectDocument::systemEdited, this, &SystemsTreeModel::systemEdited);
}

SystemsTreeModel::CategoryRows SystemsTreeModel::readRows() const {
    CategoryRows rows;
    for (int category = 0; category < CategoryCount; ++category)
        rows[static_cast<std::size_t>(category)] = m_systems.CategorySystems(category);
    return rows;
}

bool SystemsTreeModel::hasSystems(const CategoryRows& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [](const std::vector<int>& systems) { return !systems.empty(); });
}

std::optional<SystemsTreeModel::Place> SystemsTreeModel::find(const CategoryRows& rows,
                                                              int system) {
    for (std::size_t c = 0; c < rows.size(); ++c) {
        const auto found = std::find(rows[c].begin(), rows[c].end(), system);
        if (found != rows[c].end())
            return Place{static_cast<int>(c), static_cast<int>(found - rows[c].begin())};
    }
    return std::nullopt;
}

QModelIndex SystemsTreeModel::projectIndex() const {
    // The project is row 0 under the invisible root, with id 0.
    return createIndex(0, 0, kProjectNode);
}

QModelIndex SystemsTreeModel::categoryIndex(int row) const {
    return index(row, 0, projectIndex());
}

QModelIndex SystemsTreeModel::systemIndex(int system) const {
    const std::optional<Place> place = find(m_rows, system);
    if (!place)
        return {};
    // For example, system 7 standing second in category 1 gives createIndex(1, 0, 3).
    return createIndex(place->row, 0, kSystemOfCategory + static_cast<quintptr>(place->category));
}

SystemsTreeModel::NodeKind SystemsTreeModel::kind(const QModelIndex& index) {
    // Invalid indexes give None. Any other node tells its kind through KindRole.
    return index.isValid() ? static_cast<NodeKind>(index.data(KindRole).toInt()) : NodeKind::None;
}

void SystemsTreeModel::setProjectTitle(const QString& title) {
    // An unchanged title sends no dataChanged.
    if (title == m_projectTitle)
        return;
    m_projectTitle = title;
    emit dataChanged(projectIndex(), projectIndex(), {Qt::DisplayRole});
}

QModelIndex SystemsTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // The rowCount check makes a category or system row out of range give an invalid index.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, kProjectNode);
    if (parent.internalId() == kProjectNode)
        return createIndex(row, 0, kCategoryNode);
    return createIndex(row, 0, kSystemOfCategory + static_cast<quintptr>(parent.row()));
}

QModelIndex SystemsTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kProjectNode)
        return {};
    if (child.internalId() == kCategoryNode)
        return projectIndex();
    // A system node's parent is the category in row id − 2. For example, id 3 gives category row
    // 1.
    return createIndex(static_cast<int>(child.internalId() - kSystemOfCategory), 0, kCategoryNode);
}

int SystemsTreeModel::rowCount(const QModelIndex& parent) const {
    // The root has a single child: the project node.
    if (!parent.isValid())
        return 1;
    if (parent.column() != 0)
        return 0;
    if (parent.internalId() == kProjectNode)
        return hasSystems(m_rows) ? CategoryCount : 1; // else the placeholder
    if (parent.internalId() == kCategoryNode && hasSystems(m_rows))
        return static_cast<int>(m_rows[static_cast<std::size_t>(parent.row())].size());
    return 0;
}

int SystemsTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant SystemsTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const quintptr id = index.internalId();
    const int row = index.row();
    if (id == kProjectNode) {
        switch (role) {
        case Qt::DisplayRole:
            return m_projectTitle;
        case Qt::DecorationRole:
            return m_projectIcon;
        case KindRole:
            return static_cast<int>(NodeKind::Project);
        case ValueRole:
            return -1;
        default:
            return {};
        }
    }
    if (id == kCategoryNode) {
        // The placeholder is the only category row while no category has a system.
        const bool placeholder = !hasSystems(m_rows);
        switch (role) {
        case Qt::DisplayRole:
            return placeholder ? QStringLiteral("No Systems Defined")
                               : QString::fromLatin1(kCategoryTitles[row]);
        case Qt::DecorationRole:
            return row == CategoryFan ? m_fanIcon : m_pumpIcon;
        case KindRole:
            return static_cast<int>(NodeKind::Category);
        case ValueRole:
            // The placeholder reads -1, like the project, so SelectedValue gives it no category.
            return placeholder ? -1 : row;
        default:
            return {};
        }
    }
    const std::vector<int>& systems = m_rows[static_cast<std::size_t>(id - kSystemOfCategory)];
    // A row past the copy's end answers nothing.
    if (row >= static_cast<int>(systems.size()))
        return {};
    const int system = systems[static_cast<std::size_t>(row)];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(m_document.SystemTitle(system));
    case Qt::DecorationRole:
        return m_systemIcon;
    case KindRole:
        return static_cast<int>(NodeKind::System);
    case ValueRole:
        return system;
    default:
        return {};
    }
}

Qt::ItemFlags SystemsTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only system nodes (ids 2 and up) can be dragged.
    if (index.internalId() >= kSystemOfCategory)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

Qt::DropActions SystemsTreeModel::supportedDropActions() const {
    // Systems move only by the project's rule; the view asks it (see SystemsTree).
    return Qt::MoveAction;
}

void SystemsTreeModel::reset() {
    // The rows and the title are replaced between the begin and end calls, so views see only the
    // finished state.
    beginResetModel();
    m_rows = readRows();
    m_projectTitle = QString::fromStdString(m_systems.ProjectTitle());
    endResetModel();
    emit structureChanged();
}

void SystemsTreeModel::systemAdded(int system) {
    CategoryRows rows = readRows();
    // The new system is looked for in the new rows, where it now stands.
    const std::optional<Place> place = find(rows, system);
    // While the tree shows only the placeholder, the category rows themselves change, so no single
    // insertion describes it.
    if (!place || !hasSystems(m_rows)) {
        reset(); // the placeholder gives way to the categories
        return;
    }
    // The insertion is announced at the new row before the copy is replaced.
    beginInsertRows(categoryIndex(place->category), place->row, place->row);
    m_rows = std::move(rows);
    endInsertRows();
    setProjectTitle(QString::fromStdString(m_systems.ProjectTitle()));
    emit structureChanged();
}

void SystemsTreeModel::systemRemoved(int system) {
    CategoryRows rows = readRows();
    // The removed system is looked for in the old copy, because the new rows no longer hold it.
    const std::optional<Place> place = find(m_rows, system);
    if (!place || !hasSystems(rows)) {
        reset(); // the last system gone: the placeholder comes back
        return;
    }
    beginRemoveRows(categoryIndex(place->category), place->row, place->row);
    m_rows = std::move(rows);
    endRemoveRows();
    // The later systems have moved up one index, and an unnamed one's title with it.
    for (int c = 0; c < CategoryCount; ++c) {
        // Each non-empty category refreshes its whole range of rows.
        const int count = rowCount(categoryIndex(c));
        if (count > 0)
            emit dataChanged(index(0, 0, categoryIndex(c)), index(count - 1, 0, categoryIndex(c)));
    }
    setProjectTitle(QString::fromStdString(m_systems.ProjectTitle()));
    emit structureChanged();
}

void SystemsTreeModel::systemMoved(int system) {
    CategoryRows rows = readRows();
    const std::optional<Place> before = find(m_rows, system);
    const std::optional<Place> after = find(rows, system);
    // A missing place on either side also resets.
    if (!before || !after || after->category != before->category) {
        reset(); // to the other category: its type changed
        return;
    }
    const int from = before->row;
    const int to = after->row;
    if (to != from) {
        const QModelIndex parent = categoryIndex(before->category);
        // The row it goes before, counted in the rows as they are.
        beginMoveRows(parent, from, from, parent, to > from ? to + 1 : to);
        m_rows = std::move(rows);
        endMoveRows();
    }
    setProjectTitle(QString::fromStdString(m_systems.ProjectTitle()));
    emit structureChanged();
}

void SystemsTreeModel::systemEdited(int system) {
    // Its name or type; a changed type has moved it already (systemMoved).
    if (readRows() != m_rows) {
        reset();
        return;
    }
    if (const QModelIndex node = systemIndex(system); node.isValid())
        emit dataChanged(node, node);
    setProjectTitle(QString::fromStdString(m_systems.ProjectTitle()));
    emit structureChanged();
}
