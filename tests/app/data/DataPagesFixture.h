#pragma once

#include "app/projects/CPDataListFrm.h"
#include "framework/core/CPMainFrame.h"
#include "tests/app/projects/ProjectPagesFixture.h"

#include <QColor>
#include <QListWidget>
#include <QSize>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class CPFormBase;
class CPGisRecordCtrl;
class CPProject;
class QListWidget;

namespace sondrix::test {

// Answers the message boxes the pages run, as a user would: each box's text is kept; a box
// gets the next queued answer (a button's text, or kCloseBox to close it without a button),
// or its first button, tapped where it shows, so that a box under another widget fails.
class BoxAnswerer : public QObject
{
public:
    static const QString kCloseBox;

    explicit BoxAnswerer(CPMainFrame& frame);

    QStringList boxes;
    QStringList answers;

private:
    void poll();

    CPMainFrame& m_frame;
    QTimer m_timer;
};

// A harness at one screen size with the data list and the three data pages from the program's
// registry with the stake-out page, test pages for the others they open (map, photos,
// attributes, compass),
// and a project "Survey" in device memory made current.
class DataPagesTest : public testing::TestWithParam<QSize>
{
protected:
    void SetUp() override;
    void TearDown() override;

    PageHarness& harness() { return *m_harness; }
    CPMainFrame& frame() { return m_harness->frame(); }
    BoxAnswerer& user() { return *m_user; }
    CPGisRecordCtrl& ctrl();
    CPProject& project() { return *m_project; }
    // Objects are added to that project from now on.
    void useProject(CPProject* project) { m_project = project; }
    QString projectDb() const;
    QString layOutDb() const;

    // Switches to the page keeping the one shown, as the openers do, and waits for the end.
    CPFormBase* open(int id);
    template <class Page>
    Page* openAs(int id)
    {
        return qobject_cast<Page*>(open(id));
    }
    // The data list in that mode, opened from the home page.
    template <class Page>
    Page* openList(int mode)
    {
        setListMode(mode);
        return openAs<Page>(189);
    }
    // The list in mode 5 with the row of that name opened: the data page, as Page.
    template <class Page>
    Page* openRowFromList(const QString& name, CPDataListFrm** listPage)
    {
        auto* list = openList<CPDataListFrm>(CPDataListWords::ProjectObjects);
        if (!list)
            return nullptr;
        if (listPage)
            *listPage = list;
        const QList<QListWidgetItem*> found = list->list()->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            return nullptr;
        emit list->list()->itemActivated(found.first());
        waitIdle();
        return qobject_cast<Page*>(frame().GetCurrentView());
    }
    // The entries of a data page's popup menu, opened by its menu button and closed again.
    template <class Page>
    QStringList popupEntries(Page* page)
    {
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        QStringList entries;
        for (int i = 0; i < page->popupMenu()->menuList()->count(); ++i)
            entries.append(page->popupMenu()->menuList()->item(i)->text());
        page->popupMenu()->hide();
        return entries;
    }
    void setListMode(int mode);
    int currentPageId();
    void waitIdle();
    // Waits until the page of the id is shown.
    bool waitForPage(int id);

    // Stored objects of the project; their ids.
    int addPoint(const QString& name, int symbol = 1, double lat = 30.0, double lon = 114.0);
    int addLine(const QString& name, const QColor& pen, int vertices = 3);
    int addArea(const QString& name, const QColor& fill, const QColor& outline);
    // Rewrites an object's style column as another device may have left it.
    void setStyles(int id, const QString& styles);
    // One value of an SQL query on the project, through the sqlite3 tool.
    QString projectSql(const QString& sql);
    QStringList projectRows(const QString& sql);
    static QStringList rowTexts(const QListWidget& list);

    virtual HarnessOptions options();

private:
    std::unique_ptr<PageHarness> m_harness;
    std::unique_ptr<BoxAnswerer> m_user;
    CPProject* m_project = nullptr;
};

// Both screen sizes.
#define SONDRIX_DATA_SCREENS(Suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(Screens, Suite, testing::Values(QSize(240, 320), QSize(480, 640)),    \
                             screenName)

} // namespace sondrix::test
