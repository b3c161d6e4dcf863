// Paints an icon once at the sizes the program asks for first, for the
// program to show as they are: render_icons <drawing.svg> <folder> <size>...
// writes <folder>/<drawing>-<size>.argb32 for each size: the bare pixels
// (size x size, QImage::Format_ARGB32_Premultiplied, rows top down), painted
// as Qt's SVG icon engine paints them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icons <drawing.svg> <folder> <size>...\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString drawing = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(drawing);
    if (!renderer.isValid() || renderer.defaultSize().width() != renderer.defaultSize().height()) {
        std::fprintf(stderr, "render_icons: %s is no square SVG drawing\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_icons: cannot make %s\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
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
            renderer.render(&painter);
        }
        const QString name = folder.filePath(
            QStringLiteral("%1-%2.argb32").arg(QFileInfo(drawing).completeBaseName()).arg(size));
        QFile file(name);
        bool written = file.open(QIODevice::WriteOnly);
        for (int row = 0; written && row < size; ++row)
            written = file.write(reinterpret_cast<const char*>(image.constScanLine(row)),
                                 qint64{size} * 4) == qint64{size} * 4;
        if (!written || !file.flush()) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
