// The picture shown while the program starts; a click hides it.
#pragma once

#include <QImage>
#include <QWidget>

class SplashWindow : public QWidget {
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* Parent = nullptr);
    // Shows the splash centred on the screen and paints it at once.
    void ShowNow();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    QImage m_prepared; // the picture as the build painted it, or none
};
