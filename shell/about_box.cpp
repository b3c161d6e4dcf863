/*
 * Builds the modal about dialog: a picture from the resources, the program name, the version from
 * ProgramVersion, the maker's name, a clickable web address and an OK button, stacked and centred
 * in one column.
 */
#include "shell/about_box.h"

#include "shell/program_info.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSvgWidget>
#include <QUrl>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Pennarow for VFDs"));
    setModal(true);

    auto* picture = new QSvgWidget(QStringLiteral(":/images/splash.svg"));
    // Fixed at 313 by 169 pixels so the layout neither stretches nor squeezes the picture.
    picture->setFixedSize(313, 169);
    auto* version = new QLabel(QStringLiteral("Version %1").arg(QLatin1String(ProgramVersion)));
    version->setObjectName(QStringLiteral("Version"));
    auto* link =
        new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(MakerWebAddress)));
    link->setObjectName(QStringLiteral("WebLink"));
    link->setToolTip(QStringLiteral("Click here to visit our website"));
    // Mouse access to links makes the address clickable; linkActivated then hands the address to
    // QDesktopServices, which opens it with the system's default handler.
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(link, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    auto* close = new QPushButton(QStringLiteral("OK"));
    close->setObjectName(QStringLiteral("OKButton"));
    // As the default button it is pressed by Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this,
            &QDialog::accept); // Escape rejects, which closes too

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Pennarow for VFDs")), 0, Qt::AlignHCenter);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Quellmark America")), 0, Qt::AlignHCenter);
    layout->addWidget(link, 0, Qt::AlignHCenter);
    layout->addWidget(close, 0, Qt::AlignHCenter);
}
