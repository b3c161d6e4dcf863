// Draws the program's icon at the pixel sizes of the desktop's icon theme:
// render_icon <picture.svg> <output folder> <size>...
// writes <output folder>/<size>x<size>/apps/pennarow.png for each size.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Needs at least one size besides the two paths. Exit code 2 marks a wrong command line, 1 a
    // picture that cannot be read or written.
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icon <picture.svg> <output folder> <size>...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icon: %s is no SVG picture\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // The first bad size, such as "48px" or 0, stops the run, and sizes before it stay
        // written.
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "render_icon: %s is no icon size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are not initialised, so without this fill the icon's background
        // would be garbage.
        image.fill(Qt::transparent);
        {
            // The painter must end, at the close of this block, before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        // Both %1 take the same size, so 48 gives "48x48/apps".
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = output.filePath(folder + QStringLiteral("/pennarow.png"));
        // mkpath also succeeds when the folder already exists.
        if (!output.mkpath(folder) || !image.save(file)) {
            std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
