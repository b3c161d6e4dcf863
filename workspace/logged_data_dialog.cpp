#include "workspace/logged_data_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

// Ten bars: the operating hours binned to each flow point.
class LoggedHistogram : public QWidget {
public:
    explicit LoggedHistogram(QWidget* Parent = nullptr) : QWidget(Parent) {
        setObjectName(QStringLiteral("LoggedDataHistogram"));
        setMinimumSize(280, 150);
    }
    void SetHours(const std::array<double, FlowPointCount>& Hours) {
        m_hours = Hours;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        const int labelHeight = fontMetrics().height() + 4;
        const QRectF plot = QRectF(rect()).adjusted(8, labelHeight, -8, -labelHeight);
        const double highest = *std::max_element(m_hours.begin(), m_hours.end());
        const double slot = plot.width() / FlowPointCount;
        for (int i = 0; i < FlowPointCount; ++i) {
            // Lowest flow on the left, as flow grows along the axis.
            const auto point = static_cast<std::size_t>(FlowPointCount - 1 - i);
            const double share = highest > 0 ? m_hours[point] / highest : 0;
            const QRectF bar(plot.left() + i * slot + slot * 0.15,
                             plot.bottom() - share * plot.height(), slot * 0.7,
                             share * plot.height());
            painter.fillRect(bar, QColor(40, 110, 180));
            painter.setPen(palette().text().color());
            painter.drawText(QRectF(plot.left() + i * slot, plot.bottom() + 2, slot, labelHeight),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(10 * (i + 1)));
            if (m_hours[point] > 0)
                painter.drawText(
                    QRectF(plot.left() + i * slot, bar.top() - labelHeight, slot, labelHeight),
                    Qt::AlignHCenter | Qt::AlignBottom,
                    QString::number(m_hours[point], 'f', m_hours[point] < 10 ? 1 : 0));
        }
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    }

private:
    std::array<double, FlowPointCount> m_hours{};
};

