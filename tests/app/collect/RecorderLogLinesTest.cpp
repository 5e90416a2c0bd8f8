// The debug lines the recording pages write into the program's log: the timing of a start on
// every page, and the line page's note of a line in progress when its start button is refreshed.

#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "tests/app/collect/CollectPages.h"
#include "tests/support/ProgramLog.h"

#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace sondrix::test::RecorderLogLinesTest_cpp {
namespace {

QStringList matching(const ProgramLog& log, const char* pattern)
{
    return log.lines().filter(QRegularExpression(QString::fromLatin1(pattern)));
}

// A start on each recording page logs how long the space check and the recorder's start took:
// the text, then the milliseconds.
TEST(RecorderLogLinesTest, AStartLogsTheSpaceCheckAndStartTimes)
{
    for (int pageId : {103, 104, 105}) {
        SCOPED_TRACE(pageId);
        CollectPages pages;
        ASSERT_EQ(pages.feedWalk(straightWalk(30.5, 114.3, 1, 1e-4)), 1);
        pages.open(pageId);
        auto* page = pages.page<CPRecorderPage>(pageId);
        ASSERT_NE(page, nullptr);
        const ProgramLog log;
        CollectPages::tap(page->startButton());
        ASSERT_TRUE(page->IsCollecting());
        EXPECT_EQ(matching(log, "^Debug: check space ").size(), 1) << log.text().toStdString();
        EXPECT_EQ(matching(log, "^Debug: check space [0-9]+$").size(), 1)
            << log.text().toStdString();
        EXPECT_EQ(matching(log, "^Debug: start collect [0-9]+$").size(), 1)
            << log.text().toStdString();
    }
}

// The line page notes "ShowRecorderStatus" whenever it refreshes its start button for a line in
// progress (a show, running or paused), and not while no line is in progress.
TEST(RecorderLogLinesTest, TheLinePageNotesALineInProgressOnEachShow)
{
    CollectPages pages;
    ASSERT_EQ(pages.feedWalk(straightWalk(30.5, 114.3, 1, 1e-4)), 1);
    auto* page = pages.page<CPLnRecorderFrm>(104);
    ASSERT_NE(page, nullptr);
    {
        const ProgramLog log;
        pages.open(104);
        EXPECT_TRUE(matching(log, "ShowRecorderStatus").isEmpty()) << "no line yet";
    }
    CollectPages::tap(page->startButton());
    ASSERT_EQ(pages.feedWalk(straightWalk(30.5001, 114.3, 3, 1e-4)), 3);
    ASSERT_TRUE(page->saveButton()->isEnabled()) << "a line in progress";
    {
        const ProgramLog log;
        pages.open(101);
        pages.open(104);
        EXPECT_EQ(matching(log, "^Debug: ShowRecorderStatus$"),
                  QStringList{"Debug: ShowRecorderStatus"})
            << "running: " << log.text().toStdString();
    }
    CollectPages::tap(page->startButton());
    ASSERT_FALSE(page->IsCollecting());
    {
        const ProgramLog log;
        pages.open(101);
        pages.open(104);
        EXPECT_EQ(matching(log, "^Debug: ShowRecorderStatus$").size(), 1)
            << "paused: " << log.text().toStdString();
    }
    // The area page refreshes its button without that note.
    {
        const ProgramLog log;
        pages.open(105);
        EXPECT_TRUE(matching(log, "ShowRecorderStatus").isEmpty()) << log.text().toStdString();
    }
}

} // namespace
} // namespace sondrix::test::RecorderLogLinesTest_cpp
