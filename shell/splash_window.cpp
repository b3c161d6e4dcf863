#include "splash_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSvgWidget>
#include <QVBoxLayout>

TLOADING::TLOADING(QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("LOADING"));
    auto* picture = new QSvgWidget(QStringLiteral(":/images/splash.svg"), this);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    setFixedSize(626, 338);
}

void TLOADING::ShowNow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    QCoreApplication::processEvents(); // paint before the other windows are created
}

void TLOADING::mousePressEvent(QMouseEvent*) {
    hide();
}