namespace {

constexpr int kPreviewRows = 20;

struct WorkerRead {
    LoggedDataRead Read;
    LoggedDataError Error;
    std::int64_t DuplicateRows = 0;
    bool Ok = false;
};

// A message of the reader as a sentence of its own.
QString Sentence(const std::string& Message) {
    QString text = QString::fromStdString(Message);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

QDoubleSpinBox* NumberBox(const QString& Name, double Highest, int Decimals) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(Name);
    box->setRange(0, Highest);
    box->setDecimals(Decimals);
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

LoggedDataDialog::LoggedDataDialog(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("LoggedDataDialog"));
    setWindowTitle(QStringLiteral("Import Logged Data"));

    m_file = new QLineEdit;
    m_file->setObjectName(QStringLiteral("LoggedDataFile"));
    m_file->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."));
    browse->setObjectName(QStringLiteral("LoggedDataBrowse"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File:")));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);

    m_preview = new QTableWidget;
    m_preview->setObjectName(QStringLiteral("LoggedDataPreview"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->setDefaultSectionSize(m_preview->fontMetrics().height() + 6);
    m_preview->setFixedHeight(8 * (m_preview->fontMetrics().height() + 6));
    auto* previewGroup = new QGroupBox(QStringLiteral("First rows"));
    (new QVBoxLayout(previewGroup))->addWidget(m_preview);

    m_timeColumn = new QComboBox;
    m_timeColumn->setObjectName(QStringLiteral("LoggedDataTimeColumn"));
    m_valueColumn = new QComboBox;
    m_valueColumn->setObjectName(QStringLiteral("LoggedDataValueColumn"));
    m_unit = new QComboBox;
    m_unit->setObjectName(QStringLiteral("LoggedDataUnit"));
    m_unit->addItem(QStringLiteral("Flow (% of full flow)"), int(LoggedUnit::Flow));
    m_unit->addItem(QStringLiteral("Speed (% of full speed)"), int(LoggedUnit::Speed));
    m_unit->addItem(QStringLiteral("Frequency (Hz)"), int(LoggedUnit::Frequency));
    m_unit->addItem(QStringLiteral("Electrical power (kW)"), int(LoggedUnit::Power));
    m_full = NumberBox(QStringLiteral("LoggedDataFull"), 1e6, 2);
    m_fullUnit = new QLabel;
    auto* fullRow = new QHBoxLayout;
    fullRow->addWidget(m_full);
    fullRow->addWidget(m_fullUnit);
    fullRow->addStretch();
    m_off = NumberBox(QStringLiteral("LoggedDataOff"), 100, 1);
    m_off->setValue(DefaultOffPercent);
    m_off->setSuffix(QStringLiteral(" % flow"));
    m_dateFormat = new QComboBox;
    m_dateFormat->setObjectName(QStringLiteral("LoggedDataDateFormat"));
    for (LoggedDateFormat format : LoggedDateFormats)
        m_dateFormat->addItem(QString::fromLatin1(LoggedDateFormatDescription(format)),
                              int(format));

    auto* choices = new QGroupBox(QStringLiteral("Columns and units"));
    auto* form = new QFormLayout(choices);
    form->addRow(QStringLiteral("Time column:"), m_timeColumn);
    form->addRow(QStringLiteral("Date format:"), m_dateFormat);
    form->addRow(QStringLiteral("Value column:"), m_valueColumn);
    form->addRow(QStringLiteral("Unit:"), m_unit);
    form->addRow(QStringLiteral("Full value:"), fullRow);
    form->addRow(QStringLiteral("Off below:"), m_off);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("LoggedDataProgress"));
    m_progress->setRange(0, 1000);
    m_cancelReading = new QPushButton(QStringLiteral("Stop Reading"));
    m_cancelReading->setObjectName(QStringLiteral("LoggedDataStop"));
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_cancelReading);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("LoggedDataStatus"));
    m_status->setWordWrap(true);

    m_histogram = new LoggedHistogram;
    m_points = new QTableWidget(FlowPointCount, 2);
    m_points->setObjectName(QStringLiteral("LoggedDataPoints"));
    m_points->setHorizontalHeaderLabels({QStringLiteral("Flow %"), QStringLiteral("Time %")});
    m_points->verticalHeader()->hide();
    m_points->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_points->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_points->setFixedWidth(150);
    m_points->verticalHeader()->setDefaultSectionSize(m_points->fontMetrics().height() + 6);
    m_points->setMinimumHeight(11 * (m_points->fontMetrics().height() + 6) + 4);
    m_hours = new QLabel;
    m_hours->setObjectName(QStringLiteral("LoggedDataHoursPerYear"));
    QFont bold = m_hours->font();
    bold.setBold(true);
    m_hours->setFont(bold);
    m_counts = new QLabel;
    m_counts->setObjectName(QStringLiteral("LoggedDataCounts"));
    m_counts->setWordWrap(true);
    auto* resultGroup = new QGroupBox(QStringLiteral("Duty cycle"));
    auto* chartColumn = new QVBoxLayout;
    chartColumn->addWidget(new QLabel(QStringLiteral("Operating hours by flow %")));
    chartColumn->addWidget(m_histogram, 1);
    chartColumn->addWidget(m_hours);
    chartColumn->addWidget(m_counts);
    auto* resultRow = new QHBoxLayout(resultGroup);
    resultRow->addLayout(chartColumn, 1);
    resultRow->addWidget(m_points);

    auto* buttons = new QDialogButtonBox;
    m_use = buttons->addButton(QStringLiteral("&Use"), QDialogButtonBox::AcceptRole);
    m_use->setObjectName(QStringLiteral("LoggedDataUse"));
    m_use->setToolTip(QStringLiteral("Put the ten points into the duty cycle and the hours per "
                                     "year into the hours of operation"));
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* middle = new QHBoxLayout;
    middle->addWidget(choices);
    middle->addWidget(resultGroup, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(previewGroup);
    layout->addLayout(middle, 1);
    layout->addLayout(progressRow);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &LoggedDataDialog::Browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_cancelReading, &QPushButton::clicked, this, [this] {
        StopReading();
        ShowError(QStringLiteral("Reading was stopped; choose the file again to read it."));
    });
    for (QComboBox* box : {m_timeColumn, m_valueColumn, m_dateFormat})
        connect(box, &QComboBox::activated, this, &LoggedDataDialog::StartReading);
    connect(m_unit, &QComboBox::activated, this, &LoggedDataDialog::UnitChanged);
    for (QDoubleSpinBox* box : {m_full, m_off})
        connect(box, &QDoubleSpinBox::valueChanged, this, &LoggedDataDialog::Rebin);

    UnitChanged();
    m_progress->hide();
    m_cancelReading->hide();
    m_use->setEnabled(false);
    resize(900, 700);
}

LoggedDataDialog::~LoggedDataDialog() {
    StopReading();
}

void LoggedDataDialog::SetStaticShare(double Share) {
    m_staticShare = Share;
    Rebin();
}

bool LoggedDataDialog::IsReading() const {
    return m_worker != nullptr;
}

bool LoggedDataDialog::HasResult() const {
    return m_read && !IsReading() && !CheckLoggedBinning(m_import.Binning) &&
           m_import.Result.HoursOperating > 0;
}

LoggedDataResult LoggedDataDialog::Result() const {
    LoggedDataResult result;
    if (!HasResult())
        return result;
    result.FlowPercent = m_import.Result.FlowPercent;
    result.FlowTime = m_import.Result.FlowTime;
    result.HoursPerYear = m_import.Result.OperatingHoursPerYear;
    result.Summary = LoggedImportSummary(m_import);
    return result;
}

void LoggedDataDialog::Browse() {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Import Logged Data"), m_file->text(),
                                     QStringLiteral("Logged data (*.csv *.txt);;All files (*)"));
    if (!file.isEmpty())
        SetFile(file);
}

void LoggedDataDialog::SetFile(const QString& FileName) {
    StopReading();
    m_read = false;
    m_file->setText(QDir::toNativeSeparators(FileName));
    m_import = LoggedImport();
    m_import.FileName = FileName.toStdString();
    LoggedDataError error;
    if (!InspectLoggedData(m_import.FileName, m_import.Layout, error)) {
        m_preview->clear();
        m_timeColumn->clear();
        m_valueColumn->clear();
        ShowError(QStringLiteral("The file ") + QString::fromStdString(error.Message) + '.');
        return;
    }
    ShowLayout();
    StartReading();
}

void LoggedDataDialog::ShowLayout() {
    const LoggedDataLayout& layout = m_import.Layout;
    const int columns = static_cast<int>(layout.ColumnNames.size());
    const int rows = std::min<int>(kPreviewRows, static_cast<int>(layout.FirstRows.size()));
    m_preview->clear();
    m_preview->setColumnCount(columns);
    m_preview->setRowCount(rows);
    QStringList names;
    for (const std::string& name : layout.ColumnNames)
        names << QString::fromStdString(name);
    m_preview->setHorizontalHeaderLabels(names);
    QStringList rowNumbers;
    for (int r = 0; r < rows; ++r) {
        const auto& row = layout.FirstRows[static_cast<std::size_t>(r)];
        rowNumbers << QString::number(layout.FirstRowNumbers[static_cast<std::size_t>(r)]);
        for (int c = 0; c < columns && c < static_cast<int>(row.size()); ++c)
            m_preview->setItem(
                r, c,
                new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)])));
    }
    m_preview->setVerticalHeaderLabels(rowNumbers);
    m_preview->resizeColumnsToContents();

    m_timeColumn->clear();
    m_valueColumn->clear();
    m_timeColumn->addItems(names);
    m_valueColumn->addItems(names);
    const int time = FirstLoggedTimeColumn(layout).value_or(0);
    m_timeColumn->setCurrentIndex(time);
    m_valueColumn->setCurrentIndex(
        FirstLoggedValueColumn(layout, time).value_or(std::min(time + 1, columns - 1)));
    const std::optional<LoggedDateFormat> found = SniffLoggedDateFormat(layout, time);
    for (int i = 0; i < m_dateFormat->count(); ++i) {
        const auto format = static_cast<LoggedDateFormat>(m_dateFormat->itemData(i).toInt());
        QString text = QString::fromLatin1(LoggedDateFormatDescription(format));
        if (found == format)
            text += QStringLiteral(" - found");
        m_dateFormat->setItemText(i, text);
    }
    m_dateFormat->setCurrentIndex(
        m_dateFormat->findData(int(found.value_or(LoggedDateFormat::Iso))));
}

