// A settings file holding a value the program never reads, beside the user's own values, when
// the file cannot be kept aside: the session uses the user's values, the notice says what the
// next save does, and after the program ends through the home page every value of the user's is
// still in the file (read back with crudini).

#include "app/shell/CPMainPage.h"
#include "app/shell/CPSettingListModel.h"
#include "app/shell/CPfrmSet.h"
#include "app/shell/CPfrmSetView.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/support/KeptAside.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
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

class UnkeptSettingsTest : public testing::TestWithParam<Case>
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

    QSize screenSize() const { return std::get<0>(GetParam()); }

    // The user's file, with every dated name for keeping it aside in this second taken.
    void seedUnkeptFile(PageHarness& harness)
    {
        harness.setClock(kNow.toMSecsSinceEpoch());
        const QString path = appIni(harness);
        writeFile(path, usersFile(screenSize()));
        takeEveryKeptAsideName(path, kNow);
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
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

    static qsizetype keptCopies(const QString& path)
    {
        const QFileInfo info(path);
        return info.dir()
            .entryList({info.fileName() + QStringLiteral(".*.bad")}, QDir::Files)
            .size();
    }
};

int UnkeptSettingsTest::s_exits = 0;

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
                   "app.ini: DATUM0 could not be read and the defaults are used. The file could "
                   "not be kept aside; the next save writes it without DATUM0."));
    })) << notice->text().toStdString();
    EXPECT_FALSE(notice->text().contains(QStringLiteral("stays as it was")))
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
    EXPECT_EQ(keptCopies(path), kKeptAsideNamesPerSecond) << "no copy was made, and none was lost";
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

} // namespace UnkeptSettingsTest_cpp
