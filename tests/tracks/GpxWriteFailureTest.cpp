// A track exported as GPX while one call of the card fails (EIO): the export says it failed, an
// older file of the name keeps its bytes and nothing is left beside it. A failed write-back the
// card reports only at the sync counts as much as a failed write.

#include "tests/projectdb/ProgramRuns.h"
#include "tests/support/CardFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SmallCard.h"
#include "tests/tracks/HarnexTestSupport.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#ifndef SONDRIX_GPX_EXPORT_HELPER
#error "the helper program's path is given by the build"
#endif

namespace GpxWriteFailureTest_cpp {

namespace {

using sondrix::test::ProgramRun;
using sondrix::test::readFile;
using sondrix::test::runTool;
using sondrix::test::ToolResult;

const QByteArray kOlder = "the older track";

struct Row
{
    const char* mode;    // the helper's: "replace" an older file, or a "new" name
    const char* syscall; // the call that fails, the first time it is made
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.mode << '_' << row.syscall;
}

ProgramRun exportTrack(const char* mode, const QString& target, const QStringList& straceOptions)
{
    const QStringList arguments{QLatin1String(mode), target};
    if (straceOptions.isEmpty())
        return sondrix::test::runProgram(QStringLiteral(SONDRIX_GPX_EXPORT_HELPER), arguments);
    return sondrix::test::runUnderStrace(straceOptions, QStringLiteral(SONDRIX_GPX_EXPORT_HELPER),
                                         arguments);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

class GpxWriteFailure : public testing::TestWithParam<Row>
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            GTEST_SKIP() << "strace is installed by scripts/install-deps";
    }
};

TEST_P(GpxWriteFailure, ExportFailsAndLeavesTheFolderAsItWas)
{
    const Row& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("Walk.gpx"));
    const bool replace = QLatin1String(row.mode) == QLatin1String("replace");
    if (replace)
        sondrix::test::writeBytes(target, kOlder);
    const QStringList before = entries(dir.path());

    const QString call = QLatin1String(row.syscall);
    // The helper writes nothing else (no log, no thread): its first such call is the file's,
    // which the trace shows by the descriptor's path.
    QTemporaryDir trace;
    const QString log = trace.filePath(QStringLiteral("trace"));
    const ProgramRun run = exportTrack(
        row.mode, target,
        {QStringLiteral("-o"), log, QStringLiteral("-y"), QStringLiteral("-e"),
         QStringLiteral("signal=none"), QStringLiteral("-e"), QStringLiteral("trace=") + call,
         QStringLiteral("-e"), QStringLiteral("inject=%1:error=EIO:when=1").arg(call)});
    const QStringList failed = QString::fromUtf8(readFile(log))
                                   .split(QLatin1Char('\n'))
                                   .filter(QStringLiteral("(INJECTED)"));
    ASSERT_EQ(failed.size(), 1) << readFile(log).toStdString();
    EXPECT_TRUE(failed.first().contains(QLatin1Char('<') + dir.path() + QLatin1Char('/')))
        << "the call failed is not one on the track's file: " << failed.first().toStdString();
    EXPECT_EQ(run.exitCode, 1) << "the export says it failed: " << run.output.toStdString();
    if (replace) {
        EXPECT_EQ(readFile(target), kOlder);
    }
    EXPECT_EQ(entries(dir.path()), before) << "nothing written aside is left";
}

INSTANTIATE_TEST_SUITE_P(EachFailingCall, GpxWriteFailure,
                         testing::Values(Row{"replace", "write"}, Row{"replace", "fsync"},
                                         Row{"new", "write"}, Row{"new", "fsync"}),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.mode) + '_' + info.param.syscall;
                         });

// Nothing failing, the same helper writes a GPX file gpsbabel reads whole, in both ways.
TEST(GpxWriteFailure, WithoutAFailureTheExportIsWholeGpx)
{
    SONDRIX_FIND_TOOL(gpsbabel, "gpsbabel");
    for (const char* mode : {"replace", "new"}) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Walk.gpx"));
        if (QLatin1String(mode) == QLatin1String("replace"))
            sondrix::test::writeBytes(target, kOlder);
        const ProgramRun run = exportTrack(mode, target, {});
        ASSERT_EQ(run.exitCode, 0) << mode << ": " << run.output.toStdString();
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Walk.gpx")}) << mode;
        const ToolResult listed =
            runTool(gpsbabel, {"-t", "-i", "gpx", "-f", target, "-o", "unicsv", "-F", "-"});
        ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        // A header line and the 400 points.
        EXPECT_EQ(listed.out.trimmed().split('\n').size(), 401) << mode;
    }
}

// A card with 0, 1 or 2 blocks free takes no part of the track's 400 points: the export is
// refused, an older file keeps its bytes and nothing is left of the attempt.
TEST(GpxWriteFailure, AFullCardRefusesTheExport)
{
    SONDRIX_RUN_ON_SMALL_CARD(256 * 1024);
    const QString card = sondrix::test::smallCardPath();
    const QString target = card + QStringLiteral("/Walk.gpx");
    const QString filler = card + QStringLiteral("/filler");
    for (const int blocks : {0, 1, 2}) {
        for (const char* mode : {"replace", "new"}) {
            const bool replace = QLatin1String(mode) == QLatin1String("replace");
            if (replace)
                sondrix::test::writeBytes(target, kOlder);
            ASSERT_TRUE(sondrix::test::leaveRoom(card, QStringLiteral("filler"), blocks));
            const QStringList before = entries(card);
            const ProgramRun run = exportTrack(mode, target, {});
            EXPECT_EQ(run.exitCode, 1) << mode << ' ' << blocks << ": " << run.output.toStdString();
            if (replace) {
                EXPECT_EQ(readFile(target), kOlder) << blocks;
            }
            EXPECT_EQ(entries(card), before) << mode << ' ' << blocks;
            QFile::remove(target);
            QFile::remove(filler);
        }
    }
}

} // namespace

} // namespace GpxWriteFailureTest_cpp
