// The spreadsheet commands of the desktop program: the open project's
// workbook (Steps 4 and 5), and File > Roll-up of Projects..., a table of
// many projects ranked by payback.
#pragma once

#include "app/app_context.h"

#include <QDialog>

#include <functional>
#include <memory>

class QTableWidget;
class QLabel;
struct Rollup;

// Asks for the workbook's name and writes the open, calculated project to it;
// a failure is shown through App.Messages.
void ExportProjectWorkbook(AppContext& App, QWidget* Parent);

class RollupDialog : public QDialog {
    Q_OBJECT

public:
    explicit RollupDialog(QWidget* Parent = nullptr);
    ~RollupDialog() override;

    // Rolls up these files and shows them (also "Add Projects..." does).
    void RollUp(const QStringList& Files);
    // A double-click on a row: the project's file, for the program to open.
    std::function<void(const QString& File)> OpenProject;

private:
    void AddProjects();
    void Export();
    void ShowRollup();

    QStringList m_files;
    std::unique_ptr<Rollup> m_rollup;
    QTableWidget* m_projects;
    QTableWidget* m_systems;
    QLabel* m_status;
};
