/*
 * Runs a logged-data import in stages. open inspects the file and picks the columns and date
 * format. read starts a worker thread on a copy of the import settings; the worker reads and sorts
 * the rows and posts progress and its result back as queued calls. takeRead stores the rows, and
 * rebin turns them into a duty cycle again whenever a binning choice changes. A generation
 * counter, raised at each start and stop, makes late posts from a dropped worker do nothing. Every
 * failure goes through fail, which keeps the text and emits failed.
 */
#include "app/logged_data_import.h"

#include <QThread>

#include <algorithm>
#include <utility>

// The worker's outcome. It is held by a shared pointer in both the thread and the posted
// completion call, so it lives until the last of them is done.
struct LoggedDataImport::WorkerRead {
    LoggedDataRead read;
    LoggedDataError error;
    std::int64_t duplicateRows = 0;
    bool ok = false;
};

namespace {

// A message of the reader as a sentence of its own.
QString sentence(const std::string& message) {
    // The first letter is capitalised and a full stop added; an empty message gives ".".
    QString text = QString::fromStdString(message);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

QString rowSentence(const LoggedDataError& error) {
    // A row number of 0 or less adds no prefix; row 12 gives "Row 12: " in front of the sentence.
    const QString row = error.Row > 0 ? QStringLiteral("Row %1: ").arg(error.Row) : QString();
    return row + sentence(error.Message);
}

} // namespace

LoggedDataImport::LoggedDataImport(QObject* parent) : QObject(parent) {
    setUnit(LoggedUnit::Flow);
}

LoggedDataImport::~LoggedDataImport() {
    stopWorker();
}

QString LoggedDataImport::dateFormatDescription(LoggedDateFormat format) {
    return QString::fromLatin1(LoggedDateFormatDescription(format));
}

bool LoggedDataImport::open(const QString& fileName) {
    stopReading();
    m_read = false;
    m_error.clear();
    // The binning choices (unit, full value, threshold, share) survive a new file; everything else
    // is reset.
    const LoggedBinning binning = m_import.Binning;
    m_import = LoggedImport();
    m_import.Binning = binning;
    m_import.FileName = fileName.toStdString();
    m_foundFormat.reset();
    LoggedDataError error;
    if (!InspectLoggedData(m_import.FileName, m_import.Layout, error)) {
        // The layout is emptied on failure, so a later read() returns at once on the empty
        // ColumnNames.
        m_import.Layout = LoggedDataLayout();
        fail(QStringLiteral("The file ") + QString::fromStdString(error.Message) + '.');
        return false;
    }
    const LoggedDataLayout& layout = m_import.Layout;
    const int columns = static_cast<int>(layout.ColumnNames.size());
    // Without a time column, column 0 is used. The value column falls back to the one after the
    // time column, capped at the last. With a single column both are 0, which read() refuses.
    const int time = FirstLoggedTimeColumn(layout).value_or(0);
    m_import.TimeColumn = time;
    m_import.ValueColumn =
        FirstLoggedValueColumn(layout, time).value_or(std::min(time + 1, columns - 1));
    m_foundFormat = SniffLoggedDateFormat(layout, time);
    // When sniffing finds no format, ISO is used for reading, while foundDateFormat still reports
    // none.
    m_import.Format = m_foundFormat.value_or(LoggedDateFormat::Iso);
    return true;
}

void LoggedDataImport::read(int timeColumn, int valueColumn, LoggedDateFormat format) {
    stopReading();
    m_read = false;
    if (m_import.Layout.ColumnNames.empty())
        return;
    // Negative column numbers are clamped to 0.
    m_import.TimeColumn = std::max(0, timeColumn);
    m_import.ValueColumn = std::max(0, valueColumn);
    m_import.Format = format;
    if (m_import.TimeColumn == m_import.ValueColumn) {
        fail(QStringLiteral("Choose a value column other than the time column."));
        return;
    }

    m_error.clear();
    // The worker and everything it posts remember this generation, and the posted calls compare it
    // with m_generation.
    const int generation = ++m_generation;
    // Each read gets a new cancel flag, so the flag already set for a stopped read cannot stop
    // this one.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<WorkerRead>();
    const LoggedImport input = m_import; // the worker's own copy of file, layout and columns
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    m_worker = QThread::create([this, input, cancel, result, generation] {
        // Posted to this object's thread: the destructor joins the worker
        // before the object goes, and what is still posted goes with it.
        const LoggedDataProgress progress = [this, cancel, generation](std::int64_t done,
                                                                       std::int64_t total) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, done, total] {
                    if (generation == m_generation)
                        emit readProgress(done, total);
                },
                Qt::QueuedConnection);
            // The progress callback answers false once stopWorker has set the shared flag.
            return !cancel->load();
        };
        result->ok =
            ReadLoggedData(input.FileName, input.Layout, input.TimeColumn, input.ValueColumn,
                           input.Format, result->read, result->error, progress);
        // Sorting runs only for a read that succeeded and was not cancelled, so duplicateRows
        // stays 0 otherwise.
        if (result->ok && !result->read.Cancelled)
            result->duplicateRows = SortLoggedSamples(result->read.Samples);
        // The result is handed back on this object's thread; a stop or a newer read in the
        // meantime raised m_generation, so the result is dropped.
        QMetaObject::invokeMethod(
            this,
            [this, result, generation] {
                if (generation == m_generation)
                    takeRead(*result);
            },
            Qt::QueuedConnection);
    });
    // readingStarted is emitted before the thread starts, so listeners see it before any progress.
    emit readingStarted();
    m_worker->start();
}

