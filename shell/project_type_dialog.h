// "Pennarow": the choice between a single-system project (fan or pump) and a
// multi-system project, shown by New Project.
#pragma once

#include "storage/project_state.h"

#include <QDialog>

#include <functional>

class QComboBox;

class ProjectTypeDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProjectTypeDialog(TApplicationState& State, QWidget* Parent = nullptr);

    void SetUpSingleSystemProject(bool& Success);
    void SetUpMultiSystemProject(bool& Success);

    // Called by "&Help" with the topic name.
    std::function<void(const QString&)> ShowHelp;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TApplicationState& m_state;
    QComboBox* m_systemSelect;
};
