/*
 * Runs the import of a logged data file through LoggedDataImport. Browse picks a file, and SetFile
 * opens it and shows a preview of its first rows. ShowLayout fills the column and date-format
 * choices from what the import detected, and StartReading asks the import to read. The import
 * reports back through signals. readingStarted and readingStopped show or hide the progress row,
 * readProgress moves the bar, and binned shows the ten-point duty cycle as a histogram and a
 * table. failed shows an error. Choosing another column or date format reads the file again. The
 * unit, full value and off threshold are handed to the import directly, and Use accepts once there
 * is a result.
 */
#include "workspace/logged_data_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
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
#include <QVBoxLayout>

#include <algorithm>

// Ten bars: the operating hours binned to each flow point.
class LoggedHistogram : public QWidget {
public:
    // Tall enough for the ten bars plus a band of labels above and below them.
    explicit LoggedHistogram(QWidget* Parent = nullptr) : QWidget(Parent) {
        setObjectName(QStringLiteral("LoggedDataHistogram"));
        setMinimumSize(280, 150);
    }
    // Keeps its own copy of the hours and schedules a repaint.
    void SetHours(const std::array<double, FlowPointCount>& Hours) {
        m_hours = Hours;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        // One label height is kept free above the plot for values and one below for the axis.
        const int labelHeight = fontMetrics().height() + 4;
        const QRectF plot = QRectF(rect()).adjusted(8, labelHeight, -8, -labelHeight);
        // The largest hour count sets the scale, so the tallest bar always fills the plot height.
        const double highest = *std::max_element(m_hours.begin(), m_hours.end());
        const double slot = plot.width() / FlowPointCount;
        for (int i = 0; i < FlowPointCount; ++i) {
            // Lowest flow on the left, as flow grows along the axis.
            const auto point = static_cast<std::size_t>(FlowPointCount - 1 - i);
            // When every count is zero, each share is 0 and no bar is drawn, which also avoids
            // dividing by zero.
            const double share = highest > 0 ? m_hours[point] / highest : 0;
            // Each bar fills the middle 70% of its slot, with 15% left free on each side.
            const QRectF bar(plot.left() + i * slot + slot * 0.15,
                             plot.bottom() - share * plot.height(), slot * 0.7,
                             share * plot.height());
            painter.fillRect(bar, QColor(40, 110, 180));
            painter.setPen(palette().text().color());
            // Axis labels run 10, 20, ... from left to right, one per slot.
            painter.drawText(QRectF(plot.left() + i * slot, plot.bottom() + 2, slot, labelHeight),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(10 * (i + 1)));
            // Only bars with hours get a value. Values under 10 show one decimal, so 4.5 shows
            // "4.5" while 250.4 shows "250".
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

// At most this many rows of the file appear in the preview.
constexpr int kPreviewRows = 20;

QDoubleSpinBox* NumberBox(const QString& Name, double Highest, int Decimals) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(Name);
    box->setRange(0, Highest);
    box->setDecimals(Decimals);
    // The value is sent only when editing ends, not on each keystroke, so the import is not
    // updated for partly typed numbers.
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

LoggedDataDialog::LoggedDataDialog(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("LoggedDataDialog"));
    setWindowTitle(QStringLiteral("Import Logged Data"));
    // The import is a child of the dialog and is deleted with it.
    m_import = new LoggedDataImport(this);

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
    // The preview is fixed at eight row heights, header included, so a wide file scrolls instead
    // of growing the dialog.
    m_preview->setFixedHeight(8 * (m_preview->fontMetrics().height() + 6));
    auto* previewGroup = new QGroupBox(QStringLiteral("First rows"));
    (new QVBoxLayout(previewGroup))->addWidget(m_preview);

    m_timeColumn = new QComboBox;
    m_timeColumn->setObjectName(QStringLiteral("LoggedDataTimeColumn"));
    m_valueColumn = new QComboBox;
    m_valueColumn->setObjectName(QStringLiteral("LoggedDataValueColumn"));
    m_unit = new QComboBox;
    m_unit->setObjectName(QStringLiteral("LoggedDataUnit"));
    // Each item carries its LoggedUnit as int data, which UnitChanged reads back.
    m_unit->addItem(QStringLiteral("Flow (% of full flow)"), int(LoggedUnit::Flow));
    m_unit->addItem(QStringLiteral("Speed (% of full speed)"), int(LoggedUnit::Speed));
    m_unit->addItem(QStringLiteral("Frequency (Hz)"), int(LoggedUnit::Frequency));
    m_unit->addItem(QStringLiteral("Electrical power (kW)"), int(LoggedUnit::Power));
    // The full value may go up to one million, with two decimals.
    m_full = NumberBox(QStringLiteral("LoggedDataFull"), 1e6, 2);
    m_fullUnit = new QLabel;
    auto* fullRow = new QHBoxLayout;
    fullRow->addWidget(m_full);
    fullRow->addWidget(m_fullUnit);
    fullRow->addStretch();
    m_off = NumberBox(QStringLiteral("LoggedDataOff"), 100, 1);
    // The off threshold starts from the import's own binning default.
    m_off->setValue(m_import->binning().OffPercent);
    m_off->setSuffix(QStringLiteral(" % flow"));
    m_dateFormat = new QComboBox;
    m_dateFormat->setObjectName(QStringLiteral("LoggedDataDateFormat"));
    // Item data holds the format as int, so ShowLayout can re-label items and StartReading can
    // read the choice.
    for (LoggedDateFormat format : LoggedDateFormats)
        m_dateFormat->addItem(LoggedDataImport::dateFormatDescription(format), int(format));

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
    // The bar counts in thousandths of the file; see readProgress below.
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
    // Eleven row heights fit the header and the ten points.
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
    connect(m_cancelReading, &QPushButton::clicked, m_import, &LoggedDataImport::cancelReading);
    // activated fires only on a user's choice, not on setCurrentIndex in ShowLayout, so filling
    // the lists starts no read.
    for (QComboBox* box : {m_timeColumn, m_valueColumn, m_dateFormat})
        connect(box, &QComboBox::activated, this, &LoggedDataDialog::StartReading);
    connect(m_unit, &QComboBox::activated, this, &LoggedDataDialog::UnitChanged);
    // Full and off values go straight to the import; the dialog itself starts no read for them.
    connect(m_full, &QDoubleSpinBox::valueChanged, m_import, &LoggedDataImport::setFullValue);
    connect(m_off, &QDoubleSpinBox::valueChanged, m_import, &LoggedDataImport::setOffPercent);

    connect(m_import, &LoggedDataImport::readingStarted, this, [this] { ShowReading(true); });
    connect(m_import, &LoggedDataImport::readingStopped, this, [this] { ShowReading(false); });
    // For example, 250 of 1000 done gives 250 on the 0 to 1000 bar. The product is done in qint64,
    // and a zero total is skipped to avoid dividing by zero.
    connect(m_import, &LoggedDataImport::readProgress, this, [this](qint64 Done, qint64 Total) {
        if (Total > 0)
            m_progress->setValue(static_cast<int>(Done * 1000 / Total));
    });
    connect(m_import, &LoggedDataImport::binned, this, &LoggedDataDialog::ShowResult);
    connect(m_import, &LoggedDataImport::failed, this, &LoggedDataDialog::ShowError);
    connect(m_import, &LoggedDataImport::readFinished, this, &LoggedDataDialog::ReadFinished);

    // Hands the first unit to the import and sets the full-value box and its unit text to match.
    UnitChanged();
    m_progress->hide();
    m_cancelReading->hide();
    // Use stays off until ShowResult sees a result.
    m_use->setEnabled(false);
    resize(900, 700);
}

void LoggedDataDialog::SetStaticShare(double Share) {
    m_import->setStaticShare(Share);
}

bool LoggedDataDialog::IsReading() const {
    return m_import->isReading();
}

bool LoggedDataDialog::HasResult() const {
    return m_import->hasResult();
}

LoggedDataResult LoggedDataDialog::Result() const {
    return m_import->result();
}

void LoggedDataDialog::Browse() {
    // The chooser starts from the file shown now. A cancel returns an empty name, and nothing
    // changes.
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Import Logged Data"), m_file->text(),
                                     QStringLiteral("Logged data (*.csv *.txt);;All files (*)"));
    if (!file.isEmpty())
        SetFile(file);
}

void LoggedDataDialog::SetFile(const QString& FileName) {
    // The path is shown with the platform's separators, while the import gets the name as chosen.
    m_file->setText(QDir::toNativeSeparators(FileName));
    // When the file cannot be opened, the preview and both column lists are emptied and no read
    // starts.
    if (!m_import->open(FileName)) {
        m_preview->clear();
        m_timeColumn->clear();
        m_valueColumn->clear();
        return;
    }
    ShowLayout();
    StartReading();
}

void LoggedDataDialog::ShowLayout() {
    const LoggedDataLayout& layout = m_import->layout();
    const int columns = static_cast<int>(layout.ColumnNames.size());
    // For example, a file with 8 first rows shows 8, and one with 50 shows 20.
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
        // The row headers show the file's own row numbers from the layout, not positions in the
        // table.
        rowNumbers << QString::number(layout.FirstRowNumbers[static_cast<std::size_t>(r)]);
        // A row shorter than the header leaves its last cells empty, and cells beyond the header
        // are dropped.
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
    // Selects the columns the import chose after opening the file.
    m_timeColumn->setCurrentIndex(m_import->timeColumn());
    m_valueColumn->setCurrentIndex(m_import->valueColumn());
    const std::optional<LoggedDateFormat> found = m_import->foundDateFormat();
    for (int i = 0; i < m_dateFormat->count(); ++i) {
        const auto format = static_cast<LoggedDateFormat>(m_dateFormat->itemData(i).toInt());
        QString text = LoggedDataImport::dateFormatDescription(format);
        // Every item text is rebuilt, so a " - found" mark left from an earlier file is removed.
        if (found == format)
            text += QStringLiteral(" - found");
        m_dateFormat->setItemText(i, text);
    }
    // findData gives -1 if the import's format is not in the list, which leaves nothing selected.
    m_dateFormat->setCurrentIndex(m_dateFormat->findData(int(m_import->dateFormat())));
}

void LoggedDataDialog::StartReading() {
    // Passes the current choices. An index is -1 when its list is empty.
    m_import->read(m_timeColumn->currentIndex(), m_valueColumn->currentIndex(),
                   static_cast<LoggedDateFormat>(m_dateFormat->currentData().toInt()));
}

void LoggedDataDialog::ShowReading(bool Reading) {
    // On stop only the progress row is hidden; the status and Use are left to ShowResult or
    // ShowError.
    m_progress->setVisible(Reading);
    m_cancelReading->setVisible(Reading);
    if (!Reading)
        return;
    m_progress->setValue(0);
    // Use is turned off during a read, so a result that is being replaced cannot be taken.
    m_use->setEnabled(false);
    m_status->setText(QStringLiteral("Reading..."));
}

void LoggedDataDialog::UnitChanged() {
    m_import->setUnit(static_cast<LoggedUnit>(m_unit->currentData().toInt()));
    m_full->setEnabled(m_import->fullValueNeeded());
    // Blocks valueChanged while the box takes the import's full value, so it is not sent back
    // through setFullValue.
    const QSignalBlocker blocker(m_full);
    m_full->setValue(m_import->binning().FullValue);
    // Only frequency and power need a full value to become a flow percentage; the other units say
    // none is needed.
    switch (m_import->binning().Unit) {
    case LoggedUnit::Frequency:
        m_fullUnit->setText(QStringLiteral("Hz at full speed"));
        break;
    case LoggedUnit::Power:
        m_fullUnit->setText(QStringLiteral("kW at full flow"));
        break;
    default:
        m_fullUnit->setText(QStringLiteral("(not needed)"));
    }
}

void LoggedDataDialog::ShowResult() {
    const LoggedDutyCycle& r = m_import->dutyCycle();
    m_histogram->SetHours(r.PointHours);
    for (int p = 0; p < FlowPointCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        m_points->setItem(p, 0, new QTableWidgetItem(QString::number(r.FlowPercent[i])));
        m_points->setItem(p, 1, new QTableWidgetItem(QString::number(r.FlowTime[i])));
    }
    m_hours->setText(QStringLiteral("Operating hours per year: %1").arg(r.OperatingHoursPerYear));
    m_counts->setText(m_import->countsText());
    // A binned result turns Use on only if the import reports a usable result.
    m_use->setEnabled(HasResult());
    // The period text replaces the status only when the import reports the file is read; otherwise
    // the status is left as it is.
    if (m_import->isRead())
        m_status->setText(m_import->periodText());
}

void LoggedDataDialog::ShowError(const QString& Text) {
    // Any failure turns Use off, so a result from before the error cannot be taken.
    m_use->setEnabled(false);
    m_status->setText(Text);
}
