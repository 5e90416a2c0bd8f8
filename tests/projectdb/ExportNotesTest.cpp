// Notes of killed exports ("staging.lst") are a file anything on the device can write. A note
// whose target is one of the device's own folders, in either form a note takes, with leftovers
// beside that folder that would make its recovery act: the start leaves the file it names as it
// was, touches nothing beside the folder and says why in the log.

#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/StagingJournal.h"
#include "tests/projectdb/SurveyProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDeviceRoot.h"
#include "tests/support/UnfollowableLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>

namespace ExportNotesTest_cpp {

using sondrix::test::exportSurvey;
using sondrix::test::FolderHashes;
using sondrix::test::hashFiles;
using sondrix::test::hashFilesButTheLog;
using sondrix::test::kLinkLeadsNowhereLogged;
using sondrix::test::makeUnfollowableLink;
using sondrix::test::ProgramLog;
using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;
using sondrix::test::UnfollowableLink;
using sondrix::test::unfollowableLinks;
using sondrix::test::writeBytes;
using sondrix::test::writeSurveyPhotos;

namespace {

// The device's own folders; the root was refused before, as outside the device's folders.
constexpr const char* kRefused = "acting on the notes for";

struct DeviceFolder
{
    const char* target; // under the device root; empty for the root itself
    const char* file;   // under the target: what the note claims the export moved in
    const char* logged; // why the note is not acted on
};

void PrintTo(const DeviceFolder& folder, std::ostream* out)
{
    *out << '"' << folder.target << "\" " << folder.file;
}

class ExportNotesNamingADeviceFolder : public ::testing::TestWithParam<DeviceFolder>
{
protected:
    void SetUp() override
    {
        // The device root one level down, so that what stands beside it is in view too.
        const QString device = m_place.makeFolder(QStringLiteral("device"));
        platform::setDeviceRoot(device);
        QDir().mkpath(platform::programFolder());
        // The device's cards: the program's data is on each of them.
        writeBytes(platform::devicesFolder() + QStringLiteral("/cards"),
                   "Storage Card\nSecond Card\n");
        m_target = QDir::cleanPath(device + QLatin1Char('/') + QLatin1String(GetParam().target));
        m_file = m_target + QLatin1Char('/') + QLatin1String(GetParam().file);
        writeBytes(m_file, "what the user keeps");
        // The device's other contents, which stay as well.
        writeBytes(device + QStringLiteral("/Storage Card/out/A/A.kzx2"), "an export");
    }

    // ".<name>.<role>-abcdef" beside the target.
    QString beside(const char* role) const
    {
        const QFileInfo target(m_target);
        return target.path() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
               QLatin1String(role) + QStringLiteral("-abcdef");
    }

    void writeNotes(const QByteArray& notes) const
    {
        writeBytes(platform::programFolder() + QStringLiteral("/staging.lst"), notes);
    }

    // A note of this version: the file moved in with its identity, and another entry still
    // staged, so that the commit looks cut short and the file would be taken out again.
    void writeCutShortNote() const
    {
        writeBytes(beside("part") + QStringLiteral("/still-staged.txt"), "staged");
        const QByteArray identity = StagingJournal::identityOf(m_file);
        ASSERT_FALSE(identity.isEmpty());
        const QByteArray note =
            R"({"target":")" + m_target.toUtf8() + R"(","staging":")" +
            QFileInfo(beside("part")).fileName().toUtf8() + R"(","moved":[{"path":")" +
            QByteArray(GetParam().file) + R"(","replaces":false,"identity":")" + identity +
            R"("},{"path":"still-staged.txt","replaces":false,)" + R"("identity":"f:6:1.0:00"}]})";
        writeNotes(note + '\n');
    }

    // Every file of the device but the notes and the log, and what stands beside the device root.
    FolderHashes device() const
    {
        FolderHashes files = hashFilesButTheLog(m_place.path());
        files.remove(QStringLiteral("device/Program Files/app/staging.lst"));
        return files;
    }

    void expectNothingTouched(const FolderHashes& before, const ProgramLog& log) const
    {
        EXPECT_EQ(readFile(m_file), QByteArray("what the user keeps"));
        EXPECT_EQ(device(), before);
        // The log says why, naming the folder.
        const QString said =
            QStringLiteral("Not %1 %2").arg(QLatin1String(GetParam().logged), m_target);
        EXPECT_TRUE(log.contains(said)) << log.text().toStdString();
    }

    TempDeviceRoot m_place;
    QString m_target;
    QString m_file;
};

