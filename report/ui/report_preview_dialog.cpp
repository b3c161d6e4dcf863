/*
 * A dialog that previews a report one page at a time: a toolbar sits above a scroll area whose
 * label shows the current page as a picture. Every way of moving goes through ShowPage: the
 * buttons, the spin box and the PageUp, PageDown, Home and End shortcuts. ShowPage clamps the
 * number, has the builder build only that page into m_current, and calls Render. Render paints
 * m_current into a white image sized from the viewport and the fit mode, and runs again on each
 * resize or fit change.
 */
#include "report/ui/report_preview_dialog.h"

#include "report/report_renderer.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kPageShadow = 12; // pixels of grey around the page

QToolButton* Button(const QString& Text, const QString& Name, const QString& Tip) {
    auto* b = new QToolButton;
    b->setText(Text);
    b->setObjectName(Name);
    b->setToolTip(Tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(ReportBuilder& Builder, std::function<void()> Print,
                                         QWidget* Parent)
    : QDialog(Parent), m_builder(Builder), m_print(std::move(Print)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Pennarow Report"));

    auto* first =
        Button(QStringLiteral("|<"), QStringLiteral("FirstPage"), QStringLiteral("First page"));
    auto* previous = Button(QStringLiteral("<"), QStringLiteral("PreviousPage"),
                            QStringLiteral("Previous page"));
    auto* next =
        Button(QStringLiteral(">"), QStringLiteral("NextPage"), QStringLiteral("Next page"));
    auto* last =
        Button(QStringLiteral(">|"), QStringLiteral("LastPage"), QStringLiteral("Last page"));
    m_number = new QSpinBox;
    m_number->setObjectName(QStringLiteral("PageNumber"));
    // The top of the range is kept at least 1, because a report with no pages would otherwise give
    // the range 1..0.
    m_number->setRange(1, std::max(1, m_builder.PageCount()));
    // With keyboard tracking off, typing builds only the number committed with Enter or on leaving
    // the box, not one page per keystroke.
    m_number->setKeyboardTracking(false);
    m_of = new QLabel(QStringLiteral("of %1").arg(m_builder.PageCount()));
    auto* width = Button(QStringLiteral("Page Width"), QStringLiteral("FitWidth"),
                         QStringLiteral("Fit the page's width into the window"));
    auto* whole = Button(QStringLiteral("Whole Page"), QStringLiteral("FitPage"),
                         QStringLiteral("Show the whole page"));
    auto* print = new QPushButton(QStringLiteral("&Print..."));
    print->setObjectName(QStringLiteral("PrintReport"));
    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("ClosePreview"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(previous),
                       static_cast<QWidget*>(m_number), static_cast<QWidget*>(m_of),
                       static_cast<QWidget*>(next), static_cast<QWidget*>(last)})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(width);
    bar->addWidget(whole);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(close);

    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("PageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("PageScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(first, &QToolButton::clicked, this, [this] { ShowPage(1); });
    // Stepping past the first or last page is harmless: ShowPage clamps the number and does
    // nothing when it equals the page already shown.
    connect(previous, &QToolButton::clicked, this, [this] { ShowPage(m_page - 1); });
    connect(next, &QToolButton::clicked, this, [this] { ShowPage(m_page + 1); });
    connect(last, &QToolButton::clicked, this, [this] { ShowPage(PageCount()); });
    connect(m_number, &QSpinBox::valueChanged, this, [this](int n) { ShowPage(n); });
    connect(width, &QToolButton::clicked, this, [this] { SetFitWholePage(false); });
    connect(whole, &QToolButton::clicked, this, [this] { SetFitWholePage(true); });
    connect(print, &QPushButton::clicked, this, [this] {
        // The print callback may be empty, and then the button does nothing.
        if (m_print)
            m_print();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { ShowPage(m_page + 1); });
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { ShowPage(m_page - 1); });
    new QShortcut(QKeySequence(Qt::Key_Home), this, [this] { ShowPage(1); });
    new QShortcut(QKeySequence(Qt::Key_End), this, [this] { ShowPage(PageCount()); });

    FitToScreen();
    ShowPage(1);
}

void ReportPreviewDialog::FitToScreen() {
    // A page wants 900 x 760; a laptop screen of 768 pixels has less room, so
    // the window takes what the screen has left, frame and title bar included,
    // and sits inside it.
    const QSize wanted(900, 760);
    // The dialog opens on its parent's screen, or on the primary screen when it has no parent;
    // with no screen at all it only takes the wanted size.
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(wanted);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize frame(16, 48);
    const QSize size = wanted.boundedTo(area.size() - frame);
    resize(size);
    // Example: an available area of 1366 x 728 at (0, 0) gives a size of 900 x 680. The position
    // is x = (1366 - 900 - 16) / 2 = 225 and y = (728 - 680 - 48) / 2 = 0. std::max keeps the
    // window from starting above or left of the area.
    move(area.x() + std::max(0, (area.width() - size.width() - frame.width()) / 2),
         area.y() + std::max(0, (area.height() - size.height() - frame.height()) / 2));
}

void ReportPreviewDialog::ShowPage(int Number) {
    // Any number is pulled into 1..PageCount(), so 0 becomes 1 and PageCount() + 1 becomes the
    // last page.
    Number = std::clamp(Number, 1, std::max(1, PageCount()));
    if (Number == m_page || PageCount() == 0)
        return;
    QString error;
    // The builder counts pages from 0. On failure m_page stays unchanged, the error text replaces
    // the picture and Error() returns it.
    if (!m_builder.BuildPage(Number - 1, m_current, error)) {
        m_error = error;
        m_view->setText(error);
        return;
    }
    m_page = Number;
    {
        // Blocked so that setting the box does not send valueChanged back into ShowPage.
        const QSignalBlocker block(m_number);
        m_number->setValue(Number);
    }
    Render();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreviewDialog::SetFitWholePage(bool WholePage) {
    m_wholePage = WholePage;
    Render();
}

void ReportPreviewDialog::resizeEvent(QResizeEvent* Event) {
    QDialog::resizeEvent(Event);
    Render();
}

void ReportPreviewDialog::Render() {
    // Nothing is painted before a page has been built, which also covers resize events that come
    // first and a first page that failed to build.
    if (m_page == 0)
        return;
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kPageShadow, 2 * kPageShadow);
    const double ratio = ReportGeometry::PageHeightMm / ReportGeometry::PageWidthMm;
    int w = std::max(200, room.width());
    // Whole page also caps the width so that the height fits the room. With a ratio of 1.5 and
    // room of 700 x 480, w = min(700, 480 / 1.5) = 320 and the image is 320 x 480; 150 pixels is
    // the least width.
    if (m_wholePage)
        w = std::max(150, std::min(w, static_cast<int>(room.height() / ratio)));
    QImage image(w, qRound(w * ratio), QImage::Format_RGB32);
    // The page's own resolution, so the report lays out exactly as printed.
    const int dotsPerMeter =
        qRound(image.width() / (ReportGeometry::PageWidthMm / kMmPerInch) / kMmPerInch * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ReportRenderer::Paint(painter, m_current);
    }
    m_view->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget, so the label is sized to the page plus the
    // shadow on both sides; scroll bars appear when that is larger than the viewport.
    m_view->resize(image.size() + QSize(2 * kPageShadow, 2 * kPageShadow));
}
