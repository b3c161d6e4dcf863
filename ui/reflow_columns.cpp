/*
 * Shows a set of blocks in one of several given column arrangements, choosing on each resize, show
 * and layout request the first arrangement whose columns fit the current width and falling back to
 * the last. AddBlock keeps blocks and their stretch factors in parallel vectors, and their
 * positions are the indexes that arrangements name. SetArrangements shows arrangement 0 at once,
 * so the blocks it names must already be added. Reflow calls Arrange only when the chosen index
 * differs from m_shown.
 */
#include "ui/reflow_columns.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

ReflowColumns::ReflowColumns(QWidget* Parent) : QWidget(Parent), m_layout(new QHBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The least size is that of the narrowest arrangement (minimumSizeHint),
    // not that of the one shown.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
}

int ReflowColumns::AddBlock(QWidget* Block, int Stretch) {
    // Reparenting keeps the block owned by the panel whichever arrangement currently holds it.
    Block->setParent(this);
    m_blocks.push_back(Block);
    m_stretch.push_back(Stretch);
    return static_cast<int>(m_blocks.size()) - 1;
}

void ReflowColumns::SetArrangements(std::vector<Arrangement> Arrangements) {
    m_arrangements = std::move(Arrangements);
    Arrange(0);
}

// Each column counts its widest visible block, taking the larger of minimumSizeHint and
// minimumWidth; a column whose blocks are all hidden adds neither width nor spacing. Example:
// widest widths 200, 0 and 150 with spacing 6 give 350 + 1 × 6 = 356, plus the margins, which the
// constructor sets to 0.
int ReflowColumns::NeededWidth(const Arrangement& Columns) const {
    int width = 0;
    int shown = 0;
    for (const std::vector<int>& column : Columns) {
        int widest = 0;
        for (int block : column) {
            const QWidget* widget = m_blocks[static_cast<std::size_t>(block)];
            if (!widget->isHidden())
                widest = std::max(
                    widest, std::max(widget->minimumSizeHint().width(), widget->minimumWidth()));
        }
        if (widest > 0) {
            width += widest;
            ++shown;
        }
    }
    const QMargins margins = m_layout->contentsMargins();
    return width + std::max(0, shown - 1) * m_layout->spacing() + margins.left() + margins.right();
}

QSize ReflowColumns::minimumSizeHint() const {
    if (m_arrangements.empty())
        return QWidget::minimumSizeHint();
    // The width is the last arrangement's, while the height is that of the arrangement currently
    // in the layout.
    return {NeededWidth(m_arrangements.back()), m_layout->minimumSize().height()};
}

void ReflowColumns::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    Reflow();
}

// Blocks filled while the panel was hidden asked for no layout of it.
void ReflowColumns::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    Reflow();
}

// A block whose texts grew may need another arrangement at the same width.
bool ReflowColumns::event(QEvent* Event) {
    const bool handled = QWidget::event(Event);
    if (Event->type() == QEvent::LayoutRequest)
        Reflow();
    return handled;
}

void ReflowColumns::Reflow() {
    if (m_arrangements.empty())
        return;
    // Arrangements before the last are tried in order; if none fits, fitting stays at the last
    // index.
    std::size_t fitting = m_arrangements.size() - 1;
    for (std::size_t i = 0; i < fitting; ++i)
        if (NeededWidth(m_arrangements[i]) <= width()) {
            fitting = i;
            break;
        }
    if (fitting != m_shown) {
        Arrange(fitting);
        updateGeometry(); // the height needed changes with the columns
    }
}

void ReflowColumns::Arrange(std::size_t Index) {
    // The blocks stay children of the panel; only the columns holding them go.
    while (QLayoutItem* column = m_layout->takeAt(0)) {
        if (QLayout* blocks = column->layout())
            while (QLayoutItem* item = blocks->takeAt(0))
                delete item;
        delete column;
    }
    m_shown = Index;
    bool stretched = false;
    for (const std::vector<int>& blocks : m_arrangements[Index]) {
        auto* column = new QVBoxLayout;
        int stretch = 0;
        for (int block : blocks) {
            column->addWidget(m_blocks[static_cast<std::size_t>(block)]);
            stretch = std::max(stretch, m_stretch[static_cast<std::size_t>(block)]);
        }
        // The trailing stretch keeps each column's blocks at its top.
        column->addStretch();
        m_layout->addLayout(column, stretch);
        stretched = stretched || stretch > 0;
    }
    // When no column stretches, this stretch keeps the columns packed to the left.
    if (!stretched)
        m_layout->addStretch();
}
