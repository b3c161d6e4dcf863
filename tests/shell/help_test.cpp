/*
 * Tests the help component and the hyperlink label. The first group reads the bundled help pages
 * straight from the Qt resource folder and checks their links, anchors, titles and Previous/Next
 * chain. The second group drives HelpWindow through topics, buttons, modality and ownership, and
 * finds its one top-level window by object name. The HelpTest fixture sets up a component on the
 * bundled set before each test and checks afterwards that destroying it removed the window. The
 * label tests swap the static LinkLabel::UrlOpener for a recorder and restore it afterwards, so
 * clicks only record their address.
 */
#include "shell/help/help_window.h"
#include "shell/help/link_label.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

// The name handed to SetChmFile; HelpFolder is the resource folder that holds its pages, where
// names are case-sensitive.
const QString HelpSet = QStringLiteral("QUPEN32");
const QString HelpFolder = QStringLiteral(":/help/QUPEN32");

// Returns the page's bytes decoded as UTF-8, or an empty string when the file cannot be opened, so
// callers that need the page assert it is non-empty.
QString ReadPage(const QString& FileName) {
    QFile file(HelpFolder + u'/' + FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Only bare file names of the .htm files directly in the help folder, which is the form links and
// ShownPage use.
QStringList PageFiles() {
    return QDir(HelpFolder).entryList({QStringLiteral("*.htm")}, QDir::Files);
}

// Link targets of a page, in order (the shared style sheet is not a link).
QStringList Links(const QString& Html) {
    QStringList links;
    // Matches only a double-quoted href written directly after "<a ", and captures the raw target,
    // any "#anchor" included; static so the pattern is built once.
    static const QRegularExpression href(QStringLiteral(R"re(<a href="([^"]*)")re"));
    for (const auto& match : href.globalMatch(Html))
        links << match.captured(1);
    return links;
}

// The target of the navigation link with that caption ("Previous", "Next"), empty if none.
QString NavigationTarget(const QString& Html, const QString& Caption) {
    // The caption goes into the pattern unescaped, and the link must read exactly <a
    // href="...">Caption</a>; with no match, captured(1) is empty.
    const QRegularExpression link(QStringLiteral(R"re(<a href="([^"]*)">%1</a>)re").arg(Caption));
    return link.match(Html).captured(1);
}

// The help window is recognised by the object name "HelpWindow" among the top-level widgets; the
// first one found is returned, or nullptr.
QWidget* FindHelpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("HelpWindow"))
            return widget;
    return nullptr;
}

// Counted so tests can check that every topic reuses a single window.
int CountHelpWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->objectName() == QLatin1String("HelpWindow") ? 1 : 0;
    return count;
}

// Every test gets a component on the bundled help set and no help window left
// over from an earlier test.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_help = std::make_unique<HelpWindow>();
        m_help->SetChmFile(HelpSet);
        // ASSERT in SetUp stops the test when the bundled set is not recognised.
        ASSERT_TRUE(m_help->HasHelp());
    }
    void TearDown() override {
        // Reset first, so the following check sees whether destroying the component removed its
        // window.
        m_help.reset();
        EXPECT_EQ(FindHelpWindow(), nullptr) << "the component must take its window along";
    }

    QTextBrowser* Browser() const {
        QWidget* window = FindHelpWindow();
        // The browser is found by the object name "HelpBrowser"; nullptr when no help window
        // exists.
        return window ? window->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser")) : nullptr;
    }
    QString ShownPage() const {
        QTextBrowser* browser = Browser();
        // Only the last path segment of the browser's source is compared, so the folder and any
        // "#anchor" play no part.
        return browser ? browser->source().fileName() : QString();
    }
    void Click(const char* ButtonName) const {
        auto* button = FindHelpWindow()->findChild<QPushButton*>(QString::fromLatin1(ButtonName));
        ASSERT_NE(button, nullptr) << ButtonName;
        // Asserting that the button is enabled makes a test fail at a disabled button instead of
        // clicking it without effect; an ASSERT here leaves only this helper.
        ASSERT_TRUE(button->isEnabled()) << ButtonName;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<HelpWindow> m_help;
};

} // namespace

// ---- the pages ----

TEST_F(HelpTest, EveryTopicTheProgramOpensHasItsOwnPage) {
    // The fixed topics plus every step topic: each must map to a page named topic + ".htm" that
    // exists in the folder.
    QStringList topics = {QString::fromLatin1(HelpTopics::Contents),
                          QString::fromLatin1(HelpTopics::NewProject),
                          QString::fromLatin1(HelpTopics::Formulas)};
    for (const char* step : HelpTopics::Steps)
        topics << QString::fromLatin1(step);

    for (const QString& topic : topics) {
        const QString page = topic + QStringLiteral(".htm");
        EXPECT_EQ(m_help->PageUrl(topic).fileName(), page) << topic.toStdString();
        EXPECT_TRUE(QFile::exists(HelpFolder + u'/' + page)) << topic.toStdString();
    }
    // No page of its own: the contents page stands in.
    EXPECT_EQ(m_help->PageUrl(QString::fromLatin1(HelpTopics::NoStepTopic)).fileName(),
              QStringLiteral("HLP_CONTENTS.htm"));
}

TEST_F(HelpTest, EveryLinkLeadsToAnExistingPageAndAnchor) {
    const QStringList pages = PageFiles();
    // A lower bound, so an empty or unreadable resource folder fails instead of passing with no
    // links to check.
    ASSERT_GE(pages.size(), 8);
    for (const QString& page : pages) {
        const QString html = ReadPage(page);
        ASSERT_FALSE(html.isEmpty()) << page.toStdString();
        for (const QString& link : Links(html)) {
            const QString where = page + QStringLiteral(" -> ") + link;
            // Any ':' would mean a scheme such as http: or mailto:, which leads outside the help
            // set.
            ASSERT_FALSE(link.contains(u':'))
                << "pages link only to each other: " << where.toStdString();
            // The text before the first '#' is the file and everything after it is the anchor:
            // "Step_2.htm#units" gives "Step_2.htm" and "units", while "#top" gives an empty file
            // and is checked in the same page.
            const QString target = link.section(u'#', 0, 0);
            const QString anchor = link.section(u'#', 1);
            // Resource names are case-sensitive, so the link must match exactly.
            ASSERT_TRUE(target.isEmpty() || pages.contains(target)) << where.toStdString();
            if (!anchor.isEmpty()) {
                // A plain substring search, so name="..." anywhere in the target page satisfies
                // the anchor.
                EXPECT_TRUE(ReadPage(target.isEmpty() ? page : target)
                                .contains(QStringLiteral("name=\"%1\"").arg(anchor)))
                    << where.toStdString();
            }
        }
    }
}

TEST_F(HelpTest, ContentsLinkToEveryPage) {
    std::set<QString> linked;
    // Only the part before '#' is kept, so an anchored link to a page counts as a link to it.
    for (const QString& link : Links(ReadPage(QStringLiteral("HLP_CONTENTS.htm"))))
        linked.insert(link.section(u'#', 0, 0));
    for (const QString& page : PageFiles())
        if (page != QLatin1String("HLP_CONTENTS.htm")) {
            EXPECT_TRUE(linked.count(page)) << page.toStdString();
        }
}

TEST_F(HelpTest, PreviousAndNextWalkThroughEveryPageOnce) {
    std::map<QString, QString> next;
    std::map<QString, QString> previous;
    for (const QString& page : PageFiles()) {
        const QString html = ReadPage(page);
        next[page] = NavigationTarget(html, QStringLiteral("Next"));
        previous[page] = NavigationTarget(html, QStringLiteral("Previous"));
        // Every page but the contents must link back with the exact caption "Contents".
        EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"HLP_CONTENTS.htm\">Contents</a>")) ||
                    page == QLatin1String("HLP_CONTENTS.htm"))
            << page.toStdString();
    }

    QStringList walk = {QStringLiteral("HLP_CONTENTS.htm")};
    // The walk follows Next from the contents page until a page has none; the size bound stops a
    // cycle, after which the duplicate and count checks fail.
    while (!next[walk.last()].isEmpty() && walk.size() <= PageFiles().size()) {
        // next[] inserts an empty entry for an unknown page, so a Next link to a missing page ends
        // the walk and the final count check fails.
        const QString following = next[walk.last()];
        // Each Next must be answered by the following page's Previous pointing back.
        EXPECT_EQ(previous[following], walk.last()) << following.toStdString();
        walk << following;
    }
    EXPECT_TRUE(previous[QStringLiteral("HLP_CONTENTS.htm")].isEmpty());
    // Sorting and dropping duplicates shrinks the list only if some page was visited twice.
    QStringList sorted = walk;
    sorted.sort();
    sorted.removeDuplicates();
    EXPECT_EQ(sorted.size(), walk.size())
        << "a page appears twice: " << walk.join(u' ').toStdString();
    // Equal to the number of pages means every page was reached exactly once.
    EXPECT_EQ(walk.size(), PageFiles().size()) << walk.join(u' ').toStdString();
}

