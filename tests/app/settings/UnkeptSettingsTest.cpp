// A settings file holding a value the program never reads, beside the user's own values, when
// the file cannot be kept aside (every name for it taken, or a program folder with little or no
// room): the session uses the user's values, the notice says what becomes of the file, and after
// the program ends through the home page every value of the user's is still in the file (read
// back with crudini).

#include "app/shell/CPMainPage.h"
#include "app/shell/CPSettingListModel.h"
#include "app/shell/CPfrmSet.h"
#include "app/shell/CPfrmSetView.h"
#include "common/CPDebug.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/support/KeptAside.h"
#include "tests/support/SmallCard.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace UnkeptSettingsTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

constexpr int kHomePage = 101;
constexpr int kSettingsListPage = 180;
constexpr int kViewRow = 4;

const QDateTime kNow(QDate(2026, 7, 3), QTime(10, 20, 30), Qt::UTC);
const QByteArray kUnreadable = "DATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";

// The user's file: the unreadable value first, then the user's own.
QByteArray usersFile(const QSize& screen)
{
    return "[COORD]\n" + kUnreadable + "\n\n[Barometer]\nScaleX=3\nScaleY=5\n\n[Screen]\nsize=" +
           QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height()) +
           "\n\n[UnitSet]\nDistance=2\n\n[gps]\nMachine=1\ndiskfile=\\\\My "
           "Documents\\\\walk.nmea\n\n[map]\ncenter_x=116.391\ncenter_y=39.907\nzoom=7\n";
}

struct Expected
{
    const char* section;
    const char* key;
    const char* value;
};

// Every value of the user's file, as crudini reads it back (the distance unit aside).
const Expected kUsersValues[] = {
    {"Barometer", "ScaleX", "3"},   {"Barometer", "ScaleY", "5"},
    {"gps", "Machine", "1"},        {"gps", "diskfile", "\\\\My Documents\\\\walk.nmea"},
    {"map", "center_x", "116.391"}, {"map", "center_y", "39.907"},
    {"map", "zoom", "7"},
};

enum class Session
{
    Untouched,
    DistanceUnitChanged
};

using Case = std::tuple<QSize, Session>;

// A session that ends through the home page's power button, which is counted instead of ending
// the process.
template <typename Param>
class HomeSession : public testing::TestWithParam<Param>
{
protected:
    static int s_exits;
    static void recordExit(int) { ++s_exits; }

    void SetUp() override
    {
        s_exits = 0;
        CPMainPage::SetExitFun(&recordExit);
    }
    void TearDown() override { CPMainPage::SetExitFun(nullptr); }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The home page's power button, answered OK.
    static void exitThroughHome(PageHarness& harness)
    {
        auto* exit =
            harness.frame().GetCurrentView()->findChild<CPImageItem*>(QStringLiteral("exitBtn"));
        ASSERT_NE(exit, nullptr);
        harness.answerNextBox(QStringLiteral("OK"));
        QTest::mouseClick(exit, Qt::LeftButton);
        ASSERT_TRUE(harness.boxAnswered());
        ASSERT_EQ(s_exits, 1);
    }

    static QStringList keptCopies(const QString& path)
    {
        const QFileInfo info(path);
        return info.dir().entryList({info.fileName() + QStringLiteral(".*.bad")}, QDir::Files);
    }
};

template <typename Param>
int HomeSession<Param>::s_exits = 0;

class UnkeptSettingsTest : public HomeSession<Case>
{
protected:
    QSize screenSize() const { return std::get<0>(GetParam()); }

    // The user's file, with every dated name for keeping it aside in this second taken.
    void seedUnkeptFile(PageHarness& harness)
    {
        harness.setClock(kNow.toMSecsSinceEpoch());
        const QString path = appIni(harness);
        writeFile(path, usersFile(screenSize()));
        takeEveryKeptAsideName(path, kNow);
    }