bool LoggedDataImport::stopWorker() {
    if (m_worker == nullptr)
        return false;
    ++m_generation; // what the stopped read still sends is dropped
    m_cancel->store(true);
    // wait blocks until the worker returns, and only then may the QThread be deleted.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    return true;
}

void LoggedDataImport::stopReading() {
    // readingStopped is emitted only when there was a worker to stop.
    if (stopWorker())
        emit readingStopped();
}

void LoggedDataImport::cancelReading() {
    stopReading();
    fail(QStringLiteral("Reading was stopped; choose the file again to read it."));
}

void LoggedDataImport::takeRead(WorkerRead& read) {
    m_import.Read = std::move(read.read);
    m_import.DuplicateRows = read.duplicateRows;
    // By now the worker has posted its last call. stopReading joins and deletes the thread and
    // emits readingStopped before readFinished.
    stopReading();
    if (!read.ok) {
        fail(rowSentence(read.error));
    } else if (m_import.Read.Cancelled) {
        fail(QStringLiteral("Reading was stopped."));
    } else if (const std::optional<LoggedDataError> few = CheckEnoughRows(m_import)) {
        fail(rowSentence(*few));
    } else {
        m_read = true;
        // m_read must be true before rebin, which returns early otherwise.
        rebin();
    }
    emit readFinished();
}

bool LoggedDataImport::fullValueNeeded() const {
    const LoggedUnit unit = m_import.Binning.Unit;
    return unit == LoggedUnit::Frequency || unit == LoggedUnit::Power;
}

void LoggedDataImport::setUnit(LoggedUnit unit) {
    m_import.Binning.Unit = unit;
    // Only frequency gets a default full value; power keeps 0, so rebin refuses it until the user
    // enters one.
    m_import.Binning.FullValue = unit == LoggedUnit::Frequency ? DefaultFullFrequencyHz : 0;
    rebin();
}

void LoggedDataImport::setFullValue(double value) {
    m_import.Binning.FullValue = value;
    rebin();
}

void LoggedDataImport::setOffPercent(double percent) {
    m_import.Binning.OffPercent = percent;
    rebin();
}

void LoggedDataImport::setStaticShare(double share) {
    m_import.Binning.StaticShare = share;
    rebin();
}

void LoggedDataImport::rebin() {
    // Before a successful read, the setters only store the choices.
    if (!m_read)
        return;
    const LoggedBinning& b = m_import.Binning;
    if (const std::optional<std::string> refused = CheckLoggedBinning(b)) {
        // A refused binning clears the duty cycle and emits binned before failed, so the view
        // shows zeros with the message.
        m_import.Result = LoggedDutyCycle();
        emit binned();
        // Power without a full value gets its own message; other refusals use the checker's text
        // as a sentence.
        fail(b.Unit == LoggedUnit::Power && b.FullValue <= 0
                 ? QStringLiteral("Enter the electrical power at full flow.")
                 : sentence(*refused));
        return;
    }
    m_error.clear();
    m_import.Result = BinLoggedSamples(m_import.Read.Samples, b);
    emit binned();
}

void LoggedDataImport::fail(const QString& text) {
    m_error = text;
    emit failed(text);
}

bool LoggedDataImport::hasResult() const {
    // There is a result only when the rows are read, no read is running, the checker refuses
    // nothing and some hours ran.
    return m_read && !isReading() && !CheckLoggedBinning(m_import.Binning) &&
           m_import.Result.HoursOperating > 0;
}

LoggedDataResult LoggedDataImport::result() const {
    LoggedDataResult result;
    if (!hasResult())
        return result;
    result.flowPercent = m_import.Result.FlowPercent;
    result.flowTime = m_import.Result.FlowTime;
    result.hoursPerYear = m_import.Result.OperatingHoursPerYear;
    result.summary = LoggedImportSummary(m_import);
    return result;
}

QString LoggedDataImport::countsText() const {
    const LoggedDutyCycle& r = m_import.Result;
    // The hours are shown with one decimal, as in "75.0 h"; the counts are shown as whole numbers.
    return QStringLiteral("%1 h logged: %2 h operating, %3 h off, %4 h missing. "
                          "%5 samples, %6 rows skipped, %7 duplicate, %8 clipped.")
        .arg(r.HoursLogged, 0, 'f', 1)
        .arg(r.HoursOperating, 0, 'f', 1)
        .arg(r.HoursOff, 0, 'f', 1)
        .arg(r.HoursMissing, 0, 'f', 1)
        .arg(r.Samples)
        .arg(m_import.Read.SkippedRows)
        .arg(m_import.DuplicateRows)
        .arg(r.ClippedSamples);
}

QString LoggedDataImport::periodText() const {
    const std::vector<LoggedSample>& samples = m_import.Read.Samples;
    if (!m_read || samples.empty())
        return QString();
    QString text = QStringLiteral("%1 to %2.")
                       .arg(QString::fromStdString(LoggedTimeText(samples.front().TimeMs)),
                            QString::fromStdString(LoggedTimeText(samples.back().TimeMs)));
    if (m_import.Read.SkippedRows > 0)
        text += QStringLiteral(" First row skipped: row %1, %2.")
                    .arg(m_import.Read.FirstSkippedRow)
                    .arg(QString::fromStdString(m_import.Read.FirstSkippedReason));
    // The note is added only when the operating hours are exactly zero.
    if (m_import.Result.HoursOperating == 0)
        text += QStringLiteral(" Nothing ran above the off threshold.");
    return text;
}
