#include "engine_state.h"
#include "main_window.h"
#include "startup.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (const std::string reason = MissingDisplayReason(); !reason.empty()) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ProgramTitle));
    QApplication::setApplicationVersion(QStringLiteral(PENNAROW_VERSION));
    ApplyNumberSeparators(QLocale::system());
    // The project analysis with its 250 systems and the editor's and reader's
    // records live for the whole run.
    EngineState engine;

    MainWindow window;
    window.show();
    return QApplication::exec();
}
