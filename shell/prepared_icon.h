// The program's own icons, drawn as SVG. Drawing an SVG at start costs more
// than the rest of a small window (the icon-engine plugin, parsing, painting,
// for the window icon at four sizes for every window the window system gets),
// so the build paints each icon once at the sizes asked for first
// (render_icons.cpp) and the program shows those pixels; other sizes are
// painted from the drawing when first asked for. Either way the pixels are
// those Qt's SVG icon engine would give, in every mode.
#pragma once

#include <QIcon>
#include <QString>

class QSize;

// The icon of the drawing :/images/<name>.svg.
QIcon preparedIcon(const QString& name);

// Whether the build painted the icon <name> at size x size pixels.
bool hasPreparedPicture(const QString& name, int size);
