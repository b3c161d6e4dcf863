// Choosers whose items carry an integer value in their item data
// (Qt::UserRole). Forms select and read them by value (application type,
// flow-control number, incentive unit), so the order and presence of the items
// may vary. The value -1 means "none": it is never added and never searched
// for. Every routine accepts a missing box and then does nothing or answers
// its default.
#pragma once

#include <QString>

class QComboBox;
class QWidget;

// Appends the item unless Value is -1. The selection stays as it was, so a
// fresh chooser shows no item until one is selected (SelectFirstItems).
void AddValueItem(QComboBox* Box, const QString& Text, int Value);

// The box has items and 0 <= Index < item count.
bool IsValidItemIndex(const QComboBox* Box, int Index);

// The value of item Index, or Default for an invalid index or an item that
// carries -1 or no value at all.
int ItemValue(const QComboBox* Box, int Index, int Default = -1);

// ItemValue of the selected item: Default while nothing is selected.
int SelectedValue(const QComboBox* Box, int Default = -1);

// The first item carrying Value; -1 when there is none or Value is -1.
int IndexOfValue(const QComboBox* Box, int Value);

// Selects a valid index; true if the selection now equals it. An invalid
// index changes nothing and answers false.
bool SelectIndex(QComboBox* Box, int Index);

// Selects the first item carrying Value; false and no change when no item
// carries it.
bool SelectValue(QComboBox* Box, int Value);

QString ItemText(const QComboBox* Box, int Index, const QString& Default = {});
QString ValueText(const QComboBox* Box, int Value, const QString& Default = {});

// Replaces the text of the first item carrying Value; the selection stays.
// False when no item carries it.
bool SetValueText(QComboBox* Box, int Value, const QString& Text);

// Selects Index in every drop-down list that is a direct child of Control, or
// any descendant when Recursive. Lists too short for Index are left alone.
void SelectFirstItems(QWidget* Control, bool Recursive, int Index);
