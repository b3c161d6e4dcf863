/*
 * Shows a SystemsTreeModel that Observe builds for one document, keeps every node expanded and
 * selects the project's current system after each change of rows (ShowStructure). The m_quiet flag
 * marks the changes of current node that the tree makes itself, so currentNodeChanged reports only
 * the rest. A drop never moves a row. It passes the system numbers on through MoveRequested, and
 * the rows change only when the model follows the document. Each of the context menu's four
 * actions re-emits one of the tree's own signals.
 */
#include "workspace/systems_tree.h"

#include "app/project_document.h"
#include "app/project_systems.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>

namespace {

constexpr int kIndent = 27;

} // namespace

SystemsTree::SystemsTree(QWidget* Parent) : QTreeView(Parent) {
    setObjectName(QStringLiteral("tvwSystems"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(kIndent);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    // The selection stays visible while the focus is elsewhere.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    // The project node never collapses; categories may.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // Only the project node has an invalid parent. Expanding it again from the collapsed
        // signal undoes the collapse at once.
        if (!index.parent().isValid())
            expand(index);
    });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("ppmSystems"));
    // Adds a menu action and ties its triggered signal to one of the tree's signals, so a command
    // leaves the tree only as a signal.
    const auto command = [this](const char* text, const char* name,
                                void (SystemsTree::*requested)()) {
        QAction* action = m_menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, requested);
    };
    command("Add System", "mnuAddSystem", &SystemsTree::addSystemRequested);
    command("Edit System", "mnuEditSystem", &SystemsTree::editSystemRequested);
    command("System Calculation", "mnuSystemCalculation", &SystemsTree::systemCalculationRequested);
    m_menu->addSeparator();
    command("Remove System", "mnuRemoveSystem", &SystemsTree::removeSystemRequested);
}

void SystemsTree::Observe(const ProjectSystems& Systems, const ProjectDocument& Document) {
    // The old model is deleted only after setModel has put the new one in its place, so the view
    // never holds a deleted model.
    SystemsTreeModel* const earlier = m_model;
    // The old document's selection no longer moves the tree.
    disconnect(m_followSelection);
    m_systems = &Systems;
    m_model = new SystemsTreeModel(Systems, Document, this);
    // Any change of current node that setModel causes is not told as the user's choice.
    m_quiet = true;
    setModel(m_model);
    m_quiet = false;
    delete earlier;
    // After each insert, removal, move or reset, the nodes are expanded and selected again.
    connect(m_model, &SystemsTreeModel::structureChanged, this, &SystemsTree::ShowStructure);
    // While a row goes, the view moves its current node to a neighbour whose
    // system number the removal is just changing: that is no choice of the
    // user's. The selection follows the project's once the row is gone.
    // (rowsAboutToBeRemoved below starts the quiet; the view hears of a
    // removal before its selection model does.)
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_quiet = false; });
    // -1 and 0 name no system: the node selected stays.
    m_followSelection =
        connect(&Document, &ProjectDocument::selectedSystemChanged, this, [this](int SystemIndex) {
            if (SystemIndex > 0)
                SelectSystem(SystemIndex);
        });
    ShowStructure();
}

void SystemsTree::ShowStructure() {
    const QModelIndex project = ProjectIndex();
    expand(project);
    for (int row = 0; row < m_model->rowCount(project); ++row)
        expand(CategoryIndex(row));
    // When the current system has no node, the project node is selected instead.
    QModelIndex selected = SystemIndex(m_systems->CurrentSystem());
    SetCurrentQuietly(selected.isValid() ? selected : project);
}

void SystemsTree::SetCurrentQuietly(const QModelIndex& Index) {
    // The flag is set and cleared around this one call, so only the currentChanged it causes is
    // silenced.
    m_quiet = true;
    setCurrentIndex(Index);
    m_quiet = false;
}

void SystemsTree::rowsAboutToBeRemoved(const QModelIndex& Parent, int First, int Last) {
    // The flag stays set until the model's rowsRemoved clears it, through the handler that Observe
    // connects.
    m_quiet = true;
    QTreeView::rowsAboutToBeRemoved(Parent, First, Last);
}