// A note of a cut-short commit into a folder of the device touches nothing.
TEST_P(ExportNotesNamingADeviceFolder, ARecordOfACutShortCommitTouchesNothing)
{
    ASSERT_NO_FATAL_FAILURE(writeCutShortNote());
    const FolderHashes before = device();
    ASSERT_EQ(StagingJournal::read().size(), 1);

    const ProgramLog log;
    CPProjectMgr::RecoverInterruptedExports();
    expectNothingTouched(before, log);
}

// An earlier version's bare note: a set-aside file of the same path would be put back over it.
TEST_P(ExportNotesNamingADeviceFolder, AnEarlierVersionsNoteTouchesNothing)
{
    writeBytes(beside("part") + QStringLiteral("/still-staged.txt"), "staged");
    writeBytes(beside("old") + QLatin1Char('/') + QLatin1String(GetParam().file), "other bytes");
    writeNotes(m_target.toUtf8() + '\n');
    const FolderHashes before = device();
    ASSERT_EQ(StagingJournal::read().size(), 1);

    const ProgramLog log;
    CPProjectMgr::RecoverInterruptedExports();
    expectNothingTouched(before, log);
}

INSTANTIATE_TEST_SUITE_P(
    DeviceFolders, ExportNotesNamingADeviceFolder,
    testing::Values(DeviceFolder{"Storage Card", "DCIM/p.jpg", kRefused},
                    DeviceFolder{"My Documents", "Tervalink/Lib/Lib.dat", kRefused},
                    DeviceFolder{"My Documents/Tervalink", "Lib/Lib.dat", kRefused},
                    DeviceFolder{"My Documents/Tervalink/Lib", "Lib.dat", kRefused},
                    DeviceFolder{"My Documents/Tervalink/Projects", "Survey/Survey.kzx2", kRefused},
                    DeviceFolder{"Program Files/app", "nmea.txt", kRefused},
                    // Below the program's folders: no export writes there either.
                    DeviceFolder{"Storage Card/Tervalink/Projects", "Survey/Survey.kzx2", kRefused},
                    DeviceFolder{"Storage Card/Tervalink", "Projects/Survey/Survey.kzx2", kRefused},
                    DeviceFolder{"Storage Card/TERVALINK/projects/Survey", "Survey.kzx2", kRefused},
                    DeviceFolder{"My Documents/Tervalink/Track", "Walk.gpx", kRefused},
                    DeviceFolder{"My Documents/Tervalink/Projects/Survey", "Survey.kzx2", kRefused},
                    DeviceFolder{"Program Files/app/Export", "nmea.txt", kRefused},
                    // On the way to the program's folder.
                    DeviceFolder{"Program Files", "app/app.ini", kRefused},
                    DeviceFolder{"program files", "app/app.ini", kRefused},
                    // The drivers' files, beside the program's folders.
                    DeviceFolder{"devices", "CPS1/calibration.ini", kRefused},
                    // The program's folder on a card of the device's list.
                    DeviceFolder{"Second Card", "Tervalink/Lib/Lib.dat", kRefused},
                    DeviceFolder{"Second Card/Tervalink", "Lib/Lib.dat", kRefused},
                    DeviceFolder{"", "My Documents/Tervalink/Lib/Lib.dat", "looking beside"}));

// A folder beside the device's or the program's own, on the card or in the device's memory, is
// the user's: a note of a cut-short commit into it is acted on there as anywhere, and the file
// the commit moved in goes out again with the rest of what it left.
class ExportNotesNamingAUserFolder : public ExportNotesNamingADeviceFolder
{};

TEST_P(ExportNotesNamingAUserFolder, ARecordOfACutShortCommitIsUndone)
{
    ASSERT_NO_FATAL_FAILURE(writeCutShortNote());
    ASSERT_EQ(StagingJournal::read().size(), 1);

    CPProjectMgr::RecoverInterruptedExports();
    EXPECT_FALSE(QFileInfo::exists(m_file));
    EXPECT_FALSE(QFileInfo::exists(beside("part")));
    EXPECT_TRUE(StagingJournal::read().isEmpty());
    EXPECT_EQ(readFile(m_place.filePath(QStringLiteral("device/Storage Card/out/A/A.kzx2"))),
              QByteArray("an export"));
}

INSTANTIATE_TEST_SUITE_P(UserFolders, ExportNotesNamingAUserFolder,
                         testing::Values(DeviceFolder{"Storage Card/Export Demo", "p.jpg", ""},
                                         DeviceFolder{"My Documents/Out", "p.jpg", ""},
                                         DeviceFolder{"My Documents/Notes", "todo.txt", ""},
                                         DeviceFolder{"Program Files/Other", "other.ini", ""}));

