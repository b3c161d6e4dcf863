#include "shell/help/help_window.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

// Q_INIT_RESOURCE must be used outside any namespace. Calling it from the code
// that reads the pages also keeps the linker from dropping the pages, which
// live in this static library.
static void InitHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace {

const QString HelpRoot = QStringLiteral(":/help");
const QString ContentsPageName = QStringLiteral("hlp_contents.htm");

// The name without folder (either kind of separator) and without extension.
QString HelpSetName(const QString& Name) {
    QString base = Name.mid(qMax(Name.lastIndexOf(u'/'), Name.lastIndexOf(u'\\')) + 1);
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot >= 0)
        base.truncate(dot);
    return base;
}

// The page file of a topic: its extension, or none, replaced by ".htm".
QString TopicPageName(const QString& Topic) {
    return HelpSetName(Topic) + QStringLiteral(".htm");
}

} // namespace

HelpWindow::HelpWindow(QObject* Parent) : QObject(Parent) {
    InitHelpResources();
}

HelpWindow::~HelpWindow() {
    delete m_window;
}

void HelpWindow::SetChmFile(const QString& Name) {
    m_chmFile = Name;
    const QString setName = HelpSetName(Name);
    if (setName.isEmpty())
        return;

    const QStringList sets = QDir(HelpRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& set : sets) {
        if (set.compare(setName, Qt::CaseInsensitive) != 0)
            continue;
        const QDir folder(HelpRoot + u'/' + set);
        QHash<QString, QString> pages;
        for (const QString& page : folder.entryList({QStringLiteral("*.htm")}, QDir::Files))
            pages.insert(page.toLower(), folder.filePath(page));
        // A set without its contents page has nowhere to send a missing topic.
        if (!pages.contains(ContentsPageName))
            return;
        m_pages = std::move(pages);
        m_contentsPage = m_pages.value(ContentsPageName);
        return;
    }
}

QUrl HelpWindow::PageUrl(const QString& Topic) const {
    if (!HasHelp())
        return {};
    // Topic names ignore letter case: "step_1" opens "Step_1.htm". A topic
    // without a page of its own shows the contents page, from where every
    // page is one click away.
    const QString path = m_pages.value(TopicPageName(Topic).toLower(), m_contentsPage);
    return QUrl(QStringLiteral("qrc") + path);
}

bool HelpWindow::HelpTopic(const QString& Topic) {
    if (!HasHelp())
        return false;
    if (m_window == nullptr)
        CreateWindow();

    // While a modal window (the estimator, a dialog) blocks the others, the help
    // window must belong to it, or the user could not scroll or follow a link.
    // Otherwise it belongs to the main window, so that closing the main window
    // ends the program instead of leaving the help window behind.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr)
        owner = m_defaultOwner;
    if (m_window->parentWidget() != owner) {
        const QRect geometry = m_window->geometry();
        m_window->setParent(owner, Qt::Window);
        m_window->setGeometry(geometry);
    }

    m_browser->setSource(PageUrl(Topic));
    KeepOnScreen(m_window);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

void HelpWindow::CreateWindow() {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setWindowTitle(QStringLiteral("Pennarow for VFDs Help"));
    window->resize(780, 640);

    auto* contents = new QPushButton(QStringLiteral("&Contents"), window);
    contents->setObjectName(QStringLiteral("HelpContents"));
    auto* back = new QPushButton(QStringLiteral("&Back"), window);
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setEnabled(false);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), window);
    forward->setObjectName(QStringLiteral("HelpForward"));
    forward->setEnabled(false);

    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("HelpBrowser"));
    // The pages link only to each other; anything else belongs to the browser
    // of the desktop.
    browser->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(buttons);
    layout->addWidget(browser);

    connect(contents, &QPushButton::clicked, browser,
            [this, browser] { browser->setSource(QUrl(QStringLiteral("qrc") + m_contentsPage)); });
    connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    // Closed from the keyboard as any other window of its kind.
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(keys, window), &QShortcut::activated, window, &QWidget::close);

    m_window = window;
    m_browser = browser;
}

// The title bar stays reachable: a window that would start above or beside the
// screen's free area is moved (and if need be shrunk) into it.
void HelpWindow::KeepOnScreen(QWidget* Window) {
    const QScreen* screen = Window->screen();
    if (screen == nullptr)
        return;
    const QRect free = screen->availableGeometry();
    QRect frame = Window->geometry();
    frame.setWidth(std::min(frame.width(), free.width()));
    frame.setHeight(std::min(frame.height(), free.height()));
    if (!Window->isVisible() && !m_placed) {
        frame.moveCenter(free.center());
        m_placed = true;
    }
    frame.moveLeft(std::clamp(frame.left(), free.left(), free.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), free.top(), free.bottom() - frame.height() + 1));
    Window->setGeometry(frame);
}
