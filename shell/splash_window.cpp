#include "shell/splash_window.h"

#include "shell/splash_picture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QResource>
#include <QScreen>

SplashWindow::SplashWindow(QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("LOADING"));
    // Painted by the build at the drawn size and kept as bare pixels in the
    // program: showing them decodes nothing, draws no SVG and loads no font.
    const QResource prepared(QStringLiteral(":/images/splash-prepared.rgb32"));
    const qsizetype bytesPerLine = SplashPictureSize.width() * 4;
    if (prepared.compressionAlgorithm() == QResource::NoCompression &&
        prepared.size() == bytesPerLine * qsizetype{SplashPictureSize.height()}) {
        m_prepared = QImage(prepared.data(), SplashPictureSize.width(), SplashPictureSize.height(),
                            bytesPerLine, QImage::Format_RGB32);
        // Pixels are read a word at a time: where the resource does not start
        // on a word, they are copied once.
        if (reinterpret_cast<quintptr>(prepared.data()) % alignof(quint32) != 0)
            m_prepared = m_prepared.copy();
    }
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers every pixel
    setFixedSize(SplashPictureSize);
}

void SplashWindow::ShowNow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    QCoreApplication::processEvents(); // paint before the other windows are created
}

void SplashWindow::mousePressEvent(QMouseEvent*) {
    hide();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A scaled display would blur the prepared pixels: there the picture is
    // painted at the screen's own resolution.
    if (!m_prepared.isNull() && devicePixelRatioF() == 1.0) {
        painter.drawImage(0, 0, m_prepared);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    PaintSplashPicture(painter, QStringLiteral(":/images/splash.svg"));
}
