/*
 * Checks the symbol page (106) against a small icon set that the fixture writes to a temporary
 * folder and installs in the shared g_ImgMan. Once the set is in place, the fixture builds the
 * harness with page 106 and simple receivers behind 103 and 197. One test watches the signal and
 * the static routing flag of the page. The other puts the real point page behind 103 and follows
 * the picked icon id from the click through the recorder into the Styles column of the database.
 * Both g_ImgMan and the flag outlive a test, so TearDown puts them back.
 */
#include "AttributesFixture.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/collect/CPfrmPointIcon.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CImgMan.h"
#include "framework/widgets/CPMyLineEdit.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

namespace sondrix::test::PointSymbolTest_cpp {

// Stands in for the pages that open the symbol page and take its choice.
class SymbolReceiver : public CPFormBase
{
    Q_OBJECT

public:
    explicit SymbolReceiver(int id) : m_id(id) {}
    QString GetTitleName() override { return QStringLiteral("Page %1").arg(m_id); }
    QList<QPair<int, int>> received;

public slots:
    void updatePtIcon(int classIndex, int iconIndex) { received.append({classIndex, iconIndex}); }
    // Both slots append to the same list, so a test sees the pairs in order of arrival but not
    // which slot brought them.
    void Point_IconChanged(int classIndex, int iconIndex)
    {
        received.append({classIndex, iconIndex});
    }

private:
    int m_id;
};

namespace {

// Writes little-endian bytes whatever the host's byte order. The explicit length in append
// matters, because a zero byte would otherwise end the text early.
void put16(QByteArray& out, uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// An icon set of eight classes (ids 1..8) of 2x2 8-bit icons: class index 2 is empty, and the
// second icon of class index 0 points past the end of the data file.
void writeIconSet(const QString& folder)
{
    QByteArray data(16, 'D');
    // Appends one icon record and returns where it starts. The offset is read before anything is
    // written. A record takes 35 bytes, so after the 16-byte header the first icons start at 16,
    // 51 and 86.
    const auto addIcon = [&data](uint8_t colour) {
        const auto offset = uint32_t(data.size());
        put32(data, 0);
        put16(data, 0);
        for (const uint16_t v : {2, 2, 2, 8})
            put16(data, v);
        data += QByteArray(4, char(1));
        put32(data, 2);
        data.append(char(0));
        put32(data, 0x00000000);
        put32(data, uint32_t(colour) << 16);
        put32(data, 0);
        return offset;
    };
    QByteArray index(16, 'I');
    put16(index, 8);
    for (uint16_t c = 0; c < 8; ++c) {
        QList<QPair<uint16_t, uint32_t>> icons;
        if (c != 2) {
            // Ids are 100 times the class id plus the row: class index 3 gets 400 to 402, class
            // index 4 gets 500 to 502. The colour byte grows with the row, 80, 120, 160, so the
            // icons of a class differ.
            for (uint16_t i = 0; i < 3; ++i)
                icons.append({uint16_t(100 * (c + 1) + i), addIcon(uint8_t(40 * i + 80))});
        }
        // Replaces the offset only in the index; the class still announces three icons.
        if (c == 0)
            icons[1].second = 0x7FFFFF00; // no bitmap behind this id
        put32(index, 0);
        put16(index, uint16_t(c + 1));
        put32(index, 0);
        put16(index, uint16_t(icons.size()));
        for (const auto& icon : icons) {
            put16(index, icon.first);
            put32(index, 0);
            put32(index, icon.second);
        }
    }
    for (const auto& [name, bytes] : {std::pair{"Icon.idx", index}, std::pair{"Icon.dat", data}}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        // An ASSERT leaves just this helper, so SetUp carries on after a failure here.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

class PointSymbolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The files must exist before Init runs, and the old set is uninstalled first. The pages
        // come last, so they are built over the new set.
        writeIconSet(icons.path());
        g_ImgMan.SetIconFiles(icons.filePath("Icon.idx"), icons.filePath("Icon.dat"));
        g_ImgMan.UninstallIcon();
        g_ImgMan.Init();
        h = std::make_unique<AttributesHarness>(QSize(480, 640), [this](PageHarness& harness) {
            harness.registerPage(106, [] { return new CPfrmPointIcon(); });
            for (int id : {103, 197})
                harness.registerPage(id, [id] { return new SymbolReceiver(id); });
            // Runs after 103 has got its receiver, so an override can register another page for
            // the same id. The virtual call reaches the derived fixture because SetUp runs after
            // construction.
            registerPointPage(harness);
        });
    }
    void TearDown() override
    {
        // The pages go first, while the icon set they were opened with is still installed.
        h.reset();
        g_ImgMan.UninstallIcon();
        g_ImgMan.SetIconFiles(QStringLiteral(":/icons/Icon.idx"),
                              QStringLiteral(":/icons/Icon.dat"));
        g_ImgMan.Init();
        CPfrmPointIcon::m_bForPointRecorder = true;
    }

    // The page behind 103; a receiver that only notes the choice unless replaced.
    virtual void registerPointPage(PageHarness&) {}

    SymbolReceiver* receiverPage(int id)
    {
        return qobject_cast<SymbolReceiver*>(h->frame().getPageMgr().GetPageFromType(id));
    }

    // Chooses the class first, since that decides what the list holds, then clicks the row. The
    // item's rectangle is in viewport coordinates, so the click goes to the viewport and not to
    // the list itself. The row check keeps item() from returning null.
    void pick(CPfrmPointIcon& page, int classIndex, int row)
    {
        page.classCombo()->setCurrentIndex(classIndex);
        QListWidget* list = page.iconList();
        ASSERT_GT(list->count(), row);
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_TRUE(AttributesHarness::settle());
    }

    QTemporaryDir icons;
    std::unique_ptr<AttributesHarness> h;
};

TEST_F(PointSymbolTest, TheChoiceIsSentOnceAndTheNextOpeningIsForThePointPage)
{
    // The choice travels by a typed connection to the real opener (the point page's own delivery
    // is shown by PointSymbolStoreTest); here the page's signal and its routing flag are checked.
    ASSERT_EQ(g_ImgMan.Count(), 8);
    // The page is expected to preselect the class of this id: 402 is the third icon of class id 4,
    // shown as "City".
    h->ctrl().GetPointRecorder()->GetPoint().m_style = 402; // class index 3

    // Set to false before the opening, so that the check for true at the end proves a change made
    // by the page.
    CPfrmPointIcon::m_bForPointRecorder = false;
    auto* page = qobject_cast<CPfrmPointIcon*>(h->open(106));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->classCombo()->count(), 8);
    EXPECT_EQ(page->classCombo()->currentText(), "City") << "the recorder icon's class";
    EXPECT_EQ(page->iconList()->count(), 3);
    page->classCombo()->setCurrentIndex(2);
    EXPECT_EQ(page->iconList()->count(), 0) << "an empty class";
    page->classCombo()->setCurrentIndex(0);
    // The broken offset costs the entry its picture but not its row, which is why the count above
    // is still three.
    EXPECT_TRUE(page->iconList()->item(1)->icon().isNull()) << "an id without bitmap";
    h->harness().savePng(h->harness().grab(), QStringLiteral("point-symbol-480x640"));
    // The spy starts after the class changes above, so it counts just what the pick causes.
    QSignalSpy chosen(page, &CPfrmPointIcon::pointIconChanged);
    pick(*page, 4, 2);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 4);
    EXPECT_EQ(chosen.at(0).at(1).toInt(), 2);
    EXPECT_TRUE(CPfrmPointIcon::m_bForPointRecorder) << "the next opening sends to 103";
}

// The real point page behind 103: the symbol picked on 106 is the one its saved point keeps.
class PointSymbolStoreTest : public PointSymbolTest
{
protected:
    void registerPointPage(PageHarness& harness) override
    {
        harness.registerPage(103, [] { return new CPPtRecorderFrm(); });
    }
};

TEST_F(PointSymbolStoreTest, TheChoiceLandsInTheSavedPointsStyles)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    Receiver receiver(*h);
    WalkFix fix;
    fix.lat = 30.5;
    fix.lon = 114.3;
    fix.altitude = 12;
    receiver.feed({fix}); // a point is saved at the fix
    auto* point = qobject_cast<CPPtRecorderFrm*>(h->open(103));
    ASSERT_NE(point, nullptr);
    // Page 106 is opened through the point page's own button rather than by h->open, so the point
    // page is the opener that gets the choice.
    QTest::mouseClick(point->symbolButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    auto* page = qobject_cast<CPfrmPointIcon*>(h->frame().GetCurrentView());
    ASSERT_NE(page, nullptr);
    pick(*page, 4, 2); // class id 5, its third icon: 502
    EXPECT_EQ(h->currentId(), 103);
    EXPECT_EQ(h->ctrl().GetPointRecorder()->GetIconID(), 502);
    QString name = QStringLiteral("S1");
    point->nameEdit()->ReceivedStr(name);
    QTest::mouseClick(point->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    // Comparing with a one-element list also fails when no row, or more than one, carries the
    // name.
    EXPECT_EQ(h->sqlite(QStringLiteral("select Styles from Gis_Data where STATE = 0 and TYPE = 1 "
                                       "and NAME = 'S1';")),
              QStringList{QStringLiteral("502")});
}

} // namespace
} // namespace sondrix::test::PointSymbolTest_cpp

#include "PointSymbolTest.moc"
