// The estimator window in which a project is edited. This first version shows
// the project's customer data and its systems with their main results; the
// five-step estimator takes its place.
#pragma once

#include "app/app_context.h"

#include <QDialog>

class WorkspaceWindow : public QDialog {
    Q_OBJECT

public:
    explicit WorkspaceWindow(AppContext& App, QWidget* Parent = nullptr);
    // Fills the window from the active project (called before each showing).
    void Refresh();

private:
    AppContext& m_app;
    class QTextBrowser* m_view;
};
