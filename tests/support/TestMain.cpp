// Test main: a headless QApplication exists for every test, so Qt objects, timers, queued
// signals, painting and widgets work without a display. Fonts come from the repository's
// fontconfig file, so text widths are the same on every machine.

#include "platform/ThreadsAtExit.h"
#include "tests/support/SkippedCases.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

namespace {

int runAllTests(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt converts and scales large images on its pool's threads; the end of main waits for them.
    platform::startNotedPoolThreads();
    testing::InitGoogleTest(&argc, argv);
    auto* skipped = new sondrix::test::SkippedCases; // owned by GoogleTest's listener list
    testing::UnitTest::GetInstance()->listeners().Append(skipped);
    const int result = RUN_ALL_TESTS();
    return result == 0 ? skipped->exitCode() : result;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE",
                QByteArray(SONDRIX_SOURCE_DIR_LITERAL "/framework/assets/fonts.conf"));
    const int result = runAllTests(argc, argv);
    // Every thread a test started is stopped by now and the application took the pool's with
    // it; they end before the leak check at exit. Qt's own threads are not waited for: on a
    // display one ends only after main. No limit of its own: a thread that never ends is named,
    // and CTest's limit ends the program.
    platform::waitForOwnThreads(QDeadlineTimer::Forever);
    return result;
}