TEST_F(HelpTest, EveryPageHasATitleThatItsHeadingRepeats) {
    // '.' does not cross line breaks and the group is greedy, so the heading must sit on one line
    // and equal the title exactly, including any markup inside it.
    static const QRegularExpression heading(QStringLiteral("<h1>(.*)</h1>"));
    for (const QString& page : PageFiles()) {
        const QString html = ReadPage(page);
        QTextDocument document;
        document.setHtml(html);
        // QTextDocument takes the title from the page's <title> element.
        const QString title = document.metaInformation(QTextDocument::DocumentTitle);
        EXPECT_FALSE(title.isEmpty()) << page.toStdString();
        EXPECT_EQ(heading.match(html).captured(1), title) << page.toStdString();
    }
}

// ---- the help component ----

TEST_F(HelpTest, ATopicOpensItsPageInTheOneHelpWindow) {
    const struct {
        const char* topic;
        const char* page;
    } cases[] = {
        {"Step_1.txt", "Step_1.htm"},          // the extension is replaced
        {"Step_3", "Step_3.htm"},              // no extension
        {"step_5", "Step_5.htm"},              // letter case does not matter
        {"FORMULAS.chm", "FORMULAS.htm"},      //
        {"NEW_PROJECT", "NEW_PROJECT.htm"},    //
        {"contents", "HLP_CONTENTS.htm"},      // the estimator outside the steps
        {"NO_SUCH_TOPIC", "HLP_CONTENTS.htm"}, // a missing page shows the contents
    };
    for (const auto& c : cases) {
        // Every topic must succeed, show the window with the fixed title and the expected
        // non-empty page, and leave exactly one help window, so later topics reuse the first
        // window.
        EXPECT_TRUE(m_help->HelpTopic(QString::fromLatin1(c.topic))) << c.topic;
        QWidget* window = FindHelpWindow();
        ASSERT_NE(window, nullptr) << c.topic;
        EXPECT_TRUE(window->isVisible()) << c.topic;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Pennarow for VFDs Help"));
        EXPECT_EQ(ShownPage(), QString::fromLatin1(c.page)) << c.topic;
        EXPECT_FALSE(Browser()->toPlainText().trimmed().isEmpty()) << c.topic;
        EXPECT_EQ(CountHelpWindows(), 1) << c.topic;
    }
}

