// The introduction panel a new project opens with: the five steps, whether it
// shows again with the next new project, and the way into the wizard, to the
// help and back to the main menu.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

class IntroPanel : public QWidget {
    Q_OBJECT

public:
    explicit IntroPanel(QWidget* Parent = nullptr);

    // The titles of Steps 1 and 3, which differ for a project of many systems.
    void SetStepTitles(const QString& Step1, const QString& Step3);
    bool ShowsIntroduction() const;
    void SetShowsIntroduction(bool Shows);

signals:
    void startRequested();
    void helpRequested();
    void mainMenuRequested();

private:
    QLabel* m_step1 = nullptr;
    QLabel* m_step3 = nullptr;
    QCheckBox* m_showAgain = nullptr;
};
