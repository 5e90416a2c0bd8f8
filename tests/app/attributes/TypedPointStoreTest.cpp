// A point typed on page 110 and saved through the point page (103): the stored geometry record
// holds the typed position, also when it was typed as plane coordinates.

#include "AttributesFixture.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/collect/frmInputPoint.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CoordRecords.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/WidgetPointInput.h"
#include "tests/support/PositionRecordDecoder.h"

#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace sondrix::test::TypedPointStoreTest_cpp {
namespace {

// Hands the text to the field directly, without key events. The field gets a local copy, so the
// caller's string stays as it is. The ASSERT leaves only this helper; the test itself goes on.
void typeInto(CPMyLineEdit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    QString delivered = text;
    edit->ReceivedStr(delivered);
}

// The point page and the typed point page over the default project.
class TypedPointStoreTest : public testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        h = std::make_unique<AttributesHarness>(GetParam(), [](PageHarness& harness) {
            harness.registerPage(103, [] { return new CPPtRecorderFrm(); });
            harness.registerPage(110, [] { return new frmInputPoint(); });
        });
        // Borrowed from the harness's document, so the pointer is good only while h lives. The
        // coordinate settings are copied by value, because the tests change the original in place.
        settings = &h->harness().document().GetSettings();
        savedCoord = *settings->GetCoordParam();
        savedUnit = settings->GetHeightUnit();
    }
    // Restores through settings, so this has to come before h is reset. It also runs after a test
    // that skipped itself.
    void TearDown() override
    {
        *settings->GetCoordParam() = savedCoord;
        settings->SetHeightUnit(savedUnit);
        h.reset();
    }

    // Opens 103 and taps its "Input Point" entry; the typed point page.
    frmInputPoint* openInputFromPointPage()
    {
        // Kept in the fixture because saveAs later types the name and saves on this same page.
        point = qobject_cast<CPPtRecorderFrm*>(h->open(103));
        if (!point)
            return nullptr;
        QTest::mouseClick(point->menuButton(), Qt::LeftButton);
        QListWidget* list = point->popupMenu()->menuList();
        // The count is tested before item(3) is read, and the text is compared so that a reordered
        // menu gives null instead of a tap on another entry.
        if (list->count() <= 3 || list->item(3)->text() != QStringLiteral("Input Point"))
            return nullptr;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(3)).center());
        // The result of settle is not checked here; if page 110 did not come up, the cast below
        // gives null and the caller's ASSERT stops the test.
        AttributesHarness::settle();
        return qobject_cast<frmInputPoint*>(h->frame().GetCurrentView());
    }

    // Done on 110, the name on 103, Save; the decoded geometry of the stored point.
    QList<DecodedPosition> saveAs(frmInputPoint* input, const QString& name)
    {
        // Needs openInputFromPointPage to have run, since point is null before that.
        QTest::mouseClick(input->okButton(), Qt::LeftButton);
        AttributesHarness::settle();
        EXPECT_EQ(h->currentId(), 103);
        typeInto(point->nameEdit(), name);
        QTest::mouseClick(point->saveButton(), Qt::LeftButton);
        AttributesHarness::settle();
        // Without a matching row value(0) is an empty string, which toInt() turns into 0 for the
        // geometry query.
        const QString id = h->sqlite(QStringLiteral("select ID from Gis_Data where STATE = 0 and "
                                                    "TYPE = 1 and NAME = '%1';")
                                         .arg(name))
                               .value(0);
        QList<DecodedPosition> stored;
        // hex() turns the binary column into text that survives the line-based output of the tool.
        for (const QString& hex : h->sqlite(QStringLiteral("select hex(Geometry) from Geometry "
                                                           "where Gis_Data_ID = %1;")
                                                .arg(id.toInt()))) {
            // A blob that cannot be decoded adds nothing, so the caller notices it as a wrong
            // number of positions.
            if (const auto records = decodePositions(QByteArray::fromHex(hex.toLatin1())))
                stored += *records;
        }
        return stored;
    }

    std::unique_ptr<AttributesHarness> h;
    CPAppSettings* settings = nullptr;
    CPPtRecorderFrm* point = nullptr;
    CSetCoord savedCoord;
    enumHeightUnit savedUnit = HeightMetric;
};

