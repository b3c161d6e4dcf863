// What a user cannot read in a shown window: texts cut by their own widget or
// pushed past their parent's edge, tab bars that scroll, and scroll areas that
// scroll sideways. One line a fault, naming the widget and its text.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>

#include <QStringList>

namespace layout_faults {

inline QString Describe(const QWidget* Widget, const QString& Text) {
    QString plain = Text;
    if (Qt::mightBeRichText(plain)) {
        QTextDocument document;
        document.setHtml(plain);
        plain = document.toPlainText();
    }
    return QStringLiteral("%1 %2 \"%3\" (%4 px wide)")
        .arg(QString::fromLatin1(Widget->metaObject()->className()), Widget->objectName(),
             plain.left(40).replace(QLatin1Char('\n'), QLatin1Char(' ')))
        .arg(Widget->width());
}

// A widget reaching past the right or left edge of a parent is cut there
// (a scroll area's content is checked by its scroll bar instead).
inline bool OutsideItsParents(const QWidget* Widget, const QWidget* Top) {
    const QWidget* child = Widget;
    QRect rect = Widget->rect();
    for (const QWidget* parent = Widget->parentWidget(); parent != nullptr && child != Top;
         parent = parent->parentWidget()) {
        rect.translate(child->pos());
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) != nullptr)
            return false; // the viewport: what lies beyond it scrolls
        if (rect.left() < 0 || rect.right() > parent->width() - 1)
            return true;
        child = parent;
    }
    return false;
}

inline QStringList Find(const QWidget* Top) {
    QStringList faults;
    const auto shown = [Top](const QWidget* w) { return w->isVisibleTo(Top) && w->width() > 0; };
    for (const QLabel* label : Top->findChildren<QLabel*>()) {
        if (!shown(label) || label->text().isEmpty())
            continue;
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                           : label->minimumSizeHint().width() > label->width();
        if (cut)
            faults << QStringLiteral("text cut: ") + Describe(label, label->text());
        else if (OutsideItsParents(label, Top))
            faults << QStringLiteral("past its parent's edge: ") + Describe(label, label->text());
    }
    for (const QAbstractButton* button : Top->findChildren<QAbstractButton*>()) {
        if (!shown(button) || button->text().isEmpty())
            continue;
        if (button->sizeHint().width() > button->width())
            faults << QStringLiteral("text cut: ") + Describe(button, button->text());
        else if (OutsideItsParents(button, Top))
            faults << QStringLiteral("past its parent's edge: ") + Describe(button, button->text());
    }
    for (const QGroupBox* group : Top->findChildren<QGroupBox*>()) {
        if (!shown(group))
            continue;
        // The title, and the least room the group's rows need.
        if (group->minimumSizeHint().width() > group->width())
            faults << QStringLiteral("squeezed: ") + Describe(group, group->title());
        else if (OutsideItsParents(group, Top))
            faults << QStringLiteral("past its parent's edge: ") + Describe(group, group->title());
    }
    for (const QTabBar* bar : Top->findChildren<QTabBar*>()) {
        if (!shown(bar))
            continue;
        // A tab draws its text between paddings and cuts what runs into them.
        const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QRect tab = bar->tabRect(i);
            const QString text = bar->tabText(i);
            if (tab.right() > bar->width() - 1 || tab.left() < 0)
                faults << QStringLiteral("tab scrolled away: ") + Describe(bar, text);
            else if (bar->fontMetrics().size(Qt::TextShowMnemonic, text).width() + padding >
                     tab.width())
                faults << QStringLiteral("tab text cut: ") + Describe(bar, text);
        }
    }
    for (const QAbstractScrollArea* area : Top->findChildren<QAbstractScrollArea*>())
        if (shown(area) && area->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("scrolls sideways: ") + Describe(area, QString());
    return faults;
}

} // namespace layout_faults
