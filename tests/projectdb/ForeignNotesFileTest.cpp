// Something else than a regular file where the export notes are kept: a FIFO, a device, a link
// to a file outside the program's folder or to nowhere, in place of "staging.lst" or of a write of
// it that a kill left ("staging.lst." and six letters). A start and an export each end (neither
// waits for a writer of the FIFO) and the export is noted and made; nothing is written where a
// link leads. What stands in place of the notes is set aside whole, and the log says where; a
// write's name is not the program's until its first line says so, and what stands there stays.

#include "platform/DevicePaths.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/projectdb/SurveyProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace ForeignNotesFileTest_cpp {

using sondrix::test::ProgramRun;
using sondrix::test::readFile;
using sondrix::test::runProgram;
using sondrix::test::TempDeviceRoot;
using sondrix::test::writeSurveyPhotos;

namespace {

enum class Kind
{
    Fifo,
    Device,
    LinkToAFile,
    LinkToNowhere,
};

struct Case
{
    const char* name;
    Kind kind;
    const char* entry; // in the program's folder
    bool setAside;     // the entry stands in place of the notes' file
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// What stands at path, as lstat tells it: its type and, for a link, where it leads.
std::string described(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "nothing";
    if (S_ISLNK(info.st_mode))
        return "a link to " + QFile::symLinkTarget(path).toStdString();
    if (S_ISFIFO(info.st_mode))
        return "a FIFO";
    if (S_ISCHR(info.st_mode))
        return "a device";
    return S_ISREG(info.st_mode) ? "a file" : "something else";
}

class ForeignNotesFile : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        m_project = m_root.makeFolder(QStringLiteral("My Documents/Tervalink/Projects/Survey"));
        m_program = m_root.makeFolder(QStringLiteral("Program Files/app"));
        m_card = m_root.makeFolder(QStringLiteral("Storage Card"));
        ASSERT_TRUE(writeSurveyPhotos(m_project, 0, 2));
        m_outside = m_root.writeFile(QStringLiteral("outside.txt"), "a file of the user's\n");
        const QString entry = m_program + QLatin1Char('/') + QLatin1String(GetParam().entry);
        const QByteArray path = QFile::encodeName(entry);
        switch (GetParam().kind) {
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(path.constData(), 0666), 0);
            break;
        case Kind::Device:
            // The null device's numbers: nothing happens to what is written into it.
            if (::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                GTEST_SKIP() << "making a device needs the administrator's capability";
            break;
        case Kind::LinkToAFile:
            ASSERT_TRUE(QFile::link(m_outside, entry));
            break;
        case Kind::LinkToNowhere:
            ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("nowhere/notes")), entry));
            break;
        }
        m_entry = entry;
        m_before = described(entry);
    }

    ProgramRun helper(const QStringList& arguments) const
    {
        return runProgram(QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER), arguments);
    }

    TempDeviceRoot m_root;
    QString m_project;
    QString m_program;
    QString m_card;
    QString m_outside;
    QString m_entry;
    std::string m_before;
};

TEST_P(ForeignNotesFile, NeitherAStartNorAnExportWaitsOrWritesThroughIt)
{
    const ProgramRun start = helper({QStringLiteral("recover"), m_root.path()});
    EXPECT_EQ(start.exitCode, 0) << start.output.toStdString();
    const QString target = m_card + QStringLiteral("/Out");
    const ProgramRun exported = helper({QStringLiteral("export"), m_root.path(), m_project,
                                        QStringLiteral("Survey.kzx2"), target});
    EXPECT_EQ(exported.exitCode, 0) << exported.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Survey.kzx2")));
    const ProgramRun again = helper({QStringLiteral("recover"), m_root.path()});
    EXPECT_EQ(again.exitCode, 0) << again.output.toStdString();

    const QString aside = m_entry + QStringLiteral(".set-aside-1");
    EXPECT_EQ(described(GetParam().setAside ? aside : m_entry), m_before);
    // The completed export's notes went with it.
    EXPECT_EQ(described(m_program + QStringLiteral("/staging.lst")), "nothing");
    EXPECT_EQ(readFile(m_outside), QByteArray("a file of the user's\n"));
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("nowhere"))));
    EXPECT_EQ(sondrix::test::hiddenEntries(m_card), QStringList());
    const QString log = QString::fromUtf8(readFile(m_program + QStringLiteral("/log.txt")));
    EXPECT_EQ(log.contains(QStringLiteral("set aside as ") + aside), GetParam().setAside)
        << log.toStdString();
}

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(NotesFile, ForeignNotesFile, testing::Values(
    Case{"AFifo", Kind::Fifo, "staging.lst", true},
    Case{"ADevice", Kind::Device, "staging.lst", true},
    Case{"ALinkToAFile", Kind::LinkToAFile, "staging.lst", true},
    Case{"ALinkToNowhere", Kind::LinkToNowhere, "staging.lst", true}), caseName);
INSTANTIATE_TEST_SUITE_P(NotesWriteCutShort, ForeignNotesFile, testing::Values(
    Case{"AFifo", Kind::Fifo, "staging.lst.abcdef", false},
    Case{"ALinkToAFile", Kind::LinkToAFile, "staging.lst.abcdef", false}), caseName);
// clang-format on

} // namespace
} // namespace ForeignNotesFileTest_cpp