TEST_P(TypedPointStoreTest, DegreesMinutesSecondsAndFeetAreStoredInDegreesAndMetres)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    // The formats are set before the page is opened, so the typed page starts with degree, minute
    // and second fields and a height in feet.
    settings->GetCoordParam()->SetCoordType(CoordGeographic);
    settings->GetCoordParam()->SetPoiFormat(PoiDegreeMinuteSecond);
    settings->SetHeightUnit(HeightFoot);
    frmInputPoint* input = openInputFromPointPage();
    ASSERT_NE(input, nullptr);
    WidgetPointInput* fields = input->pointInput();
    // Row 0 is latitude: 30 + 15/60 + 36/3600 = 30.26. Row 1 is longitude: 120 + 10/60 + 12/3600 =
    // 120.17.
    typeInto(fields->Edit(0, 0), "30");
    typeInto(fields->Edit(0, 1), "15");
    typeInto(fields->Edit(0, 2), "36");
    typeInto(fields->Edit(1, 0), "120");
    typeInto(fields->Edit(1, 1), "10");
    typeInto(fields->Edit(1, 2), "12");
    typeInto(fields->HeightEdit(), "100");
    const QList<DecodedPosition> stored = saveAs(input, QStringLiteral("T1"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_NEAR(stored[0].lat, 30.26, 1e-12);
    EXPECT_NEAR(stored[0].lon, 120.17, 1e-12);
    // This is 100 / 3.28083. The international foot would give 30.48, which this close comparison
    // rejects.
    EXPECT_DOUBLE_EQ(stored[0].height, 30.480091927957254);
}

TEST_P(TypedPointStoreTest, PlanePointOnATransverseMercatorSlotLandsWhereCs2csPutsIt)
{
    if (!AttributesHarness::hasSqlite3() ||
        QStandardPaths::findExecutable(QStringLiteral("cs2cs")).isEmpty())
        GTEST_SKIP() << "sqlite3 or cs2cs missing (scripts/install-deps installs them)";
    // Starts from a complete default and replaces what the projection needs. The five projection
    // values below must agree with the +lat_0, +lon_0, +k_0, +x_0 and +y_0 arguments given to
    // cs2cs, or the two results are not comparable.
    ST_COORSYSPARA slot = defaultCoordSystem();
    slot.ellipsePara = *predefinedEllipse(EllipWGS84);
    slot.nationProj = projectionTableEntry(ProjTransverseMercator);
    slot.nationProj.originLatitude = 0;
    slot.nationProj.centralMeridian = 120;
    slot.nationProj.scaleFactor = 0.9996;
    slot.nationProj.falseEasting = 500000;
    slot.nationProj.falseNorthing = 0;
    slot.coordType = CoordPlane;
    slot.elevationType = ElevationSeaLevel;
    CSetCoord* coord = settings->GetCoordParam();
    // The system is written to slot 2 first and that slot is selected afterwards; both calls must
    // name the same number.
    coord->ModifyCoordPorject(2, slot);
    coord->SetDatumNo(2);
    settings->SetHeightUnit(HeightMetric);

    // The easting lies 16789.012 m beyond the false easting of 500000, so the expected longitude
    // is a little east of 120.
    const double north = 3348123.456, east = 516789.012;
    frmInputPoint* input = openInputFromPointPage();
    ASSERT_NE(input, nullptr);
    // With plane coordinates row 0 takes the north value and row 1 the east value. The fixed
    // format keeps the millimetres; the default of six significant digits would round them away.
    typeInto(input->pointInput()->Edit(0, 0), QString::number(north, 'f', 3));
    typeInto(input->pointInput()->Edit(1, 0), QString::number(east, 'f', 3));
    typeInto(input->pointInput()->HeightEdit(), "12.5");
    const QList<DecodedPosition> stored = saveAs(input, QStringLiteral("Plane1"));
    ASSERT_EQ(stored.size(), 1);

    QProcess cs2cs;
    // Both sides name the same ellipsoid, so the tool only undoes the projection and shifts no
    // datum.
    cs2cs.start(QStringLiteral("cs2cs"),
                {QStringLiteral("-f"), QStringLiteral("%.12f"), QStringLiteral("+proj=tmerc"),
                 QStringLiteral("+lat_0=0"), QStringLiteral("+lon_0=120"),
                 QStringLiteral("+k_0=0.9996"), QStringLiteral("+x_0=500000"),
                 QStringLiteral("+y_0=0"), QStringLiteral("+ellps=WGS84"), QStringLiteral("+to"),
                 QStringLiteral("+proj=longlat"), QStringLiteral("+ellps=WGS84")});
    // cs2cs reads x before y, so east comes first here, the reverse of the fields on the page. The
    // same three decimals are sent as were typed.
    cs2cs.write(QByteArray::number(east, 'f', 3) + ' ' + QByteArray::number(north, 'f', 3) +
                " 0\n");
    // The end of input lets cs2cs finish. Without it the wait below, which has no time limit,
    // would not return.
    cs2cs.closeWriteChannel();
    ASSERT_TRUE(cs2cs.waitForFinished(-1));
    const QStringList expected =
        QString::fromLatin1(cs2cs.readAllStandardOutput())
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    ASSERT_GE(expected.size(), 2);
    // The tool prints longitude first, then latitude. A tolerance of 1e-9 degrees is about a tenth
    // of a millimetre on the ground.
    EXPECT_NEAR(stored[0].lon, expected[0].toDouble(), 1e-9);
    EXPECT_NEAR(stored[0].lat, expected[1].toDouble(), 1e-9);
    EXPECT_NEAR(stored[0].height, 12.5, 1e-9);
}

// The width alone tells the two sizes apart, which keeps the generated names unique.
INSTANTIATE_TEST_SUITE_P(BothScreens, TypedPointStoreTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return "s" + std::to_string(info.param.width());
                         });

} // namespace
} // namespace sondrix::test::TypedPointStoreTest_cpp
