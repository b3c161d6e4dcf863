// "About Pennarow for VFDs": version, the maker's web address and a picture.
#pragma once

#include <QDialog>

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* Parent = nullptr);
};
