#pragma once

#include "tests/support/PageHarness.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class CPCurProSetFrm;
class CPFormBase;
class CPGisRecordCtrl;
class CPMsgDialog;
class CPProject;

namespace sondrix::test {

// Answers the message boxes and file dialogs the pages run, as a user would: each box's text is
// kept; a box gets the next queued answer, or its first button. A file dialog gets the next
// queued choice: a folder to be in and, for an import, the file to pick.
class UserAtTheDevice : public QObject
{
public:
    struct FileChoice
    {
        QString folder;
        QString file; // empty: accept the folder (save dialogs)
        bool cancel = false;
    };

    explicit UserAtTheDevice(CPMainFrame& frame);

    QStringList boxes;
    QStringList answers;
    QList<FileChoice> files;
    // Looks at each box as it shows, before it is answered (a grab, a check of its text).
    std::function<void(CPMsgDialog*)> onBox;

private:
    void poll();
    void answerFileDialog();
    void answerBox();

    CPMainFrame& m_frame;
    QTimer m_timer;
};

// The program's own factory for a page id (from the page registry).
CPPageMgr::PageFactory factoryOf(int id);

// Runs a program on its arguments, in folder when one is given; its standard output, empty when
// it could not run.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr,
                const QString& folder = QString());
bool toolPresent(const QString& program);
// Every layer under folder opens in ogrinfo; the first that does not, else empty.
QString layerThatDoesNotOpen(const QString& folder);
// One value of an SQL query on a database file, through the sqlite3 tool.
QString sqlite(const QString& database, const QString& sql);

// A harness at one screen size with the project pages registered from the program's registry
// and test pages for the data list (189) and the coordinate page (232). The screen is the
// parameter of ProjectPagesTest, or chosen by a fixture whose parameter says more.
class ProjectPages : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    PageHarness& harness() { return *m_harness; }
    CPMainFrame& frame() { return m_harness->frame(); }
    UserAtTheDevice& user() { return *m_user; }
    CPGisRecordCtrl& ctrl();

    // Switches to the page and waits until it is shown.
    CPFormBase* open(int id);
    template <class Page>
    Page* openAs(int id)
    {
        return qobject_cast<Page*>(open(id));
    }
    int currentPageId();
    void waitIdle();

    // A project in device memory, made current; points are stored in library 1.
    CPProject* makeProject(const QString& name, int points = 0);
    // A library with one point feature type in the library database; its id.
    int makeDatabaseLib(const QString& name, const QStringList& pointTypes);
    // A library (name) with one point feature type (type) imported into project, and a point
    // "N1" of that type stored: a layer an earlier export of the project lacks.
    void addLibraryWithAPoint(CPProject* project, const QString& name, const QString& type);
    QString cardFolder(const QString& relative = QString());

    // On the current project's page: taps the menu button, then the menu's entry.
    static void chooseFromMenu(CPCurProSetFrm* page, int entry);
    // The text of the page's progress box, which the user then closes; empty when none shows.
    // The screen with the box is grabbed under grabName first when one is given.
    QString closeProgressBox(CPCurProSetFrm* page, const QString& grabName = QString());

    virtual HarnessOptions options();
    virtual QSize screen() const = 0;

private:
    std::unique_ptr<PageHarness> m_harness;
    std::unique_ptr<UserAtTheDevice> m_user;
};

class ProjectPagesTest : public ProjectPages, public testing::WithParamInterface<QSize>
{
protected:
    QSize screen() const override { return GetParam(); }
};

std::string screenName(const testing::TestParamInfo<QSize>& info);

} // namespace sondrix::test
