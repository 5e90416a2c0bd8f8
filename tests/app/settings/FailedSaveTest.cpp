// A settings save that fails is told on the page the user is on after the step that saved, in
// the session's language; a save that a timer repeats is told once until one succeeds again. The
// program folder is a small card filled up, or app.ini is mounted read-only.

#include "app/shell/CPSettingListModel.h"
#include "app/shell/CPfrmSet.h"
#include "app/shell/CPfrmSetView.h"
#include "app/tools/FrmCompassSpeed.h"
#include "common/CPDebug.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/SmallCard.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace FailedSaveTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

constexpr qint64 kCardBytes = 2 * 1024 * 1024;
constexpr qint64 kLogRoomBytes = 256 * 1024;
constexpr int kHomePage = 101;
constexpr int kSettingsListPage = 180;
constexpr int kViewRow = 4;
const QString kFiller = QStringLiteral("filler.bin");

// The program folder on the small card, given back to its own folder when the test ends (the
// log closed first: a mount with an open file stays). The log alone has room reserved.
class ProgramFolderOnCard
{
public:
    explicit ProgramFolderOnCard(const QString& folder) : m_folder(folder) {}
    ~ProgramFolderOnCard()
    {
        CPDebug::Close();
        unmount(m_folder);
    }
    ProgramFolderOnCard(const ProgramFolderOnCard&) = delete;
    ProgramFolderOnCard& operator=(const ProgramFolderOnCard&) = delete;

    bool mount()
    {
        if (!mountCardOver(m_folder))
            return false;
        CPDebug::Close(); // the log opens again on the card
        return reserveRoom(m_folder + QStringLiteral("/log.txt"), kLogRoomBytes);
    }
    bool fill() const { return fillUp(m_folder, kFiller); }
    bool makeRoom() const { return QFile::remove(m_folder + u'/' + kFiller); }

private:
    QString m_folder;
};

QString programFolder(PageHarness& harness)
{
    return QFileInfo(appIni(harness)).path();
}

// Every line of the labels the page shows: the notice is one of them while it shows.
QStringList shownLines(QWidget* page)
{
    QStringList lines;
    if (!page)
        return lines;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (label->isVisible())
            lines << label->text().split(u'\n');
    }
    return lines;
}

// The page the frame shows once its switch is over.
QWidget* settledPage(PageHarness& harness)
{
    EXPECT_TRUE(PageHarness::waitFor([&] { return !harness.frame().IsSwitching(); }));
    return harness.frame().GetCurrentView();
}

bool saysOn(PageHarness& harness, const QString& line)
{
    return shownLines(harness.frame().GetCurrentView()).contains(line);
}

std::string currentTestFilter()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->test_suite_name()) + '.' + test->name();
}

struct Session
{
    const char* name;
    bool chinese;
    const char* settingsUnsaved;
    const char* tripUnsaved;
    const char* feet;
};

const Session kSessions[] = {
    {"English", false, "The settings could not be saved!", "The trip record could not be saved!",
     "Feet"},
    {"Chinese", true, "设置无法保存！", "行程记录无法保存！", "英尺"},
};

class FailedSaveTest : public testing::TestWithParam<Session>
{
protected:
    // The settings list, its view row: the view page, as the user opens it.
    static CPfrmSetView* openViewPage(PageHarness& harness)
    {
        EXPECT_TRUE(harness.frame().SwitchToView(kSettingsListPage, CPPageMgr::SlideRight, false));
        auto* list = qobject_cast<CPfrmSet*>(settledPage(harness));
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        list->listView()->setFocus();
        list->listView()->setCurrentIndex(list->model()->index(kViewRow, 0));
        QTest::keyClick(list->listView(), Qt::Key_Return);
        return qobject_cast<CPfrmSetView*>(settledPage(harness));
    }
};

} // namespace

