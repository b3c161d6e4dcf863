#include "shell/splash_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSvgWidget>
#include <QVBoxLayout>

SplashWindow::SplashWindow(QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("LOADING"));
    auto* picture = new QSvgWidget(QStringLiteral(":/images/splash.svg"), this);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    setFixedSize(626, 338);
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
