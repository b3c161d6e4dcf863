// The estimator and what only it needs (the result charts, the report's
// preview and printing, the workbook export and the roll-up) form a library
// of their own, loaded once the main window is on the screen: the libraries
// they bring are then never loaded and bound before the first paint. The main
// window reaches them through this interface alone.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class AppContext;
class QWidget;

// What the program hands to the estimator.
struct EstimatorHooks {
    std::function<void(const QString&)> ShowHelpTopic;
    std::function<void(QWidget*)>
        ShowCalculator; // the pocket calculator, owned by the window given
    std::function<void(const QString&)> ShowSetupPage;
    std::function<void()> SaveProject;
    std::function<void()> SaveProjectAs;
    std::function<void()> ProjectNameChanged;
    std::function<void(const QString&)> OpenProjectFile; // from the roll-up
};

class EstimatorLibrary {
public:
    EstimatorLibrary() = default;
    EstimatorLibrary(const EstimatorLibrary&) = delete;
    EstimatorLibrary& operator=(const EstimatorLibrary&) = delete;
    virtual ~EstimatorLibrary() = default;

    // The estimator window, made at the first call.
    virtual QWidget& Window() = 0;
    // The window once it was made, else nullptr.
    virtual QWidget* MadeWindow() const = 0;
    virtual void ShowModal() = 0;
    virtual void CloseForHandOff() = 0;
    // Stores what the shown estimator holds into the project.
    virtual void CommitIfShown() = 0;
    // File > Roll-up of Projects...
    virtual void ShowRollup() = 0;
};

// The library's one entry point; Owner is the main window.
extern "C" EstimatorLibrary* PennarowCreateEstimatorLibrary(AppContext& App, QWidget& Owner,
                                                            EstimatorHooks Hooks);