void SystemsTree::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
    QTreeView::currentChanged(Current, Previous);
    if (!m_quiet)
        emit currentNodeChanged();
}

bool SystemsTree::SelectSystem(int SystemIndex) {
    // this-> reaches the member function that the parameter of the same name hides.
    const QModelIndex node = this->SystemIndex(SystemIndex);
    if (!node.isValid())
        return false;
    SetCurrentQuietly(node);
    return true;
}

void SystemsTree::SetProjectTitle(const QString& Title) {
    if (m_model != nullptr)
        m_model->setProjectTitle(Title);
}

SystemsTree::NodeKind SystemsTree::SelectedKind() const {
    return SystemsTreeModel::kind(currentIndex());
}

int SystemsTree::SelectedValue() const {
    const QModelIndex current = currentIndex();
    // With no current node this gives -1, the same value as the project node.
    return current.isValid() ? current.data(SystemsTreeModel::ValueRole).toInt() : -1;
}

QModelIndex SystemsTree::ProjectIndex() const {
    return m_model != nullptr ? m_model->projectIndex() : QModelIndex();
}

QModelIndex SystemsTree::CategoryIndex(int Row) const {
    return m_model != nullptr ? m_model->categoryIndex(Row) : QModelIndex();
}

QModelIndex SystemsTree::SystemIndex(int SystemIndex) const {
    return m_model != nullptr ? m_model->systemIndex(SystemIndex) : QModelIndex();
}

QStringList SystemsTree::SystemTitles() const {
    QStringList titles;
    if (m_model == nullptr)
        return titles;
    const QModelIndex project = ProjectIndex();
    // With no systems the single placeholder category has no rows, so the list is empty.
    for (int c = 0; c < m_model->rowCount(project); ++c) {
        const QModelIndex category = CategoryIndex(c);
        for (int s = 0; s < m_model->rowCount(category); ++s)
            titles << m_model->index(s, 0, category).data().toString();
    }
    return titles;
}

bool SystemsTree::CanDrop(const QModelIndex& Dragged, const QModelIndex& Target) const {
    // Systems move only among the systems of their own category.
    return SystemsTreeModel::kind(Dragged) == NodeKind::System &&
           SystemsTreeModel::kind(Target) == NodeKind::System && Dragged != Target &&
           Dragged.parent() == Target.parent();
}

bool SystemsTree::DropOn(int Dragged, int Target) {
    // Both nodes are looked up afresh, so a system number without a node is refused.
    if (!CanDrop(SystemIndex(Dragged), SystemIndex(Target)))
        return false;
    emit MoveRequested(Dragged, Target);
    return true;
}

void SystemsTree::dragMoveEvent(QDragMoveEvent* Event) {
    // Only drags that start in this tree are taken, and the current node stands for the dragged
    // one.
    if (Event->source() == this && CanDrop(currentIndex(), indexAt(Event->position().toPoint()))) {
        Event->setDropAction(Qt::MoveAction);
        Event->accept();
    } else {
        Event->ignore();
    }
}

void SystemsTree::dropEvent(QDropEvent* Event) {
    const QModelIndex dragged = currentIndex();
    const QModelIndex target = indexAt(Event->position().toPoint());
    // The project reorders its systems and the model follows it; the view
    // never moves a row on its own.
    Event->setDropAction(Qt::IgnoreAction);
    Event->accept();
    if (Event->source() != this || !CanDrop(dragged, target))
        return;
    // After the drag has ended: moving the rows inside it would pull the
    // dragged row from under the running drag.
    const int from = dragged.data(SystemsTreeModel::ValueRole).toInt();
    const int to = target.data(SystemsTreeModel::ValueRole).toInt();
    QMetaObject::invokeMethod(
        this, [this, from, to] { emit MoveRequested(from, to); }, Qt::QueuedConnection);
}

void SystemsTree::contextMenuEvent(QContextMenuEvent* Event) {
    // A right-click on a node makes it current, and this is told like any other choice. On empty
    // space the current node stays.
    if (const QModelIndex node = indexAt(Event->pos()); node.isValid())
        setCurrentIndex(node);
    m_menu->popup(Event->globalPos());
}