// A target with "." or ".." on the way, and what is beside the folder it leads to.
struct UncleanTarget
{
    const char* target; // under the device root
    const char* folder; // where it leads
};

void PrintTo(const UncleanTarget& form, std::ostream* out)
{
    *out << '"' << form.target << '"';
}

// Notes whose target is no clean path, which no run of this program writes, in either form:
// they are not acted on, even where the folder they lead to is one an export may go into, the
// log says so, and the start drops them.
class ExportNotesWithAnUncleanTarget : public ::testing::TestWithParam<UncleanTarget>
{
protected:
    void SetUp() override
    {
        const QString device = m_place.makeFolder(QStringLiteral("device"));
        platform::setDeviceRoot(device);
        QDir().mkpath(platform::programFolder());
        m_target = device + QLatin1Char('/') + QLatin1String(GetParam().target);
        m_file = device + QLatin1Char('/') + QLatin1String(GetParam().folder) +
                 QStringLiteral("/Survey.kzx2");
        writeBytes(m_file, "what the user keeps");
        // Beside the folder as a run would have left it for the target, with the file set aside.
        const QFileInfo target(m_target);
        const QString beside = QDir::cleanPath(target.path()) + QStringLiteral("/.") +
                               target.fileName() + QLatin1Char('.');
        writeBytes(beside + QStringLiteral("part-abcdef/still-staged.txt"), "staged");
        writeBytes(beside + QStringLiteral("old-abcdef/Survey.kzx2"), "other bytes");
    }

    void startWithNotes(const QByteArray& notes) const
    {
        const FolderHashes before = hashFilesButTheLog(m_place.path());
        const QString journal = platform::programFolder() + QStringLiteral("/staging.lst");
        writeBytes(journal, notes);
        const ProgramLog log;
        CPProjectMgr::RecoverInterruptedExports();
        EXPECT_EQ(hashFilesButTheLog(m_place.path()), before);
        EXPECT_FALSE(QFileInfo::exists(journal));
        const QString said =
            QStringLiteral("Not acting on the note for %1: its target holds").arg(m_target);
        EXPECT_TRUE(log.contains(said)) << log.text().toStdString();
    }

    TempDeviceRoot m_place;
    QString m_target;
    QString m_file;
};

// Were it acted on, the file would be taken for the one the commit moved in and the set-aside
// bytes put back over it.
TEST_P(ExportNotesWithAnUncleanTarget, ANoteOfThisVersionIsLoggedAndDropped)
{
    const QByteArray identity = StagingJournal::identityOf(m_file);
    ASSERT_FALSE(identity.isEmpty());
    const QByteArray suffix = "abcdef";
    const QByteArray name = "." + QFileInfo(m_target).fileName().toUtf8() + ".";
    startWithNotes(R"({"target":")" + m_target.toUtf8() + R"(","staging":")" + name + "part-" +
                   suffix + R"(","setAside":")" + name + "old-" + suffix +
                   R"(","moved":[{"path":"Survey.kzx2","replaces":true,"identity":")" + identity +
                   R"("},{"path":"still-staged.txt","replaces":false,"identity":"f:6:1.0:00"}]})" +
                   '\n');
}

