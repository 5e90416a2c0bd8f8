// "Export Project" copies each file in the kernel: the bytes of its photos never pass through the
// program's memory, onto the same file system (copy_file_range) as onto a FAT card through
// fusefat, to which the system refuses copy_file_range from another file system (EXDEV) and
// sendfile copies. The export holds the project's bytes.

#include "tests/projectdb/FatCard.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/projectdb/SurveyProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ostream>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace KernelCopyTest_cpp {

using sondrix::test::differences;
using sondrix::test::FatCard;
using sondrix::test::ProgramRun;
using sondrix::test::randomBytes;
using sondrix::test::TempDeviceRoot;
using sondrix::test::writeBytes;
using sondrix::test::writeSurveyPhotos;

namespace {

constexpr int kPhotos = 3;
constexpr qsizetype kLargePhotoBytes = 3 * 1024 * 1024 + 17;

struct Card
{
    const char* name;
    bool onFat;
    const char* copiedBy; // the call that moves the bytes
};

void PrintTo(const Card& card, std::ostream* out)
{
    *out << card.name;
}

// What the traced calls did with one file, known by its path beside the descriptor (strace -y).
struct CallsOnFile
{
    qint64 copiedInKernel = 0;
    QStringList throughMemory;
};

CallsOnFile callsOn(const QByteArray& trace, const QString& file, const char* copiedBy)
{
    static const QRegularExpression pid(QStringLiteral("^\\d+ +"));
    const QString named = QLatin1Char('<') + file + QLatin1Char('>');
    CallsOnFile calls;
    for (const QString& raw : QString::fromUtf8(trace).split(QLatin1Char('\n'))) {
        const QString line = QString(raw).remove(pid);
        if (!line.contains(named))
            continue;
        const qsizetype equals = line.lastIndexOf(QStringLiteral(" = "));
        const qint64 result =
            equals < 0 ? -1 : line.mid(equals + 3).section(QLatin1Char(' '), 0, 0).toLongLong();
        if (line.startsWith(QLatin1String(copiedBy) + QLatin1Char('(')) && result > 0)
            calls.copiedInKernel += result;
        for (const char* call : {"read(", "pread64(", "readv(", "preadv(", "write(", "pwrite64(",
                                 "writev(", "pwritev("}) {
            if (line.startsWith(QLatin1String(call)))
                calls.throughMemory << line.left(200);
        }
    }
    return calls;
}

class KernelCopyTest : public ::testing::TestWithParam<Card>
{
protected:
    void SetUp() override
    {
        for (const char* tool : {"strace", "diff"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                << tool << " is installed by scripts/install-deps";
        m_project = m_root.makeFolder(QStringLiteral("My Documents/Tervalink/Projects/Survey"));
        m_root.makeFolder(QStringLiteral("Program Files/app"));
        const QString card = m_root.makeFolder(QStringLiteral("Storage Card"));
        if (GetParam().onFat) {
            const QString why = m_fat.mountOver(card);
            if (!why.isEmpty())
                GTEST_SKIP() << why.toStdString();
        }
        // Made by the user: into a missing folder the export would rename the folder it copied
        // into, which fusefat empties.
        m_target = m_root.makeFolder(QStringLiteral("Storage Card/Export Demo"));
        ASSERT_TRUE(writeSurveyPhotos(m_project, 0, kPhotos));
        writeBytes(m_project + QStringLiteral("/large.jpg"), randomBytes(kLargePhotoBytes));
    }

    TempDeviceRoot m_root;
    FatCard m_fat;
    QString m_project;
    QString m_target;
};

TEST_P(KernelCopyTest, ThePhotosAreCopiedInTheKernel)
{
    const QString trace = m_root.filePath(QStringLiteral("copies.txt"));
    const ProgramRun run = sondrix::test::runUnderStrace(
        {QStringLiteral("-y"), QStringLiteral("-e"),
         QStringLiteral("trace=read,pread64,readv,preadv,write,pwrite64,writev,pwritev,"
                        "copy_file_range,sendfile"),
         QStringLiteral("-o"), trace},
        QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
        {QStringLiteral("export"), m_root.path(), m_project, QStringLiteral("Survey.kzx2"),
         m_target});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(differences(m_project, m_target), QString());

    const QByteArray calls = sondrix::test::readFile(trace);
    const QStringList photos = QDir(m_project).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_EQ(photos.size(), kPhotos + 1);
    for (const QString& photo : photos) {
        SCOPED_TRACE(photo.toStdString());
        // strace names a descriptor's file by its path with every link resolved.
        const QString path = QFileInfo(m_project + QLatin1Char('/') + photo).canonicalFilePath();
        const CallsOnFile read = callsOn(calls, path, GetParam().copiedBy);
        EXPECT_EQ(read.copiedInKernel, QFileInfo(path).size());
        EXPECT_EQ(read.throughMemory, QStringList());
    }
}

const Card kCards[] = {
    {"SameFileSystem", false, "copy_file_range"},
    {"FatCard", true, "sendfile"},
};

INSTANTIATE_TEST_SUITE_P(Cards, KernelCopyTest, testing::ValuesIn(kCards),
                         [](const testing::TestParamInfo<Card>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace KernelCopyTest_cpp
