// A small layout engine on widget geometry (all distances in pixels): forms
// hide panels at start-up and whenever the application type changes, and these
// routines close the gaps the hidden panels leave. A control counts as hidden
// when it is explicitly hidden or would not show with its parent; a hidden
// control occupies no space only under LayoutHiddenGivesPlace. Every routine
// accepts missing controls and then does nothing.
#pragma once

#include <QList>

class QWidget;

// Layout flags (a bit set); the estimator form uses both almost everywhere
// and neither on its read-only summary page.
//
// Always place the second control after the first; without it a second
// control that currently lies before the first is placed before it.
inline constexpr int LayoutAlwaysAfter = 2;
// A hidden first control gives its place to the second.
inline constexpr int LayoutHiddenGivesPlace = 4;

// True when the control is hidden for layout purposes.
bool IsHiddenControl(const QWidget* Control);

// Second's top becomes First's bottom plus Gap (First's top when First is
// hidden and LayoutHiddenGivesPlace is set). Without LayoutAlwaysAfter, a
// Second lying above First is put Gap above First's top instead; a hidden
// First giving its place wins over that.
void PlaceBelow(QWidget* First, QWidget* Second, int Gap, int Flags);
// The same horizontally, on left edges and widths.
void PlaceRight(QWidget* First, QWidget* Second, int Gap, int Flags);

// PlaceBelow / PlaceRight on each neighbouring pair in list order, stopping at
// the first missing control.
void StackVertically(const QList<QWidget*>& Controls, int Gap, int Flags);
void StackHorizontally(const QList<QWidget*>& Controls, int Gap, int Flags);

// Each control goes to the previous one's top and right of it; one that then
// sticks out of its parent's width starts a new row: left position Gap, RowGap
// below the previous control.
void FlowRight(const QList<QWidget*>& Controls, int Gap, int Flags, int RowGap);

// The panel's height becomes Margin plus the largest bottom edge of its
// visible children; unchanged without any.
void FitPanelHeight(QWidget* Panel, int Margin);

// FitPanelHeight without counting Frame (a shape drawn around the children),
// then Frame gets the panel's height and is shown.
void FitPanelWithFrame(QWidget* Panel, int Margin, QWidget* Frame);

// Width := parent width minus the panel's left (taken as at least 0) minus
// Margin, when that is positive and different. With LayoutAlwaysAfter and a
// minimum width, the panel shows only while the new width reaches the minimum.
void StretchToRight(QWidget* Panel, int Margin, int Flags);
// The same for the height against the parent's height.
void StretchToBottom(QWidget* Image, int Margin, int Flags);
