/*
 * Tests the step-five report action. Previewing opens a dialog whose page count a zero-delay timer
 * reads and then closes; the timer is queued before the action, so it fires once events are
 * processed while the action runs. A project without systems is refused with a message.
 */
#include "report/ui/report_preview_dialog.h"
#include "report/ui/report_step.h"
#include "tests/support/example_projects.h"
#include "tests/workspace/estimator_fixture.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ReportStepTest : public ::testing::Test, public EstimatorFixture {};

// The page count of the preview that the action opens, closed again at once.
int PreviewPages(ReportActions& Reports, EstimatorWindow& Window) {
    // Stays -1 when no visible preview dialog is found, so the page comparison fails.
    int pages = -1;
    QTimer::singleShot(0, [&pages] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* preview = qobject_cast<ReportPreviewDialog*>(w); preview && w->isVisible()) {
                pages = preview->PageCount();
                // Accepting closes the preview, letting the action return Done.
                preview->accept();
            }
        }
    });
    EXPECT_EQ(RunStepFiveReportAction(Reports, Window, ReportAction::Preview).What, ReportActionResult::Done);
    return pages;
}

TEST_F(ReportStepTest, PreviewFollowsTheLayoutChosenOnStepFive) {
    ASSERT_TRUE(Open(exampleProject("Riverside central plant.PRWProj")));
    Show();
    const int systems = app.Document.engine().ProjectAnalysis.SystemCount();
    ReportActions reports(app);
    // Default layout is one summary page plus four per system, e.g. 3 systems give 13 pages.
    EXPECT_EQ(PreviewPages(reports, *window), 1 + systems * 4);

    // "Chart Page(s)" unticked: the summary and one data page per system.
    Find<QCheckBox>("Page_R2c")->click();
    // With 3 systems this gives 4 pages.
    EXPECT_EQ(PreviewPages(reports, *window), 1 + systems);
    EXPECT_EQ(app.Document.state().SystemOrder[static_cast<std::size_t>(systems)], systems);
}

TEST_F(ReportStepTest, NothingToReportIsRefused) {
    NewProject(-1);
    ReportActions reports(app);
    EXPECT_EQ(RunStepFiveReportAction(reports, *window, ReportAction::Preview).What, ReportActionResult::Refused);
    ASSERT_FALSE(messages.Messages.empty());
    EXPECT_EQ(messages.Messages.back().Text, "Project does not contain any systems.");
}

} // namespace
