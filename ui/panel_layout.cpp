/*
 * Positions and sizes child widgets by hand, relative to their neighbours and their parent.
 * PlaceBelow and PlaceRight share PlaceAfter, given accessors for one axis. The stack and flow
 * routines apply these pairwise down a list, so each control's place depends on the one before it
 * having been placed already. The fitting routines size a panel to its shown children, and the
 * stretch routines size it to its parent's far edge. Null panels and controls are ignored, and a
 * list stops at its first null entry.
 */
#include "ui/panel_layout.h"

#include <QWidget>

#include <algorithm>

namespace {

bool HasFlag(int Flags, int Flag) {
    return (Flags & Flag) != 0;
}

// The place of Second along one axis after First; Start and Length read the
// start and the extent of a control on that axis.
template <typename StartOf, typename LengthOf>
int PlaceAfter(const QWidget* First, const QWidget* Second, int Gap, int Flags, StartOf Start,
               LengthOf Length) {
    // A hidden First gives up its place: Second takes First's own start, as if First were not
    // there.
    if (HasFlag(Flags, LayoutHiddenGivesPlace) && IsHiddenControl(First))
        return Start(First);
    // A Second that already lies before First is placed before it, unless LayoutAlwaysAfter is
    // set. For example, First at 100 with Gap 8 puts a Second of height 30 at 62; otherwise a
    // First of height 40 puts Second at 148.
    if (!HasFlag(Flags, LayoutAlwaysAfter) && Start(Second) < Start(First))
        return Start(First) - Gap - Length(Second);
    return Start(First) + Length(First) + Gap;
}

// Width or height of the panel after stretching it to its parent's edge, less
// Margin; flag 2 with a minimum shows the panel only while it reaches it.
void Stretch(QWidget* Panel, int Margin, int Flags, Qt::Orientation Along) {
    if (Panel == nullptr || Panel->parentWidget() == nullptr)
        return;
    const bool horizontal = Along == Qt::Horizontal;
    const QWidget* parent = Panel->parentWidget();
    // A negative position counts as 0, so a panel hanging over the near edge still ends Margin
    // short of the far one. For example, parent width 400, x 50 and Margin 10 give 340.
    const int start = std::max(0, horizontal ? Panel->x() : Panel->y());
    const int length = (horizontal ? parent->width() : parent->height()) - start - Margin;
    const int minimum = horizontal ? Panel->minimumWidth() : Panel->minimumHeight();
    // Visibility follows the available room even when the size is then left alone, as it is for a
    // length of zero or less.
    if (HasFlag(Flags, LayoutAlwaysAfter) && minimum > 0)
        Panel->setVisible(length >= minimum);
    const int current = horizontal ? Panel->width() : Panel->height();
    // A parent too small for any length leaves the panel's size alone rather than shrinking it to
    // nothing.
    if (length <= 0 || length == current)
        return;
    if (horizontal)
        Panel->resize(length, Panel->height());
    else
        Panel->resize(Panel->width(), length);
}

} // namespace

bool IsHiddenControl(const QWidget* Control) {
    if (Control == nullptr)
        return true;
    const QWidget* parent = Control->parentWidget();
    // Visibility is judged relative to the parent, so a control still counts as shown on a page
    // that is itself hidden.
    return Control->isHidden() || (parent != nullptr && !Control->isVisibleTo(parent));
}

void PlaceBelow(QWidget* First, QWidget* Second, int Gap, int Flags) {
    if (First == nullptr || Second == nullptr)
        return;
    const int top = PlaceAfter(
        First, Second, Gap, Flags, [](const QWidget* w) { return w->y(); },
        [](const QWidget* w) { return w->height(); });
    Second->move(Second->x(), top);
}

void PlaceRight(QWidget* First, QWidget* Second, int Gap, int Flags) {
    if (First == nullptr || Second == nullptr)
        return;
    const int left = PlaceAfter(
        First, Second, Gap, Flags, [](const QWidget* w) { return w->x(); },
        [](const QWidget* w) { return w->width(); });
    Second->move(left, Second->y());
}

void StackVertically(const QList<QWidget*>& Controls, int Gap, int Flags) {
    for (qsizetype i = 1; i < Controls.size(); ++i) {
        // A null entry ends the stack, and the controls after it keep their places.
        if (Controls[i - 1] == nullptr || Controls[i] == nullptr)
            return;
        PlaceBelow(Controls[i - 1], Controls[i], Gap, Flags);
    }
}

void StackHorizontally(const QList<QWidget*>& Controls, int Gap, int Flags) {
    for (qsizetype i = 1; i < Controls.size(); ++i) {
        if (Controls[i - 1] == nullptr || Controls[i] == nullptr)
            return;
        PlaceRight(Controls[i - 1], Controls[i], Gap, Flags);
    }
}

void FlowRight(const QList<QWidget*>& Controls, int Gap, int Flags, int RowGap) {
    for (qsizetype i = 1; i < Controls.size(); ++i) {
        QWidget* previous = Controls[i - 1];
        QWidget* control = Controls[i];
        if (previous == nullptr || control == nullptr)
            return;
        // The control first takes the previous control's top, so a row shares one top edge. If the
        // placed control then runs past the parent's right edge, it starts a new row at x Gap,
        // RowGap below the previous control.
        control->move(control->x(), previous->y());
        PlaceRight(previous, control, Gap, Flags);
        const QWidget* parent = control->parentWidget();
        if (parent != nullptr && control->x() + control->width() > parent->width()) {
            control->move(Gap, control->y());
            PlaceBelow(previous, control, RowGap, Flags);
        }
    }
}

void FitPanelHeight(QWidget* Panel, int Margin) {
    if (Panel == nullptr)
        return;
    bool found = false;
    int bottom = 0;
    // Only direct children count. The panel's height becomes Margin plus the lowest bottom edge
    // among them, and with no shown child it keeps its height.
    for (const QWidget* child :
         Panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || IsHiddenControl(child))
            continue;
        bottom =
            found ? std::max(bottom, child->y() + child->height()) : child->y() + child->height();
        found = true;
    }
    if (found)
        Panel->resize(Panel->width(), Margin + bottom);
}

void FitPanelWithFrame(QWidget* Panel, int Margin, QWidget* Frame) {
    if (Panel == nullptr)
        return;
    // Hiding the frame first keeps it out of the fit when it is one of the panel's children, since
    // hidden children are skipped. It then gets the panel's new height and is shown again, even if
    // it was hidden before.
    if (Frame != nullptr)
        Frame->hide();
    FitPanelHeight(Panel, Margin);
    if (Frame != nullptr) {
        Frame->resize(Frame->width(), Panel->height());
        Frame->show();
    }
}

void StretchToRight(QWidget* Panel, int Margin, int Flags) {
    Stretch(Panel, Margin, Flags, Qt::Horizontal);
}

void StretchToBottom(QWidget* Image, int Margin, int Flags) {
    Stretch(Image, Margin, Flags, Qt::Vertical);
}