TEST_P(FailedSaveTest, BackFromTheViewPageSaysItOnTheListItGoesBackTo)
{
    const Session session = GetParam();
    if (session.chinese && ranInChineseChild(currentTestFilter().c_str()))
        return;
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    ASSERT_TRUE(haveCrudini()) << "crudini is installed by scripts/install-deps";
    QByteArray keptFile;
    {
        PageHarness harness(screen(240, 320));
        registerSettingsPages(harness);
        ASSERT_TRUE(crudiniSet(appIni(harness), QStringLiteral("Language"),
                               QStringLiteral("language"), QStringLiteral("0")));
        ASSERT_TRUE(crudiniSet(appIni(harness), QStringLiteral("UnitSet"), QStringLiteral("Height"),
                               QStringLiteral("0")));
        ProgramFolderOnCard card(programFolder(harness));
        ASSERT_TRUE(card.mount());
        harness.start(kHomePage);
        ASSERT_EQ(harness.document().getLanguageType(),
                  session.chinese ? LanguageChinese : LanguageEnglish);

        CPfrmSetView* view = openViewPage(harness);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(card.fill());
        auto* height = child<QComboBox>(view, "heightComboBox");
        ASSERT_NE(height, nullptr);
        choose(height, QString::fromUtf8(session.feet));
        clickOn(child<QPushButton>(view, "backpushBtn"));

        QWidget* shown = settledPage(harness);
        ASSERT_NE(qobject_cast<CPfrmSet*>(shown), nullptr) << "back on the settings list";
        const QString said = QString::fromUtf8(session.settingsUnsaved);
        EXPECT_TRUE(shownLines(shown).contains(said)) << shownLines(shown).join(u'|').toStdString();
        harness.savePng(harness.grab(),
                        QStringLiteral("failed-save-view-back-") + QLatin1String(session.name));
        EXPECT_EQ(crudiniGet(appIni(harness), QStringLiteral("UnitSet"), QStringLiteral("Height")),
                  QStringLiteral("0"))
            << "app.ini stays as it was";
        harness.endProgram();
        keptFile = readFile(appIni(harness));
    }

    // The next start has the metres the notice said it would.
    PageHarness restarted(screen(240, 320));
    registerSettingsPages(restarted);
    {
        QFile file(appIni(restarted));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(keptFile), keptFile.size());
    }
    restarted.start(kHomePage);
    EXPECT_EQ(restarted.document().GetSettings().GetHeightUnit(), HeightMetric);
}

// travel.ini, missing at the start on a full folder, cannot be written with its defaults: the
// start says so. A step's failure later shows at once, before that notice, which comes back.
TEST_P(FailedSaveTest, AFileThatCannotBeWrittenAtTheStartIsSaidThenAndAStepsFailureAtOnce)
{
    const Session session = GetParam();
    if (session.chinese && ranInChineseChild(currentTestFilter().c_str()))
        return;
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    PageHarness harness(screen(240, 320));
    registerSettingsPages(harness);
    ASSERT_TRUE(crudiniSet(appIni(harness), QStringLiteral("Language"), QStringLiteral("language"),
                           QStringLiteral("0")));
    ProgramFolderOnCard card(programFolder(harness));
    ASSERT_TRUE(card.mount());
    ASSERT_TRUE(card.fill());
    harness.start(kHomePage);
    const QString trip = QString::fromUtf8(session.tripUnsaved);
    ASSERT_TRUE(PageHarness::waitFor([&] { return saysOn(harness, trip); }));
    EXPECT_FALSE(QFile::exists(programFolder(harness) + QStringLiteral("/travel.ini")));

    CPfrmSetView* view = openViewPage(harness);
    ASSERT_NE(view, nullptr);
    clickOn(child<QPushButton>(view, "backpushBtn"));
    QWidget* shown = settledPage(harness);
    EXPECT_TRUE(shownLines(shown).contains(QString::fromUtf8(session.settingsUnsaved)))
        << shownLines(shown).join(u'|').toStdString();
    EXPECT_TRUE(PageHarness::waitFor([&] { return saysOn(harness, trip); }))
        << "the start's notice for the rest of its time";
}

