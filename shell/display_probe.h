// Whether the display server a DISPLAY or WAYLAND_DISPLAY value names answers.
// The window system aborts the process when it cannot connect, so the program
// asks first and can then say what is wrong.
#pragma once

#include <string_view>

// An X display "[host]:number[.screen]": its local socket (abstract or in
// /tmp/.X11-unix) without a host or with "unix", TCP port 6000 + number on a
// host. False for a value that names no display.
bool XDisplayReachable(std::string_view Display);

// A Wayland socket: an absolute path, or a name inside RuntimeFolder
// ($XDG_RUNTIME_DIR).
bool WaylandDisplayReachable(std::string_view Display, std::string_view RuntimeFolder);
