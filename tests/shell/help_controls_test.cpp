// The help pages against the program's windows: every control a page names
// in quotes ("Continue", "Demand Charge:") is on one of the windows, with that
// text, so a renamed button or field cannot leave the help behind.
#include "aids/formulas_dialog.h"
#include "aids/pocket_calculator_window.h"
#include "app/app_context.h"
#include "app/project_session.h"
#include "shell/about_box.h"
#include "shell/file_dialogs.h"
#include "shell/help/help_window.h"
#include "shell/main_window.h"
#include "shell/project_type_dialog.h"
#include "shell/setup_dialog.h"
#include "shell/workbook_dialogs.h"
#include "storage/user_messages.h"
#include "tests/support/example_projects.h"
#include "tests/support/test_app.h"
#include "workspace/estimator_window.h"
#include "workspace/logged_data_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

const QString HelpFolder = QStringLiteral(":/help/QUPEN32");

// One line, no mnemonic marks, no blanks around.
QString Normal(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

void AddTexts(QObject* root, std::set<QString>& texts) {
    const auto add = [&texts](const QString& text) {
        const QString normal = Normal(text);
        if (!normal.isEmpty())
            texts.insert(normal);
        // A field's caption is named without its colon ("Static Head").
        if (normal.endsWith(u':') && normal.size() > 1)
            texts.insert(normal.chopped(1));
    };
    for (QObject* object : root->findChildren<QObject*>()) {
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            add(button->text());
        else if (auto* label = qobject_cast<QLabel*>(object)) {
            QTextDocument plain;
            plain.setHtml(label->text());
            add(Qt::mightBeRichText(label->text()) ? plain.toPlainText() : label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(object))
            add(group->title());
        else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        } else if (auto* action = qobject_cast<QAction*>(object))
            add(action->text());
        else if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
            for (QTreeWidgetItemIterator item(tree); *item != nullptr; ++item)
                add((*item)->text(0));
        }
    }
    if (auto* widget = qobject_cast<QWidget*>(root))
        add(widget->windowTitle());
}

// What the pages quote: the text between straight double quotes within a
// paragraph, tags removed.
QStringList QuotedNames(const QString& Html) {
    QTextDocument page;
    page.setHtml(Html);
    QStringList names;
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]{1,200})\""));
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        for (const auto& match : quoted.globalMatch(block.text()))
            names << Normal(match.captured(1));
    return names;
}

// Quoted on the pages, and no control: what the program says, what a field
// holds, file names and examples. Messages are checked where they are made.
const std::set<QString> NotControls = {
    // messages and answers
    "Save active project?",
    "Yes",
    "No",
    "Project Saved.",
    "File does not exist.",
    "This project does not contain any systems.",
    "Unable to locate document.",
    "Total Duty Cycle Percentages should equal 100%.",
    "Duplicate Flow Percentage entered.",
    "Maximum number of systems reached.",
    "Remove System?",
    "Please wait preparing report....",
    "At least one report section has to be selected.",
    "Project does not contain any systems.",
    "There is currently no active project, click on New under the File menu to start a project.",
    "Synchronous Speed must to be greater or equal to Full Load RPM.",
    // what fields, panels and results show
    "Error!",
    "Error",
    "M",
    "<No Name>",
    "...",
    "<Not Defined>",
    "Active",
    "Project Name:",
    "Project Type:",
    "Single System Project",
    "Multi System Project",
    "Project: <No Name>",
    "<No Name>:",
    "<No Name>: 007",
    "No Systems Defined",
    "Duplicate",
    "Normal",
    "Off-Peak/Alternate",
    "Present System",
    "VFD System",
    "Variable Frequency Drive",
    "3.000 Years",
    "Immediately",
    "> 5 Years",
    "Never",
    "Ton(s)",
    "$ 0.08",
    "B",
    "Please select a system by clicking on the",
    "at minimum speed",
    "not within N years",
    // columns of the systems table shown only with static head, and the
    // workbook's sheets
    "Savings with Static Head",
    "Payback with Static Head",
    "Systems",
    "Duty cycles",
    "Cash flow",
    "*",
    // chart choices and report texts
    "Cumulative (Zero-crossing indicates break-even point)",
    "Non-Cumulative (Break-even point is total cost divided by the savings per year)",
    "Prepared by:",
    "To:",
    "Estimated Payback Time/ROI:",
    "Estimated Payback Time:",
    "Total Project Rebates:",
    "Total Project Cost:",
    "Carbon Dioxide (CO2) savings estimation based on electricity produced from Coal at 0.705 "
    "lbs of CO2 per kWh",
    // names, examples and typed texts
    ".PRWProj",
    ".PRW",
    "Energy Project",
    "Custom 1",
    "Custom 2",
    "# Systems",
    "[",
    "]",
    "1,5",
    "-5e3",
    "abc",
    "0,3",
    "0.3",
    "1.234",
};

TEST(HelpControls, EveryControlAPageNamesIsOnAWindow) {
    TestApp run;
    AppContext& app = run.app;
    QtFileDialogs dialogs;
    MainWindow window(app, dialogs);
    EstimatorWindow estimator(app, &window);
    SetupDialog setup(app, &window);
    ProjectTypeDialog projectType(&window);
    FormulasDialog english(FormulaUnits::English, &window);
    FormulasDialog metric(FormulaUnits::Metric, &window);
    PocketCalculatorWindow calculator(&window);
    AboutBox about(&window);
    LoggedDataDialog loggedData(&window);
    RollupDialog rollup(&window);
    HelpWindow help; // brings the pages along
    std::set<QString> controls;
    AddTexts(&window, controls); // every window above is its child
    // The estimator names its steps, systems and choices after the project.
    for (const int type : {0, 1, -1}) {
        NewProjectChoice choice;
        choice.Type = type < 0 ? TProjectType::MultiSystem : TProjectType::SingleSystem;
        choice.ApplicationType = type;
        ProjectSession(app).StartNew(choice);
        estimator.show();
        QApplication::processEvents();
        AddTexts(&estimator, controls);
        estimator.CloseForHandOff();
    }
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Riverside central plant.PRWProj")));
    estimator.show();
    QApplication::processEvents();
    AddTexts(&estimator, controls);
    estimator.CloseForHandOff();

    const QStringList pages = QDir(HelpFolder).entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_GE(pages.size(), 8);
    QStringList missing;
    for (const QString& page : pages) {
        QFile file(HelpFolder + u'/' + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList names = QuotedNames(QString::fromUtf8(file.readAll()));
        EXPECT_FALSE(names.isEmpty()) << page.toStdString();
        for (const QString& name : names)
            if (!controls.contains(name) && !NotControls.contains(name))
                missing << page + QStringLiteral(": \"") + name + u'"';
    }
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << "named in the help, on no window:\n"
                                   << missing.join(u'\n').toStdString();
    // The walk sees the windows: a few names every user meets.
    for (const char* name : {"Continue", "Go Back", "Calculator", "Calculate", "Program Setup"})
        EXPECT_TRUE(controls.contains(QString::fromLatin1(name))) << name;
}

} // namespace
