// The roll-up dialog: the examples and a file it cannot read, the systems
// ranked by payback, sorting by a column's numbers, a double-click handing a
// project's file over to be opened. With PENNAROW_SCREENSHOTS set to a folder
// it leaves a picture of itself there.
#include "shell/workbook_dialogs.h"
#include "tests/support/example_projects.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RollupDialogTest, ShowsRanksSortsAndOpens) {
    QTemporaryDir folder;
    QStringList files;
    const QDir examples(QString::fromStdString(examplesFolder()));
    for (const QString& name : examples.entryList(QDir::Files))
        files << examples.filePath(name);
    files << folder.filePath("missing.PRWProj");
    RollupDialog dialog;
    QString opened;
    dialog.OpenProject = [&opened](const QString& file) { opened = file; };
    dialog.RollUp(files);
    dialog.show();
    QApplication::processEvents();
    if (const QByteArray shots = qgetenv("PENNAROW_SCREENSHOTS"); !shots.isEmpty())
        dialog.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("rollup_dialog.png"));

    auto* projects = dialog.findChild<QTableWidget*>("RollupProjects");
    auto* systems = dialog.findChild<QTableWidget*>("RollupSystems");
    ASSERT_EQ(projects->rowCount(), 4);
    ASSERT_EQ(systems->rowCount(), 12); // 1 + 10 + 1
    int unread = 0;
    for (int row = 0; row < projects->rowCount(); ++row)
        if (projects->item(row, 9) != nullptr &&
            projects->item(row, 9)->text() == "File does not exist.")
            ++unread;
    EXPECT_EQ(unread, 1);

    // Ranked by payback as rolled up; sorting by the savings column orders by
    // the numbers, not by their texts.
    const auto numbers = [&](int column) {
        std::vector<double> values;
        for (int row = 0; row < systems->rowCount(); ++row)
            values.push_back(systems->item(row, column)->data(Qt::UserRole).toDouble());
        return values;
    };
    const std::vector<double> paybacks = numbers(6);
    EXPECT_TRUE(std::is_sorted(paybacks.begin(), paybacks.end()));
    systems->sortItems(4, Qt::DescendingOrder);
    const std::vector<double> saved = numbers(4);
    EXPECT_TRUE(std::is_sorted(saved.rbegin(), saved.rend()));

    emit systems->cellDoubleClicked(0, 1);
    EXPECT_TRUE(opened.endsWith(".PRWProj") || opened.endsWith(".PRW")) << opened.toStdString();
}

} // namespace