    // Home, the settings list, its view row: the view page.
    static CPfrmSetView* openViewPage(PageHarness& harness)
    {
        auto* settingButton =
            harness.frame().GetCurrentView()->findChild<CPImageItem*>(QStringLiteral("settingBtn"));
        EXPECT_NE(settingButton, nullptr);
        if (!settingButton)
            return nullptr;
        QTest::mouseClick(settingButton, Qt::LeftButton);
        auto* list = currentPage<CPfrmSet>(harness);
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        list->listView()->setFocus();
        list->listView()->setCurrentIndex(list->model()->index(kViewRow, 0));
        QTest::keyClick(list->listView(), Qt::Key_Return);
        return currentPage<CPfrmSetView>(harness);
    }

    // The view page's Back, then the list's Back: home again.
    static void backHome(PageHarness& harness, CPfrmSetView* view)
    {
        clickOn(child<QPushButton>(view, "backpushBtn"));
        auto* list = currentPage<CPfrmSet>(harness);
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->backButton(), Qt::LeftButton);
        ASSERT_TRUE(PageHarness::waitFor([&harness] {
            return qobject_cast<CPMainPage*>(harness.frame().GetCurrentView()) != nullptr &&
                   !harness.frame().IsSwitching();
        }));
    }
};

} // namespace

TEST_P(UnkeptSettingsTest, TheUsersValuesOutliveTheSession)
{
    if (!haveCrudini())
        GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
    const Session session = std::get<1>(GetParam());
    auto harness =
        std::make_unique<PageHarness>(screen(screenSize().width(), screenSize().height()));
    registerSettingsPages(*harness);
    harness->registerPage(kHomePage, [] { return new CPMainPage(); });
    seedUnkeptFile(*harness);
    const QString path = appIni(*harness);
    harness->start(kHomePage);

    const QLabel* notice = harness->frame().LaterLabel();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(PageHarness::waitFor([notice] {
        return notice->isVisible() &&
               notice->text().contains(QStringLiteral(
                   "app.ini: COORD/DATUM0 could not be read and the defaults are used. The file "
                   "could not be kept aside; it stays as it was until a save writes it without "
                   "COORD/DATUM0."));
    })) << notice->text().toStdString();
    EXPECT_FALSE(notice->text().contains(QStringLiteral("kept aside and stays as it was")))
        << notice->text().toStdString();

    // The session runs on the user's values, not on the defaults.
    const CPAppSettings& settings = harness->document().GetSettings();
    EXPECT_EQ(settings.GetMapZoom(), 7.0);
    EXPECT_EQ(settings.GetGPSDiskFile(), QStringLiteral("\\My Documents\\walk.nmea"));
    int scaleX = 0;
    int scaleY = 0;
    settings.getScale(scaleX, scaleY);
    EXPECT_EQ(scaleX, 3);
    EXPECT_EQ(scaleY, 5);
    EXPECT_EQ(readFile(path), usersFile(screenSize())) << "nothing is written before a save";

    QString distance = QStringLiteral("2");
    if (session == Session::DistanceUnitChanged) {
        CPfrmSetView* view = openViewPage(*harness);
        ASSERT_NE(view, nullptr);
        auto* distanceBox = child<QComboBox>(view, "disComboBox");
        ASSERT_NE(distanceBox, nullptr);
        EXPECT_EQ(distanceBox->currentText(), QStringLiteral("EngUnit"));
        choose(distanceBox, QStringLiteral("Nav"));
        backHome(*harness, view);
        distance = QStringLiteral("1");
    } else {
        EXPECT_EQ(settings.GetDisUnit(), DisEnglish);
    }
    exitThroughHome(*harness);
    harness->endProgram(); // the frame saves the settings as it goes

    for (const Expected& value : kUsersValues) {
        EXPECT_EQ(crudiniGet(path, QLatin1String(value.section), QLatin1String(value.key)),
                  QString::fromLatin1(value.value))
            << value.section << '/' << value.key;
    }
    EXPECT_EQ(crudiniGet(path, QStringLiteral("UnitSet"), QStringLiteral("Distance")), distance);
    EXPECT_EQ(crudiniGet(path, QStringLiteral("Screen"), QStringLiteral("size")),
              QStringLiteral("%1x%2").arg(screenSize().width()).arg(screenSize().height()));
    // The unreadable value went, as the notice said; the slot holds the session's default.
    const QByteArray saved = readFile(path);
    EXPECT_FALSE(saved.contains(kUnreadable)) << saved.toStdString();
    EXPECT_TRUE(crudiniGet(path, QStringLiteral("COORD"), QStringLiteral("DATUM0"))
                    .startsWith(QStringLiteral("@Variant(")));
    EXPECT_EQ(keptCopies(path).size(), kKeptAsideNamesPerSecond)
        << "no copy was made, and none was lost";
}

