/*
 * Tests the coordinate settings pages: page 232 for slot, ellipsoid and antenna height, 231 for
 * the projection, 230 for the ellipsoid and shift parameters. Each test prepares the settings in
 * memory, opens a page, works its controls, goes back, and then checks the settings in memory or
 * as saved in "app.ini". Projected results are also compared with the cs2cs tool. The suite runs
 * at two screen sizes.
 */
#include "app/coords/CPfrmSetCoord.h"
#include "app/coords/CPfrmSetProj.h"
#include "app/coords/CPfrmSetSevenParam.h"
#include "framework/core/CFormatUnit.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CSetCoord.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "tests/app/coords/CoordPages.h"
#include "tests/coordtransf/ToolRun.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace SettingsPagesTest_cpp {

namespace {

using sondrix::test::CoordPages;

// Every test gets its own CoordPages, built in SetUp at the screen size of the run, so settings
// changed by one test are not carried over in memory to the next.
class SettingsPages : public testing::TestWithParam<QSize>
{
protected:
    void SetUp() override { pages = std::make_unique<CoordPages>(GetParam()); }

    CPfrmSetCoord* openCoordPage() { return pages->open<CPfrmSetCoord>(232); }
    template <class T>
    T* child(QWidget* page, const char* name)
    {
        return page->findChild<T*>(QLatin1String(name));
    }
    void pressBack(QWidget* page)
    {
        // Tests read the stored values after this click, not before: the edits typed on a page are
        // checked once the page has been left.
        QTest::mouseClick(child<QPushButton>(page, "backpushBtn"), Qt::LeftButton);
    }
    // Label and value text of each row of the projection table.
    static std::vector<std::pair<QString, QString>> rows(CPfrmSetProj* page)
    {
        std::vector<std::pair<QString, QString>> shown;
        QTableWidget* table = page->table();
        // Column 0 is a table item and column 1 a cell widget. The static_cast relies on every row
        // having a CPMyLineEdit there; another widget type would not be noticed.
        for (int r = 0; r < table->rowCount(); ++r)
            shown.emplace_back(table->item(r, 0)->text(),
                               static_cast<CPMyLineEdit*>(table->cellWidget(r, 1))->text());
        return shown;
    }
    CPMyLineEdit* rowEdit(CPfrmSetProj* page, const QString& label)
    {
        QTableWidget* table = page->table();
        for (int r = 0; r < table->rowCount(); ++r) {
            // The match is exact, including case. The Lambert table says "Central Meridian" and
            // the Mercator table "Central meridian", so a test must use the spelling of the
            // projection shown.
            if (table->item(r, 0)->text() == label) {
                // CoordPages::type() clicks the edit with the mouse, so a row below the visible
                // part of a small screen has to be scrolled in first.
                table->scrollToItem(table->item(r, 0));
                return static_cast<CPMyLineEdit*>(table->cellWidget(r, 1));
            }
        }
        ADD_FAILURE() << "no row " << label.toStdString();
        return nullptr;
    }
    // The slot's plane coordinates of a geographic point, and cs2cs's for the same projection.
    void expectAgreesWithCs2cs(const QString& projection)
    {
        // The slot in use must have the Bj54 ellipsoid, because cs2cs is told +ellps=krass on both
        // sides. With the same ellipsoid on both, no datum shift enters and only the projection
        // formulas are compared.
        const ST_COORSYSPARA slot = pages->coord().getDatum(pages->coord().GetDatumNo());
        const double lat = 31.25;
        const double lon = 108.5;
        ST_PT plane;
        // The program takes latitude first and returns northing in x and easting in y. cs2cs takes
        // longitude first and prints easting first, hence the swapped order in its input and in
        // the two comparisons below.
        ASSERT_TRUE(CFormatUnit::BLH_xyh(ST_PT{lat, lon, 0.0}, &plane, slot));
        QStringList args = {QStringLiteral("-f"), QStringLiteral("%.6f"),
                            QStringLiteral("+proj=longlat"), QStringLiteral("+ellps=krass"),
                            QStringLiteral("+to")};
        // Each parameter must be an argument of its own. Keep single spaces in the projection
        // text, since a double space would yield an empty argument.
        args += projection.split(QLatin1Char(' '));
        args << QStringLiteral("+ellps=krass");
        const toolrun::Rows out = toolrun::run(QStringLiteral("cs2cs"), args, {{lon, lat, 0.0}}, 2);
        ASSERT_EQ(out.size(), 1u);
        // The coordinates are in metres, so the two programs may differ by one millimetre.
        EXPECT_NEAR(plane.y, out[0][0], 0.001) << "easting, " << projection.toStdString();
        EXPECT_NEAR(plane.x, out[0][1], 0.001) << "northing, " << projection.toStdString();
    }

