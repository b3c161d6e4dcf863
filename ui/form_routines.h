// Routines shared by the program's forms (the estimator form, the program
// setup dialog, the formula calculators, the main window). A form includes
// this one header for all of them. Every routine accepts a missing control and
// then does nothing or answers its default.
#pragma once

#include "ui/key_filter.h"
#include "ui/key_set.h"
#include "ui/value_chooser.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QTabWidget;
class QWidget;

// Tabs ---------------------------------------------------------------------

// False for an invalid index or a hidden tab; otherwise makes that page
// active and answers true.
bool ActivateTab(QTabWidget* PageControl, int Index);

// Activate the nearest page before / after the active one whose tab is
// visible; nothing (and false) when there is none.
bool SelectPreviousVisibleTab(QTabWidget* PageControl);
bool SelectNextVisibleTab(QTabWidget* PageControl);

// File dialogs -------------------------------------------------------------

// A filter in the bar form "Energy Files (*.PRWProj;*.PRW)|*.PRWProj;*.PRW|"
// (text, bar, patterns, bar; several choices one after another) in
// QFileDialog's form, one choice per ";;": "Energy Files (*.PRWProj *.PRW)".
// Choices without a pattern are left out.
QString FileDialogFilter(const QString& Filter);