TEST_P(ExportNotesWithAnUncleanTarget, AnEarlierVersionsNoteIsLoggedAndDropped)
{
    startWithNotes(m_target.toUtf8() + '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExportNotesWithAnUncleanTarget,
    testing::Values(UncleanTarget{"Storage Card/a/../Tervalink/Projects/X",
                                  "Storage Card/Tervalink/Projects/X"},
                    UncleanTarget{"Storage Card/out/../out/A", "Storage Card/out/A"},
                    UncleanTarget{"Storage Card/out/./A", "Storage Card/out/A"},
                    UncleanTarget{"Storage Card/out//A", "Storage Card/out/A"}));

// A note whose target lies at or below links that no path can be followed through, in either
// form a note takes: each start keeps it as it is and says why, and so does each export into
// another folder, which goes on; an export into that folder is refused with the link's reason and
// writes nothing.
class ExportNotesBelowALink : public ::testing::TestWithParam<UnfollowableLink>
{
protected:
    void SetUp() override
    {
        platform::setDeviceRoot(m_place.makeFolder(QStringLiteral("device")));
        QDir().mkpath(platform::programFolder());
        m_project = m_place.makeFolder(QStringLiteral("device/My Documents/Tervalink/Projects/S"));
        ASSERT_TRUE(writeSurveyPhotos(m_project, 0, 2));
        m_target = makeUnfollowableLink(m_place.makeFolder(QStringLiteral("device/Storage Card")),
                                        GetParam());
        ASSERT_FALSE(m_target.isEmpty());
        const QByteArray name = QFileInfo(m_target).fileName().toUtf8();
        // As the program writes them: this build's note, and an earlier version's bare one.
        m_notes = R"({"staging":".)" + name + R"(.part-abcdef","target":")" + m_target.toUtf8() +
                  R"("})" + '\n' + m_target.toUtf8() + '\n';
        writeBytes(journal(), m_notes);
    }

    static QString journal() { return platform::programFolder() + QStringLiteral("/staging.lst"); }

    // The notes as they were, after the line a write of them heads them with.
    void expectTheNotesKept(const ProgramLog& log, const char* when) const
    {
        EXPECT_EQ(StagingJournal::format(StagingJournal::parse(readFile(journal()))), m_notes)
            << when;
        const QString said = QStringLiteral("Keeping the note for %1 without acting on it; an "
                                            "export into it is refused: %2")
                                 .arg(m_target, QLatin1String(kLinkLeadsNowhereLogged));
        EXPECT_EQ(log.text().count(said), 2) << when << "\n" << log.text().toStdString();
    }

    // The card, and the program's folder but the notes.
    static FolderHashes device()
    {
        FolderHashes files = hashFiles(platform::deviceRoot() + QStringLiteral("/Storage Card"));
        files.insert(hashFilesButTheLog(platform::programFolder()));
        files.remove(QStringLiteral("staging.lst"));
        return files;
    }

    TempDeviceRoot m_place;
    QString m_project;
    QString m_target;
    QByteArray m_notes;
};

TEST_P(ExportNotesBelowALink, AreKeptAndLoggedAndTheFolderIsRefused)
{
    {
        const ProgramLog log;
        CPProjectMgr::RecoverInterruptedExports();
        expectTheNotesKept(log, "at start");
    }
    {
        const ProgramLog log;
        const QString other = platform::deviceRoot() + QStringLiteral("/Storage Card/out/S");
        ASSERT_TRUE(exportSurvey(m_project, other));
        EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/Survey.kzx2")));
        // Its completion stays too: those notes may lead to it once their links are mended.
        QVector<StagingRecord> records = StagingJournal::parse(readFile(journal()));
        ASSERT_EQ(records.size(), 3);
        EXPECT_TRUE(records.last().complete && records.last().target == other);
        records.removeLast();
        EXPECT_EQ(StagingJournal::format(records), m_notes);
    }
    const QByteArray notes = readFile(journal());
    const FolderHashes before = device();
    QString failure;
    EXPECT_FALSE(exportSurvey(m_project, m_target, &failure));
    EXPECT_EQ(failure, QLatin1String(kLinkLeadsNowhereLogged));
    EXPECT_EQ(device(), before);
    EXPECT_EQ(StagingJournal::format(StagingJournal::parse(readFile(journal()))),
              StagingJournal::format(StagingJournal::parse(notes)));
}

// The links at the target mended, each leading to a folder of its own, so that the target is a
// link to a folder, and what a cut-short commit of an earlier version left beside that link: a
// complete export into the folder the link leads to (an export through the link is refused)
// ends both notes, which are for that folder now, and takes those leftovers.
class ExportNotesAtALinkMendedSince : public ExportNotesBelowALink
{};

TEST_P(ExportNotesAtALinkMendedSince, EndWithACompleteExportAndSoDoTheirLeftovers)
{
    CPProjectMgr::RecoverInterruptedExports();
    const QString card = platform::deviceRoot() + QStringLiteral("/Storage Card");
    QStringList links;
    for (const auto& [link, leadsTo] : GetParam().links)
        links << QLatin1String(link);
    for (int i = 0; i < GetParam().chain; ++i)
        links << QStringLiteral("l%1").arg(i);
    for (const QString& link : links) {
        const QString path = card + QLatin1Char('/') + link;
        ASSERT_TRUE(QFile::remove(path) && QDir().mkdir(path + QStringLiteral(".mended")) &&
                    QFile::link(path + QStringLiteral(".mended"), path))
            << link.toStdString();
    }
    const QString beside = QFileInfo(m_target).path();
    ASSERT_TRUE(QDir().mkpath(m_target));
    for (const char* role : {"part", "old"})
        writeBytes(beside + QStringLiteral("/.%1.%2-ghijkl/p01.jpg")
                                .arg(QFileInfo(m_target).fileName(), QLatin1String(role)),
                   role);

    // An export through a link is refused now; the user exports into the folder it leads to.
    EXPECT_FALSE(exportSurvey(m_project, m_target));
    const QString folder = QFileInfo(m_target).canonicalFilePath();
    ASSERT_TRUE(exportSurvey(m_project, folder));
    EXPECT_TRUE(QFileInfo::exists(m_target + QStringLiteral("/Survey.kzx2")));
    EXPECT_EQ(StagingJournal::read().size(), 0) << readFile(journal()).constData();
    EXPECT_EQ(sondrix::test::hiddenEntries(beside), QStringList());
    CPProjectMgr::RecoverInterruptedExports();
    EXPECT_EQ(StagingJournal::read().size(), 0) << readFile(journal()).constData();
}