    std::unique_ptr<CoordPages> pages;
};

TEST_P(SettingsPages, Datum2Bj54ProjectedIsSavedAndASlotOfTheOtherTypeShowsDegrees)
{
    // Slot 3 is geographic with degrees, minutes and seconds.
    pages->coord().SetDatumNo(2);
    pages->coord().SetCoordType(CoordGeographic);
    pages->coord().SetPoiFormat(PoiDegreeMinuteSecond);
    pages->coord().SetDatumNo(0);

    CPfrmSetCoord* page = openCoordPage();
    ASSERT_NE(page, nullptr);
    auto* unitBox = child<QComboBox>(page, "comboBox_Unit");
    EXPECT_TRUE(unitBox->isVisible());
    EXPECT_FALSE(page->projectionButton()->isVisible()) << "geographic: no projection";
    pages->harness().savePng(pages->harness().grab(), QStringLiteral("coords_232_geographic_") +
                                                          sondrix::test::screenName(GetParam()));

    // The slot has to be chosen first: the ellipsoid and coordinate type picked next go into the
    // slot shown, which the saved values of getDatum(1) confirm.
    child<QComboBox>(page, "comboBox_Datum")->setCurrentIndex(1);
    child<QComboBox>(page, "comboBox_Ellipse")->setCurrentIndex(1);
    child<QComboBox>(page, "comboBox_Coord")->setCurrentIndex(1);
    EXPECT_TRUE(page->projectionButton()->isVisible());
    EXPECT_FALSE(unitBox->isVisible());
    EXPECT_EQ(page->projectionButton()->text(), QStringLiteral("Transverse_Mercator"));
    pages->harness().savePng(pages->harness().grab(), QStringLiteral("coords_232_plane_") +
                                                          sondrix::test::screenName(GetParam()));

    // Slot 3 is geographic where slot 2 is now projected: choosing it resets its angle format.
    child<QComboBox>(page, "comboBox_Datum")->setCurrentIndex(2);
    // Slot 3 was prepared with degrees, minutes and seconds. Coming from a projected slot changes
    // the coordinate type box, and that change writes plain degrees into the slot, not just into
    // the display.
    EXPECT_EQ(unitBox->currentIndex(), int(PoiDegree));
    EXPECT_EQ(pages->coord().getDatum(2).poiFormat, PoiDegree);
    // Back to slot 2, so that the saved slot number checked below is 1.
    child<QComboBox>(page, "comboBox_Datum")->setCurrentIndex(1);

    pressBack(page);
    const CSetCoord saved = pages->savedCoord();
    EXPECT_EQ(saved.GetDatumNo(), 1);
    EXPECT_EQ(saved.getDatum(1).ellipsePara.longAxis, 6378245.0);
    EXPECT_EQ(saved.getDatum(1).ellipsePara.rate, 298.3);
    EXPECT_EQ(saved.getDatum(1).coordType, CoordPlane);
    EXPECT_EQ(saved.getDatum(2).poiFormat, PoiDegree);
}

// The refresh after a choice runs with the handlers connected: a slot whose coordinate type
// differs from the one shown passes through the coordinate type's handler, which resets the
// slot's angle format to "D"; a slot of the same type keeps its own.
TEST_P(SettingsPages, ChoosingASlotOfTheOtherCoordinateTypeResetsItsAngleFormat)
{
    // Slots 2 and 3 are both geographic but have different angle formats, while slot 0 is
    // projected. The path 0, 2, 3 therefore crosses a change of type once and then stays within
    // one type.
    pages->coord().SetDatumNo(2);
    pages->coord().SetCoordType(CoordGeographic);
    pages->coord().SetPoiFormat(PoiDegreeMinuteSecond);
    pages->coord().SetDatumNo(3);
    pages->coord().SetCoordType(CoordGeographic);
    pages->coord().SetPoiFormat(PoiDegreeMinute);
    pages->coord().SetDatumNo(0);
    pages->coord().SetCoordType(CoordPlane);

    CPfrmSetCoord* page = openCoordPage();
    ASSERT_NE(page, nullptr);
    auto* unitBox = child<QComboBox>(page, "comboBox_Unit");
    EXPECT_FALSE(unitBox->isVisible());

    child<QComboBox>(page, "comboBox_Datum")->setCurrentIndex(2);
    EXPECT_EQ(child<QComboBox>(page, "comboBox_Coord")->currentIndex(), int(CoordGeographic));
    EXPECT_TRUE(unitBox->isVisible());
    EXPECT_EQ(unitBox->currentText(), QStringLiteral("D"));
    EXPECT_EQ(pages->coord().getDatum(2).poiFormat, PoiDegree);

    // The coordinate type box already shows geographic, so its index does not change and QComboBox
    // emits no change signal. Slot 3 keeps its degrees and minutes, where slot 2 lost its format.
    child<QComboBox>(page, "comboBox_Datum")->setCurrentIndex(3);
    EXPECT_EQ(unitBox->currentText(), QStringLiteral("D/F")) << "same type: nothing reset";
    EXPECT_EQ(pages->coord().getDatum(3).poiFormat, PoiDegreeMinute);

    pressBack(page);
    const CSetCoord saved = pages->savedCoord();
    EXPECT_EQ(saved.GetDatumNo(), 3);
    EXPECT_EQ(saved.getDatum(2).poiFormat, PoiDegree);
    EXPECT_EQ(saved.getDatum(3).poiFormat, PoiDegreeMinute);
}

TEST_P(SettingsPages, AntennaHeightInFeetAndOutOfRangeDisplay)
{
    // A height of -1 is out of range: the page shows 0.00 but must leave the stored -1 alone until
    // the user types something.
    pages->coord().SetTxHeight(-1.0);
    CPfrmSetCoord* page = openCoordPage();
    auto* edit = child<CPMyLineEdit>(page, "txHlineEdit");
    EXPECT_EQ(edit->text(), QStringLiteral("0.00"));
    EXPECT_EQ(pages->coord().GetTxHeight(), -1.0) << "showing changes nothing";
    pages->frame().GoBack(true);

    pages->harness().document().GetSettings().SetHeightUnit(enumHeightUnit(1));
    // The page is opened again after the unit change, and the edit looked up anew, because the
    // earlier pointer belongs to the page just left.
    page = openCoordPage();
    edit = child<CPMyLineEdit>(page, "txHlineEdit");
    EXPECT_EQ(child<QLabel>(page, "txHUnitLabel")->text(), QStringLiteral("ft"));
    pages->type(edit, QStringLiteral("10"));
    // Heights are stored in metres whatever the unit shown. The expected value equals 10 /
    // 3.28083; a factor of 0.3048 would give 3.048 and fail, as the comparison allows only
    // rounding in the last digits.
    EXPECT_DOUBLE_EQ(pages->coord().GetTxHeight(), 3.0480091927957254);
    pressBack(page);
    EXPECT_DOUBLE_EQ(pages->savedCoord().GetTxHeight(), 3.0480091927957254);
}

TEST_P(SettingsPages, TransverseMercatorRowsAndUtmZoneOnly)
{
    pages->coord().SetCoordType(CoordPlane);
    pages->coord().SetNationProj(CSetCoord::GetProjList()[ProjTransverseMercator]);
    auto* page = pages->open<CPfrmSetProj>(231);
    ASSERT_NE(page, nullptr);
    // The rows must match in order, label and format: lengths have three decimals, angles and the
    // scale factor nine.
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("False Easting"), QStringLiteral("500000.000")},
        {QStringLiteral("False Northing"), QStringLiteral("0.000")},
        {QStringLiteral("Central meridian"), QStringLiteral("117.000000000")},
        {QStringLiteral("Standard Latitude"), QStringLiteral("0.000000000")},
        {QStringLiteral("Scale Factor"), QStringLiteral("1.000000000")}};
    EXPECT_EQ(rows(page), expected);
    pages->harness().savePng(pages->harness().grab(), QStringLiteral("coords_231_tm_") +
                                                          sondrix::test::screenName(GetParam()));

    // UTM is fixed by its zone, so choosing it replaces the five rows with a single one.
    page->projectionBox()->setCurrentIndex(ProjUTM);
    ASSERT_EQ(rows(page).size(), 1u);
    EXPECT_EQ(rows(page)[0].first, QStringLiteral("Zone"));
    pages->type(rowEdit(page, QStringLiteral("Zone")), QStringLiteral("50"));
    pressBack(page);
    const ST_NATION_PROJECTION& stored = pages->coord().GetNationProj();
    EXPECT_EQ(stored.type, ProjUTM);
    EXPECT_EQ(stored.zone, 50.0);
    // The values of the earlier Transverse Mercator, such as the false easting of 500000 and the
    // scale factor of 1, must not stay behind under the UTM type.
    for (double other :
         {stored.falseEasting, stored.falseNorthing, stored.centralMeridian, stored.originLatitude,
          stored.scaleFactor, stored.stdParallel1, stored.stdParallel2, stored.extraParam1})
        EXPECT_EQ(other, 0.0);
}

