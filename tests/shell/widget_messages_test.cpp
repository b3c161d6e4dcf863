// The message box shows texts that come from project files (values read as 0,
// names) and file names: as they are, never as markup.
#include "shell/widget_messages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(WidgetMessagesTest, TextsFromFilesAreShownAsPlainText) {
    const std::string text = "Line 13: Utility Rate \"<b>abc</b><img src=\"x.png\">\" is not a "
                             "number and was read as 0.";
    Qt::TextFormat format = Qt::RichText;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        shown = box->text();
        box->accept();
    });
    WidgetMessages messages;
    EXPECT_EQ(messages.Show(text, MessageIcon::Warning, MessageButtons::Ok), MessageAnswer::Ok);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown.toStdString(), text);
}

} // namespace
