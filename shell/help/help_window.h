// The help component. Every Help button of the program opens its topic through
// one HelpWindow: the topic names a page of the help set, and the page is shown
// in the program's single help window.
//
// Help sets ship inside the program as a Qt resource: the pages of the set
// "QUPEN32" live under ":/help/QUPEN32/". A name whose set is not bundled
// leaves the component without help, and every Help button then does nothing.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <array>

class QTextBrowser;
class QWidget;

// The topics the program opens. The estimator asks for "Step_1" .. "Step_5" by
// its current step and for NoStepTopic when no step page is current.
namespace HelpTopics {
inline constexpr const char* Contents = "HLP_CONTENTS";
inline constexpr const char* NewProject = "NEW_PROJECT";
inline constexpr const char* Formulas = "FORMULAS";
inline constexpr std::array<const char*, 5> Steps = {"Step_1", "Step_2", "Step_3", "Step_4",
                                                     "Step_5"};
inline constexpr const char* NoStepTopic = "contents";
} // namespace HelpTopics

class HelpWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ChmFile READ ChmFile WRITE SetChmFile)

public:
    explicit HelpWindow(QObject* Parent = nullptr);
    ~HelpWindow() override;

    // The help set's name as last given ("QUPEN32", "QUPEN32.chm" or a path to it).
    QString ChmFile() const { return m_chmFile; }
    // Selects the bundled help set of that name (folder and extension dropped,
    // letter case ignored). A name without a bundled set changes nothing, so a
    // component that never found a set stays without help.
    void SetChmFile(const QString& Name);

    bool HasHelp() const { return !m_pages.isEmpty(); }

    // Shows the topic's page in the help window; the topic's extension becomes
    // ".htm" ("Step_1.txt" opens "Step_1.htm"). False, and nothing shown,
    // without help.
    bool HelpTopic(const QString& Topic);

    // The page HelpTopic shows for the topic ("qrc:/help/QUPEN32/Step_1.htm");
    // empty without help.
    QUrl PageUrl(const QString& Topic) const;

    // The help window, or null before the first topic was shown.
    QWidget* Window() const { return m_window; }
    // The window the help window belongs to while no modal window is open (the
    // main window): it closes with it.
    void SetDefaultOwner(QWidget* Owner) { m_defaultOwner = Owner; }

private:
    void CreateWindow();
    void KeepOnScreen(QWidget* Window);

    QString m_chmFile;
    // Lower-case page file name -> resource path of the page, for the selected set.
    QHash<QString, QString> m_pages;
    QString m_contentsPage;
    QPointer<QWidget> m_window;
    QPointer<QTextBrowser> m_browser;
    QPointer<QWidget> m_defaultOwner;
    bool m_placed = false;
};