TEST_F(HelpTest, BackForwardAndContentsButtons) {
    ASSERT_TRUE(m_help->HelpTopic(QStringLiteral("Step_1")));
    auto* back = FindHelpWindow()->findChild<QPushButton*>(QStringLiteral("HelpBack"));
    auto* forward = FindHelpWindow()->findChild<QPushButton*>(QStringLiteral("HelpForward"));
    ASSERT_TRUE(back && forward);
    // The first topic in a fresh window leaves no history, so both history buttons start disabled.
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    ASSERT_TRUE(m_help->HelpTopic(QStringLiteral("Step_2")));
    Click("HelpBack");
    EXPECT_EQ(ShownPage(), QStringLiteral("Step_1.htm"));
    Click("HelpForward");
    EXPECT_EQ(ShownPage(), QStringLiteral("Step_2.htm"));
    // Back then Forward returns to the newest entry, where Forward is disabled again.
    EXPECT_FALSE(forward->isEnabled());
    Click("HelpContents");
    EXPECT_EQ(ShownPage(), QStringLiteral("HLP_CONTENTS.htm"));
}

// With an application-modal dialog open, a help request must put the help window in that dialog's
// window tree (IncludeTransients follows transient parents), because Qt blocks input to every
// other window.
TEST_F(HelpTest, WhileAModalWindowIsOpenTheHelpWindowStaysUsable) {
    ASSERT_TRUE(m_help->HelpTopic(QStringLiteral("HLP_CONTENTS")));
    {
        QDialog estimator;
        estimator.setWindowModality(Qt::ApplicationModal);
        estimator.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &estimator);

        ASSERT_TRUE(m_help->HelpTopic(QStringLiteral("Step_4")));
        QWidget* window = FindHelpWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->windowHandle(), nullptr);
        // Qt blocks every window but the modal one and those it owns.
        EXPECT_TRUE(estimator.windowHandle()->isAncestorOf(window->windowHandle(),
                                                           QWindow::IncludeTransients));
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(ShownPage(), QStringLiteral("Step_4.htm"));
    }
    // The modal window is gone; help still opens, and the next topic comes up.
    ASSERT_TRUE(m_help->HelpTopic(QStringLiteral("Step_5")));
    EXPECT_EQ(ShownPage(), QStringLiteral("Step_5.htm"));
    // After the dialog is destroyed, the next topic still shows in one window that has no parent
    // widget.
    EXPECT_EQ(FindHelpWindow()->parentWidget(), nullptr);
    EXPECT_EQ(CountHelpWindows(), 1);
}

