/*
 * Shows one user message as a modal Qt message box, parented to the widget given at construction
 * or by SetParent. The message's icon and button set are mapped onto the box's standard icons and
 * buttons. The box then runs until it is closed, and the button that ended it is mapped back to a
 * MessageAnswer.
 */
#include "shell/widget_messages.h"

#include "shell/main_window.h"

#include <QMessageBox>

MessageAnswer WidgetMessages::Show(const std::string& Text, MessageIcon Icon,
                                   MessageButtons Buttons) {
    // The parent may be null; the box is then a window of its own.
    QMessageBox box(m_parent);
    // Every box carries the program's title, whatever the message.
    box.setWindowTitle(QString::fromLatin1(ProgramTitle));
    // Messages carry texts from project files and file names: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(Text));
    // Each of the four icons maps one to one; an unlisted value leaves the box without an icon.
    switch (Icon) {
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (Buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // exec() blocks until the box is closed and returns the standard button that ended it; Yes, No
    // and Cancel map straight across.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        // Closing a box with Escape or the window frame answers its "no" button.
        if (Buttons == MessageButtons::YesNo)
            return MessageAnswer::No;
        if (Buttons == MessageButtons::OkCancel || Buttons == MessageButtons::YesCancel ||
            Buttons == MessageButtons::YesNoCancel)
            return MessageAnswer::Cancel;
        // Only the single-Ok box reaches this line.
        return MessageAnswer::Ok;
    }
}
