// An export's commit over an older export, killed after it had moved one file in and set the
// next aside, found by the next start on a card that has since given every file another time
// (FAT gives a moved file the time of the move): what the start makes of each form of note a
// build may have left in "staging.lst".
#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ostream>

namespace CutShortCommitTest_cpp {

using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;

namespace {

using Files = QMap<QString, QByteArray>;

const QString kStaging = QStringLiteral(".A.part-abc123");
const QString kSetAside = QStringLiteral(".A.old-abc123");

const Files kOlder{{QStringLiteral("a.shp"), "older a"}, {QStringLiteral("b.shp"), "older b"}};
const Files kNewer{{QStringLiteral("a.shp"), "newer a"},
                   {QStringLiteral("b.shp"), "newer b"},
                   {QStringLiteral("c.shp"), "newer c"}};

// How the note holds what a.shp, the one file moved in, was.
enum class Noted
{
    BySize_Xxh128,   // this build
    BySize_Time_Sha, // the build before: "f:<size>:<time>:<SHA-256>"
    AsFolderTimes,   // the build before, for a folder: no bytes to check
};

struct Case
{
    const char* name;
    Noted noted;
    // What stands at the target when the start comes, over what the kill left.
    Files writtenSince;
    Files expectedTarget;
    Files expectedSetAside; // empty: the set-aside folder is gone
    // An earlier version's bare note for the same target comes before the record: it knows
    // nothing of what was moved, and puts back only what no other note names.
    bool earlierNoteToo = false;
};

// The tool's output; empty when it failed.
QString tool(const QString& program, const QStringList& arguments, bool* ran = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (ran)
        *ran = ok;
    return ok ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

// The first word of a checksum tool's line for the file.
QByteArray digestBy(const QString& program, const QStringList& options, const QString& path)
{
    return tool(program, options + QStringList{path}).section(QLatin1Char(' '), 0, 0).toLatin1();
}

QByteArray notedIdentity(Noted noted, const QString& path)
{
    const QByteArray size = QByteArray::number(QFileInfo(path).size());
    switch (noted) {
    case Noted::BySize_Xxh128:
        return "c:" + size + ':' +
               digestBy(QStringLiteral("xxhsum"), {QStringLiteral("-H2")}, path);
    case Noted::BySize_Time_Sha:
        return "f:" + size +
               ":1765000000.123456789:" + digestBy(QStringLiteral("sha256sum"), {}, path);
    case Noted::AsFolderTimes:
        return "d:" + QByteArray(64, 'e');
    }
    return QByteArray();
}

Files filesUnder(const QString& folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

void writeFiles(const QString& folder, const Files& files)
{
    QDir().mkpath(folder);
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QFile out(folder + QLatin1Char('/') + file.key());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(file.value()), file.value().size());
    }
}

QByteArray journalLine(const QString& target, const QByteArray& identityOfA,
                       const QByteArray& identityOfB, const QByteArray& identityOfC)
{
    return "{\"target\":\"" + target.toUtf8() + "\",\"staging\":\"" + kStaging.toUtf8() +
           "\",\"setAside\":\"" + kSetAside.toUtf8() +
           "\",\"moved\":[{\"path\":\"a.shp\",\"replaces\":true,\"identity\":\"" + identityOfA +
           "\"},{\"path\":\"b.shp\",\"replaces\":true,\"identity\":\"" + identityOfB +
           "\"},{\"path\":\"c.shp\",\"replaces\":false,\"identity\":\"" + identityOfC + "\"}]}\n";
}

void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

class CutShortCommit : public testing::TestWithParam<Case>
{};

TEST_P(CutShortCommit, TheOlderExportComesBackOrItsOnlyCopyStays)
{
    const Case& row = GetParam();
    for (const char* program : {"xxhsum", "sha256sum", "find", "touch"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            GTEST_SKIP() << program << " is installed by scripts/install-deps";
    const TempDeviceRoot root;
    const QString out = root.makeFolder(QStringLiteral("Storage Card/out"));
    const QString target = out + QStringLiteral("/A");
    const QString staging = out + QLatin1Char('/') + kStaging;
    const QString setAside = out + QLatin1Char('/') + kSetAside;
    ASSERT_TRUE(QDir().mkpath(platform::programFolder()));

    // Noted from the staged files, before the first move.
    writeFiles(staging, kNewer);
    const QByteArray identityOfA = notedIdentity(row.noted, staging + QStringLiteral("/a.shp"));
    const QByteArray identityOfB =
        notedIdentity(Noted::BySize_Xxh128, staging + QStringLiteral("/b.shp"));
    const QByteArray identityOfC =
        notedIdentity(Noted::BySize_Xxh128, staging + QStringLiteral("/c.shp"));
    for (const QByteArray& identity : {identityOfA, identityOfB, identityOfC})
        ASSERT_GE(identity.size(), 36) << identity.constData();
    // The older a.shp and b.shp were set aside, and the newer a.shp moved in.
    writeFiles(setAside, kOlder);
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(
        QFile::rename(staging + QStringLiteral("/a.shp"), target + QStringLiteral("/a.shp")));
    writeFiles(target, row.writtenSince);
    const QByteArray earlierNote = row.earlierNoteToo ? target.toUtf8() + '\n' : QByteArray();
    writeFiles(platform::programFolder(),
               {{QStringLiteral("staging.lst"),
                 earlierNote + journalLine(target, identityOfA, identityOfB, identityOfC)}});
    bool retimed = false;
    tool(QStringLiteral("find"),
         {out, QStringLiteral("-type"), QStringLiteral("f"), QStringLiteral("-exec"),
          QStringLiteral("touch"), QStringLiteral("-d"), QStringLiteral("2001-02-03 04:05:06"),
          QStringLiteral("{}"), QStringLiteral("+")},
         &retimed);
    ASSERT_TRUE(retimed);

    CPProjectMgr::RecoverInterruptedExports();

    EXPECT_EQ(filesUnder(target), row.expectedTarget);
    EXPECT_EQ(filesUnder(setAside), row.expectedSetAside);
    const bool kept = !row.expectedSetAside.isEmpty();
    EXPECT_EQ(QFileInfo::exists(setAside), kept);
    // While the set-aside folder stays its note stays, so that the next start looks again.
    EXPECT_EQ(readFile(platform::programFolder() + QStringLiteral("/staging.lst"))
                  .contains(kStaging.toUtf8()),
              kept);
    if (!kept)
        EXPECT_FALSE(QFileInfo::exists(staging));
}

const Case kCases[] = {
    {"NotedByContent", Noted::BySize_Xxh128, {}, kOlder, {}},
    {"NotedByTheBuildBeforeWithItsTime", Noted::BySize_Time_Sha, {}, kOlder, {}},
    // Nothing to check a.shp by: it stays, and so does the only copy of the older a.shp.
    {"NotedAsAFolderByTheBuildBefore",
     Noted::AsFolderTimes,
     {},
     {{QStringLiteral("a.shp"), "newer a"}, {QStringLiteral("b.shp"), "older b"}},
     {{QStringLiteral("a.shp"), "older a"}}},
    {"WrittenSinceByTheUser",
     Noted::BySize_Xxh128,
     {{QStringLiteral("a.shp"), "the user's a"}},
     {{QStringLiteral("a.shp"), "the user's a"}, {QStringLiteral("b.shp"), "older b"}},
     {{QStringLiteral("a.shp"), "older a"}}},
    {"WrittenSinceByTheUserWithAnEarlierVersionsNote",
     Noted::BySize_Xxh128,
     {{QStringLiteral("a.shp"), "the user's a"}},
     {{QStringLiteral("a.shp"), "the user's a"}, {QStringLiteral("b.shp"), "older b"}},
     {{QStringLiteral("a.shp"), "older a"}},
     true},
    // A PC copied the newer export whole over the folder: a complete export stands there.
    {"NewerExportCopiedOver", Noted::BySize_Xxh128, kNewer, kNewer, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, CutShortCommit, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace CutShortCommitTest_cpp
