// The yardstick of the start-up benchmark: a bare Qt main window with a menu
// bar, a status bar and a label, started and timed as the program is.
#include "shell/first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."));
    file->addAction(QStringLiteral("E&xit"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    window.setCentralWidget(new QLabel(QStringLiteral("Bare main window")));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(900, 640);
    ReportWhenShown(window);
    window.show();
    return QApplication::exec();
}
