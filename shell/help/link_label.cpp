/*
 * A label that acts as a hyperlink: underlined blue text, a hover colour and pointing-hand cursor
 * while the mouse is over it, and a left click completed inside it that opens the URL text through
 * UrlOpener or, with no URL, emits clicked.
 */
#include "shell/help/link_label.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFileInfo>
#include <QMouseEvent>

// Replaceable, for instance by tests; when empty, a click on a label with a URL opens nothing.
std::function<bool(const QUrl&)> LinkLabel::UrlOpener = [](const QUrl& Url) {
    return QDesktopServices::openUrl(Url);
};

LinkLabel::LinkLabel(QWidget* Parent) : LinkLabel(QString(), Parent) {}

LinkLabel::LinkLabel(const QString& Text, QWidget* Parent) : QLabel(Text, Parent) {
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    SetTextColor(Qt::blue);
    setMinimumWidth(50);
    resize(50, sizeHint().height());
}

// An existing file becomes a file URL with its absolute path; any other text is read as a user
// would type it into a browser.
QUrl LinkLabel::UrlFromText(const QString& Text) {
    const QString text = Text.trimmed();
    const QFileInfo file(text);
    if (file.exists())
        return QUrl::fromLocalFile(file.absoluteFilePath());
    return QUrl::fromUserInput(text);
}

void LinkLabel::SetTextColor(const QColor& Color) {
    QPalette colours = palette();
    colours.setColor(foregroundRole(), Color);
    setPalette(colours);
}

void LinkLabel::enterEvent(QEnterEvent* Event) {
    // Saving only on the first enter keeps a repeated enter from storing the hover colour as the
    // colour to restore.
    if (!m_hovering) {
        m_hovering = true;
        m_savedColor = palette().color(foregroundRole());
        m_hadOwnCursor = testAttribute(Qt::WA_SetCursor);
        m_savedCursor = cursor();
        SetTextColor(m_hoverColor);
        setCursor(Qt::PointingHandCursor);
    }
    QLabel::enterEvent(Event);
}

void LinkLabel::leaveEvent(QEvent* Event) {
    if (m_hovering) {
        m_hovering = false;
        SetTextColor(m_savedColor);
        // A label that had no cursor of its own goes back to its parent's.
        if (m_hadOwnCursor)
            setCursor(m_savedCursor);
        else
            unsetCursor();
    }
    QLabel::leaveEvent(Event);
}

void LinkLabel::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        // A left press only arms the click; the action waits for the release.
        m_pressed = true;
        Event->accept();
        return;
    }
    QLabel::mousePressEvent(Event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton || !m_pressed) {
        QLabel::mouseReleaseEvent(Event);
        return;
    }
    m_pressed = false;
    Event->accept();
    // Releasing the button away from the label cancels the click.
    if (!rect().contains(Event->position().toPoint()))
        return;
    if (m_url.isEmpty())
        emit clicked();
    else if (UrlOpener)
        UrlOpener(UrlFromText(m_url));
}
