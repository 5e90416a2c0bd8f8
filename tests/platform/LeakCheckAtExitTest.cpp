// The leak check at the end of a sanitizer build's program: a thread's TLS block of a module
// loaded at run time, 16 bytes past a page (where Qt's plugins' libraries may put theirs), is
// not taken for a block with a header in front, so the check neither dies in its tracer nor
// misses what the block keeps; a block the program lost is still reported.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace LeakCheckAtExitTest_cpp {

namespace {

struct ExitCase
{
    const char* name;
    const char* mode; // the helper's: "keep" or "leak"
    bool leakReported;
};

class LeakCheckAtExitTest : public testing::TestWithParam<ExitCase>
{};

} // namespace

TEST_P(LeakCheckAtExitTest, ATlsBlockAtAPageStartIsScannedAndTheCheckEnds)
{
    const ExitCase& c = GetParam();
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The helper ends with the leak check whatever the suite was started with.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=1"));
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QStringLiteral(SONDRIX_THREAD_SLOTS_EXIT_HELPER),
                 {QStringLiteral(SONDRIX_THREAD_SLOTS_MODULE), QString::fromLatin1(c.mode)});
    ASSERT_TRUE(helper.waitForFinished(-1));
    const QString output = QString::fromUtf8(helper.readAll());

    // Where the runtime misreads, or the case proves nothing.
    ASSERT_TRUE(output.contains(QStringLiteral("TLS block at page offset 16")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("LeakSanitizer has encountered a fatal error")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Tracer caught signal"))) << output.toStdString();
    EXPECT_EQ(output.contains(QStringLiteral("ERROR: LeakSanitizer: detected memory leaks")),
              c.leakReported)
        << output.toStdString();
    const bool endedWithZero =
        helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
    EXPECT_EQ(endedWithZero, !c.leakReported) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(AtExit, LeakCheckAtExitTest,
                         testing::Values(ExitCase{"KeepsWhatTheBlockHolds", "keep", false},
                                         ExitCase{"ReportsALostBlock", "leak", true}),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace LeakCheckAtExitTest_cpp
