#include "shell/splash_picture.h"

#include "program_version.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

void PaintSplashPicture(QPainter& Painter, const QString& DrawingFile) {
    QSvgRenderer drawing(DrawingFile);
    drawing.render(&Painter, QRectF(QPointF(0, 0), SplashPictureSize));
    // The words are drawn beside the SVG, in two sizes of the program's font:
    // text inside an SVG is laid out by the SVG's own rules.
    struct Line {
        QString Text;
        int X, Baseline, PixelSize;
        bool Bold;
        const char* Colour;
    };
    const Line lines[] = {
        {QStringLiteral("Pennarow"), 40, 96, 46, true, "#ffffff"},
        {QStringLiteral("for Variable Frequency Drives"), 42, 130, 15, false, "#cfe3f5"},
        {QStringLiteral("Energy, cost and CO2 savings of fans and pumps"), 42, 176, 15, false,
         "#cfe3f5"},
        {QStringLiteral("Quellmark America  \u00b7  Version %1").arg(QLatin1String(ProgramVersion)),
         42, 312, 15, false, "#9cc0e0"},
    };
    Painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Line& line : lines) {
        QFont font = QGuiApplication::font();
        font.setPixelSize(line.PixelSize);
        font.setBold(line.Bold);
        Painter.setFont(font);
        Painter.setPen(QColor(QLatin1String(line.Colour)));
        Painter.drawText(QPoint(line.X, line.Baseline), line.Text);
    }
}
