/*
 * Runs one test again in a child process of the same program under a Chinese locale. False means
 * this process already has that language and the caller should go on with the test body; true
 * means a child has run it, with any failure reported here.
 */
#include "tests/support/ChineseChild.h"

#include "framework/core/SystemLanguage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace sondrix::test {

namespace {
// Under CTest's limit of a suite's process, with room for the parent's own steps.
constexpr int kChildMs = 540000;
} // namespace

bool ranInChineseChild(const char* gtestFilter)
{
    if (SystemLanguage::defaultLangId() == SystemLanguage::kChinesePrc)
        return false;
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("SONDRIX_CHINESE_CHILD"))
        << "the child did not get a Chinese system locale";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
    env.insert(QStringLiteral("SONDRIX_CHINESE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Merged, so that one read gets both streams for the failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + QString::fromLatin1(gtestFilter)});
    EXPECT_TRUE(child.waitForFinished(kChildMs));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matches no test can also exit with 0, so the output must show exactly one
    // passed test.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    return true;
}

} // namespace sondrix::test
