/*
 * Implements FileDialogs with Qt's static dialogs, each turning the program's filter form into
 * Qt's through FileDialogFilter.
 */
#include "shell/file_dialogs.h"

#include "ui/form_routines.h"

#include <QDir>
#include <QFileDialog>

QString QtFileDialogs::OpenFileName(QWidget* Parent, const QString& Title, const QString& Folder,
                                    const QString& Filter) {
    return QFileDialog::getOpenFileName(Parent, Title, Folder, FileDialogFilter(Filter));
}

// The preset name is joined to Folder, so the dialog opens there with the name filled in.
QString QtFileDialogs::SaveFileName(QWidget* Parent, const QString& Title, const QString& Folder,
                                    const QString& Filter, const QString& PresetName) {
    // No automatic overwrite question here: the window asks its own, with its own text.
    return QFileDialog::getSaveFileName(Parent, Title, QDir(Folder).filePath(PresetName),
                                        FileDialogFilter(Filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}
