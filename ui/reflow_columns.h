// Blocks of a form side by side while the width holds them, and in fewer,
// longer columns when it does not: of the arrangements given, the first whose
// columns fit the width shows; the last shows whatever the width. The panel
// asks no more width than its last arrangement needs, so a scroll area around
// it scrolls down rather than sideways.
#pragma once

#include <QWidget>

#include <cstddef>
#include <vector>

class QHBoxLayout;

class ReflowColumns : public QWidget {
    Q_OBJECT

public:
    // Columns left to right, each the indexes of its blocks top down.
    using Arrangement = std::vector<std::vector<int>>;

    explicit ReflowColumns(QWidget* Parent = nullptr);

    // Adds a block and answers its index; a column with a stretching block
    // takes the width the others leave.
    int AddBlock(QWidget* Block, int Stretch = 0);
    // Every block appears in every arrangement once.
    void SetArrangements(std::vector<Arrangement> Arrangements);
    // The index of the arrangement shown.
    std::size_t Shown() const { return m_shown; }
    // The width an arrangement's columns need, margins and spacing included.
    int NeededWidth(const Arrangement& Columns) const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void Reflow();
    void Arrange(std::size_t Index);

    QHBoxLayout* m_layout;
    std::vector<QWidget*> m_blocks;
    std::vector<int> m_stretch;
    std::vector<Arrangement> m_arrangements;
    std::size_t m_shown = 0;
};
