// "About Pennarow for VFDs": version, the maker's web address and a picture.
#pragma once

#include <QDialog>

class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* Parent = nullptr);
};
