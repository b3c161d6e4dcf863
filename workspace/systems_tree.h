// The systems tree of a multi-system project: the project node, one node per
// category ("Fan Systems", "Pump Systems", or "No Systems Defined" while there
// are none) and one node per system in the project's order. Systems move by
// drag and drop within their category; the tree asks, the project decides
// (MoveRequested), and the tree follows the project document: it is rebuilt
// when a system is added, removed, moved or edited, and selects the system
// the document selects.
#pragma once

#include <QTreeWidget>

#include <vector>

class ProjectDocument;
class ProjectSystems;
class QMenu;

class SystemsTree : public QTreeWidget {
    Q_OBJECT

public:
    enum class NodeKind { None, Project, Category, System };
    // Item data: the kind of a node and its category or system index.
    static constexpr int KindRole = Qt::UserRole;
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit SystemsTree(QWidget* Parent = nullptr);

    // Rebuilds every node from the project and selects the current system
    // (else the project node).
    void Build(const ProjectSystems& Systems);
    // Follows Document's systems from now on (Systems shows them).
    void Observe(const ProjectSystems& Systems, const ProjectDocument& Document);
    // Selects the node of a system; false when it has none.
    bool SelectSystem(int SystemIndex);
    void SetProjectTitle(const QString& Title);

    NodeKind SelectedKind() const;
    int SelectedValue() const; // category or system index; -1 for the project or nothing
    QTreeWidgetItem* SystemItem(int SystemIndex) const;
    // Titles of the system nodes in display order.
    QStringList SystemTitles() const;

    // A drop of system Dragged on system Target (the drag-and-drop handler
    // calls it; tests call it directly). False when not allowed.
    bool DropOn(int Dragged, int Target);

signals:
    void MoveRequested(int Dragged, int Target);
    // The commands of the tree's menu.
    void addSystemRequested();
    void editSystemRequested();
    void systemCalculationRequested();
    void removeSystemRequested();

protected:
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    static NodeKind Kind(const QTreeWidgetItem* Item);
    bool CanDrop(const QTreeWidgetItem* Dragged, const QTreeWidgetItem* Target) const;

    QMenu* m_menu;
};
