// GIF pictures through giflib: Qt reads GIF but cannot write it.
#pragma once

#include <QImage>
#include <QString>

// Writes Image (any format; reduced to a palette of 256 colours) to FileName.
// False with Error set when it cannot be written.
bool WriteGif(const QImage& Image, const QString& FileName, QString& Error);
