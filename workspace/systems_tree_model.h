// The systems tree's nodes as an item model over the project document: the
// project node, one node per category ("Fan Systems", "Pump Systems", or "No
// Systems Defined" while there are none) and one node per system in the
// document's order. It follows the document's signals row by row: an added,
// removed, moved or renamed system changes its own row, and only a new order
// altogether (a project opened or regrouped) resets the model.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>

#include <array>
#include <optional>
#include <vector>

class ProjectDocument;
class ProjectSystems;

class SystemsTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum class NodeKind { None, Project, Category, System };
    // Item data: the kind of a node and its category or system index (-1 for
    // the project and the placeholder category).
    static constexpr int KindRole = Qt::UserRole;
    static constexpr int ValueRole = Qt::UserRole + 1;

    SystemsTreeModel(const ProjectSystems& systems, const ProjectDocument& document,
                     QObject* parent = nullptr);

    QModelIndex projectIndex() const;
    // The category node in row Row below the project node.
    QModelIndex categoryIndex(int row) const;
    // The node of a system; invalid when it has none.
    QModelIndex systemIndex(int system) const;
    static NodeKind kind(const QModelIndex& index);
    void setProjectTitle(const QString& title);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;

signals:
    // Rows were inserted, removed, moved or reset: the view expands and selects anew.
    void structureChanged();

private:
    using CategoryRows = std::array<std::vector<int>, 2>;
    struct Place {
        int category;
        int row;
    };
    CategoryRows readRows() const;
    static bool hasSystems(const CategoryRows& rows);
    // Category and row of a system in Rows; none when it is not there.
    static std::optional<Place> find(const CategoryRows& rows, int system);
    void reset();
    void systemAdded(int system);
    void systemRemoved(int system);
    void systemMoved(int system);
    void systemEdited(int system);

    const ProjectSystems& m_systems;
    const ProjectDocument& m_document;
    CategoryRows m_rows;
    QString m_projectTitle;
    QIcon m_projectIcon;
    QIcon m_fanIcon;
    QIcon m_pumpIcon;
    QIcon m_systemIcon;
};