// The forms whose target is a link itself.
QList<UnfollowableLink> linksAtTheTarget()
{
    QList<UnfollowableLink> forms = unfollowableLinks();
    forms.removeIf([](const UnfollowableLink& form) { return std::strchr(form.target, '/'); });
    return forms;
}

INSTANTIATE_TEST_SUITE_P(Forms, ExportNotesAtALinkMendedSince,
                         testing::ValuesIn(linksAtTheTarget()),
                         [](const testing::TestParamInfo<UnfollowableLink>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Forms, ExportNotesBelowALink, testing::ValuesIn(unfollowableLinks()),
                         [](const testing::TestParamInfo<UnfollowableLink>& info) {
                             return std::string(info.param.name);
                         });

// An earlier build's note for "out", a link that leads round in a circle now, with what its
// cut-short commit set aside beside the link (older photos): a start keeps it. A complete export
// then goes into the folder the link led to, and the link is mended to lead there again: the
// next start finds the note ended by that export, puts nothing back over it and takes the
// leftovers.
TEST(ExportNotesBehindALinkMendedAfterACompleteExport, AreEndedByIt)
{
    const TempDeviceRoot place;
    platform::setDeviceRoot(place.makeFolder(QStringLiteral("device")));
    QDir().mkpath(platform::programFolder());
    const QString project =
        place.makeFolder(QStringLiteral("device/My Documents/Tervalink/Projects/Survey"));
    ASSERT_TRUE(writeSurveyPhotos(project + QStringLiteral("/Media"), 0, 2));
    const QString card = place.makeFolder(QStringLiteral("device/Storage Card"));
    const QString link = card + QStringLiteral("/out");
    const QString folder = card + QStringLiteral("/real");
    ASSERT_TRUE(QFile::link(link, link));
    writeBytes(card + QStringLiteral("/.out.old-abcdef/Media/p01.jpg"), "an older photo");
    writeBytes(card + QStringLiteral("/.out.part-abcdef/Media/p02.jpg"), "a photo still staged");
    const QString journal = platform::programFolder() + QStringLiteral("/staging.lst");
    writeBytes(journal, link.toUtf8() + '\n');
    CPProjectMgr::RecoverInterruptedExports();
    ASSERT_EQ(StagingJournal::read().size(), 1);

    ASSERT_TRUE(writeSurveyPhotos(project + QStringLiteral("/Media"), 1, 2));
    ASSERT_TRUE(exportSurvey(project, folder));
    const FolderHashes complete = hashFiles(folder);
    ASSERT_TRUE(QFile::remove(link) && QFile::link(folder, link));

    const ProgramLog log;
    CPProjectMgr::RecoverInterruptedExports();
    EXPECT_EQ(hashFiles(folder), complete) << log.text().toStdString();
    EXPECT_EQ(sondrix::test::hiddenEntries(card), QStringList()) << log.text().toStdString();
    EXPECT_EQ(StagingJournal::read().size(), 0) << readFile(journal).constData();
}

// A note for a card that is out is kept for the start the card is back, and the log says so.
TEST(ExportNotesForACardThatIsOut, AreKeptAndLogged)
{
    const TempDeviceRoot place;
    platform::setDeviceRoot(place.makeFolder(QStringLiteral("device")));
    QDir().mkpath(platform::programFolder());
    const QString target = platform::deviceRoot() + QStringLiteral("/Storage Card/out/A");
    const QByteArray note = target.toUtf8() + '\n';
    const QString journal = platform::programFolder() + QStringLiteral("/staging.lst");
    writeBytes(journal, note);

    const ProgramLog log;
    CPProjectMgr::RecoverInterruptedExports();
    // The same note, after the line a write of the notes heads them with.
    EXPECT_EQ(StagingJournal::format(StagingJournal::parse(readFile(journal))), note);
    EXPECT_TRUE(log.contains(QStringLiteral("Not acting yet on the note for %1").arg(target)))
        << log.text().toStdString();
}

} // namespace

} // namespace ExportNotesTest_cpp
