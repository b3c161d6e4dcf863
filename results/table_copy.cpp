/*
 * Copies tab-separated table text to the clipboard, and gives a widget a Copy Table action that
 * calls the supplied function each time it fires.
 */
#include "results/table_copy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QWidget>

void CopyTableText(const std::string& Tsv) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(Tsv));
}

QAction* AddCopyTableAction(QWidget* Widget, std::function<std::string()> Tsv) {
    auto* copy = new QAction(QStringLiteral("&Copy Table"), Widget);
    copy->setObjectName(QStringLiteral("CopyTable"));
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the widget or a child has focus, so several tables can each
    // own Ctrl+C.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QAction::triggered, Widget,
                     [tsv = std::move(Tsv)] { CopyTableText(tsv()); });
    Widget->addAction(copy);
    // With this policy the widget's actions become its right-click menu.
    Widget->setContextMenuPolicy(Qt::ActionsContextMenu);
    return copy;
}
