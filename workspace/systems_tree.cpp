#include "workspace/systems_tree.h"

#include "app/project_document.h"
#include "app/project_systems.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QStyle>

namespace {

constexpr int kIndent = 27;

const char* const kCategoryTitles[CategoryCount] = {"Fan Systems", "Pump Systems"};

QTreeWidgetItem* Node(QTreeWidgetItem* Parent, const QString& Title, SystemsTree::NodeKind Kind,
                      int Value, const QIcon& Icon) {
    auto* item = new QTreeWidgetItem(Parent, QStringList{Title});
    item->setData(0, SystemsTree::KindRole, static_cast<int>(Kind));
    item->setData(0, SystemsTree::ValueRole, Value);
    item->setIcon(0, Icon);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Kind == SystemsTree::NodeKind::System)
        flags |= Qt::ItemIsDragEnabled;
    item->setFlags(flags);
    return item;
}

} // namespace

SystemsTree::SystemsTree(QWidget* Parent) : QTreeWidget(Parent) {
    setObjectName(QStringLiteral("tvwSystems"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(kIndent);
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
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item->parent() == nullptr)
            expandItem(item);
    });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("ppmSystems"));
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

SystemsTree::NodeKind SystemsTree::Kind(const QTreeWidgetItem* Item) {
    return Item == nullptr ? NodeKind::None
                           : static_cast<NodeKind>(Item->data(0, KindRole).toInt());
}

void SystemsTree::Build(const ProjectSystems& Systems) {
    const QIcon projectIcon = style()->standardIcon(QStyle::SP_DirHomeIcon);
    const QIcon fanIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon pumpIcon = style()->standardIcon(QStyle::SP_DirLinkIcon);
    const QIcon systemIcon = style()->standardIcon(QStyle::SP_FileIcon);
    setUpdatesEnabled(false);
    const bool blocked = blockSignals(true);
    clear();
    auto* root =
        new QTreeWidgetItem(this, QStringList{QString::fromStdString(Systems.ProjectTitle())});
    root->setData(0, KindRole, static_cast<int>(NodeKind::Project));
    root->setData(0, ValueRole, -1);
    root->setIcon(0, projectIcon);
    root->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    QTreeWidgetItem* selected = root;
    if (Systems.SystemCount() == 0) {
        Node(root, QStringLiteral("No Systems Defined"), NodeKind::Category, -1, fanIcon);
    } else {
        for (int category = 0; category < CategoryCount; ++category) {
            QTreeWidgetItem* node =
                Node(root, QString::fromLatin1(kCategoryTitles[category]), NodeKind::Category,
                     category, category == CategoryFan ? fanIcon : pumpIcon);
            for (int index : Systems.CategorySystems(category)) {
                QTreeWidgetItem* system = Node(node,
                                               QString::fromStdString(GetSystemTitle(
                                                   Systems.App().Engine.ProjectAnalysis, index)),
                                               NodeKind::System, index, systemIcon);
                if (index == Systems.CurrentSystem())
                    selected = system;
            }
            node->setExpanded(true);
        }
    }
    root->setExpanded(true);
    setCurrentItem(selected);
    blockSignals(blocked);
    setUpdatesEnabled(true);
}

void SystemsTree::Observe(const ProjectSystems& Systems, const ProjectDocument& Document) {
    const auto rebuild = [this, &Systems] { Build(Systems); };
    connect(&Document, &ProjectDocument::systemsReset, this, rebuild);
    for (const auto changed : {&ProjectDocument::systemAdded, &ProjectDocument::systemRemoved,
                               &ProjectDocument::systemMoved, &ProjectDocument::systemEdited})
        connect(&Document, changed, this, rebuild);
    // -1 and 0 name no system: the node selected stays.
    connect(&Document, &ProjectDocument::selectedSystemChanged, this, [this](int SystemIndex) {
        if (SystemIndex > 0)
            SelectSystem(SystemIndex);
    });
}

bool SystemsTree::SelectSystem(int SystemIndex) {
    QTreeWidgetItem* item = SystemItem(SystemIndex);
    if (item == nullptr)
        return false;
    const bool blocked = blockSignals(true);
    setCurrentItem(item);
    blockSignals(blocked);
    return true;
}

void SystemsTree::SetProjectTitle(const QString& Title) {
    if (QTreeWidgetItem* root = topLevelItem(0); root != nullptr && root->text(0) != Title)
        root->setText(0, Title);
}

SystemsTree::NodeKind SystemsTree::SelectedKind() const {
    return Kind(currentItem());
}

int SystemsTree::SelectedValue() const {
    const QTreeWidgetItem* item = currentItem();
    return item == nullptr ? -1 : item->data(0, ValueRole).toInt();
}

QTreeWidgetItem* SystemsTree::SystemItem(int SystemIndex) const {
    const QTreeWidgetItem* root = topLevelItem(0);
    if (root == nullptr)
        return nullptr;
    for (int c = 0; c < root->childCount(); ++c) {
        QTreeWidgetItem* category = root->child(c);
        for (int s = 0; s < category->childCount(); ++s)
            if (category->child(s)->data(0, ValueRole).toInt() == SystemIndex &&
                Kind(category->child(s)) == NodeKind::System)
                return category->child(s);
    }
    return nullptr;
}

QStringList SystemsTree::SystemTitles() const {
    QStringList titles;
    const QTreeWidgetItem* root = topLevelItem(0);
    for (int c = 0; root != nullptr && c < root->childCount(); ++c)
        for (int s = 0; s < root->child(c)->childCount(); ++s)
            titles << root->child(c)->child(s)->text(0);
    return titles;
}

bool SystemsTree::CanDrop(const QTreeWidgetItem* Dragged, const QTreeWidgetItem* Target) const {
    // Systems move only among the systems of their own category.
    return Kind(Dragged) == NodeKind::System && Kind(Target) == NodeKind::System &&
           Dragged != Target && Dragged->parent() == Target->parent();
}

bool SystemsTree::DropOn(int Dragged, int Target) {
    if (!CanDrop(SystemItem(Dragged), SystemItem(Target)))
        return false;
    emit MoveRequested(Dragged, Target);
    return true;
}

void SystemsTree::dragMoveEvent(QDragMoveEvent* Event) {
    if (Event->source() == this && CanDrop(currentItem(), itemAt(Event->position().toPoint()))) {
        Event->setDropAction(Qt::MoveAction);
        Event->accept();
    } else {
        Event->ignore();
    }
}

void SystemsTree::dropEvent(QDropEvent* Event) {
    const QTreeWidgetItem* dragged = currentItem();
    const QTreeWidgetItem* target = itemAt(Event->position().toPoint());
    // The project reorders its systems and the tree is rebuilt from it; the
    // view never moves an item on its own.
    Event->setDropAction(Qt::IgnoreAction);
    Event->accept();
    if (Event->source() != this || !CanDrop(dragged, target))
        return;
    // After the drag has ended: rebuilding the tree inside it would pull the
    // dragged item from under the running drag.
    const int from = dragged->data(0, ValueRole).toInt();
    const int to = target->data(0, ValueRole).toInt();
    QMetaObject::invokeMethod(
        this, [this, from, to] { emit MoveRequested(from, to); }, Qt::QueuedConnection);
}

void SystemsTree::contextMenuEvent(QContextMenuEvent* Event) {
    if (QTreeWidgetItem* item = itemAt(Event->pos()))
        setCurrentItem(item);
    m_menu->popup(Event->globalPos());
}
