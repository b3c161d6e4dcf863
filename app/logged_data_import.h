// Importing a measured log into a system's duty cycle, as "Import logged
// data..." does it: the file's first rows with the time column, the value
// column and the date format found in them; the chosen columns read on a
// worker thread with progress and a way to stop; the rows sorted and binned
// into the ten flow points with the chosen unit, full value, off threshold and
// the system's static share. What keeps a log from being used is told as a
// sentence for the user. The dialog shows this state and forwards the user's
// choices; nothing here needs a widget.
#pragma once

#include "storage/logged_data_file.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

class QThread;

// What "Use" hands to the system editor.
struct LoggedDataResult {
    std::array<int, FlowPointCount> flowPercent{};
    std::array<int, FlowPointCount> flowTime{};
    int hoursPerYear = 0;
    std::string summary; // file, period and counts, kept with the system
};

class LoggedDataImport : public QObject {
    Q_OBJECT

public:
    explicit LoggedDataImport(QObject* parent = nullptr);
    // Stops a read under way and waits for its thread; signals nothing.
    ~LoggedDataImport() override;

    // How a date format looks, for a chooser: "ISO 8601 (2026-03-01 14:15)".
    static QString dateFormatDescription(LoggedDateFormat format);

    // Stops a read under way, forgets what was read and looks at the file's
    // first rows: it chooses the first time column, the first value column
    // after it and the date format that reads the most of the time column.
    // False, with failed(), when the file cannot be opened or holds no row.
    bool open(const QString& fileName);
    const LoggedDataLayout& layout() const { return m_import.Layout; }
    int timeColumn() const { return m_import.TimeColumn; }
    int valueColumn() const { return m_import.ValueColumn; }
    LoggedDateFormat dateFormat() const { return m_import.Format; }
    // The date format the time column's first rows read with; nothing when
    // none of them reads.
    std::optional<LoggedDateFormat> foundDateFormat() const { return m_foundFormat; }

    // Reads every row of these columns in this date format on a worker
    // thread. A read under way is stopped first; whatever it still sends is
    // dropped. readingStarted(), then readProgress() now and then, then
    // readingStopped() and readFinished() with binned() or failed().
    void read(int timeColumn, int valueColumn, LoggedDateFormat format);
    // Stops a read under way without a word; its rows are not taken.
    void stopReading();
    // The user's stop: as stopReading(), and failed() says how to go on.
    void cancelReading();
    bool isReading() const { return m_worker != nullptr; }
    // The rows of the chosen columns are read, sorted and can be binned.
    bool isRead() const { return m_read; }

    // The binning choices; each change bins the rows again.
    const LoggedBinning& binning() const { return m_import.Binning; }
    // Sets the full value to the unit's own as well: 60 Hz at full speed for
    // frequency, none for the others (power needs the user's).
    void setUnit(LoggedUnit unit);
    void setFullValue(double value);
    void setOffPercent(double percent);
    // The system's static share (0..0.9) that speed and frequency are turned
    // into flow with.
    void setStaticShare(double share);
    // Frequency and power need a full value, flow and speed none.
    bool fullValueNeeded() const;

    // The ten points and the hours of the last binning (all 0 when refused).
    const LoggedDutyCycle& dutyCycle() const { return m_import.Result; }
    // "75.0 h logged: 60.0 h operating, ... 8 samples, 0 rows skipped, ...".
    QString countsText() const;
    // What was read: its first and last time, the first row skipped, and
    // whether nothing ran; empty before a read.
    QString periodText() const;
    // The message of the last failed(); empty again once a file opens, a read
    // starts or the rows are binned.
    const QString& errorText() const { return m_error; }

    // True when a log is read and binned and something ran.
    bool hasResult() const;
    // The points, hours and summary when hasResult(), else empty.
    LoggedDataResult result() const;
    const LoggedImport& state() const { return m_import; }

signals:
    void readingStarted();
    void readProgress(qint64 done, qint64 total);
    // The worker thread is gone (the read ended or was stopped).
    void readingStopped();
    // A read came to an end by itself: its rows were taken or it was refused.
    void readFinished();
    // The rows were binned again; a binning the choices refuse leaves all
    // points at 0 and is followed by failed().
    void binned();
    void failed(const QString& text);

private:
    struct WorkerRead;

    bool stopWorker();
    void takeRead(WorkerRead& read);
    void rebin();
    void fail(const QString& text);

    LoggedImport m_import;
    std::optional<LoggedDateFormat> m_foundFormat;
    bool m_read = false; // m_import holds the sorted rows of the chosen columns
    QString m_error;
    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    // Counts the reads started and stopped: a result or progress of another
    // count than the present one belongs to a read no longer wanted.
    int m_generation = 0;
};