void LoggedDataDialog::StartReading() {
    StopReading();
    m_read = false;
    if (m_import.Layout.ColumnNames.empty())
        return;
    m_import.TimeColumn = std::max(0, m_timeColumn->currentIndex());
    m_import.ValueColumn = std::max(0, m_valueColumn->currentIndex());
    m_import.Format = static_cast<LoggedDateFormat>(m_dateFormat->currentData().toInt());
    if (m_import.TimeColumn == m_import.ValueColumn) {
        ShowError(QStringLiteral("Choose a value column other than the time column."));
        return;
    }

    const int generation = ++m_generation;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_progress->setValue(0);
    m_progress->show();
    m_cancelReading->show();
    m_use->setEnabled(false);
    m_status->setText(QStringLiteral("Reading..."));
    auto result = std::make_shared<WorkerRead>();
    const LoggedImport input = m_import; // the worker's own copy of file, layout and columns
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    m_worker = QThread::create([this, input, cancel, result, generation] {
        const LoggedDataProgress progress = [this, cancel, generation](std::int64_t Done,
                                                                       std::int64_t Total) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, Done, Total] {
                    if (generation == m_generation && Total > 0)
                        m_progress->setValue(static_cast<int>(Done * 1000 / Total));
                },
                Qt::QueuedConnection);
            return !cancel->load();
        };
        result->Ok =
            ReadLoggedData(input.FileName, input.Layout, input.TimeColumn, input.ValueColumn,
                           input.Format, result->Read, result->Error, progress);
        if (result->Ok && !result->Read.Cancelled)
            result->DuplicateRows = SortLoggedSamples(result->Read.Samples);
        QMetaObject::invokeMethod(
            this,
            [this, result, generation] {
                if (generation != m_generation)
                    return;
                m_import.Read = std::move(result->Read);
                m_import.DuplicateRows = result->DuplicateRows;
                ReadingDone(result->Ok, result->Error);
            },
            Qt::QueuedConnection);
    });
    m_worker->start();
}

