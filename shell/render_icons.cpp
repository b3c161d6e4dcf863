// Paints an icon at fixed pixel sizes when the program is built.
//
// render_icons <drawing.svg> <folder> <size>... writes, for the program to
// show as they are, <folder>/<drawing>-<size>.argb32 for each size: the bare
// pixels (size x size, QImage::Format_ARGB32_Premultiplied, rows top down),
// painted as Qt's SVG icon engine paints them.
//
// render_icons --theme <drawing.svg> <folder> <size>... writes, for the
// desktop's icon theme, <folder>/<size>x<size>/apps/<drawing>.png, smoothed.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>

namespace {

bool writeBarePixels(const QImage& Image, const QString& Name) {
    QFile file(Name);
    bool written = file.open(QIODevice::WriteOnly);
    const qint64 rowBytes = qint64{Image.width()} * 4;
    for (int row = 0; written && row < Image.height(); ++row)
        written = file.write(reinterpret_cast<const char*>(Image.constScanLine(row)), rowBytes) ==
                  rowBytes;
    return written && file.flush();
}

} // namespace

int main(int argc, char* argv[]) {
    const bool theme = argc > 1 && std::strcmp(argv[1], "--theme") == 0;
    const int first = theme ? 2 : 1; // the drawing, then the folder and the sizes
    if (argc < first + 3) {
        std::fprintf(stderr, "usage: render_icons [--theme] <drawing.svg> <folder> <size>...\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString drawing = QString::fromLocal8Bit(argv[first]);
    QSvgRenderer renderer(drawing);
    if (!renderer.isValid() || renderer.defaultSize().width() != renderer.defaultSize().height()) {
        std::fprintf(stderr, "render_icons: %s is no square SVG drawing\n", argv[first]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[first + 1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_icons: cannot make %s\n", argv[first + 1]);
        return 1;
    }
    for (int i = first + 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "render_icons: %s is no icon size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        {
            QPainter painter(&image);
            if (theme)
                painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        const QString base = QFileInfo(drawing).completeBaseName();
        const QString sizeFolder = QStringLiteral("%1x%1/apps").arg(size);
        const QString name =
            theme ? folder.filePath(sizeFolder + QLatin1Char('/') + base + QStringLiteral(".png"))
                  : folder.filePath(QStringLiteral("%1-%2.argb32").arg(base).arg(size));
        const bool written =
            theme ? folder.mkpath(sizeFolder) && image.save(name) : writeBarePixels(image, name);
        if (!written) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
