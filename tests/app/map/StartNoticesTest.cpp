// What the start finds wrong, as the user reads it: values of app.ini and travel.ini, a track file
// and a map that do not read give their notices, and each is seen whole on the screen for its
// time, in grabs taken every fifth of a second from the start, at both screen sizes, in an
// English and in a Chinese session.

#include "app/shell/CPMainPage.h"
#include "app/shell/CPMapPage.h"
#include "framework/core/CPMainFrame.h"
#include "mapengine/DispEnv.h"
#include "platform/DevicePaths.h"
#include "tests/app/map/MapDrawerInUse.h"
#include "tests/mapengine/LyingUnits.h"
#include "tests/mapengine/MapImageFixture.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/PageHarness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace StartNoticesTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::LyingClaim;
using sondrix::test::LyingUnits;
using sondrix::test::makeUnitsLie;
using sondrix::test::MapDrawerInUse;
using sondrix::test::PageHarness;

namespace {

constexpr int kLookEveryMs = 200;
constexpr int kLookAtMostMs = 120000;
// What the notice's timer and the test's clock may differ by in rounding to milliseconds.
constexpr int kLookSlackMs = 10;
// app.ini's Language/language.
constexpr int kChineseSetting = 0;
constexpr int kEnglishSetting = 1;

struct Notice
{
    const char* what;
    QString text;
    int milliseconds; // how long it is meant to be read
};

// The label's text as written, without the line feeds it was broken by and the blanks it wraps at.
QString joined(QString text)
{
    return text.remove(u'\n').remove(u' ');
}

// Why the label does not show the whole of its text on the screen; empty when it does.
QString unreadable(const QLabel& label, const QWidget& window, const QImage& grab)
{
    const QRect onScreen(label.mapTo(&window, QPoint(0, 0)), label.size());
    if (!window.rect().contains(onScreen))
        return QStringLiteral("the label reaches off the screen");
    if (window.childAt(onScreen.center()) != &label)
        return QStringLiteral("the label is covered");
    const QFontMetrics metrics(label.font());
    const int room = label.contentsRect().width();
    for (const QString& line : label.text().split(u'\n')) {
        for (const QString& word : line.split(u' ')) {
            if (metrics.horizontalAdvance(word) > room)
                return QStringLiteral("\"%1\" is wider than the label's %2 px").arg(word).arg(room);
        }
    }
    // The label's grey, and the text's dark pixels inside its border.
    const QRect inside = onScreen.adjusted(3, 3, -3, -3);
    int fill = 0;
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = grab.pixel(x, y);
            fill += pixel == QColor(0xa0, 0xa0, 0xa4).rgb();
            ink += qGray(pixel) < 64;
        }
    }
    if (fill < inside.width() * inside.height() / 3 || ink == 0)
        return QStringLiteral("the grab does not show the label");
    return QString();
}

// One grab of the screen and what it showed whole, or why not.
struct Look
{
    qint64 at = 0;
    QString shown; // the label's text when it showed
    QString fault; // why it is not read whole
    QImage grab;
};

Look look(PageHarness& h, const QElapsedTimer& clock)
{
    Look seen;
    seen.at = clock.elapsed();
    seen.grab = h.grab();
    const QLabel* label = h.frame().LaterLabel();
    if (!label || !label->isVisible())
        return seen;
    seen.shown = label->text();
    seen.fault = unreadable(*label, h.frame(), seen.grab);
    return seen;
}

bool shows(const Look& seen, const Notice& notice)
{
    return joined(seen.shown).contains(joined(notice.text));
}

// How the notice fared over the looks: a fault for each look that showed it not whole, and for a
// time on screen shorter than its own.
QStringList faults(const std::vector<Look>& looks, const Notice& notice, PageHarness& h,
                   const QString& name)
{
    QStringList found;
    qsizetype first = -1;
    qsizetype gone = -1;
    for (qsizetype k = 0; k < qsizetype(looks.size()); ++k) {
        const Look& seen = looks[k];
        const bool there = shows(seen, notice);
        if (there && !seen.fault.isEmpty())
            found << QStringLiteral("at %1 ms: %2").arg(seen.at).arg(seen.fault);
        if (there && first < 0) {
            first = k;
            h.savePng(seen.grab, name);
        }
        if (!there && first >= 0 && gone < 0)
            gone = k;
        if (there && gone >= 0)
            found << QStringLiteral("back at %1 ms after it went at %2 ms")
                         .arg(seen.at)
                         .arg(looks[gone].at);
    }
    if (first < 0)
        return found << QStringLiteral("never shown");
    // A busy machine spaces the looks out: the notice came after the look before the first that
    // showed it, and went before the first that did not. Short is what even that span is not.
    const qint64 came = first > 0 ? looks[first - 1].at : 0;
    const qint64 went = gone >= 0 ? looks[gone].at : looks.back().at;
    const qint64 longest = went - came;
    if (longest < notice.milliseconds - kLookSlackMs)
        found << QStringLiteral("on screen for at most %1 ms of its %2 ms")
                     .arg(longest)
                     .arg(notice.milliseconds);
    return found;
}

