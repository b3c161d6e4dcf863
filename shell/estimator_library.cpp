// The estimator library's side of the interface: the estimator window with its
// report actions and workbook export, and the roll-up dialog.
#include "shell/estimator_library.h"

#include "app/app_context.h"
#include "report/ui/report_actions.h"
#include "report/ui/report_step.h"
#include "shell/workbook_dialogs.h"
#include "workspace/estimator_window.h"

#include <utility>

namespace {

// Window and ShowModal create the estimator window on first use; MadeWindow, CloseForHandOff and
// CommitIfShown never create it and do nothing without it.
class Estimator final : public EstimatorLibrary {
public:
    Estimator(AppContext& App, QWidget& Owner, EstimatorHooks Hooks)
        : m_app(App), m_owner(Owner), m_hooks(std::move(Hooks)) {}

    QWidget& Window() override { return Made(); }
    QWidget* MadeWindow() const override { return m_window.get(); }
    void ShowModal() override { Made().ShowModal(); }
    void CloseForHandOff() override {
        if (m_window)
            m_window->CloseForHandOff();
    }
    void CommitIfShown() override {
        if (m_window && m_window->isVisible())
            m_window->CommitWizardData();
    }
    // A fresh modal roll-up dialog on each call, parented to the main window; a project chosen
    // there goes straight to the OpenProjectFile hook.
    void ShowRollup() override {
        RollupDialog dialog(&m_owner);
        dialog.OpenProject = m_hooks.OpenProjectFile;
        dialog.exec();
    }

private:
    EstimatorWindow& Made() {
        if (m_window)
            return *m_window;
        m_window = std::make_unique<EstimatorWindow>(m_app, &m_owner);
        EstimatorWindow& e = *m_window;
        e.ShowHelpTopic = m_hooks.ShowHelpTopic;
        // The calculator is handed the estimator window as its owner, not the main window.
        e.ShowCalculator = [this, &e] { m_hooks.ShowCalculator(&e); };
        e.ShowSetupPage = m_hooks.ShowSetupPage;
        e.SaveProject = m_hooks.SaveProject;
        e.SaveProjectAs = m_hooks.SaveProjectAs;
        e.ProjectNameChanged = m_hooks.ProjectNameChanged;
        e.RunReportAction = [this, &e](ReportAction Action) {
            // The report actions are made at the first report action and reused for later ones.
            if (!m_reports)
                m_reports = std::make_unique<ReportActions>(m_app);
            RunStepFiveReportAction(*m_reports, e, Action);
        };
        e.ExportWorkbook = [this, &e] { ExportProjectWorkbook(m_app, &e); };
        return e;
    }

    AppContext& m_app;
    QWidget& m_owner;
    EstimatorHooks m_hooks;
    // Declared before m_window so it is destroyed after it: no window lambda can outlive the
    // report actions it uses.
    std::unique_ptr<ReportActions> m_reports;
    std::unique_ptr<EstimatorWindow> m_window;
};

} // namespace

// C linkage keeps the name unmangled so the loader can resolve it by this exact string; the caller
// owns the returned object.
extern "C" EstimatorLibrary* PennarowCreateEstimatorLibrary(AppContext& App, QWidget& Owner,
                                                            EstimatorHooks Hooks) {
    return new Estimator(App, Owner, std::move(Hooks));
}
