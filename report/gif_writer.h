// GIF pictures through giflib: Qt reads GIF but cannot write it.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

// Writes Image (any format; reduced to a palette of 256 colours) to Device,
// open for writing. False with Error set when it cannot be written; a failed
// write leaves its cause in the device's errorString().
bool WriteGif(const QImage& Image, QIODevice& Device, QString& Error);
