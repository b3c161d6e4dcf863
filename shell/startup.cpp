/*
 * Checks before any window is made whether a graphical display is at hand, and returns a
 * user-facing reason with start advice when none is. Windows and Apple builds always get an empty
 * answer. Elsewhere the platform environment variables are read, and the display probes are asked
 * whether the named X or Wayland display answers.
 */
#include "shell/startup.h"

#include "shell/display_probe.h"

#include <QtGlobal>

#include <cstdlib>

namespace {

constexpr const char* StartAdvice =
    "Start it from a desktop session, or under a virtual display with: xvfb-run pennarow\n"
    "To evaluate project files without a window, use the command-line tool pennarow-cli.";

} // namespace

std::string MissingDisplayReason() {
#if defined(Q_OS_WIN) || defined(_WIN32) || defined(__APPLE__)
    return {};
#else
    // An unset variable reads as "", so a variable set to an empty text counts the same as an
    // unset one.
    auto value = [](const char* name) -> std::string {
        const char* text = std::getenv(name);
        return text != nullptr ? text : "";
    };
    // An explicit platform choice (offscreen, vnc, ...) is the user's call.
    if (!value("QT_QPA_PLATFORM").empty())
        return {};
    const std::string x = value("DISPLAY");
    const std::string wayland = value("WAYLAND_DISPLAY");
    if (x.empty() && wayland.empty())
        return "Pennarow for VFDs needs a graphical display, and none was found (neither DISPLAY "
               "nor WAYLAND_DISPLAY is set).\n" +
               std::string(StartAdvice);
    // One display that answers is enough. The Wayland probe also gets XDG_RUNTIME_DIR, which may
    // be "".
    if ((!x.empty() && XDisplayReachable(x)) ||
        (!wayland.empty() && WaylandDisplayReachable(wayland, value("XDG_RUNTIME_DIR"))))
        return {};
    // Set, but nobody answers there: the window system would abort the program.
    std::string named;
    if (!x.empty())
        named = "DISPLAY=" + x;
    // With both set, the list reads, for example, "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
    if (!wayland.empty())
        named += (named.empty() ? "" : ", ") + ("WAYLAND_DISPLAY=" + wayland);
    return "Pennarow for VFDs needs a graphical display, and the one named (" + named +
           ") cannot be reached.\n" + std::string(StartAdvice);
#endif
}
