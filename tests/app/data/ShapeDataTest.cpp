// The line and area data pages: values, popup, rename, delete and objects that are gone.

#include "app/projects/CPDataListFrm.h"
#include "app/projects/CPLineDataFrm.h"
#include "app/projects/CPPolygonDataFrm.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPRenderArea.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "projectdb/CPProject.h"
#include "tests/app/data/DataPagesFixture.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace ShapeDataTest_cpp {

using namespace sondrix::test;

namespace {

// Both pages are driven through CPShapeDataFrm, the class the line and the area page share, so one
// test body can loop over the two kinds. Page 191 shows lines and 192 areas, which is why a kind
// of 1 or 2 becomes the page id as 190 + kind.
class ShapeDataTest : public DataPagesTest
{
protected:
    CPShapeDataFrm* openFromList(const QString& name, CPDataListFrm** listPage = nullptr)
    {
        return openRowFromList<CPShapeDataFrm>(name, listPage);
    }
    void chooseEntry(CPShapeDataFrm* page, int index)
    {
        // The real click makes the page build its menu first; the signal is then emitted by hand,
        // which also allows an index that has no entry. Waiting for idle lets a page change settle
        // before the caller looks at the current page.
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        emit page->popupMenu()->MenuClicked(index);
        waitIdle();
    }
    // Two objects of the kind (1 line, 2 area) named A and B; the id of B.
    int addTwo(int kind)
    {
        if (kind == 1) {
            // A goes in first and B straight after it: A is the name already taken in the rename
            // test, and the delete test reaches it as the returned id minus 1.
            addLine(QStringLiteral("A"), Qt::red);
            return addLine(QStringLiteral("B"), Qt::red);
        }
        addArea(QStringLiteral("A"), Qt::green, Qt::black);
        return addArea(QStringLiteral("B"), Qt::green, Qt::black);
    }
};

TEST_P(ShapeDataTest, LinePageShowsItsValues)
{
    const int id = addLine(QStringLiteral("Road"), QColor(255, 0, 0), 4);
    // The duration is written straight into the database before the page opens, so the page has to
    // read it from there. An update prints nothing, hence the empty string. 3725 s is 1 x 3600 + 2
    // x 60 + 5, shown below as 01:02:05.
    ASSERT_EQ(
        projectSql(QStringLiteral("update Gis_Data set OBSERVER_TIME=3725 where ID=%1").arg(id)),
        QString());
    auto* page = qobject_cast<CPLineDataFrm*>(openFromList(QStringLiteral("Road")));
    ASSERT_NE(page, nullptr);
    CPGpsLine stored;
    // The object is read back and its length put through the program's own formatter, so the check
    // is that the page shows the stored value, whatever units the formatter picks.
    ASSERT_TRUE(project().GetLine(stored, id, true));
    EXPECT_EQ(page->GetTitleName(), QStringLiteral("Line Data"));
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("Road"));
    EXPECT_FALSE(page->typeEdit()->text().isEmpty());
    EXPECT_EQ(page->pointCountLabel()->text(), QStringLiteral("4"));
    EXPECT_EQ(page->lengthLabel()->text(), frameGlobal::GetStrForLength(stored.m_length));
    // Without this bound a length of zero on both sides would satisfy the comparison above.
    EXPECT_GT(stored.m_length, 100.0);
    EXPECT_EQ(page->durationLabel()->text(), QStringLiteral("01:02:05"));
    EXPECT_EQ(popupEntries(page), (QStringList{"Delete", "Property", "Show On Map"}));
    const QImage shot = harness().grab();
    harness().savePng(shot, QStringLiteral("line-data-%1").arg(GetParam().width()));
    // The pixels are counted in a grab of the screen, so the sample's corner is first mapped into
    // the frame's coordinates.
    const QRect sample(page->styleSample()->mapTo(&frame(), QPoint()), page->styleSample()->size());
    EXPECT_GT(countPixels(shot, sample, QColor(255, 0, 0)), 4) << "the pen in the sample";
    // A child's geometry is relative to its parent, whose border pushes the contents inwards: with
    // a border of 1 the sample is expected at (2, 2), with none at (1, 1).
    const int frame1 = qobject_cast<QFrame*>(page->styleSample()->parentWidget())->frameWidth();
    EXPECT_EQ(page->styleSample()->geometry().topLeft(), QPoint(1, 1) + QPoint(frame1, frame1))
        << "its frame's margins";
}

