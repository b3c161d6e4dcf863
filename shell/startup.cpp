#include "shell/startup.h"

#include "engine/text_routines.h"

#include <QLocale>

#include <cstdlib>

std::string MissingDisplayReason() {
#if defined(Q_OS_WIN) || defined(_WIN32) || defined(__APPLE__)
    return {};
#else
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // An explicit platform choice (offscreen, vnc, ...) is the user's call.
    if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return {};
    return "Pennarow for VFDs needs a graphical display, and none was found (neither DISPLAY nor "
           "WAYLAND_DISPLAY is set).\n"
           "Start it from a desktop session, or under a virtual display with: xvfb-run pennarow\n"
           "To evaluate project files without a window, use the command-line tool pennarow-cli.";
#endif
}

void ApplyNumberSeparators(const QLocale& locale) {
    SetNumberSeparators(locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString());
}