TEST_P(SettingsPages, LambertTwoParallelsAndMercatorKeepTheirParametersAndAgreeWithCs2cs)
{
    // The macro skips by returning from the function it stands in, so it belongs in the test body
    // and not in a helper.
    NEED_TOOL("cs2cs");
    // Needed for the cs2cs comparison, which uses the same ellipsoid.
    pages->coord().SetEllipeType(EllipBJ54);
    pages->coord().SetCoordType(CoordPlane);

    auto* page = pages->open<CPfrmSetProj>(231);
    page->projectionBox()->setCurrentIndex(ProjLambert2SP);
    // Five of the six rows are typed below. The comparison gives cs2cs +lat_0=0, so it agrees only
    // while the slot's origin latitude is still 0.
    ASSERT_EQ(rows(page).size(), 6u);
    pages->type(rowEdit(page, QStringLiteral("Std1SP")), QStringLiteral("25"));
    pages->type(rowEdit(page, QStringLiteral("Std2SP")), QStringLiteral("47"));
    pages->type(rowEdit(page, QStringLiteral("Central Meridian")), QStringLiteral("105"));
    pages->type(rowEdit(page, QStringLiteral("False Easting")), QStringLiteral("20000"));
    pages->type(rowEdit(page, QStringLiteral("False Northing")), QStringLiteral("10000"));
    pressBack(page);
    // A copy, since the Mercator part below overwrites the slot's projection.
    const ST_NATION_PROJECTION lambert = pages->coord().GetNationProj();
    EXPECT_EQ(lambert.stdParallel1, 25.0);
    EXPECT_EQ(lambert.stdParallel2, 47.0);
    EXPECT_EQ(lambert.centralMeridian, 105.0);
    expectAgreesWithCs2cs(
        QStringLiteral("+proj=lcc +lat_1=25 +lat_2=47 +lat_0=0 +lon_0=105 +x_0=20000 +y_0=10000"));

    page = pages->open<CPfrmSetProj>(231);
    page->projectionBox()->setCurrentIndex(ProjMercator);
    // Only two of the five rows are typed. The false easting must be Mercator's own 500000 and not
    // the 20000 typed for Lambert.
    ASSERT_EQ(rows(page).size(), 5u);
    pages->type(rowEdit(page, QStringLiteral("Central meridian")), QStringLiteral("110"));
    pages->type(rowEdit(page, QStringLiteral("Scale Factor")), QStringLiteral("0.9996"));
    pressBack(page);
    const ST_NATION_PROJECTION mercator = pages->coord().GetNationProj();
    EXPECT_EQ(mercator.type, ProjMercator);
    EXPECT_EQ(mercator.scaleFactor, 0.9996) << "the return keeps the scale factor";
    EXPECT_EQ(mercator.falseEasting, 500000.0);
    // The test point at 108.5 lies 1.5 degrees west of the central meridian 110, so its easting is
    // 500000 - 0.9996 * 6378245 * 1.5 * pi / 180, about 333084.7. A lost scale factor would move
    // it by some 67 metres.
    expectAgreesWithCs2cs(QStringLiteral("+proj=merc +lon_0=110 +k=0.9996 +x_0=500000 +y_0=0"));
}

