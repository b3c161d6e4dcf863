/*
 * Puts a ResultChart into a QChartView that turns mouse positions into chart values for tooltips
 * and offers copy and save commands through a context menu. A mouse move is mapped from the view
 * to the scene, then to chart coordinates, and the chart's ToolTipAt is asked only inside the plot
 * area. Copy and both saves hand the chart to the chart_export functions. AskAndSave first asks
 * for a file name and remembers the folder across every view.
 */
#include "results/result_chart_view.h"

#include "results/chart_export.h"
#include "results/result_chart.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QToolTip>

// The chart is handed to QChartView, which places it in its scene. m_chart keeps a typed pointer
// for ToolTipAt and the exports.
ResultChartView::ResultChartView(ResultChart* Chart, QWidget* Parent)
    : QChartView(Chart, Parent), m_chart(Chart) {
    setRenderHint(QPainter::Antialiasing);
    // Mouse moves reach the view through its viewport: without tracking there
    // the values would show only while a button is held.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(320, 220);
}

ResultChartView::~ResultChartView() = default;

// Maps in three steps: the view pixel to the scene, the scene to the chart item's coordinates,
// then to axis values. Points off the plot area, such as over titles or axis labels, give an empty
// text, so no tooltip shows there.
QString ResultChartView::ToolTipAtView(const QPoint& Position) const {
    const QPointF inChart = m_chart->mapFromScene(mapToScene(Position));
    if (!m_chart->plotArea().contains(inChart))
        return {};
    return m_chart->ToolTipAt(m_chart->mapToValue(inChart));
}

void ResultChartView::mouseMoveEvent(QMouseEvent* Event) {
    // An empty text hides any tooltip left from an earlier point, so it does not linger after the
    // mouse leaves a bar or point.
    const QString tip = ToolTipAtView(Event->position().toPoint());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(Event->globalPosition().toPoint(), tip, this);
    // The base handler still runs, so QChartView keeps its own mouse handling.
    QChartView::mouseMoveEvent(Event);
}

void ResultChartView::contextMenuEvent(QContextMenuEvent* Event) {
    QMenu menu(this);
    menu.addAction(tr("&Copy Chart"), this, &ResultChartView::CopyToClipboard);
    menu.addSeparator();
    menu.addAction(tr("Save Chart as P&NG..."), this,
                   [this] { AskAndSave(tr("PNG picture (*.png)"), QStringLiteral("png")); });
    menu.addAction(tr("Save Chart as S&VG..."), this,
                   [this] { AskAndSave(tr("SVG drawing (*.svg)"), QStringLiteral("svg")); });
    menu.exec(Event->globalPos());
}

void ResultChartView::CopyToClipboard() {
    CopyChart(*m_chart);
}

bool ResultChartView::SavePng(const QString& FileName) {
    return SaveChartPng(*m_chart, FileName);
}

bool ResultChartView::SaveSvg(const QString& FileName) {
    return SaveChartSvg(*m_chart, FileName, m_chart->objectName());
}

void ResultChartView::AskAndSave(const QString& Filter, const QString& Suffix) {
    // The folder of the last chart saved, else the user's documents.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the remembered folder no longer exists or the documents
    // location is empty.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog dialog(this, tr("Save Chart"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(Filter);
    dialog.setDefaultSuffix(Suffix);
    // Proposes the chart's objectName with the suffix, for example "Payback.png". setDefaultSuffix
    // adds the suffix when the user types a name without one.
    dialog.selectFile(m_chart->objectName() + QLatin1Char('.') + Suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    // The folder is remembered before saving, so the next dialog opens there even if this save
    // fails.
    folder = QFileInfo(file).absolutePath();
    // Only "png" saves PNG. Any other suffix saves SVG.
    const bool saved = Suffix == QLatin1String("png") ? SavePng(file) : SaveSvg(file);
    if (!saved)
        QMessageBox::warning(this, tr("Save Chart"),
                             tr("The chart could not be saved as \"%1\".").arg(file));
}