TEST_P(ShapeDataTest, AreaPageShowsItsValues)
{
    const int id = addArea(QStringLiteral("Meadow"), QColor(0, 255, 0), QColor(0, 0, 255));
    // 360000 s is exactly 100 hours. It shows that the hours neither wrap at a day nor get cut to
    // two digits: 100:00:00.
    ASSERT_EQ(
        projectSql(QStringLiteral("update Gis_Data set OBSERVER_TIME=360000 where ID=%1").arg(id)),
        QString());
    auto* page = qobject_cast<CPPolygonDataFrm*>(openFromList(QStringLiteral("Meadow")));
    ASSERT_NE(page, nullptr);
    CPGpsPolygon stored;
    ASSERT_TRUE(project().GetPolygon(stored, id, true));
    QStringList captions, values;
    // Captions and values are gathered row by row, so an index in one list names the same row in
    // the other.
    for (int row = 0; row < page->valueTable()->rowCount(); ++row) {
        captions.append(page->valueTable()->item(row, 0)->text());
        values.append(page->valueTable()->item(row, 1)->text());
    }
    EXPECT_EQ(captions, (QStringList{"Points", "Circumference", "Area", "Created", "Duration"}));
    // Row 3, Created, has only its caption checked, as its value depends on when the area was
    // added.
    EXPECT_EQ(values.at(0), QStringLiteral("4"));
    EXPECT_EQ(values.at(1), frameGlobal::GetStrForLength(stored.m_length));
    EXPECT_EQ(values.at(2), frameGlobal::GetStrForArea(stored.m_area));
    EXPECT_GT(stored.m_area, 10000.0);
    EXPECT_EQ(values.at(4), QStringLiteral("100:00:00"));
    const QImage shot = harness().grab();
    harness().savePng(shot, QStringLiteral("area-data-%1").arg(GetParam().width()));
    const QRect sample(page->styleSample()->mapTo(&frame(), QPoint()), page->styleSample()->size());
    EXPECT_GT(countPixels(shot, sample, QColor(0, 255, 0)), 4) << "the fill in the sample";
    const int frame5 = qobject_cast<QFrame*>(page->styleSample()->parentWidget())->frameWidth();
    EXPECT_EQ(page->styleSample()->geometry().topLeft(), QPoint(5, 5) + QPoint(frame5, frame5))
        << "its frame's margins";
}

TEST_P(ShapeDataTest, OpenedFromTheMapTheresNoShowOnMap)
{
    for (int pageId : {191, 192}) {
        const int id = pageId == 191 ? addLine(QStringLiteral("L"), Qt::red)
                                     : addArea(QStringLiteral("G"), Qt::green, Qt::black);
        // The page object is fetched before it is opened because the menu setting belongs to that
        // one object. The later check that open() returns the same pointer proves that the setting
        // was made on the page being shown.
        auto* page = qobject_cast<CPShapeDataFrm*>(frame().getPageMgr().GetPageFromType(pageId));
        ASSERT_NE(page, nullptr);
        page->SetShowOnMapEntry(false);
        // The page learns which object to show from this static id, so it must be set before
        // open().
        CPDataListWords::m_iSelDataId = id;
        ASSERT_EQ(open(pageId), page);
        EXPECT_EQ(popupEntries(page), (QStringList{"Delete", "Property"})) << pageId;
        // In the full menu index 2 is Show On Map. Here the menu ends at index 1, so the signal
        // must leave the page where it is.
        chooseEntry(page, 2);
        EXPECT_EQ(currentPageId(), pageId) << "index 2 runs nothing";
        chooseEntry(page, 1);
        EXPECT_EQ(currentPageId(), 255);
        // The property page gets its object through statics too: source kind 5 for a line, 6 for
        // an area, together with the id.
        EXPECT_EQ(CPfrmPropertyWords::m_iSourceKind, pageId == 191 ? 5 : 6);
        EXPECT_EQ(CPfrmPropertyWords::m_iDataId, id);
        // Page 101 is opened first, so the page being removed is not the one on show.
        open(101);
        frame().RemovePage(pageId);
    }
}