INSTANTIATE_TEST_SUITE_P(
    BothScreens, UnkeptSettingsTest,
    testing::Combine(testing::Values(QSize(240, 320), QSize(480, 640)),
                     testing::Values(Session::Untouched, Session::DistanceUnitChanged)),
    [](const testing::TestParamInfo<Case>& info) {
        const QSize size = std::get<0>(info.param);
        return "s" + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
               (std::get<1>(info.param) == Session::Untouched ? "Untouched" : "DistanceChanged");
    });

namespace {

// How much room the program folder has: none at the start, then room made while the session
// runs; none at all; or a few KiB throughout.
struct FolderRoom
{
    const char* name;
    int freeKiB;
    bool freedDuringSession;
};

constexpr qint64 kProgramFolderBytes = 2 * 1024 * 1024;
constexpr qint64 kLogRoomBytes = 256 * 1024;

const QString kKeptBeside = QStringLiteral("The file as it was is kept beside it.");
const QString kNotKept = QStringLiteral("The file could not be kept aside; it stays as it was "
                                        "until a save writes it without COORD/DATUM0.");

// The program folder on a small card, given back to its own folder when the test ends (the log
// closed first, as a mount with an open file stays).
struct ProgramFolderOnCard
{
    QString folder;
    ~ProgramFolderOnCard()
    {
        CPDebug::Close();
        unmount(folder);
    }
};

class FullProgramFolderTest : public HomeSession<FolderRoom>
{};

} // namespace

