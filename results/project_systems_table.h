// The systems of a multi-system project side by side on Step 4: energy,
// money and CO2 saved and the payback of each, sortable by any column so the
// user sees which drives pay first. A double-click opens that system.
#pragma once

#include "app/result_fields.h"

#include <optional>

#include <QWidget>

class AppContext;
class QFontMetrics;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// A column header on two lines split at the blank that makes it narrowest
// ("Number of\nSystems"); a header of one word stays as it is.
QString TwoLineHeader(const QString& Header, const QFontMetrics& Metrics);

class ProjectSystemsTable : public QWidget {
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
        Co2Column,
        ColumnCount
    };

    explicit ProjectSystemsTable(AppContext& App, QWidget* Parent = nullptr);

    // Lists the project's systems anew (done by itself when shown and after
    // each calculation while shown).
    void Refresh();
    QTableView* View() const { return m_view; }
    // The system index of a row as sorted on screen; 0 outside.
    int SystemAt(int Row) const;

signals:
    // A row was double-clicked or activated with the keyboard.
    void SystemActivated(int SystemIndex);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void ScheduleRefresh();
    void FitColumns();

    AppContext& m_app;
    std::optional<ResultFieldsListener> m_listener;
    bool m_refreshPending = false;
    QStandardItemModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_view;
};