TEST_P(ShapeDataTest, RenameTrimsAndChangesTheRowInPlace)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    for (int kind : {1, 2}) {
        const int id = addTwo(kind);
        CPDataListFrm* list = nullptr;
        CPShapeDataFrm* page = openFromList(QStringLiteral("B"), &list);
        ASSERT_NE(page, nullptr) << kind;
        const int row = list->list()->currentRow();
        // The item pointer is kept to tell a row changed in place from a list that was filled
        // again: after the rename the same item must stand at the same row.
        QListWidgetItem* item = list->list()->item(row);
        user().boxes.clear();
        // Three saves on one open page: a name taken by the other object, a name of blanks only,
        // and a good one with blanks around it. The first two must be refused with a box and leave
        // the page open, or the next edit would have nothing to act on.
        page->nameEdit()->setText(QStringLiteral("A"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        EXPECT_EQ(user().boxes, QStringList{"The same named data has already exists!"}) << kind;
        page->nameEdit()->setText(QStringLiteral("   "));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        page->nameEdit()->setText(QStringLiteral("  X  "));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // Only the accepted name leads back to the list. Two boxes in total also means that the
        // good save asked nothing.
        ASSERT_EQ(currentPageId(), 189) << kind;
        EXPECT_EQ(user().boxes, (QStringList{"The same named data has already exists!",
                                             "Data name can not be null!"}))
            << kind;
        EXPECT_EQ(list->list()->item(row), item) << kind;
        EXPECT_EQ(item->text(), QStringLiteral("X")) << kind;
        EXPECT_EQ(projectSql(QStringLiteral("select NAME from Gis_Data where ID=%1").arg(id)),
                  QStringLiteral("X"));
        // The renamed object and the list page both go before the next kind is tried, so the
        // second pass opens a list page of its own.
        ASSERT_TRUE(project().DelGisData(id));
        open(101);
        frame().RemovePage(189);
    }
}

TEST_P(ShapeDataTest, DeleteAsksAndTakesOneRowOut)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    struct Case
    {
        // The two pages word their question differently. The texts are compared letter for letter,
        // so a change of wording in a page has to be repeated here.
        int kind;
        const char* question;
    } const cases[] = {{1, "Make sure Delete Line Date?"}, {2, "Make sure delete Data?"}};
    for (const Case& c : cases) {
        const int id = addTwo(c.kind);
        CPDataListFrm* list = nullptr;
        CPShapeDataFrm* page = openFromList(QStringLiteral("B"), &list);
        ASSERT_NE(page, nullptr) << c.kind;
        const int rows = list->list()->count();
        // Both ways of refusing, the Cancel button and closing the box, must leave the data page
        // open with the object still there for the confirmed delete below.
        for (const QString& answer : {QStringLiteral("Cancel"), BoxAnswerer::kCloseBox}) {
            user().answers = {answer};
            chooseEntry(page, 0);
            EXPECT_EQ(currentPageId(), 190 + c.kind) << answer.toStdString();
        }
        // The refused rounds have left their questions in boxes; clearing them lets the check
        // below see the confirmed round alone.
        user().boxes.clear();
        user().answers = {QStringLiteral("OK")};
        chooseEntry(page, 0);
        EXPECT_EQ(user().boxes, QStringList{QString::fromLatin1(c.question)});
        ASSERT_EQ(currentPageId(), 189);
        // One row fewer and no B: the list must have followed the delete by itself, as the test
        // does not fill it again.
        EXPECT_EQ(list->list()->count(), rows - 1);
        EXPECT_TRUE(list->list()->findItems(QStringLiteral("B"), Qt::MatchExactly).isEmpty());
        EXPECT_EQ(projectSql(QStringLiteral("select count(*) from Gis_Data where ID=%1").arg(id)),
                  QStringLiteral("0"));
        open(101);
        frame().RemovePage(189);
        // Removes A, which addTwo() stored just before B, so that the second pass does not start
        // with it.
        project().DelGisData(id - 1);
    }
}

TEST_P(ShapeDataTest, AnObjectThatIsGoneIsReportedAndNothingIsInserted)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    for (int pageId : {191, 192}) {
        const int gone = pageId == 191 ? addLine(QStringLiteral("L"), Qt::red)
                                       : addArea(QStringLiteral("G"), Qt::green, Qt::black);
        // Adding and deleting at once gives an id that did belong to an object of the right kind.
        ASSERT_TRUE(project().DelGisData(gone));
        // The baseline is taken after the delete, so a page that stored an empty object for a
        // missing id would raise the count.
        const QString before = projectSql(QStringLiteral("select count(*) from Gis_Data"));
        // The deleted id and 0 are expected to end alike: one box, then page 101.
        for (int id : {gone, 0}) {
            user().boxes.clear();
            CPDataListWords::m_iSelDataId = id;
            open(pageId);
            EXPECT_TRUE(waitForPage(101)) << pageId << " " << id;
            EXPECT_EQ(user().boxes, QStringList{QStringLiteral(
                                        "The data can not be read, it may have been deleted!")})
                << pageId << " " << id;
            EXPECT_EQ(projectSql(QStringLiteral("select count(*) from Gis_Data")), before);
        }
        // Deleted while shown: Save does not bring it back.
        const int shown = pageId == 191 ? addLine(QStringLiteral("L2"), Qt::red)
                                        : addArea(QStringLiteral("G2"), Qt::green, Qt::black);
        CPDataListWords::m_iSelDataId = shown;
        auto* page = qobject_cast<CPShapeDataFrm*>(open(pageId));
        ASSERT_NE(page, nullptr);
        // The delete comes after the page has loaded the object, so the page still holds values it
        // could write. The save must fail, and the search for the new name proves that no fresh
        // row was inserted instead.
        ASSERT_TRUE(project().DelGisData(shown));
        user().boxes.clear();
        page->nameEdit()->setText(QStringLiteral("Again"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        EXPECT_EQ(user().boxes, QStringList{QStringLiteral("The data was not saved!")});
        EXPECT_EQ(projectSql(QStringLiteral("select count(*) from Gis_Data where NAME='Again'")),
                  QStringLiteral("0"));
        open(101);
        frame().RemovePage(pageId);
    }
}

// A TEST_P body runs only when it is instantiated with parameters. Here the parameter is a screen
// size, and its width in the names of the saved pictures keeps them apart.
SONDRIX_DATA_SCREENS(ShapeDataTest);

} // namespace

} // namespace ShapeDataTest_cpp