// The program folder is a 2 MiB card, filled up; the log alone has room reserved, so that what
// the session says can be read back.
TEST_P(FullProgramFolderTest, TheUsersValuesOutliveTheSessionAndTheNoticeSaysWhatHappened)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    ASSERT_TRUE(haveCrudini()) << "crudini is installed by scripts/install-deps";
    const FolderRoom room = GetParam();
    const QSize size(480, 640);
    PageHarness harness(screen(size.width(), size.height()));
    registerSettingsPages(harness);
    harness.registerPage(kHomePage, [] { return new CPMainPage(); });
    const QString path = appIni(harness);
    const QByteArray users = usersFile(size);
    writeFile(path, users);
    ProgramFolderOnCard onCard{QFileInfo(path).path()};
    ASSERT_TRUE(mountCardOver(onCard.folder));
    CPDebug::Close(); // the log opens again on the card
    const QString log = onCard.folder + QStringLiteral("/log.txt");
    ASSERT_TRUE(reserveRoom(log, kLogRoomBytes));
    const QString filler = onCard.folder + QStringLiteral("/filler.bin");
    ASSERT_TRUE(fillUp(onCard.folder, QFileInfo(filler).fileName()));
    if (room.freeKiB > 0) {
        QFile fill(filler);
        ASSERT_TRUE(fill.resize(fill.size() - room.freeKiB * 1024));
    }
    ASSERT_EQ(QStorageInfo(onCard.folder).bytesAvailable(), room.freeKiB * 1024);

    harness.start(kHomePage);
    const QLabel* notice = harness.frame().LaterLabel();
    ASSERT_NE(notice, nullptr);
    const QString aboutDatum =
        QStringLiteral("app.ini: COORD/DATUM0 could not be read and the defaults are used. ");
    ASSERT_TRUE(PageHarness::waitFor([&] {
        return notice->isVisible() && notice->text().contains(aboutDatum);
    })) << notice->text().toStdString();
    const QString said = notice->text();
    const bool saidKept = said.contains(aboutDatum + kKeptBeside);
    EXPECT_TRUE(saidKept || said.contains(aboutDatum + kNotKept)) << said.toStdString();

    // The session runs on the user's values: the defaults only for DATUM0, as the notice said.
    const CPAppSettings& settings = harness.document().GetSettings();
    EXPECT_EQ(settings.GetMapZoom(), 7.0);
    EXPECT_EQ(settings.GetGPSDiskFile(), QStringLiteral("\\My Documents\\walk.nmea"));
    EXPECT_EQ(settings.GetDisUnit(), DisEnglish);
    int scaleX = 0;
    int scaleY = 0;
    settings.getScale(scaleX, scaleY);
    EXPECT_EQ(scaleX, 3);
    EXPECT_EQ(scaleY, 5);

    if (room.freedDuringSession) {
        ASSERT_TRUE(QFile::remove(filler));
    }
    exitThroughHome(harness);
    harness.endProgram(); // the frame saves the settings as it goes

    for (const Expected& value : kUsersValues) {
        EXPECT_EQ(crudiniGet(path, QLatin1String(value.section), QLatin1String(value.key)),
                  QString::fromLatin1(value.value))
            << value.section << '/' << value.key;
    }
    EXPECT_EQ(crudiniGet(path, QStringLiteral("UnitSet"), QStringLiteral("Distance")),
              QStringLiteral("2"));
    EXPECT_EQ(crudiniGet(path, QStringLiteral("Screen"), QStringLiteral("size")),
              QStringLiteral("480x640"));
    // The file is the user's as it was, or written without DATUM0 with every copy kept whole.
    const QByteArray saved = readFile(path);
    const QStringList kept = keptCopies(path);
    for (const QString& copy : kept)
        EXPECT_EQ(readFile(QFileInfo(path).dir().filePath(copy)), users) << copy.toStdString();
    if (saidKept) {
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_FALSE(saved.contains(kUnreadable));
    } else if (saved.contains(kUnreadable)) {
        EXPECT_EQ(saved, users) << "it stays as it was";
    }
    if (room.freedDuringSession) {
        EXPECT_FALSE(saved.contains(kUnreadable)) << "the save had room";
    }
    if (room.freeKiB == 0 && !room.freedDuringSession) {
        EXPECT_EQ(saved, users);
        EXPECT_TRUE(kept.isEmpty()) << kept.join(u' ').toStdString();
    }

    // Each line of the settings screen names app.ini and says what the session does with it: the
    // session reads it (without DATUM0) throughout, and no name is left empty.
    QStringList screenLines;
    for (const QString& line : harness.logLines()) {
        if (line.contains(QStringLiteral("settings: ")))
            screenLines << line;
    }
    EXPECT_FALSE(screenLines.isEmpty());
    for (const QString& line : screenLines) {
        EXPECT_TRUE(line.contains(path)) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("and not read"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral(" as ;"))) << line.toStdString();
    }
    if (!saidKept) {
        EXPECT_TRUE(
            screenLines.contains(QStringLiteral("Warning: settings: %1 is read without DATUM0 and "
                                                "stays as it is until a save writes "
                                                "it without them")
                                     .arg(path)))
            << screenLines.join(u'\n').toStdString();
    }
    if (saved == users) {
        EXPECT_TRUE(screenLines.contains(
            QStringLiteral(
                "Warning: settings: %1 is not saved: it cannot be written without DATUM0")
                .arg(path)))
            << screenLines.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Room, FullProgramFolderTest,
    testing::Values(FolderRoom{"FullAtStart", 0, true}, FolderRoom{"FullThroughout", 0, false},
                    FolderRoom{"Free4KiB", 4, false}, FolderRoom{"Free8KiB", 8, false},
                    FolderRoom{"Free12KiB", 12, false}, FolderRoom{"Free16KiB", 16, false}),
    [](const testing::TestParamInfo<FolderRoom>& info) { return std::string(info.param.name); });

} // namespace UnkeptSettingsTest_cpp
