// An estimator window on a program's worth of objects with a private settings
// store, and what the main window does before it shows the estimator: start a
// new project or open a file. Messages are recorded and answered as told.
#pragma once

#include "app/project_session.h"
#include "tests/support/test_app.h"
#include "workspace/estimator_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EstimatorFixture : public TestApp {
public:
    EstimatorFixture() {
        window = std::make_unique<EstimatorWindow>(app);
        window->Beep = [this] { ++beeps; };
        window->ShowSystemResults = [this](int index) {
            shownSystems.push_back(index);
            app.Document.results().showSystemResults(index);
        };
    }

    // New Project: a single fan or pump project (0, 1) or a multi-system one (-1).
    void NewProject(int ApplicationType) {
        NewProjectChoice choice;
        choice.Type = ApplicationType < 0 ? TProjectType::MultiSystem : TProjectType::SingleSystem;
        choice.ApplicationType = ApplicationType;
        ProjectSession(app).StartNew(choice);
    }

    bool Open(const std::string& FileName) { return OpenProjectData(app, FileName); }

    void Show() {
        window->show();
        QApplication::processEvents();
    }

    template <typename Widget = QWidget> Widget* Find(const char* Name) const {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(Name));
        if (widget == nullptr)
            ADD_FAILURE() << "no control " << Name;
        return widget;
    }
    QLineEdit* Field(const char* Name) const { return Find<QLineEdit>(Name); }
    QLineEdit* Parameter(int Number) const {
        return Find<QLineEdit>(
            QStringLiteral("A1%1").arg(Number, 2, 10, QLatin1Char('0')).toLatin1().constData());
    }
    QString Text(const char* Label) const { return Find<QLabel>(Label)->text(); }

    // Types into a field as a user would and leaves it.
    void Type(QLineEdit* Edit, const QString& Text) {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        QTest::keyClicks(Edit, Text);
        Leave(Edit);
    }
    void Leave(QWidget* Edit) {
        Edit->clearFocus();
        QApplication::processEvents();
    }
    void Click(const char* Button) {
        QPushButton* button = Find<QPushButton>(Button);
        ASSERT_TRUE(button != nullptr);
        ASSERT_TRUE(button->isVisible()) << Button << " is not shown";
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    void Choose(const char* Combo, int Index) {
        QComboBox* box = Find<QComboBox>(Combo);
        box->setCurrentIndex(Index);
        emit box->activated(Index);
    }
    std::string LastMessage() const {
        return messages.Messages.empty() ? std::string() : messages.Messages.back().Text;
    }

    std::unique_ptr<EstimatorWindow> window;
    int beeps = 0;
    std::vector<int> shownSystems;
};
