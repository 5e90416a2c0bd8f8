/*
 * Sets up the running program for tests of the project pages and plays the user in front of it.
 * SetUp starts a harness with the pages registered, and a timer then answers dialogs while the
 * page code that opened them is still waiting. Tests therefore queue their answers and file
 * choices before the action that needs them. Projects, libraries and points are made directly
 * through the document's objects, not through the pages. Results on disk are read with separate
 * command line tools, so they do not depend on the program's own reading code.
 */
#include "tests/app/projects/ProjectPagesFixture.h"

#include "app/projects/CPCurProSetFrm.h"
#include "app/shell/PageRegistry.h"
#include "featurelib/FeatureStyles.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPProgressDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPProject.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace sondrix::test {

// A row with the right id but no factory is passed over. When nothing fits, the test is marked as
// failed and gets an empty factory, as a function that returns a value cannot use ASSERT.
CPPageMgr::PageFactory factoryOf(int id)
{
    int count = 0;
    const PageRegistry::Row* rows = PageRegistry::rows(count);
    for (int i = 0; i < count; ++i) {
        if (rows[i].id == id && rows[i].factory)
            return rows[i].factory;
    }
    ADD_FAILURE() << "no page " << id << " in the registry";
    return {};
}

// A modal dialog runs its own event loop inside the page's call, and timers still fire there.
// Polling is thus able to answer a dialog while the test itself is blocked.
UserAtTheDevice::UserAtTheDevice(CPMainFrame& frame) : m_frame(frame)
{
    connect(&m_timer, &QTimer::timeout, this, &UserAtTheDevice::poll);
    m_timer.start(5);
}

void UserAtTheDevice::poll()
{
    answerFileDialog();
    answerBox();
}

void UserAtTheDevice::answerFileDialog()
{
    for (CPFileDialog* dialog : m_frame.findChildren<CPFileDialog*>()) {
        // A closed dialog can remain a child of the frame, so only a visible one uses up a choice.
        if (!dialog->isVisible())
            continue;
        // The dialog is closed as well as reported; left open, it would keep the test waiting.
        if (files.isEmpty()) {
            ADD_FAILURE() << "a file dialog nobody expected";
            dialog->dealWithBtnExit();
            return;
        }
        const FileChoice choice = files.takeFirst();
        if (choice.cancel) {
            dialog->dealWithBtnExit();
            return;
        }
        // The folder comes first, because the file is then looked up in the list that shows this
        // folder's entries.
        dialog->dealWithDirBox(choice.folder);
        if (!choice.file.isEmpty()) {
            auto* list = dialog->findChild<QListWidget*>();
            const QList<QListWidgetItem*> found =
                list ? list->findItems(choice.file, Qt::MatchExactly) : QList<QListWidgetItem*>();
            if (found.isEmpty()) {
                ADD_FAILURE() << "no file " << choice.file.toStdString() << " in "
                              << choice.folder.toStdString();
                dialog->dealWithBtnExit();
                return;
            }
            list->setCurrentItem(found.first());
        }
        dialog->dealWithBtnExec();
        // One dialog per tick: acting on it may destroy others that the list from findChildren
        // still points to.
        return;
    }
}

void UserAtTheDevice::answerBox()
{
    for (CPMsgDialog* box : m_frame.findChildren<CPMsgDialog*>()) {
        // A box is taken only while it is both shown and running, so one that has finished is not
        // recorded again.
        if (!box->isVisible() || !box->isRunning())
            continue;
        // The text is kept before the click, so it is already in boxes when the page's code goes
        // on.
        boxes.append(box->Text());
        if (onBox)
            onBox(box);
        // An empty queued answer also means the first button. With "" and "No" queued, the first
        // box gets its first button and the second gets "No".
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        for (QPushButton* button : box->Buttons()) {
            if (answer.isEmpty() || button->text() == answer) {
                button->click();
                return;
            }
        }
        // A wrong answer fails the test but still closes the box, so the page's call can return.
        ADD_FAILURE() << "no button " << answer.toStdString() << " on "
                      << box->Text().toStdString();
        box->OnCloseButton();
        return;
    }
}