// The damaged files of a start, in a session of the language that app.ini names: a map whose
// units do not read, a value of app.ini and of travel.ini of a type the program does not store,
// and a track file that does not read.
void placeDamagedFiles(PageHarness& h, int language)
{
    QString why;
    const auto written = mapwriter::writeMapImage(sondrix::test::denseCityMapDescription(), &why);
    ASSERT_TRUE(written.has_value()) << why.toStdString();
    QByteArray image = written->image;
    makeUnitsLie(image, written->manifest, LyingClaim::ShareOfTheLimit, LyingUnits::Every);
    h.root().writeFile(QStringLiteral("Storage Card/map.img"), image);
    const QString ini = QStringLiteral("Program Files/app/app.ini");
    h.root().writeFile(ini, sondrix::test::readFile(h.root().filePath(ini)) +
                                "\n[map]\ncenter_x=116.1\ncenter_y=40.05\nzoom=4000\n"
                                "\n[Language]\nlanguage=" +
                                QByteArray::number(language) +
                                "\n\n[COORD]\nDATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n");
    h.root().writeFile(QStringLiteral("Program Files/app/travel.ini"),
                       "[TrackRecorder]\nMaxSpeed=12.5\n"
                       "MoveTime=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n");
    const QString track = QDir(h.root().path())
                              .relativeFilePath(platform::resolvePath(
                                  QStringLiteral("\\My Documents\\Tervalink\\Track\\broken.gpx")));
    h.root().writeFile(track, "<gpx version=\"1.0\"><trk><name>walk\x01\x02</name><trkseg>"
                              "<trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>\n");
}

// Starts the program over the damaged files on the map page, looks at the screen every fifth of
// a second until each notice was seen and gone, and checks that each was seen whole for its
// time; the first grab that shows a notice is written as start-notice-<what><tag>-<screen>.
void expectEachSeenWholeForItsTime(const QSize& screen, int language,
                                   const std::vector<Notice>& notices, const QString& tag)
{
    const MapDrawerInUse drawer(screen);
    HarnessOptions options;
    options.screen = screen;
    PageHarness h(options);
    placeDamagedFiles(h, language);
    if (::testing::Test::HasFatalFailure())
        return;
    h.registerPage(101, [] { return new CPMainPage(); });
    h.registerPage(100, [] { return new CPMapPage(); });

    QElapsedTimer clock;
    clock.start();
    h.startAsProgram(101);
    std::vector<Look> looks;
    const auto allSeenAndGone = [&] {
        for (const Notice& notice : notices) {
            bool seen = false;
            for (const Look& earlier : looks)
                seen = seen || shows(earlier, notice);
            if (!seen || shows(looks.back(), notice))
                return false;
        }
        return true;
    };
    do {
        looks.push_back(look(h, clock));
        PageHarness::pause(kLookEveryMs);
    } while (!allSeenAndGone() && clock.elapsed() < kLookAtMostMs);

    for (const Notice& notice : notices) {
        EXPECT_EQ(faults(looks, notice, h,
                         QStringLiteral("start-notice-%1%2-%3x%4")
                             .arg(QLatin1String(notice.what), tag)
                             .arg(screen.width())
                             .arg(screen.height())),
                  QStringList())
            << notice.what;
    }
    CDispEnv::UsedOffset = 0;
}

std::string screenName(const ::testing::TestParamInfo<QSize>& info)
{
    return "w" + std::to_string(info.param.width());
}

class StartNoticesTest : public ::testing::TestWithParam<QSize>
{};

TEST_P(StartNoticesTest, EachIsSeenWholeForItsTime)
{
    const std::vector<Notice> notices = {
        {"settings",
         QStringLiteral("app.ini: COORD/DATUM0 could not be read and the defaults are used. "
                        "The file as it was is kept beside it."),
         15000},
        {"travel",
         QStringLiteral(
             "travel.ini: TrackRecorder/MoveTime could not be read, so the trip starts again"),
         15000},
        {"track",
         QStringLiteral("The track file /My Documents/Tervalink/Track/broken.gpx could "
                        "not be read and is not listed. The file stays where it is."),
         15000},
        {"map", QStringLiteral("is damaged: only the parts that can be read are drawn."), 5000},
    };
    expectEachSeenWholeForItsTime(GetParam(), kEnglishSetting, notices, QString());
}

INSTANTIATE_TEST_SUITE_P(BothScreens, StartNoticesTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

// In a Chinese session every start notice is Chinese, also those of the settings files, which
// are found before the language is read from app.ini. Runs in a child with a Chinese locale
// unless the system is Chinese.
class StartNoticesChineseTest : public ::testing::TestWithParam<QSize>
{};

TEST_P(StartNoticesChineseTest, EachIsChineseAndSeenWholeForItsTime)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + '.' + test->name();
    if (sondrix::test::ranInChineseChild(filter.c_str()))
        return;
    const std::vector<Notice> notices = {
        {"settings",
         QStringLiteral("app.ini：COORD/DATUM0 无法读取，已使用默认值。原文件已保留在旁边。"),
         15000},
        {"travel",
         QStringLiteral("travel.ini：TrackRecorder/MoveTime 无法读取，行程因此重新开始："), 15000},
        {"track",
         QStringLiteral("轨迹文件 /My Documents/Tervalink/Track/broken.gpx "
                        "无法读取，未列入轨迹列表。文件保留在原处。"),
         15000},
        {"map", QStringLiteral("已损坏：只绘制能读取的部分。"), 5000},
    };
    expectEachSeenWholeForItsTime(GetParam(), kChineseSetting, notices, QStringLiteral("-zh"));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, StartNoticesChineseTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace
} // namespace StartNoticesTest_cpp
