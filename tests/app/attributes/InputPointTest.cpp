/*
 * Types coordinates into the point input page and checks the point it delivers through its
 * completed signal. openInput() prepares the page's static settings and opens it, typeInto() fills
 * the fields, and a click on OK or Cancel ends the visit. OK must deliver one point in degrees and
 * metres, Cancel none.
 */
#include "AttributesFixture.h"
#include "app/collect/frmInputPoint.h"
#include "framework/core/CPAppSettings.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/WidgetPointInput.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sondrix::test::InputPointTest_cpp {
namespace {

frmInputPoint* openInput(AttributesHarness& h, enumCoorType type, enumPoiFormat format)
{
    h.harness().registerPage(110, [] { return new frmInputPoint(); });
    // These three are static and survive the page, so they are set before each opening. The blank
    // point keeps an earlier test's coordinates out of the fields.
    frmInputPoint::m_coordType = type;
    frmInputPoint::m_poiFormat = format;
    frmInputPoint::m_pt = ST_PT();
    return qobject_cast<frmInputPoint*>(h.open(110));
}

void typeInto(CPMyLineEdit* edit, const QString& text)
{
    // A failed assertion leaves only this helper: the test is marked as failed, but its caller
    // carries on.
    ASSERT_NE(edit, nullptr);
    QString delivered = text;
    edit->ReceivedStr(delivered);
}

TEST(InputPointTest, DegreesMinutesSecondsAndFeetArriveInDegreesAndMetres)
{
    AttributesHarness h(QSize(480, 640));
    CPAppSettings& settings = h.harness().document().GetSettings();
    const enumHeightUnit savedUnit = settings.GetHeightUnit();
    settings.SetHeightUnit(HeightFoot);
    frmInputPoint* page = openInput(h, CoordGeographic, PoiDegreeMinuteSecond);
    ASSERT_NE(page, nullptr);
    WidgetPointInput* input = page->pointInput();
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(input->Edit(row, i)->text().toDouble(), 0.0) << "opens with zeros";
    }
    typeInto(input->Edit(0, 0), "30");
    typeInto(input->Edit(0, 1), "15");
    typeInto(input->Edit(0, 2), "36");
    typeInto(input->Edit(1, 0), "120");
    typeInto(input->Edit(1, 1), "10");
    typeInto(input->Edit(1, 2), "12");
    typeInto(input->HeightEdit(), "100");
    h.harness().savePng(h.harness().grab(), QStringLiteral("input-point-480x640"));

    int delivered = 0;
    ST_PT got;
    QObject::connect(page, &frmInputPoint::completed, [&](ST_PT& pt) {
        ++delivered;
        got = pt;
    });
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    // Restored only after OK has converted the height, and before the delivery count is asserted,
    // so a failure there cannot leave feet set for later tests.
    settings.SetHeightUnit(savedUnit);
    EXPECT_EQ(h.currentId(), 101);
    ASSERT_EQ(delivered, 1);
    // 30 + 15/60 + 36/3600 = 30.26 and 120 + 10/60 + 12/3600 = 120.17. The height is slightly more
    // than the 30.48 m of 100 international feet, so the conversion factor shows in the result.
    EXPECT_NEAR(got.x, 30.26, 1e-12);
    EXPECT_NEAR(got.y, 120.17, 1e-12);
    EXPECT_DOUBLE_EQ(got.h, 30.480091927957254);
}

TEST(InputPointTest, CancelDeliversNothing)
{
    AttributesHarness h(QSize(240, 320));
    frmInputPoint* page = openInput(h, CoordGeographic, PoiDegree);
    ASSERT_NE(page, nullptr);
    int delivered = 0;
    QObject::connect(page, &frmInputPoint::completed, [&](ST_PT&) { ++delivered; });
    // Something is typed first so that Cancel has an entry to drop.
    typeInto(page->pointInput()->Edit(0, 0), "12.5");
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    EXPECT_EQ(h.currentId(), 101);
    EXPECT_EQ(delivered, 0);
}

} // namespace
} // namespace sondrix::test::InputPointTest_cpp
