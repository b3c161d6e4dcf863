#pragma once

#include <QMainWindow>

// The program's main window; the project commands, menus and status panels
// hang off it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};

// The title every main window and dialog of the program carries.
inline constexpr const char* ProgramTitle = "Pennarow for VFDs";