// Judging by the cases, any name whose file part matches the bundled set regardless of letter
// case, with or without ".chm" and with any folder, gives help; "QUPEN3", "OTHER.chm" and "" do
// not. ChmFile returns the name exactly as set, and without help HelpTopic fails, no window
// appears and PageUrl is empty.
TEST(Help, OnlyTheBundledHelpSetGivesHelp) {
    const struct {
        const char* name;
        bool help;
    } cases[] = {
        {"QUPEN32", true},
        {"qupen32.chm", true},
        {"C:\\Program Files\\Pennarow\\QUPEN32.chm", true},
        {"/opt/pennarow/QUPEN32.chm", true},
        {"QUPEN3", false},
        {"OTHER.chm", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Each component is destroyed at the end of its iteration, so the window check only sees
        // that iteration's window.
        HelpWindow help;
        help.SetChmFile(QString::fromLatin1(c.name));
        EXPECT_EQ(help.ChmFile(), QString::fromLatin1(c.name));
        EXPECT_EQ(help.HasHelp(), c.help) << c.name;
        EXPECT_EQ(help.HelpTopic(QStringLiteral("Step_1")), c.help) << c.name;
        EXPECT_EQ(FindHelpWindow() != nullptr, c.help) << c.name;
        EXPECT_EQ(help.PageUrl(QStringLiteral("Step_1")).isEmpty(), !c.help) << c.name;
    }
    // A component that was never given a name gives no help and opens no window.
    HelpWindow neverSet;
    EXPECT_FALSE(neverSet.HelpTopic(QStringLiteral("HLP_CONTENTS")));
    EXPECT_EQ(FindHelpWindow(), nullptr);
}

TEST(Help, AnUnknownNameKeepsTheHelpSetAlreadyFound) {
    HelpWindow help;
    help.SetChmFile(QStringLiteral("QUPEN32"));
    // An unrecognised name set after a recognised one leaves help available.
    help.SetChmFile(QStringLiteral("OTHER"));
    EXPECT_TRUE(help.HasHelp());
    EXPECT_TRUE(help.HelpTopic(QStringLiteral("Step_2")));
}

// ---- the hyperlink label ----

namespace {

void Hover(QWidget& Widget) {
    // A synthetic enter event at local point (2, 2), delivered synchronously to the widget without
    // moving the real mouse; Unhover sends a plain Leave event.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), Widget.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&Widget, &enter);
}

void Unhover(QWidget& Widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Widget, &leave);
}

QColor TextColor(const QWidget& Widget) {
    // The colour the widget draws its text with: the palette entry for its foreground role.
    return Widget.palette().color(Widget.foregroundRole());
}

// Records what a click hands to the desktop and restores the real opener.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = LinkLabel::UrlOpener;
        // UrlOpener is static and shared by every label: the replacement records each URL and
        // reports success, and TearDown puts the saved opener back for later tests.
        LinkLabel::UrlOpener = [this](const QUrl& Url) {
            m_opened << Url;
            return true;
        };
    }
    void TearDown() override { LinkLabel::UrlOpener = m_saved; }

    QList<QUrl> m_opened;

private:
    std::function<bool(const QUrl&)> m_saved;
};

} // namespace

TEST_F(LinkTest, LooksLikeALinkAndLightsUpUnderTheMouse) {
    // Run twice under a parent with a wait cursor, the second time with the label's own I-beam
    // cursor. Leaving must restore blue and whichever cursor applied before, and WA_SetCursor
    // shows whether the label kept a cursor of its own.
    for (const bool ownCursor : {false, true}) {
        QWidget window;
        window.setCursor(Qt::WaitCursor);
        // Owned by window through the parent argument, so it is deleted with window at the end of
        // each pass.
        auto& link = *new LinkLabel(QStringLiteral("Visit us on the Web"), &window);
        link.SetHoverColor(Qt::red);
        if (ownCursor)
            link.setCursor(Qt::IBeamCursor);
        EXPECT_TRUE(link.font().underline());
        EXPECT_EQ(TextColor(link), QColor(Qt::blue));
        EXPECT_EQ(link.width(), 50);
        EXPECT_EQ(link.minimumWidth(), 50);

        Hover(link);
        EXPECT_EQ(TextColor(link), QColor(Qt::red)) << ownCursor;
        EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor) << ownCursor;

        Unhover(link);
        EXPECT_EQ(TextColor(link), QColor(Qt::blue)) << ownCursor;
        EXPECT_EQ(link.cursor().shape(), ownCursor ? Qt::IBeamCursor : Qt::WaitCursor);
        EXPECT_EQ(link.testAttribute(Qt::WA_SetCursor), ownCursor);
    }
}