TEST_P(SettingsPages, SevenParametersStoredAndAZeroEllipsoidRefused)
{
    // With the user ellipsoid the axis and flattening can be edited; the last part of the test
    // shows the axis locked for a predefined one.
    pages->coord().SetEllipeType(EllipUser);
    pages->coord().SetLongAxis(6378140.0);
    pages->coord().SetRate(298.257);
    auto* page = pages->open<CPfrmSetSevenParam>(230);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->edit(CPfrmSetSevenParam::LongAxis)->isEnabled());
    EXPECT_EQ(page->edit(CPfrmSetSevenParam::Rate)->text(), QStringLiteral("298.257000000"));
    pages->harness().savePng(pages->harness().grab(),
                             QStringLiteral("coords_230_") + sondrix::test::screenName(GetParam()));

    // The bad axis is typed along with good values, to show that refusing it does not hold back
    // the others: 300.5 is stored while the axis stays at 6378140.
    pages->type(page->edit(CPfrmSetSevenParam::LongAxis), QStringLiteral("0"));
    pages->type(page->edit(CPfrmSetSevenParam::Rate), QStringLiteral("300.5"));
    pages->type(page->edit(CPfrmSetSevenParam::Dx), QStringLiteral("-15.4"));
    pages->type(page->edit(CPfrmSetSevenParam::Ry), QStringLiteral("-2.5"));
    pages->type(page->edit(CPfrmSetSevenParam::K), QStringLiteral("2.5"));
    // Emptied directly on the page, not through the input page, so that the edit is blank when the
    // page is left.
    page->edit(CPfrmSetSevenParam::Dz)->clear();
    pressBack(page);

    const CSetCoord saved = pages->savedCoord();
    EXPECT_EQ(saved.GetLongAxis(), 6378140.0) << "an axis of 0 is refused";
    EXPECT_EQ(saved.GetRate(), 300.5);
    EXPECT_EQ(saved.GetBursaPara().DX, -15.4);
    EXPECT_EQ(saved.GetBursaPara().RY, -2.5);
    EXPECT_EQ(saved.GetBursaPara().K, 2.5);
    EXPECT_EQ(saved.GetBursaPara().DZ, 0.0) << "an empty edit stores 0";

    // Choosing a predefined ellipsoid puts its own axis, 6378137, in place of the user's 6378140.
    pages->coord().SetEllipeType(EllipWGS84);
    page = pages->open<CPfrmSetSevenParam>(230);
    EXPECT_FALSE(page->edit(CPfrmSetSevenParam::LongAxis)->isEnabled());
    EXPECT_EQ(page->edit(CPfrmSetSevenParam::LongAxis)->text(), QStringLiteral("6378137.000000"));
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsPages, testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             // The name goes into the test's full name, as in "240x320", and must
                             // be unique among the sizes.
                             return sondrix::test::screenName(info.param).toStdString();
                         });

} // namespace

} // namespace SettingsPagesTest_cpp