void LoggedDataDialog::StopReading() {
    if (m_worker == nullptr)
        return;
    ++m_generation; // what the stopped read still sends is dropped
    m_cancel->store(true);
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_progress->hide();
    m_cancelReading->hide();
}

void LoggedDataDialog::ReadingDone(bool Ok, const LoggedDataError& Error) {
    StopReading();
    if (!Ok) {
        const QString row = Error.Row > 0 ? QStringLiteral("Row %1: ").arg(Error.Row) : QString();
        ShowError(row + Sentence(Error.Message));
    } else if (m_import.Read.Cancelled) {
        ShowError(QStringLiteral("Reading was stopped."));
    } else if (const std::optional<LoggedDataError> few = CheckEnoughRows(m_import)) {
        const QString row = few->Row > 0 ? QStringLiteral("Row %1: ").arg(few->Row) : QString();
        ShowError(row + Sentence(few->Message));
    } else {
        m_read = true;
        Rebin();
    }
    emit ReadFinished();
}

void LoggedDataDialog::UnitChanged() {
    const auto unit = static_cast<LoggedUnit>(m_unit->currentData().toInt());
    const bool full = unit == LoggedUnit::Frequency || unit == LoggedUnit::Power;
    m_full->setEnabled(full);
    const QSignalBlocker blocker(m_full);
    if (unit == LoggedUnit::Frequency) {
        m_full->setValue(DefaultFullFrequencyHz);
        m_fullUnit->setText(QStringLiteral("Hz at full speed"));
    } else if (unit == LoggedUnit::Power) {
        m_full->setValue(0);
        m_fullUnit->setText(QStringLiteral("kW at full flow"));
    } else {
        m_full->setValue(0);
        m_fullUnit->setText(QStringLiteral("(not needed)"));
    }
    Rebin();
}

void LoggedDataDialog::Rebin() {
    LoggedBinning& b = m_import.Binning;
    b.Unit = static_cast<LoggedUnit>(m_unit->currentData().toInt());
    b.FullValue = m_full->value();
    b.OffPercent = m_off->value();
    b.StaticShare = m_staticShare;
    if (!m_read)
        return;
    if (const std::optional<std::string> refused = CheckLoggedBinning(b)) {
        m_import.Result = LoggedDutyCycle();
        ShowResult();
        ShowError(b.Unit == LoggedUnit::Power && b.FullValue <= 0
                      ? QStringLiteral("Enter the electrical power at full flow.")
                      : Sentence(*refused));
        return;
    }
    m_import.Result = BinLoggedSamples(m_import.Read.Samples, b);
    ShowResult();
}

void LoggedDataDialog::ShowResult() {
    const LoggedDutyCycle& r = m_import.Result;
    m_histogram->SetHours(r.PointHours);
    for (int p = 0; p < FlowPointCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        m_points->setItem(p, 0, new QTableWidgetItem(QString::number(r.FlowPercent[i])));
        m_points->setItem(p, 1, new QTableWidgetItem(QString::number(r.FlowTime[i])));
    }
    m_hours->setText(QStringLiteral("Operating hours per year: %1").arg(r.OperatingHoursPerYear));
    m_counts->setText(QStringLiteral("%1 h logged: %2 h operating, %3 h off, %4 h missing. "
                                     "%5 samples, %6 rows skipped, %7 duplicate, %8 clipped.")
                          .arg(r.HoursLogged, 0, 'f', 1)
                          .arg(r.HoursOperating, 0, 'f', 1)
                          .arg(r.HoursOff, 0, 'f', 1)
                          .arg(r.HoursMissing, 0, 'f', 1)
                          .arg(r.Samples)
                          .arg(m_import.Read.SkippedRows)
                          .arg(m_import.DuplicateRows)
                          .arg(r.ClippedSamples));
    m_use->setEnabled(HasResult());
    if (!m_read)
        return;
    const std::vector<LoggedSample>& samples = m_import.Read.Samples;
    QString status = QStringLiteral("%1 to %2.")
                         .arg(QString::fromStdString(LoggedTimeText(samples.front().TimeMs)),
                              QString::fromStdString(LoggedTimeText(samples.back().TimeMs)));
    if (m_import.Read.SkippedRows > 0)
        status += QStringLiteral(" First row skipped: row %1, %2.")
                      .arg(m_import.Read.FirstSkippedRow)
                      .arg(QString::fromStdString(m_import.Read.FirstSkippedReason));
    if (r.HoursOperating == 0)
        status += QStringLiteral(" Nothing ran above the off threshold.");
    m_status->setText(status);
}

void LoggedDataDialog::ShowError(const QString& Text) {
    m_use->setEnabled(false);
    m_status->setText(Text);
}
