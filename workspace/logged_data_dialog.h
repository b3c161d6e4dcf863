// "Import logged data...": a measured log (CSV) of flow, speed, frequency or
// power turned into the ten duty-cycle points and the operating hours per
// year. The user picks the file, the time and value columns, the unit, the
// full value, the off threshold and, when the one found is wrong, the date
// format; the dialog shows the first rows, the binned time and the points.
// A large file is read on a worker thread with progress and Cancel.
#pragma once

#include "storage/logged_data_file.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <memory>
#include <string>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
class LoggedHistogram;

// What "Use" hands to the system editor.
struct LoggedDataResult {
    std::array<int, FlowPointCount> FlowPercent{};
    std::array<int, FlowPointCount> FlowTime{};
    int HoursPerYear = 0;
    std::string Summary; // file, period and counts, kept with the system
};

class LoggedDataDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoggedDataDialog(QWidget* Parent = nullptr);
    ~LoggedDataDialog() override;

    // The system's static share (0..0.9) that speed and frequency are turned into flow with.
    void SetStaticShare(double Share);
    // Opens a file as if it were chosen with "Browse...".
    void SetFile(const QString& FileName);

    // True when a log is read and binned and something ran: "Use" is offered.
    bool HasResult() const;
    bool IsReading() const;
    LoggedDataResult Result() const;
    const LoggedImport& Import() const { return m_import; }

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
    void StopReading();
    void ReadingDone(bool Ok, const LoggedDataError& Error);
    void Rebin();
    void ShowResult();
    void ShowError(const QString& Text);
    void UnitChanged();

    LoggedImport m_import;
    bool m_read = false; // m_import holds the rows of the chosen columns
    double m_staticShare = 0;
    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    int m_generation = 0;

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
