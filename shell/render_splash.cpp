// Paints the start-up picture once, at its drawn size, for the splash window
// to show as it is: render_splash <drawing.svg> <picture file>. The file holds
// the bare pixels (SplashPictureSize, QImage::Format_RGB32, rows top down),
// so showing them takes no decoding.
#include "shell/splash_picture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_splash <drawing.svg> <picture file>\n");
        return 2;
    }
    // The fonts need the window system's font database, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QImage picture(SplashPictureSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintSplashPicture(painter, QString::fromLocal8Bit(argv[1]));
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    const auto bytes = static_cast<qint64>(picture.sizeInBytes());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(picture.constBits()), bytes) != bytes ||
        !file.flush()) {
        std::fprintf(stderr, "render_splash: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
