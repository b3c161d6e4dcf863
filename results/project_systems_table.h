// The systems of a multi-system project side by side on Step 4: energy,
// money and CO2 saved, the payback and the life-cycle figures of each,
// sortable by any column so the user sees which drives pay first. A
// double-click opens that system.
#pragma once

#include "app/result_tables.h"
#include "app/shown_results.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <optional>
#include <vector>

class AppContext;
class QFontMetrics;
class QStyledItemDelegate;
class QTableView;

// A column header on up to maxLines lines, split at the blanks that make it
// narrowest ("Number of\nSystems" on two); more lines only where they make it
// narrower, and a header of one word stays as it is.
QString narrowHeader(const QString& header, const QFontMetrics& metrics, int maxLines);

// The rows of the project table as the table shows them: texts as the
// system calculation writes them, and the numbers behind them to sort by.
class ProjectTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        SystemColumn,
        TypeColumn,
        FlowControlColumn,
        MotorPowerColumn,
        SystemsColumn,
        EnergyColumn,
        SavingsColumn,
        PaybackColumn,
        NpvColumn,
        IrrColumn,
        DiscountedPaybackColumn,
        SirColumn,
        Co2Column,
        // Only while some system has static head.
        StaticHeadSavingsColumn,
        StaticHeadPaybackColumn,
        ColumnCount
    };
    enum Role {
        // The number a cell is sorted by (a text column: its text); none for
        // a figure that does not exist ("Never", "none").
        SortRole = Qt::UserRole + 1,
        // The system index of the row.
        SystemRole,
    };

    explicit ProjectTableModel(QObject* parent = nullptr);

    void setTable(ProjectTable shown);
    const ProjectTable& table() const { return m_table; }
    // The font the headers are drawn in: it decides where a header breaks.
    void setHeaderFont(const QFont& font);
    // Headers on up to this many lines (2 unless set).
    void setHeaderLines(int lines);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The short header on one or two lines; its tool tip names the column in full.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariant displayText(const ProjectTableRow& row, int column) const;
    QVariant sortValue(const ProjectTableRow& row, int column) const;
    // Measures the headers anew: the view asks for them on every paint.
    void updateHeaders();

    ProjectTable m_table;
    QFont m_headerFont;
    int m_headerLines = 2;
    std::vector<QString> m_headerNames; // in full, the tool tips
    std::vector<QString> m_headerTexts; // short, on up to m_headerLines lines
};

// Sorts the project table by the numbers behind its texts; a figure that does
// not exist stays below all others whichever way the column is sorted.
class ProjectTableSortModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

class ProjectSystemsTable : public QWidget {
    Q_OBJECT

public:
    explicit ProjectSystemsTable(AppContext& App, QWidget* Parent = nullptr);

    // Lists the project's systems anew (done by itself when shown and after
    // each calculation while shown).
    void Refresh();
    QTableView* View() const { return m_view; }
    const ProjectTableModel& model() const { return *m_model; }
    // The system index of a row as sorted on screen; 0 outside.
    int SystemAt(int Row) const;
    // The table as shown, rows in the order on screen, as spreadsheet cells.
    std::string shownTsv() const;

signals:
    // A row was double-clicked or activated with the keyboard.
    void SystemActivated(int SystemIndex);

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ScheduleRefresh();
    void FitColumns();

    AppContext& m_app;
    std::optional<ShownResultsListener> m_listener;
    bool m_refreshPending = false;
    bool m_fitPending = false;
    ProjectTableModel* m_model;
    ProjectTableSortModel* m_sorted;
    QTableView* m_view;
    QStyledItemDelegate* m_cells;
};
