#include "shell/prepared_icon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <cstring>

namespace {

QString picturePath(const QString& name, int size) {
    return QStringLiteral(":/images/prepared/%1-%2.argb32").arg(name).arg(size);
}

// The pixels the build painted (premultiplied ARGB, rows top down), or none.
QImage preparedPicture(const QString& name, int size) {
    const QResource picture(picturePath(name, size));
    const qsizetype bytesPerLine = qsizetype{size} * 4;
    if (!picture.isValid() || picture.compressionAlgorithm() != QResource::NoCompression ||
        picture.size() != bytesPerLine * size)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < size; ++row)
        std::memcpy(image.scanLine(row), picture.data() + row * bytesPerLine,
                    static_cast<std::size_t>(bytesPerLine));
    return image;
}

class PreparedIconEngine : public QIconEngine {
public:
    explicit PreparedIconEngine(QString name) : m_name(std::move(name)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const quint64 key = (quint64(size.width()) << 32) | (quint64(size.height()) << 8) |
                            (quint64(mode) << 4) | quint64(state);
        if (const auto found = m_pixmaps.constFind(key); found != m_pixmaps.cend())
            return *found;
        QPixmap result = drawn(size);
        // As the SVG engine does: the drawing is for the normal mode, the
        // style makes the others from it.
        if (!result.isNull() && mode != QIcon::Normal && QApplication::style() != nullptr) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, result, &option);
            if (!generated.isNull())
                result = generated;
        }
        m_pixmaps.insert(key, result);
        return result;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap picture = pixmap(size, mode, state);
        return picture.isNull() ? QSize() : picture.size();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        QSize size = rect.size();
        if (painter->device() != nullptr)
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QIconEngine* clone() const override { return new PreparedIconEngine(m_name); }
    QString key() const override { return QStringLiteral("prepared"); }

private:
    // The normal-mode picture: painted by the build where it has this size,
    // else drawn now as the SVG engine draws it (fitted, keeping its shape).
    QPixmap drawn(const QSize& size) const {
        if (size.width() == size.height()) {
            const QImage prepared = preparedPicture(m_name, size.width());
            if (!prepared.isNull())
                return QPixmap::fromImage(prepared);
        }
        QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(m_name));
        if (!renderer.isValid())
            return {};
        QSize fitted = renderer.defaultSize();
        if (!fitted.isNull())
            fitted.scale(size, Qt::KeepAspectRatio);
        if (fitted.isEmpty())
            return {};
        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        return QPixmap::fromImage(image);
    }

    QString m_name;
    QHash<quint64, QPixmap> m_pixmaps;
};

} // namespace

QIcon preparedIcon(const QString& name) {
    // The drawings are resources of this static library: registered by name
    // before any is read, as the window may be asked for a size the build
    // did not paint before the main window registers them.
    static const bool kResourcesRegistered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(kResourcesRegistered)
    return QIcon(new PreparedIconEngine(name));
}

bool hasPreparedPicture(const QString& name, int size) {
    return !preparedPicture(name, size).isNull();
}