INSTANTIATE_TEST_SUITE_P(Sessions, FailedSaveTest, testing::ValuesIn(kSessions),
                         [](const testing::TestParamInfo<Session>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// A settings page and the button that leaves it.
struct SavingPage
{
    const char* name;
    int id;
    const char* backButton;
};

const SavingPage kSavingPages[] = {
    {"acquisition", 212, "backBtn"}, {"view", 213, "backpushBtn"},     {"track", 214, "returnBtn"},
    {"navigation", 184, "backBtn"},  {"compass speed", 248, "btn_ok"},
};

} // namespace

// Each page's back (or OK) button saves the settings and leaves: app.ini mounted read-only over
// itself takes no save, and the page gone back to says so.
TEST(FailedSaveBackTest, EverySettingsPageSaysItOnThePageItGoesBackTo)
{
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    for (const SavingPage& row : kSavingPages) {
        SCOPED_TRACE(row.name);
        PageHarness harness(screen(240, 320));
        registerSettingsPages(harness);
        harness.registerPage(248, [] { return new FrmCompassSpeed(); });
        harness.start(kHomePage);
        const QByteArray before = readFile(appIni(harness));
        ASSERT_TRUE(mountReadOnly(appIni(harness)));
        ASSERT_TRUE(harness.frame().SwitchToView(row.id, CPPageMgr::SlideRight, false));
        QWidget* page = settledPage(harness);
        clickOn(child<QPushButton>(page, row.backButton));
        QWidget* home = settledPage(harness);
        EXPECT_EQ(home, harness.testPage(kHomePage));
        EXPECT_TRUE(shownLines(home).contains(QStringLiteral("The settings could not be saved!")))
            << shownLines(home).join(u'|').toStdString();
        harness.endProgram();
        EXPECT_TRUE(unmount(appIni(harness)));
        EXPECT_EQ(readFile(appIni(harness)), before);
    }
}

namespace {

QString travelIni(PageHarness& harness)
{
    return programFolder(harness) + QStringLiteral("/travel.ini");
}

int failedTravelSaves(PageHarness& harness)
{
    int count = 0;
    for (const QString& line : harness.logLines()) {
        if (line.contains(QStringLiteral("save failed: travel.ini")))
            ++count;
    }
    return count;
}

} // namespace

// The trip statistics are saved every 5 s while a walk comes in. On a full folder the first
// failure is said and the next ones are not, until a save has had room again.
TEST(FailedSaveRepeatTest, TheTripSavedEveryFiveSecondsIsSaidOnceUntilASaveSucceeds)
{
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    PageHarness harness(screen(240, 320));
    registerSettingsPages(harness);
    ProgramFolderOnCard card(programFolder(harness));
    ASSERT_TRUE(card.mount());
    harness.start(kHomePage);
    ASSERT_TRUE(QFile::exists(travelIni(harness)));
    ASSERT_TRUE(harness.replayWalk(straightWalk(30.5, 114.3, 60, 1e-5),
                                   QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC),
                                   CGpsAnaThread::kProgramPacing));
    const QString said = QStringLiteral("The trip record could not be saved!");
    const auto saying = [&] { return saysOn(harness, said); };

    ASSERT_TRUE(card.fill());
    ASSERT_TRUE(PageHarness::waitFor(saying)) << "the first failure is said";
    ASSERT_TRUE(PageHarness::waitFor([&] { return !saying(); }));
    const int failuresSaid = failedTravelSaves(harness);
    EXPECT_TRUE(PageHarness::waitFor([&] { return failedTravelSaves(harness) > failuresSaid; }))
        << "yet the saves went on failing";
    PageHarness::settle();
    EXPECT_FALSE(saying()) << "a repeated failure is not said";

    const QDateTime failedAt = QFileInfo(travelIni(harness)).lastModified();
    ASSERT_TRUE(card.makeRoom());
    ASSERT_TRUE(PageHarness::waitFor([&] {
        return QFileInfo(travelIni(harness)).lastModified() != failedAt;
    })) << "a save with room writes the file";
    EXPECT_FALSE(saying());

    ASSERT_TRUE(card.fill());
    EXPECT_TRUE(PageHarness::waitFor(saying)) << "a failure after a success is said";
    harness.stopReceiver();
}

} // namespace FailedSaveTest_cpp
