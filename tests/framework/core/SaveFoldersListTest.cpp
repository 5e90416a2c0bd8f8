// The list of the folders the program saved into, "Program Files/app/save-folders.lst", is a file
// of the program's own: in place of it a link (to a file on the card, outside the device, or to
// nothing) or a FIFO is set aside whole with a log line, never followed nor waited on. A save into
// a card folder and a start each end, and nothing off the program folder is written. A kill at the
// list's own rename leaves its temporary, which the next start removes. Each step runs in a
// helper process of its own, waited for without a clock: a step that hangs is caught by CTest's
// limit.

#include "tests/support/ProgramLog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>

#ifndef SONDRIX_SAVE_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace SaveFoldersListTest_cpp {

namespace {

using sondrix::test::LogSince;
using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;

const QString kList = QStringLiteral("Program Files/app/save-folders.lst");

struct Step
{
    bool ended = false;
    int exitCode = -1;
    QString output;
};

// The helper's step on root, waited for as long as it takes; it dies with the test.
Step runHelper(const QString& step, const TempDeviceRoot& root, const QString& fault = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!fault.isEmpty())
        environment.insert(QStringLiteral("SONDRIX_CALL_FAULT"), fault);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    const QStringList arguments = step == QLatin1String("start")
                                      ? QStringList{step, root.path()}
                                      : QStringList{QStringLiteral("save"), step, root.path()};
    process.start(QStringLiteral(SONDRIX_SAVE_KILL_HELPER), arguments);
    Step run;
    run.ended = process.waitForFinished(-1);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

enum class Kind
{
    LinkIntoACardFolder, // a save's note would lead back into a folder a save notes
    LinkOutsideTheDevice,
    DanglingLink,
    Fifo,
};

struct Case
{
    const char* name;
    Kind kind;
};

void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

class SaveFoldersListTable : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        root.makeFolder(QStringLiteral("Program Files/app"));
        switch (GetParam().kind) {
        case Kind::LinkIntoACardFolder:
            target =
                root.writeFile(QStringLiteral("Storage Card/Lists/save-folders.lst"), kTargetBytes);
            break;
        case Kind::LinkOutsideTheDevice:
            ASSERT_TRUE(outside.isValid());
            target = outside.filePath(QStringLiteral("save-folders.lst"));
            {
                QFile file(target);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(kTargetBytes), kTargetBytes.size());
            }
            break;
        case Kind::DanglingLink:
            target = root.filePath(QStringLiteral("Storage Card/Gone/save-folders.lst"));
            break;
        case Kind::Fifo:
            break;
        }
        if (!target.isEmpty())
            targetFolderBefore = entriesOf(QFileInfo(target).absolutePath());
    }

    // Puts the case's entry in place of the list.
    void putInPlace() const
    {
        const QString list = root.filePath(kList);
        if (GetParam().kind == Kind::Fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QFile::link(target, list));
        }
    }

    // The case's entry, set aside whole as the n-th, and nothing off the program folder written.
    void expectSetAside(int n, const LogSince& log) const
    {
        const QString aside = root.filePath(kList) + QStringLiteral(".set-aside-%1").arg(n);
        const QFileInfo info(aside);
        if (GetParam().kind == Kind::Fifo) {
            struct stat status = {};
            ASSERT_EQ(::lstat(QFile::encodeName(aside).constData(), &status), 0);
            EXPECT_TRUE(S_ISFIFO(status.st_mode));
        } else {
            EXPECT_TRUE(info.isSymLink());
            EXPECT_EQ(info.symLinkTarget(), target);
        }
        EXPECT_EQ(log.lines().filter(QStringLiteral("set aside as")).size(), 1)
            << log.text().toStdString();
        if (GetParam().kind == Kind::DanglingLink) {
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(target).absolutePath()));
        } else if (!target.isEmpty()) {
            EXPECT_EQ(readFile(target), kTargetBytes);
            EXPECT_EQ(entriesOf(QFileInfo(target).absolutePath()), targetFolderBefore);
        }
    }

    const QByteArray kTargetBytes = "a person's file\n";
    TempDeviceRoot root;
    QTemporaryDir outside;
    QString target; // where the link leads
    QStringList targetFolderBefore;
};

TEST_P(SaveFoldersListTable, ASaveIntoACardFolderEndsAndTheEntryIsSetAside)
{
    ASSERT_NO_FATAL_FAILURE(putInPlace());
    const QString waypoints = root.filePath(QStringLiteral("Storage Card/Waypoints"));
    {
        const LogSince log;
        const Step save = runHelper(QStringLiteral("waypoints.dat"), root);
        ASSERT_TRUE(save.ended);
        EXPECT_EQ(save.exitCode, 0) << save.output.toStdString();
        EXPECT_TRUE(QFileInfo(waypoints + QStringLiteral("/waypoints.dat")).isFile());
        ASSERT_NO_FATAL_FAILURE(expectSetAside(1, log));
    }
    // The program's list begins anew, as a file of the program folder.
    const QString list = root.filePath(kList);
    EXPECT_FALSE(QFileInfo(list).isSymLink());
    EXPECT_EQ(readFile(list), QFile::encodeName(waypoints) + '\n');

    // The same put in place again before a start: the start ends, sets it aside beside the first.
    ASSERT_TRUE(QFile::remove(list));
    ASSERT_NO_FATAL_FAILURE(putInPlace());
    const LogSince log;
    const Step start = runHelper(QStringLiteral("start"), root);
    ASSERT_TRUE(start.ended);
    EXPECT_EQ(start.exitCode, 0) << start.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectSetAside(2, log));
    EXPECT_FALSE(QFileInfo::exists(list));
}

const Case kCases[] = {
    {"LinkIntoACardFolder", Kind::LinkIntoACardFolder},
    {"LinkOutsideTheDevice", Kind::LinkOutsideTheDevice},
    {"DanglingLink", Kind::DanglingLink},
    {"Fifo", Kind::Fifo},
};

std::string nameOf(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfTheList, SaveFoldersListTable, testing::ValuesIn(kCases), nameOf);

// Killed at the rename of the list's own temporary over the list: the temporary is the
// program's, and the next start removes it and says so.
TEST(SaveFoldersListTest, AKillAtTheListsRenameLeavesATemporaryTheNextStartRemoves)
{
    const TempDeviceRoot root;
    const QString program = root.makeFolder(QStringLiteral("Program Files/app"));
    const Step killed = runHelper(QStringLiteral("waypoints.dat"), root,
                                  QStringLiteral("rename:1:0:") + root.filePath(kList));
    ASSERT_TRUE(killed.ended);
    ASSERT_EQ(killed.exitCode, -1)
        << "killed at the list's rename: " << killed.output.toStdString();
    const QStringList left =
        entriesOf(program).filter(QRegularExpression(QStringLiteral("^\\.save-folders\\.lst\\.")));
    ASSERT_EQ(left.size(), 1) << entriesOf(program).join(u' ').toStdString();

    const LogSince log;
    const Step start = runHelper(QStringLiteral("start"), root);
    ASSERT_TRUE(start.ended);
    EXPECT_EQ(start.exitCode, 0) << start.output.toStdString();
    EXPECT_EQ(log.lines().filter(QStringLiteral("a kill cut short")),
              QStringList{QStringLiteral("Debug: Removing %1/%2, a write of save-folders.lst that "
                                         "a kill cut short")
                              .arg(program, left.first())})
        << log.text().toStdString();
    EXPECT_EQ(entriesOf(program).filter(QStringLiteral("save-folders")), QStringList());
}

} // namespace

} // namespace SaveFoldersListTest_cpp
