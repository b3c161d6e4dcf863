// "Pennarow": the choice between a single-system project (fan or pump) and a
// multi-system project, shown by New Project.
#pragma once

#include "app/project_session.h"

#include <QDialog>

#include <functional>

class QComboBox;

class ProjectTypeDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProjectTypeDialog(QWidget* Parent = nullptr);

    void SetUpSingleSystemProject(bool& Success);
    void SetUpMultiSystemProject(bool& Success);
    // What the user chose; meaningful after the dialog was accepted. The open
    // project is not touched: it is closed only once a new one was chosen.
    NewProjectChoice Choice() const { return m_choice; }

    // Called by "&Help" with the topic name.
    std::function<void(const QString&)> ShowHelp;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    NewProjectChoice m_choice;
    QComboBox* m_systemSelect;
};
