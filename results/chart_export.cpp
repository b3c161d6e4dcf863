/*
 * Draws charts outside their on-screen views. RenderChart lays a chart out at a fixed size, paints
 * it into any rectangle of any painter and then restores its screen size, and every other function
 * here builds on it. ChartImage paints into an image for PNG files and the clipboard, and WriteSvg
 * paints into an SVG generator for files and the clipboard. PrintChartsOn splits a landscape
 * printer page into equal side-by-side slices.
 */
#include "results/chart_export.h"

#include "results/result_chart.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>

#include <memory>

namespace {

void Activate(QChart& chart) {
    if (chart.layout() != nullptr)
        chart.layout()->activate();
}

void WriteSvg(QChart& chart, QSvgGenerator& generator, const QString& title) {
    const QSizeF size = ChartPictureSize;
    generator.setSize(size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), size));
    generator.setTitle(title);
    QPainter painter(&generator);
    RenderChart(chart, painter, QRectF(QPointF(0, 0), size));
}

} // namespace

void RenderChart(QChart& Chart, QPainter& Painter, const QRectF& Target, const QSizeF& Layout) {
    // A chart that is not yet in a scene is put into a temporary one for rendering. It is taken
    // out again at the end, because a scene deletes its items when it is destroyed.
    std::unique_ptr<QGraphicsScene> own;
    QGraphicsScene* scene = Chart.scene();
    if (scene == nullptr) {
        own = std::make_unique<QGraphicsScene>();
        own->addItem(&Chart);
        scene = own.get();
    }
    const QSizeF onScreen = Chart.size();
    Chart.resize(Layout);
    // The layout is activated after each resize so that the chart's inner geometry follows, both
    // before painting and after the size is restored.
    Activate(Chart);
    // IgnoreAspectRatio stretches the Layout-sized chart to fill Target exactly.
    scene->render(&Painter, Target, QRectF(Chart.pos(), Layout), Qt::IgnoreAspectRatio);
    Chart.resize(onScreen);
    Activate(Chart);
    if (own)
        own->removeItem(&Chart);
}

QImage ChartImage(QChart& Chart, const QSizeF& Layout, qreal Scale) {
    // With the defaults the image is 960 x 600 times 2, so 1920 x 1200 pixels, painted from the
    // 960 x 600 layout.
    QImage image((Layout * Scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    RenderChart(Chart, painter, QRectF(QPointF(0, 0), Layout * Scale), Layout);
    painter.end();
    return image;
}

bool SaveChartPng(QChart& Chart, const QString& FileName) {
    return ChartImage(Chart).save(FileName, "PNG");
}

bool SaveChartSvg(QChart& Chart, const QString& FileName, const QString& Title) {
    QSvgGenerator generator;
    generator.setFileName(FileName);
    WriteSvg(Chart, generator, Title);
    // The generator reports no write errors: look at what it left.
    QFile written(FileName);
    return written.exists() && written.size() > 0;
}

void CopyChart(QChart& Chart) {
    QByteArray svg;
    {
        // Scoped so that the generator and the buffer are gone before svg goes to the clipboard.
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        WriteSvg(Chart, generator, {});
    }
    auto* data = new QMimeData;
    data->setImageData(ChartImage(Chart));
    data->setData(QStringLiteral("image/svg+xml"), svg);
    // The clipboard takes ownership of the mime data, which offers both a picture and SVG.
    QGuiApplication::clipboard()->setMimeData(data);
}

void PrintChart(QChart& Chart, QWidget* Parent) {
    PrintCharts({&Chart}, Parent);
}

void PrintChartOn(QChart& Chart, QPrinter& Printer) {
    PrintChartsOn({&Chart}, Printer);
}

void PrintCharts(const QList<QChart*>& Charts, QWidget* Parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, Parent);
    if (dialog.exec() == QDialog::Accepted)
        PrintChartsOn(Charts, printer);
}

void PrintChartsOn(const QList<QChart*>& Charts, QPrinter& Printer) {
    // An empty list would divide the page width by zero charts.
    if (Charts.isEmpty())
        return;
    // The dialog may have changed the orientation: a chart page is landscape.
    Printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&Printer);
    const QSizeF page = Printer.pageRect(QPrinter::DevicePixel).size();
    const auto count = static_cast<qreal>(Charts.size());
    const qreal width = page.width() / count;
    // Side by side each chart is laid out narrower, so that its texts keep
    // the size they have alone on the page.
    const qreal layoutWidth = ChartPictureSize.width() / (count > 1 ? 1.5 : 1.0);
    // The layout keeps each slice's proportions so that stretching does not distort it. On a 3300
    // x 2550 page with two charts, each slice is 1650 x 2550 and the layout is 640 x 989.
    const QSizeF layout(layoutWidth, layoutWidth * page.height() / width);
    for (qsizetype i = 0; i < Charts.size(); ++i)
        RenderChart(*Charts[i], painter,
                    QRectF(QPointF(width * static_cast<qreal>(i), 0), QSizeF(width, page.height())),
                    layout);
}
