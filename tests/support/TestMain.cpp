// Test main: a headless QApplication exists for every test, so Qt objects, timers, queued
// signals, painting and widgets work without a display. Fonts come from the repository's
// fontconfig file, so text widths are the same on every machine.

#include "tests/support/SkippedCases.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE",
                QByteArray(SONDRIX_SOURCE_DIR_LITERAL "/framework/assets/fonts.conf"));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    auto* skipped = new sondrix::test::SkippedCases; // owned by GoogleTest's listener list
    testing::UnitTest::GetInstance()->listeners().Append(skipped);
    const int result = RUN_ALL_TESTS();
    return result == 0 ? skipped->exitCode() : result;
}
