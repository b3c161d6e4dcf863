// A label that works as a hyperlink: web addresses, "mailto:" links and
// documents open with the desktop's own program; a label without an address
// is a plain clickable label.
#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QString>
#include <QUrl>

#include <functional>

class LinkLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE SetURL)
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE SetHoverColor)

public:
    explicit LinkLabel(QWidget* Parent = nullptr);
    explicit LinkLabel(const QString& Text, QWidget* Parent = nullptr);

    QString URL() const { return m_url; }
    void SetURL(const QString& Value) { m_url = Value; }

    // The text colour while the mouse is over the label.
    QColor HoverColor() const { return m_hoverColor; }
    void SetHoverColor(const QColor& Value) { m_hoverColor = Value; }

    // What a click hands the address to: QDesktopServices::openUrl, unless a
    // test put something else here. Its answer is not shown to the user.
    static std::function<bool(const QUrl&)> UrlOpener;

    // The address as the desktop should open it: an existing file becomes a
    // file URL, anything else is read as a web address or a link with a scheme.
    static QUrl UrlFromText(const QString& Text);

signals:
    // A click on a label without an address.
    void clicked();

protected:
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void SetTextColor(const QColor& Color);

    QString m_url;
    QColor m_hoverColor = Qt::red;
    bool m_hovering = false;
    QColor m_savedColor;
    bool m_hadOwnCursor = false;
    QCursor m_savedCursor;
    bool m_pressed = false;
};