// Waits without a time limit. An exit code of -1 means that the program did not start or could not
// be waited for. A program that ran and failed still returns its output, so callers that care must
// look at the exit code. Error output is not part of the result.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode,
                const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(-1)) {
        if (exitCode)
            *exitCode = -1;
        return QString();
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool toolPresent(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// A folder without any .shp file also gives an empty result, so a test must check separately that
// layers were written.
QString layerThatDoesNotOpen(const QString& folder)
{
    QDirIterator it(folder, {QStringLiteral("*.shp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString layer = it.next();
        int exitCode = -1;
        // Named from its folder: ogrinfo, as GDAL, takes no path over 2 047 bytes.
        const QString info = runTool(
            QStringLiteral("ogrinfo"),
            {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), it.fileName()},
            &exitCode, it.fileInfo().path());
        // Both signs are needed: the tool must succeed and must also have reached the layer's
        // summary.
        if (exitCode != 0 || !info.contains(QStringLiteral("Feature Count:")))
            return layer;
    }
    return QString();
}

// A separate process sees only what has been committed to the file. Errors go to the error output,
// so a failed query reads as an empty value. Trimming removes the line end that sqlite3 adds.
QString sqlite(const QString& database, const QString& sql)
{
    return runTool(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), database, sql}).trimmed();
}

// Called from SetUp and not from a constructor, so overrides of options and screen in derived
// fixtures take effect.
HarnessOptions ProjectPages::options()
{
    HarnessOptions chosen;
    chosen.screen = screen();
    return chosen;
}

// Pages and clock are in place before the start, so the first page already runs with them. The
// user comes last because it needs the harness's frame.
void ProjectPages::SetUp()
{
    m_harness = std::make_unique<PageHarness>(options());
    for (int id : {186, 187, 188, 262})
        m_harness->registerPage(id, factoryOf(id));
    m_harness->registerTestPage(189);
    m_harness->registerTestPage(232);
    // 2013-05-21 10:00 UTC.
    m_harness->setClock(1369130400000);
    m_harness->start(101);
    waitIdle();
    // Messages are checked in the English the pages are written in.
    m_harness->document().setLanguageType(LanguageEnglish);
    m_user = std::make_unique<UserAtTheDevice>(frame());
}

// The user goes first: its timer polls a frame that belongs to the harness.
void ProjectPages::TearDown()
{
    m_user.reset();
    m_harness.reset();
}

CPGisRecordCtrl& ProjectPages::ctrl()
{
    return *harness().document().GetRecordCtrl();
}

void ProjectPages::waitIdle()
{
    PageHarness::waitFor([this] { return !frame().IsSwitching(); });
}

// The page is looked up by its id, so a result that is not null does not prove that it is the one
// shown; currentPageId tells that.
CPFormBase* ProjectPages::open(int id)
{
    frame().SwitchToView(id, CPPageMgr::NoEffect, false);
    waitIdle();
    return frame().getPageMgr().GetPageFromType(id);
}

int ProjectPages::currentPageId()
{
    waitIdle();
    return frame().getPageMgr().GetCurrentPageType();
}

// Points are named P0, P1 and so on, each 0.0001 degrees further east and north, so P3 lies at
// 114.0003, 30.0003. Failed inserts are reported with EXPECT, because ASSERT cannot be used in a
// function that returns a value.
CPProject* ProjectPages::makeProject(const QString& name, int points)
{
    CPProject* project = ctrl().CreateProject(name, QString(), {}, false);
    if (!project)
        return nullptr;
    const int featureId = ctrl().GetDefaultPointFeatureID();
    for (int i = 0; i < points; ++i) {
        CPGpsPoint point;
        point.m_name = QStringLiteral("P%1").arg(i);
        point.m_projectId = project->GetID();
        point.m_libId = 1;
        point.m_featureTypeId = featureId;
        point.m_pos.dLon = 114.0 + i * 0.0001;
        point.m_pos.dLat = 30.0 + i * 0.0001;
        EXPECT_TRUE(project->InsertPoint(point, true));
    }
    return project;
}

// The id returned belongs to the library database; a project that imports the library must be
// asked for its own.
int ProjectPages::makeDatabaseLib(const QString& name, const QStringList& pointTypes)
{
    cpFeatureLibMgr& libs = harness().document().GetFeatureLibMgr();
    int id = 0;
    EXPECT_TRUE(libs.createLib(name, id));
    for (const QString& type : pointTypes) {
        FeaturePoint style;
        int featureId = 0;
        EXPECT_TRUE(libs.insertPtFeature(style, type, id, featureId));
    }
    return id;
}

// Relies on the new library being last in the database's list, then finds the project's id for it
// by name. Being void, it can stop at the first failure, but a caller goes on unless it checks for
// that.
void ProjectPages::addLibraryWithAPoint(CPProject* project, const QString& name,
                                        const QString& type)
{
    makeDatabaseLib(name, {type});
    QVector<FeatureLibList> libs{harness().document().GetFeatureLibMgr().GetAllFeatureLib().last()};
    ASSERT_TRUE(project->ImportLib(libs));
    int libId = 0;
    ASSERT_TRUE(project->GetLibMgr().GetLibIdByName(libId, name));
    const QVector<int> types = project->GetLibMgr().getFeaturesIdFromLibId(libId, nullptr);
    ASSERT_EQ(types.size(), 1);
    CPGpsPoint point;
    point.m_name = QStringLiteral("N1");
    point.m_projectId = project->GetID();
    point.m_libId = libId;
    point.m_featureTypeId = types.first();
    // Clear of makeProject's points for up to a hundred of them: P99 lies at 114.0099.
    point.m_pos.dLon = 114.01;
    point.m_pos.dLat = 30.01;
    ASSERT_TRUE(project->InsertPoint(point, true));
}

// Only builds the path below the harness's root; nothing is created on disk.
QString ProjectPages::cardFolder(const QString& relative)
{
    const QString card = harness().root().filePath(QStringLiteral("Storage Card"));
    return relative.isEmpty() ? card : card + QLatin1Char('/') + relative;
}

// GoogleTest allows only letters, digits and underscores here and needs unique names, so 240 by
// 320 becomes "s240x320".
std::string screenName(const testing::TestParamInfo<QSize>& info)
{
    return "s" + std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

void ProjectPages::chooseFromMenu(CPCurProSetFrm* page, int entry)
{
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    // Without this check the signal below would work even if the tap had not opened the menu.
    ASSERT_TRUE(page->popupMenu()->isVisible());
    emit page->popupMenu()->MenuClicked(entry);
}

QString ProjectPages::closeProgressBox(CPCurProSetFrm* page, const QString& grabName)
{
    CPProgressDialog* box = page->progressBox();
    if (box == nullptr)
        return QString();
    if (!grabName.isEmpty())
        harness().savePng(frame().grab().toImage(), grabName);
    // The text is copied before the click, because the box goes away with it.
    const QString shown = box->findChild<QLabel*>()->text();
    QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    // Waits until the page has let go of the box, so a following export cannot be confused with
    // this one.
    EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }));
    return shown;
}

} // namespace sondrix::test
