/*
 * Implements the value-keyed chooser helpers. Every lookup goes through IsValidItemIndex and
 * ItemValue, IndexOfValue scans the items front to back for the first match, and the selecting and
 * text routines build on IndexOfValue and SelectIndex.
 */
#include "ui/value_chooser.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

constexpr int NoValue = -1;

} // namespace

void AddValueItem(QComboBox* Box, const QString& Text, int Value) {
    if (Box == nullptr || Value == NoValue)
        return;
    if (Box->currentIndex() >= 0) {
        Box->addItem(Text, Value);
        return;
    }
    // QComboBox selects the first item inserted into an empty list; our forms
    // expect an unselected chooser to stay unselected, and nobody should hear
    // about a selection that is taken back at once.
    const QSignalBlocker quiet(Box);
    Box->addItem(Text, Value);
    Box->setCurrentIndex(-1);
}

bool IsValidItemIndex(const QComboBox* Box, int Index) {
    return Box != nullptr && Box->count() > 0 && Index >= 0 && Index < Box->count();
}

int ItemValue(const QComboBox* Box, int Index, int Default) {
    if (!IsValidItemIndex(Box, Index))
        return Default;
    bool ok = false;
    // An item whose data is absent or not an integer fails toInt, so ok stays false and Default is
    // answered, just as for an item carrying -1.
    const int value = Box->itemData(Index).toInt(&ok);
    return ok && value != NoValue ? value : Default;
}

int SelectedValue(const QComboBox* Box, int Default) {
    return Box == nullptr ? Default : ItemValue(Box, Box->currentIndex(), Default);
}

int IndexOfValue(const QComboBox* Box, int Value) {
    if (Box == nullptr || Value == NoValue)
        return -1;
    for (int index = 0; index < Box->count(); ++index) {
        // Passing -1 as the default means an item without a value never equals Value, which is
        // known here not to be -1.
        if (ItemValue(Box, index, NoValue) == Value)
            return index;
    }
    return -1;
}

bool SelectIndex(QComboBox* Box, int Index) {
    if (!IsValidItemIndex(Box, Index))
        return false;
    Box->setCurrentIndex(Index);
    // Compares after setting, so the answer reports the selection the box actually holds.
    return Box->currentIndex() == Index;
}

bool SelectValue(QComboBox* Box, int Value) {
    return SelectIndex(Box, IndexOfValue(Box, Value));
}

QString ItemText(const QComboBox* Box, int Index, const QString& Default) {
    return IsValidItemIndex(Box, Index) ? Box->itemText(Index) : Default;
}

QString ValueText(const QComboBox* Box, int Value, const QString& Default) {
    return ItemText(Box, IndexOfValue(Box, Value), Default);
}

bool SetValueText(QComboBox* Box, int Value, const QString& Text) {
    const int index = IndexOfValue(Box, Value);
    if (index < 0)
        return false;
    const int selected = Box->currentIndex();
    Box->setItemText(index, Text);
    // The selection read before the text change is put back if it moved.
    if (Box->currentIndex() != selected)
        Box->setCurrentIndex(selected);
    return true;
}

void SelectFirstItems(QWidget* Control, bool Recursive, int Index) {
    if (Control == nullptr)
        return;
    const Qt::FindChildOptions depth =
        Recursive ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
    // Each found box goes through SelectIndex, which leaves a box without that index untouched.
    for (QComboBox* box : Control->findChildren<QComboBox*>(QString(), depth))
        SelectIndex(box, Index);
}
