// "Import logged data...": a measured log (CSV) of flow, speed, frequency or
// power turned into the ten duty-cycle points and the operating hours per
// year. The user picks the file, the time and value columns, the unit, the
// full value, the off threshold and, when the one found is wrong, the date
// format; the dialog shows the first rows, the binned time and the points.
// LoggedDataImport does the reading (a large file on a worker thread) and the
// binning; the dialog forwards the choices to it and shows its progress,
// results and messages.
#pragma once

#include "app/logged_data_import.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class LoggedHistogram;

class LoggedDataDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoggedDataDialog(QWidget* Parent = nullptr);

    // The system's static share (0..0.9) that speed and frequency are turned into flow with.
    void SetStaticShare(double Share);
    // Opens a file as if it were chosen with "Browse...".
    void SetFile(const QString& FileName);

    // True when a log is read and binned and something ran: "Use" is offered.
    bool HasResult() const;
    bool IsReading() const;
    LoggedDataResult Result() const;
    // The file, its columns, the rows read and the binning.
    const LoggedDataImport& Import() const { return *m_import; }

    QComboBox* TimeColumn() const { return m_timeColumn; }
    QComboBox* ValueColumn() const { return m_valueColumn; }
    QComboBox* Unit() const { return m_unit; }
    QDoubleSpinBox* FullValue() const { return m_full; }
    QDoubleSpinBox* OffThreshold() const { return m_off; }
    QComboBox* DateFormat() const { return m_dateFormat; }
    QPushButton* UseButton() const { return m_use; }
    QLabel* Status() const { return m_status; }

signals:
    void ReadFinished();

private:
    void Browse();
    void ShowLayout();
    void StartReading();
    void ShowReading(bool Reading);
    void ShowResult();
    void ShowError(const QString& Text);
    void UnitChanged();

    LoggedDataImport* m_import = nullptr;

    QLineEdit* m_file = nullptr;
    QTableWidget* m_preview = nullptr;
    QComboBox* m_timeColumn = nullptr;
    QComboBox* m_valueColumn = nullptr;
    QComboBox* m_unit = nullptr;
    QDoubleSpinBox* m_full = nullptr;
    QLabel* m_fullUnit = nullptr;
    QDoubleSpinBox* m_off = nullptr;
    QComboBox* m_dateFormat = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancelReading = nullptr;
    LoggedHistogram* m_histogram = nullptr;
    QTableWidget* m_points = nullptr;
    QLabel* m_hours = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_use = nullptr;
};
