/*
 * Writes a QImage to a Qt device as a GIF through giflib. The image is reduced to an 8-bit
 * palette, its colours are copied into a 256-entry giflib colour map, and giflib writes one screen
 * description, one image description and then each row. giflib sends every byte through
 * WriteToDevice, which finds the device in UserData, set by EGifOpen. The file is closed on every
 * path after it opens, and an error from closing counts only when nothing failed before it.
 */
#include "report/gif_writer.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPaletteSize = 256;

QString GifError(int Code) {
    const char* text = GifErrorString(Code);
    return text != nullptr ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(Code);
}

// giflib's output: the device it was opened on.
int WriteToDevice(GifFileType* Gif, const GifByteType* Bytes, int Count) {
    auto* device = static_cast<QIODevice*>(Gif->UserData);
    const qint64 written = device->write(reinterpret_cast<const char*>(Bytes), Count);
    // A failed device write is passed to giflib as zero bytes written, never as a negative count.
    return written < 0 ? 0 : static_cast<int>(written);
}

} // namespace

bool WriteGif(const QImage& Image, QIODevice& Device, QString& Error) {
    // Text and rules need no dithering; the charts' few colours fit the palette.
    const QImage indexed =
        Image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    // A larger palette would overrun the fixed-size colour table filled below.
    if (indexed.isNull() || indexed.colorCount() > kPaletteSize) {
        Error = QStringLiteral("The page could not be reduced to 256 colours.");
        return false;
    }
    // Value-initialised, so entries past the image's own colours stay black and the map always has
    // the full 256 entries.
    std::vector<GifColorType> colours(kPaletteSize);
    for (int i = 0; i < indexed.colorCount(); ++i) {
        const QRgb c = indexed.color(i);
        colours[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(c)),
                                                static_cast<GifByteType>(qGreen(c)),
                                                static_cast<GifByteType>(qBlue(c))};
    }
    int code = 0;
    GifFileType* gif = EGifOpen(&Device, WriteToDevice, &code);
    if (gif == nullptr) {
        Error = GifError(code);
        return false;
    }
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(kPaletteSize, colours.data()), GifFreeMapObject);
    // Each step runs only if the one before succeeded, so the first failure leaves its code in
    // gif->Error.
    bool ok =
        map != nullptr &&
        EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map.get()) == GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y) {
        // giflib takes a non-const line but does not change it.
        auto* line = const_cast<GifPixelType*>(indexed.constScanLine(y));
        ok = EGifPutLine(gif, line, indexed.width()) == GIF_OK;
    }
    if (!ok)
        Error = GifError(gif->Error);
    // Closing also frees gif, so it must come after gif->Error is read; the ok test keeps the
    // earlier error rather than the close's.
    if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
        Error = GifError(code);
        ok = false;
    }
    return ok;
}
