/*
 * Provides tab navigation that skips hidden tabs, and converts bar-separated file filters into
 * QFileDialog's form. Both tab steppers walk the indices outward from the current page and hand
 * each one to ActivateTab. ActivateTab refuses indices that are out of range or hidden, so the
 * first visible tab in that direction wins.
 */
#include "ui/form_routines.h"

#include <QLineEdit>
#include <QPalette>
#include <QTabWidget>

namespace {

bool IsVisibleTab(const QTabWidget* PageControl, int Index) {
    return PageControl != nullptr && Index >= 0 && Index < PageControl->count() &&
           PageControl->isTabVisible(Index);
}

// Activates the first visible tab from the active one in steps of Step.
bool StepToVisibleTab(QTabWidget* PageControl, int Step) {
    // With no current page (index -1) there is no start to step from.
    if (PageControl == nullptr || PageControl->currentIndex() < 0)
        return false;
    // There is no wrap-around: past the first or last tab the loop ends and answers false.
    for (int index = PageControl->currentIndex() + Step; index >= 0 && index < PageControl->count();
         index += Step) {
        if (ActivateTab(PageControl, index))
            return true;
    }
    return false;
}

} // namespace

bool ActivateTab(QTabWidget* PageControl, int Index) {
    if (!IsVisibleTab(PageControl, Index))
        return false;
    PageControl->setCurrentIndex(Index);
    return true;
}

bool SelectPreviousVisibleTab(QTabWidget* PageControl) {
    return StepToVisibleTab(PageControl, -1);
}

bool SelectNextVisibleTab(QTabWidget* PageControl) {
    return StepToVisibleTab(PageControl, +1);
}

QString FileDialogFilter(const QString& Filter) {
    const QStringList parts = Filter.split(u'|');
    QStringList choices;
    // Parts are taken in text-and-patterns pairs. The empty part after a trailing bar, or any
    // unpaired last part, is skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& patterns = parts[i + 1];
        const QString spaced = patterns.split(u';', Qt::SkipEmptyParts).join(u' ');
        if (spaced.isEmpty())
            continue;
        // QFileDialog reads the patterns from the trailing parentheses, which
        // must list them with blanks.
        const QString listed = u'(' + patterns + u')';
        QString choice = description;
        // For example, "Energy Files (*.PRWProj;*.PRW)" ends in "(*.PRWProj;*.PRW)", so it is cut
        // to "Energy Files " and gets "(*.PRWProj *.PRW)" back. A text without that ending keeps
        // its words and gains a blank before the list.
        if (choice.endsWith(listed))
            choice.chop(listed.size());
        else if (!choice.isEmpty())
            choice += u' ';
        choices << choice + u'(' + spaced + u')';
    }
    return choices.join(QStringLiteral(";;"));
}
