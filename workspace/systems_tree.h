// The systems tree of a multi-system project: a view of SystemsTreeModel (the
// project node, its categories and their systems in the document's order).
// Systems move by drag and drop within their category; the tree asks, the
// project decides (MoveRequested), and the model follows the document row by
// row. The tree selects the system the document selects and tells only the
// user's own choice of a node (currentNodeChanged).
#pragma once

#include "workspace/systems_tree_model.h"

#include <QTreeView>

class ProjectDocument;
class ProjectSystems;
class QMenu;

class SystemsTree : public QTreeView {
    Q_OBJECT

public:
    using NodeKind = SystemsTreeModel::NodeKind;

    explicit SystemsTree(QWidget* Parent = nullptr);

    // Shows Document's systems from now on (Systems reads them) and selects
    // the current system (else the project node). A second call leaves the
    // first document and its model behind.
    void Observe(const ProjectSystems& Systems, const ProjectDocument& Document);
    SystemsTreeModel* Model() const { return m_model; }
    // Selects the node of a system; false when it has none.
    bool SelectSystem(int SystemIndex);
    void SetProjectTitle(const QString& Title);

    NodeKind SelectedKind() const;
    int SelectedValue() const; // category or system index; -1 for the project or nothing
    QModelIndex ProjectIndex() const;
    QModelIndex CategoryIndex(int Row) const;
    QModelIndex SystemIndex(int SystemIndex) const;
    // Titles of the system nodes in display order.
    QStringList SystemTitles() const;

    // A drop of system Dragged on system Target (the drag-and-drop handler
    // calls it; tests call it directly). False when not allowed.
    bool DropOn(int Dragged, int Target);

signals:
    void MoveRequested(int Dragged, int Target);
    // The user (or a caller of setCurrentIndex) chose another node; the
    // tree's own following of the document is not told.
    void currentNodeChanged();
    // The commands of the tree's menu.
    void addSystemRequested();
    void editSystemRequested();
    void systemCalculationRequested();
    void removeSystemRequested();

protected:
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    // Told before the selection model moves the current node off a row that goes.
    void rowsAboutToBeRemoved(const QModelIndex& Parent, int First, int Last) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    bool CanDrop(const QModelIndex& Dragged, const QModelIndex& Target) const;
    // After the rows changed: every node open and the current system (else
    // the project node) selected, untold.
    void ShowStructure();
    void SetCurrentQuietly(const QModelIndex& Index);

    SystemsTreeModel* m_model = nullptr;
    QMetaObject::Connection m_followSelection;
    const ProjectSystems* m_systems = nullptr;
    QMenu* m_menu;
    bool m_quiet = false;
};
