// The start-up picture: the drawing with the program's name, what it does, the
// maker and the version on it. The build paints it once into an image of its
// drawn size (render_splash.cpp) that the splash window shows as it is; the
// window paints it itself only where the screen's pixels are not the
// picture's (a scaled display).
#pragma once

#include <QSize>

class QPainter;
class QString;

inline constexpr QSize SplashPictureSize(626, 338);

// Paints the picture at 0,0 in SplashPictureSize, the drawing from the SVG file
// DrawingFile.
void PaintSplashPicture(QPainter& Painter, const QString& DrawingFile);
