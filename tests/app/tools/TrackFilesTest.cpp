// The export's file steps: the target folder, the name, an existing target and a full card.

#include "app/tools/TrackFiles.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace TrackFilesTest_cpp {

using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;

namespace {

// Gives the paths of the files in the folder and in the folders below it. Folders are not listed
// themselves, so an empty one leaves no trace. Hidden entries are included, so that a partial copy
// under a dotted name would show.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            files << filesBelow(entry.filePath());
        else
            files << entry.filePath();
    }
    return files;
}

// One row of the table. With confirm at -1 the request has no confirmReplace, and an existing
// target must then be kept, with the same result as a refusal.
struct ExportCase
{
    const char* name;
    const char* targetDir; // below the root
    const char* trackName;
    bool targetExists;
    int confirm; // -1 no answer function, 0 keep, 1 replace
    TrackFiles::ExportResult result;
    bool targetIsCopy;
};

TEST(TrackFilesExport, TableOfTargets)
{
    const ExportCase cases[] = {
        {"new target", "card/F", "Walk", false, -1, TrackFiles::ExportResult::Exported, true},
        {"replace confirmed", "card/F", "Walk", true, 1, TrackFiles::ExportResult::Exported, true},
        {"replace refused", "card/F", "Walk", true, 0, TrackFiles::ExportResult::Cancelled, false},
        {"box closed", "card/F", "Walk", true, -1, TrackFiles::ExportResult::Cancelled, false},
        {"track folder", "card/Track", "Walk", false, -1, TrackFiles::ExportResult::ForbiddenFolder,
         false},
        {"track folder by another spelling", "card/F/../Track/.", "Walk", false, -1,
         TrackFiles::ExportResult::ForbiddenFolder, false},
        {"the source's own folder", "inner/Track", "Walk", false, -1,
         TrackFiles::ExportResult::ForbiddenFolder, false},
        {"a name climbing out", "card/F", "../x", false, -1, TrackFiles::ExportResult::BadName,
         false},
        {"a name with a separator", "card/F", "a/b", false, -1, TrackFiles::ExportResult::BadName,
         false},
    };
    for (const ExportCase& c : cases) {
        // Each row gets a device root of its own, so no row sees files of the one before.
        TempDeviceRoot root;
        const QString source =
            root.writeFile(QStringLiteral("inner/Track/Walk.gpx"), QByteArray("<gpx>walk</gpx>"));
        root.makeFolder(QStringLiteral("card/Track"));
        root.makeFolder(QStringLiteral("card/F"));
        // The path is built for card/F whatever targetDir says. It is read only in rows that
        // export or start with an old file, and those rows all use card/F.
        const QString target = root.path() + QStringLiteral("/card/F/") +
                               QString::fromUtf8(c.trackName) + QStringLiteral(".gpx");
        if (c.targetExists)
            root.writeFile(QStringLiteral("card/F/Walk.gpx"), QByteArray("old"));
        // Taken after the old target is written, so that file counts as present and only what the
        // export adds or removes makes a difference.
        const QStringList before = filesBelow(root.path());

        int asked = 0;
        TrackFiles::ExportRequest request;
        request.sourceFile = source;
        request.targetDir = root.path() + QLatin1Char('/') + QString::fromUtf8(c.targetDir);
        request.trackName = QString::fromUtf8(c.trackName);
        request.forbiddenDirs << root.path() + QStringLiteral("/card/Track");
        if (c.confirm >= 0)
            request.confirmReplace = [&asked, &c] {
                ++asked;
                return c.confirm == 1;
            };
        EXPECT_EQ(TrackFiles::Export(request), c.result) << c.name;
        // The question comes once, and only where a file is in the way and a function can be
        // asked: "replace refused" gives 1, "new target" gives 0.
        EXPECT_EQ(asked, c.targetExists && c.confirm >= 0 ? 1 : 0) << c.name;
        if (c.targetIsCopy) {
            EXPECT_EQ(readFile(target), QByteArray("<gpx>walk</gpx>")) << c.name;
        } else if (c.targetExists) {
            EXPECT_EQ(readFile(target), QByteArray("old")) << c.name;
        }
        if (c.result != TrackFiles::ExportResult::Exported) {
            EXPECT_EQ(filesBelow(root.path()), before) << c.name << ": nothing written";
        }
        EXPECT_EQ(readFile(source), QByteArray("<gpx>walk</gpx>")) << c.name;
    }
}

TEST(TrackFilesExport, AFullCardKeepsTheOldTarget)
{
    SONDRIX_RUN_ON_SMALL_CARD(256 * 1024);
    const QString card = sondrix::test::smallCardPath();
    TempDeviceRoot root;
    // The source has 512 KiB and the card 256 KiB, so the copy cannot fit, although the
    // replacement has been agreed to. The old target must outlive the attempt, which rules out
    // emptying it before the copy is complete.
    const QString source =
        root.writeFile(QStringLiteral("Track/Big.gpx"), QByteArray(512 * 1024, 'x'));
    ASSERT_TRUE(QDir().mkpath(card + QStringLiteral("/F")));
    QFile old(card + QStringLiteral("/F/Big.gpx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    TrackFiles::ExportRequest request;
    request.sourceFile = source;
    request.targetDir = card + QStringLiteral("/F");
    request.trackName = QStringLiteral("Big");
    request.confirmReplace = [] { return true; };
    EXPECT_EQ(TrackFiles::Export(request), TrackFiles::ExportResult::Failed);
    EXPECT_EQ(readFile(card + QStringLiteral("/F/Big.gpx")), QByteArray("old"));
    // The one entry is Big.gpx itself; hidden files are counted as well.
    EXPECT_EQ(QDir(card + QStringLiteral("/F")).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "the partial copy is removed";
}

} // namespace

} // namespace TrackFilesTest_cpp
