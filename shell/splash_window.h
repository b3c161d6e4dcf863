// The picture shown while the program starts; a click hides it.
#pragma once

#include <QWidget>

class TLOADING : public QWidget {
    Q_OBJECT

public:
    explicit TLOADING(QWidget* Parent = nullptr);
    // Shows the splash centred on the screen and paints it at once.
    void ShowNow();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
};
