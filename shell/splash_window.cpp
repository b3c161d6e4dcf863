#include "shell/splash_window.h"

#include "program_version.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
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
    // The words are labels on the picture, in two fonts: drawing text inside
    // an SVG, and every further font, cost more than the rest of the start.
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
    for (const Line& line : lines) {
        auto* label = new QLabel(line.Text, picture);
        QFont font = label->font();
        font.setPixelSize(line.PixelSize);
        font.setBold(line.Bold);
        label->setFont(font);
        label->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(line.Colour)));
        const QFontMetrics metrics(font);
        label->setGeometry(line.X, line.Baseline - metrics.ascent(),
                           metrics.horizontalAdvance(label->text()) + 4, metrics.height());
    }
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