TEST_F(LinkTest, AClickOpensTheAddress) {
    // A real temporary file, so the path case names a file that exists and is expected to open as
    // a file URL.
    QTemporaryFile brochure(QDir::tempPath() + QStringLiteral("/brochure-XXXXXX.pdf"));
    ASSERT_TRUE(brochure.open());
    const QString document = brochure.fileName();

    const struct {
        QString url;
        QUrl opened;
    } cases[] = {
        {QStringLiteral("https://www.example.com/pennarow"),
         QUrl(QStringLiteral("https://www.example.com/pennarow"))},
        {QStringLiteral("mailto:feedback@example.com?Subject=Report"),
         QUrl(QStringLiteral("mailto:feedback@example.com?Subject=Report"))},
        {QStringLiteral("www.example.com"), QUrl(QStringLiteral("http://www.example.com"))},
        {document, QUrl::fromLocalFile(document)},
    };
    for (const auto& c : cases) {
        m_opened.clear();
        LinkLabel link(QStringLiteral("link"));
        link.SetURL(c.url);
        QSignalSpy clicked(&link, &LinkLabel::clicked);
        QTest::mouseClick(&link, Qt::LeftButton);
        EXPECT_EQ(m_opened, QList<QUrl>{c.opened}) << c.url.toStdString();
        EXPECT_EQ(clicked.count(), 0) << c.url.toStdString();
    }
}

TEST_F(LinkTest, WithoutAnAddressAClickIsAPlainClick) {
    LinkLabel link(QStringLiteral("Product Literature"));
    QSignalSpy clicked(&link, &LinkLabel::clicked);
    QTest::mouseClick(&link, Qt::LeftButton);
    // Without an address, a click emits clicked once and opens nothing.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(LinkTest, OnlyALeftClickReleasedOnTheLabelCounts) {
    const struct {
        Qt::MouseButton button;
        QPoint release;
    } cases[] = {
        {Qt::RightButton, QPoint(5, 5)},
        {Qt::LeftButton, QPoint(-20, -20)}, // dragged off the label before letting go
    };
    for (const auto& c : cases) {
        for (const QString& url : {QString(), QStringLiteral("https://www.example.com")}) {
            m_opened.clear();
            LinkLabel link(QStringLiteral("link"));
            // Sized 80x20 so the press at (5, 5) lands inside and the release at (-20, -20) lands
            // outside.
            link.resize(80, 20);
            link.SetURL(url);
            QSignalSpy clicked(&link, &LinkLabel::clicked);
            QTest::mousePress(&link, c.button, {}, QPoint(5, 5));
            QTest::mouseRelease(&link, c.button, {}, c.release);
            // Neither a right click nor a left press released off the label may count, with or
            // without an address.
            EXPECT_EQ(clicked.count(), 0) << c.button;
            EXPECT_TRUE(m_opened.isEmpty()) << c.button;
        }
    }
}

namespace {

// Help opened from the main window belongs to it (closing the main window ends
// the program), closes from the keyboard, and never starts off the screen.
TEST_F(HelpTest, HelpBelongsToTheMainWindowAndClosesFromTheKeyboard) {
    QWidget mainWindow;
    mainWindow.show();
    // With a default owner, the help window becomes that widget's child yet stays a separate
    // top-level window, and it must open with its top-left corner in the screen's available area.
    m_help->SetDefaultOwner(&mainWindow);
    ASSERT_TRUE(m_help->HelpTopic(QStringLiteral("HLP_CONTENTS")));
    QWidget* window = FindHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &mainWindow);
    EXPECT_TRUE(window->isWindow());
    const QRect free = window->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(window->geometry().topLeft()));

    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
        // Reopening a topic shows the hidden window again, and it must be active to receive the
        // key that should hide it.
        ASSERT_TRUE(m_help->HelpTopic(QStringLiteral("Step_1")));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window, keys);
        EXPECT_FALSE(window->isVisible()) << keys.toString().toStdString();
    }

    // Moved far above the screen, it comes back with its title bar in reach.
    window->move(free.left() - 5000, free.top() - 5000);
    ASSERT_TRUE(m_help->HelpTopic(QStringLiteral("Step_2")));
    EXPECT_TRUE(free.contains(window->geometry().topLeft()));
    // The component goes while mainWindow, the help window's parent, still exists; mainWindow is
    // destroyed at the end of this body, before TearDown runs.
    m_help.reset(); // before the main window goes
}

} // namespace
