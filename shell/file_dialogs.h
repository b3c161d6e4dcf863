// The open and save dialogs behind one small interface, so tests can answer
// them and the window never blocks a headless run.
#pragma once

#include <QString>

class QWidget;

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Empty when the user cancelled. Filter is in the program's "Description
    // (*.a;*.b)|*.a;*.b|" form.
    virtual QString OpenFileName(QWidget* Parent, const QString& Title, const QString& Folder,
                                 const QString& Filter) = 0;
    virtual QString SaveFileName(QWidget* Parent, const QString& Title, const QString& Folder,
                                 const QString& Filter, const QString& PresetName) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QString OpenFileName(QWidget* Parent, const QString& Title, const QString& Folder,
                         const QString& Filter) override;
    QString SaveFileName(QWidget* Parent, const QString& Title, const QString& Folder,
                         const QString& Filter, const QString& PresetName) override;
};
