// The report's preview: one page at a time, each built and painted when it is
// shown, so the first page of a thousand-page plant report is on screen at once.
// Printing from here prints the whole report.
#pragma once

#include "report/report_builder.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

class ReportPreviewDialog : public QDialog {
    Q_OBJECT

public:
    // Print is called by the "Print" button; it runs the whole report again.
    ReportPreviewDialog(ReportBuilder& Builder, std::function<void()> Print,
                        QWidget* Parent = nullptr);

    int PageCount() const { return m_builder.PageCount(); }
    int CurrentPage() const { return m_page; } // 1..PageCount()
    void ShowPage(int Number);
    // Fit the page's width (the default) or the whole page into the window.
    void SetFitWholePage(bool WholePage);
    // The message of a page that could not be built, empty when all went well.
    QString Error() const { return m_error; }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    // The window's size and place on the screen it opens on.
    void FitToScreen();
    void Render();

    ReportBuilder& m_builder;
    std::function<void()> m_print;
    int m_page = 0;
    bool m_wholePage = false;
    ReportPage m_current;
    QString m_error;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QSpinBox* m_number = nullptr;
    QLabel* m_of = nullptr;
};
