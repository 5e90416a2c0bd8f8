/*
 * Drives the calibration pages through real button clicks: pairs are imported or typed on page
 * 400, fitted, shown on page 245 with residuals on page 246, then stored in a datum slot or
 * exported as XML. The expected values come from outside the program: known targets are carried
 * through PROJ's cct with chosen parameters, and the fit has to find those parameters again. A
 * fixture builds fresh pages for each test and screen size, and its helpers arm the answer to a
 * dialog or message box before the click that opens it. The last test stands apart and repeats the
 * exports on a full card.
 */
#include "app/coords/CPfrmAdjustPtAnalyse.h"
#include "app/coords/CPfrmAdjustPtRlt.h"
#include "app/coords/CalibPtFile.h"
#include "app/coords/CalibPtPair.h"
#include "app/coords/FormCalibration.h"
#include "app/coords/FormCalibrationInput.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CSetCoord.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/WidgetPointInput.h"
#include "gnss/CGPSMan.h"
#include "gnss/CPGpsInfo.h"
#include "tests/app/coords/CoordPages.h"
#include "tests/coordtransf/ToolRun.h"
#include "tests/support/SmallCard.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>

namespace CalibrationPagesTest_cpp {

namespace {

using sondrix::test::CoordPages;

// Seven parameters of the datum to WGS84 in the coordinate frame convention, as PROJ's helmert
// takes them.
const char* const kHelmert[] = {"+proj=helmert", "+x=-15.4", "+y=135.1",
                                "+z=80.3",       "+rx=1.2",  "+ry=-2.5",
                                "+rz=3.1",       "+s=2.5",   "+convention=coordinate_frame"};
// The values of kHelmert as numbers, in the same order: three shifts, three rotations, scale. The
// value fields of page 245 and the names DX to K in the exported XML are compared by this index,
// so the two lists have to change together.
const double kParams[7] = {-15.4, 135.1, 80.3, 1.2, -2.5, 3.1, 2.5};

// Targets: northing, easting, height on a Transverse Mercator of BJ54 with meridian 114.
const std::vector<std::vector<double>> kPlaneTargets = {{3300000.0, 500000.0, 20.0},
                                                        {3310000.0, 520000.0, 35.0},
                                                        {3290000.0, 480000.0, 50.0},
                                                        {3320000.0, 490000.0, 10.0},
                                                        {3280000.0, 515000.0, 42.0}};
// Targets: latitude, longitude, height on BJ54.
const std::vector<std::vector<double>> kGeoTargets = {{29.8, 114.0, 20.0},
                                                      {29.9, 114.2, 35.0},
                                                      {29.7, 113.8, 50.0},
                                                      {30.0, 113.9, 10.0},
                                                      {29.6, 114.15, 42.0}};

// Builds the cct arguments that take a target back to WGS84: plane coordinates are first
// unprojected to angles, then turned into geocentric ones on the Krassowsky ellipsoid, moved by
// the Helmert step and turned into angles on WGS84. The order matters, because the Helmert step
// works on geocentric metres. Geographic targets skip the unprojection. The -d 12 keeps twelve
// decimals, so that rounding stays far below the 0.001 tolerances of the tests.
QStringList pipeline(bool plane, const QStringList& helmert)
{
    QStringList args = {QStringLiteral("-d"), QStringLiteral("12"),
                        QStringLiteral("+proj=pipeline")};
    if (plane)
        args << QStringLiteral("+step") << QStringLiteral("+inv") << QStringLiteral("+proj=tmerc")
             << QStringLiteral("+lon_0=114") << QStringLiteral("+x_0=500000")
             << QStringLiteral("+ellps=krass");
    args << QStringLiteral("+step") << QStringLiteral("+proj=cart")
         << QStringLiteral("+ellps=krass");
    args << QStringLiteral("+step") << helmert;
    args << QStringLiteral("+step") << QStringLiteral("+inv") << QStringLiteral("+proj=cart")
         << QStringLiteral("+ellps=WGS84");
    return args;
}

// Writes seven parameters, ordered as in kParams, as a Helmert step. Seventeen significant digits
// bring a double back exactly, so the check of the exported file is not blurred by the text form.
QStringList helmertOf(const double p[7])
{
    return {QStringLiteral("+proj=helmert"),
            QStringLiteral("+x=%1").arg(p[0], 0, 'g', 17),
            QStringLiteral("+y=%1").arg(p[1], 0, 'g', 17),
            QStringLiteral("+z=%1").arg(p[2], 0, 'g', 17),
            QStringLiteral("+rx=%1").arg(p[3], 0, 'g', 17),
            QStringLiteral("+ry=%1").arg(p[4], 0, 'g', 17),
            QStringLiteral("+rz=%1").arg(p[5], 0, 'g', 17),
            QStringLiteral("+s=%1").arg(p[6], 0, 'g', 17),
            QStringLiteral("+convention=coordinate_frame")};
}

// WGS84 longitude, latitude, height of the targets through cct; empty when cct fails.
toolrun::Rows sourcesOf(const std::vector<std::vector<double>>& targets, bool plane,
                        const QStringList& helmert)
{
    toolrun::Rows input;
    // The targets hold northing or latitude first, while PROJ takes easting or longitude first, so
    // the first two values change places: {3300000, 500000, 20} goes in as 500000, 3300000, 20.
    for (const auto& t : targets)
        input.push_back(plane ? std::vector<double>{t[1], t[0], t[2]}
                              : std::vector<double>{t[1], t[0], t[2]});
    return toolrun::run(QStringLiteral("cct"), pipeline(plane, helmert), input, 3);
}

// Makes one import line for each target: source latitude, longitude and height, then the target as
// it stands. cct returns longitude first, hence the indexes 1, 0, 2. Both lists are read with the
// same index, so sources needs a row for every target.
QByteArray csvOf(const std::vector<std::vector<double>>& targets, const toolrun::Rows& sources)
{
    QByteArray text;
    for (size_t i = 0; i < targets.size(); ++i) {
        const double values[6] = {sources[i][1], sources[i][0], sources[i][2],
                                  targets[i][0], targets[i][1], targets[i][2]};
        for (int v = 0; v < 6; ++v)
            text += (v ? "," : "") + QByteArray::number(values[v], 'f', 12);
        text += '\n';
    }
    return text;
}

// Runs a program to its end, with no time limit, and returns what it wrote to standard output. The
// exit code is handed out only when the caller passes a place for it.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(-1);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

double unquote(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char('"'));
    return t.toDouble();
}

// The parameter is the screen size, so each test of this fixture runs once for every size listed
// in INSTANTIATE_TEST_SUITE_P.
class CalibrationPages : public testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        pages = std::make_unique<CoordPages>(GetParam());
        CSetCoord& coord = pages->coord();
        // Slot 2 (index 1): BJ54 Transverse Mercator with meridian 114; slot 3 geographic BJ54.
        coord.SetDatumNo(1);
        // The setters act on the slot last chosen with SetDatumNo, so each slot is chosen before
        // it is filled.
        coord.SetEllipeType(EllipBJ54);
        coord.SetCoordType(CoordPlane);
        ST_NATION_PROJECTION tm = CSetCoord::GetProjList()[ProjTransverseMercator];
        tm.centralMeridian = 114.0;
        coord.SetNationProj(tm);
        coord.SetDatumNo(2);
        coord.SetEllipeType(EllipBJ54);
        coord.SetCoordType(CoordGeographic);
        // Slot 0 ends up as the current one, apart from the two slots being calibrated. That lets
        // a test tell a result stored in the calibrated slot from one stored in the current slot.
        coord.SetDatumNo(0);
    }

    // Opens page 400 and picks the datum the fit is made for. The index is that of the slot: 1 is
    // the plane datum of SetUp, 2 the geographic one.
    FormCalibration* openList(int datumIndex)
    {
        auto* list = pages->open<FormCalibration>(400);
        EXPECT_NE(list, nullptr);
        list->datumBox()->setCurrentIndex(datumIndex);
        return list;
    }
    QPushButton* button(QWidget* page, const char* name)
    {
        return page->findChild<QPushButton*>(QLatin1String(name));
    }
    // The handler is set before the click, because the dialog opens while the click is being
    // handled and the pairs are expected in the list when it returns.
    void importFile(FormCalibration* list, const QString& name)
    {
        pages->onNextFileDialog(
            [name](CPFileDialog* dialog) { CoordPages::tapEntry(dialog, name); });
        QTest::mouseClick(button(list, "btn_import"), Qt::LeftButton);
    }
    // Writes the pairs of the targets into the card and imports them on a new list page.
    FormCalibration* importPairs(bool plane, int datumIndex)
    {
        const auto& targets = plane ? kPlaneTargets : kGeoTargets;
        QStringList helmert;
        for (const char* arg : kHelmert)
            helmert << QLatin1String(arg);
        // The sources are computed from the targets with kHelmert, so a correct fit over these
        // pairs gives back kParams. The plane flag and the datum index have to agree: true goes
        // with slot 1, false with slot 2.
        const toolrun::Rows sources = sourcesOf(targets, plane, helmert);
        EXPECT_EQ(sources.size(), targets.size());
        pages->harness().root().writeFile(QStringLiteral("Storage Card/pairs.csv"),
                                          csvOf(targets, sources));
        FormCalibration* list = openList(datumIndex);
        importFile(list, QStringLiteral("pairs.csv"));
        EXPECT_EQ(list->GetPtPairs().size(), targets.size());
        return list;
    }
    // Column 0 holds the check box that decides whether the pair of this row enters the fit.
    // Imported pairs start ticked, as the tests that calibrate straight after an import rely on.
    void tick(FormCalibration* list, int row, bool on)
    {
        list->table()->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Returns the result page that the click should have opened. When a refusal is expected, the
    // tests click the button themselves and arm a message box first.
    CPfrmAdjustPtRlt* calibrate(FormCalibration* list)
    {
        QTest::mouseClick(button(list, "btn_calib"), Qt::LeftButton);
        return pages->current<CPfrmAdjustPtRlt>();
    }
    // Reads a parameter from the text on the page, so the comparison sees the rounding of the
    // display too. Indexes run as in kParams.
    double shown(CPfrmAdjustPtRlt* result, int index)
    {
        return result->valueEdit(index)->text().toDouble();
    }
    // Picks an entry of the result page's menu: 0 exports the XML file, 1 opens the residuals.
    void chooseMenu(CPfrmAdjustPtRlt* result, int entry)
    {
        QTest::mouseClick(button(result, "menuBtn"), Qt::LeftButton);
        QListWidget* menu = result->popupMenu()->menuList();
        ASSERT_TRUE(result->popupMenu()->isVisible());
        ASSERT_GT(menu->count(), entry);
        // The click goes to the viewport, since visualItemRect gives its rectangle in viewport
        // coordinates. Events are then processed so that work queued by the choice is done before
        // the caller looks at the result.
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                          menu->visualItemRect(menu->item(entry)).center());
        QCoreApplication::processEvents();
    }
    // No handler is passed for the file dialog, so the file is written under the name the page
    // proposes. Message boxes of the export have to be armed by the caller beforehand.
    void exportXml(CPfrmAdjustPtRlt* result)
    {
        pages->onNextFileDialog(nullptr);
        chooseMenu(result, 0);
    }
    // Compares all seven shown values with kParams. The ASSERT leaves this helper alone when there
    // is no page; the calling test carries on after it.
    void expectFitted(CPfrmAdjustPtRlt* result)
    {
        ASSERT_NE(result, nullptr) << "the calibration opens page 245";
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(shown(result, i), kParams[i], 0.001) << "shift " << i;
        for (int i = 3; i < 6; ++i)
            EXPECT_NEAR(shown(result, i), kParams[i], 0.001) << "rotation " << i;
        EXPECT_NEAR(shown(result, 6), kParams[6], 0.001) << "scale";
    }
    // Residuals shown on page 246, as numbers.
    std::vector<std::pair<double, double>> residualsShown(CPfrmAdjustPtRlt* result)
    {
        // The residual page stays open afterwards. A test that needs the result page again has to
        // go back first, as the plane test does before it saves.
        chooseMenu(result, 1);
        auto* analyse = pages->current<CPfrmAdjustPtAnalyse>();
        EXPECT_NE(analyse, nullptr);
        std::vector<std::pair<double, double>> rows;
        if (!analyse)
            return rows;
        QTableWidget* table = analyse->table();
        for (int r = 0; r < table->rowCount(); ++r)
            rows.emplace_back(table->item(r, 1)->text().toDouble(),
                              table->item(r, 2)->text().toDouble());
        return rows;
    }

    // Made in SetUp, because it needs the test parameter, and destroyed with the fixture, so no
    // list, card or datum carries over to the next test.
    std::unique_ptr<CoordPages> pages;
};

TEST_P(CalibrationPages, SixEmptyRowsThenSevenAndAddThroughTheInputPage)
{
    FormCalibration* list = openList(0);
    EXPECT_EQ(list->table()->rowCount(), 6);
    const QString size = sondrix::test::screenName(GetParam());
    pages->harness().savePng(pages->harness().grab(), QStringLiteral("coords_400_empty_") + size);

    QByteArray seven;
    // The latitudes run from 30 to 36, so the seventh row, index 6, has to show 36. The table
    // starts with six rows, and this file is one line longer than that.
    for (int i = 0; i < 7; ++i)
        seven += QByteArray::number(30 + i) + ",114.25,20,12.5,34.25,18\n";
    pages->harness().root().writeFile(QStringLiteral("Storage Card/seven.csv"), seven);
    importFile(list, QStringLiteral("seven.csv"));
    EXPECT_EQ(list->table()->rowCount(), 7);
    EXPECT_EQ(list->table()->item(6, 1)->text(), QStringLiteral("(36.000000,114.250000,20.0)"));
    pages->harness().savePng(pages->harness().grab(), QStringLiteral("coords_400_seven_") + size);

    QTest::mouseClick(button(list, "btn_add"), Qt::LeftButton);
    auto* input = pages->current<FormCalibrationInput>();
    ASSERT_NE(input, nullptr);
    pages->harness().savePng(pages->harness().grab(), QStringLiteral("coords_401_") + size);
    QTest::mouseClick(button(input, "btn_back"), Qt::LeftButton);
    EXPECT_EQ(list->GetPtPairs().size(), 7u) << "back adds nothing";

    QTest::mouseClick(button(list, "btn_add"), Qt::LeftButton);
    input = pages->current<FormCalibrationInput>();
    ASSERT_NE(input, nullptr);
    // OK adds a pair even though nothing was typed; its target x is then 0.
    QTest::mouseClick(button(input, "btn_ok"), Qt::LeftButton);
    ASSERT_EQ(list->GetPtPairs().size(), 8u);
    EXPECT_EQ(list->table()->rowCount(), 8);
    EXPECT_EQ(list->GetPtPairs().back().x, 0.0);

    // Row 7 is the pair just added, and deleting it brings the count back from 8 to 7.
    list->table()->selectRow(7);
    QTest::mouseClick(button(list, "btn_dell"), Qt::LeftButton);
    EXPECT_EQ(list->GetPtPairs().size(), 7u);
}

TEST_P(CalibrationPages, HeaderTitlesAndPairsReadWholeInTheScreensFonts)
{
    FormCalibration* list = openList(0);
    QTableWidget* table = list->table();
    QHeaderView* header = table->horizontalHeader();
    const QFontMetrics titleMetrics(header->font());
    // A column has to be strictly wider than its text. Fonts differ with the screen size, which is
    // why the widths are measured and not fixed here.
    for (int column = 0; column < table->columnCount(); ++column) {
        const QString title = table->horizontalHeaderItem(column)->text();
        EXPECT_GT(header->sectionSize(column), titleMetrics.horizontalAdvance(title))
            << title.toStdString();
    }

    pages->harness().root().writeFile(QStringLiteral("Storage Card/one.csv"),
                                      "30.5,114.25,20,12.5,34.25,18\n");
    importFile(list, QStringLiteral("one.csv"));
    const QFontMetrics itemMetrics(table->font());
    // Starts at 1, because column 0 carries the check box and no pair text.
    for (int column = 1; column < table->columnCount(); ++column) {
        const QString text = table->item(0, column)->text();
        EXPECT_GT(header->sectionSize(column), itemMetrics.horizontalAdvance(text))
            << text.toStdString();
    }
}

TEST_P(CalibrationPages, ExportWritesTheCLocaleLineUnderTheNextFreeName)
{
    pages->harness().root().writeFile(QStringLiteral("Storage Card/one.csv"),
                                      "30.5,114.25,20,12.5,34.25,18\n");
    // Names 0 and 1 are taken by empty files, so the export has to choose 2. The import wrote 30.5
    // and the export gives 30.500000, always with a point, whatever the user's decimal sign.
    pages->harness().root().writeFile(QStringLiteral("Storage Card/calibrationpts0.csv"), "");
    pages->harness().root().writeFile(QStringLiteral("Storage Card/calibrationpts1.csv"), "");
    FormCalibration* list = openList(0);
    importFile(list, QStringLiteral("one.csv"));
    pages->onNextFileDialog(nullptr);
    QTest::mouseClick(button(list, "btn_export"), Qt::LeftButton);
    EXPECT_EQ(sondrix::test::readFile(pages->card() + QStringLiteral("/calibrationpts2.csv")),
              QByteArray("30.500000,114.250000,20.000000,12.500000,34.250000,18.000000\n"));
}

TEST_P(CalibrationPages, ImportTakesOnlyGoodLinesAndAMissingFileKeepsTheList)
{
    const QByteArray good = "1.5,2,3,4,5,6";
    // 286 zeros and the 13 characters of the good text make 299, and the line end brings the line
    // to 300.
    const QByteArray longLine = QByteArray(300 - 1 - good.size(), '0') + good;
    // Three of these eight lines enter: the one starting with a letter, the one ending in CR LF
    // and the long one. The others fail on five or seven fields, on nan or inf, or on latitude 91.
    const QByteArray text = "1,2,3,4,5\n"
                            "1,2,3,4,5,6,7\n"
                            "a,2,3,4,5,6\n"
                            "nan,2,3,4,5,6\n"
                            "1,inf,3,4,5,6\n"
                            "91,2,3,4,5,6\n"
                            "30.5,114.25,20,12.5,34.25,18\r\n" +
                            longLine + "\n";
    pages->harness().root().writeFile(QStringLiteral("Storage Card/mixed.csv"), text);
    // Larger than any control-point file: refused before a byte is read.
    const QString huge =
        pages->harness().root().writeFile(QStringLiteral("Storage Card/huge.csv"), "1,2,3,4,5,6\n");
    // One byte above the limit is enough. The first line of the file is a good one, so the refusal
    // comes from the size and not from the content.
    ASSERT_TRUE(QFile::resize(huge, CalibPtFile::kMaxFileBytes + 1));
    FormCalibration* list = openList(0);
    importFile(list, QStringLiteral("mixed.csv"));
    // The line whose first field is a letter enters with B 0.
    ASSERT_EQ(list->GetPtPairs().size(), 3u);
    // Three pairs still show six rows, because the table does not shrink below its starting
    // height.
    EXPECT_EQ(list->table()->rowCount(), 6);
    EXPECT_EQ(list->GetPtPairs()[0].B, 0.0);
    EXPECT_EQ(list->GetPtPairs()[0].L, 2.0);
    EXPECT_EQ(list->table()->item(0, 1)->text(), QStringLiteral("(0.000000,2.000000,3.0)"));
    EXPECT_EQ(list->GetPtPairs()[1].B, 30.5);
    EXPECT_EQ(list->GetPtPairs()[1].h, 18.0);
    EXPECT_EQ(list->GetPtPairs()[2].B, 1.5);

    pages->onNextFileDialog(
        [](CPFileDialog* dialog) { CoordPages::tapEntry(dialog, QStringLiteral("huge.csv")); });
    pages->harness().answerNextBox(QStringLiteral("Close"));
    QTest::mouseClick(button(list, "btn_import"), Qt::LeftButton);
    EXPECT_TRUE(pages->harness().boxAnswered());
    EXPECT_EQ(pages->harness().seenBox().text, QStringLiteral("Import Fail!"));
    EXPECT_EQ(list->GetPtPairs().size(), 3u) << "a file that cannot be read keeps the list";
}

TEST_P(CalibrationPages, PlaneFitMatchesCctAndIsAppliedOnlyOnOk)
{
    NEED_TOOL("cct");
    FormCalibration* list = importPairs(true, 1);
    CPfrmAdjustPtRlt* result = calibrate(list);
    expectFitted(result);
    pages->harness().savePng(pages->harness().grab(),
                             QStringLiteral("coords_245_") + sondrix::test::screenName(GetParam()));

    // The pairs were made without noise, so what remains at each of the five is rounding, and less
    // than 0.001 is expected in both columns.
    const auto residuals = residualsShown(result);
    ASSERT_EQ(residuals.size(), 5u);
    for (const auto& r : residuals) {
        EXPECT_LT(std::fabs(r.first), 0.001);
        EXPECT_LT(std::fabs(r.second), 0.001);
    }
    pages->harness().savePng(pages->harness().grab(),
                             QStringLiteral("coords_246_") + sondrix::test::screenName(GetParam()));
    // The save button belongs to the result page, so the residual page is left first. The check
    // below makes sure it is the same page object with the same fit.
    pages->frame().GoBack(true);
    ASSERT_EQ(pages->current<CPfrmAdjustPtRlt>(), result);

    // A copy by value, so a store into the slot cannot change the figure it is compared with.
    const ST_BURSA_PARA before = pages->coord().getDatum(1).bursaPara;
    pages->harness().answerNextBox(QStringLiteral("Cancel"));
    QTest::mouseClick(button(result, "SaveBtn"), Qt::LeftButton);
    EXPECT_EQ(pages->harness().seenBox().text, QStringLiteral("Save Adjust Pt Result?"));
    // Closing the box without an answer is tried separately from Cancel, and neither may store the
    // fit. Only the OK further down does.
    pages->closeNextBox();
    QTest::mouseClick(button(result, "SaveBtn"), Qt::LeftButton);
    EXPECT_EQ(pages->closedText, QStringLiteral("Save Adjust Pt Result?"));
    EXPECT_EQ(pages->coord().getDatum(1).bursaPara.DX, before.DX)
        << "Cancel and closing store nothing";

    pages->harness().answerNextBox(QStringLiteral("OK"));
    QTest::mouseClick(button(result, "SaveBtn"), Qt::LeftButton);
    // The fit goes into slot 1, the one chosen on the list page, while slot 0 stays current and
    // keeps its DX of 0.
    EXPECT_EQ(pages->coord().GetDatumNo(), 0);
    EXPECT_NEAR(pages->coord().getDatum(1).bursaPara.DX, kParams[0], 0.001);
    EXPECT_NEAR(pages->coord().getDatum(1).bursaPara.RZ, kParams[5], 0.001);
    EXPECT_EQ(pages->coord().getDatum(0).bursaPara.DX, 0.0) << "the current slot is not touched";
    EXPECT_NEAR(pages->savedCoord().getDatum(1).bursaPara.K, kParams[6], 0.001);
}

TEST_P(CalibrationPages, GeographicFitMatchesCct)
{
    NEED_TOOL("cct");
    // Slot 2 is geographic, so the targets are latitudes and longitudes and no projection takes
    // part. The same seven parameters are expected as in the plane case.
    FormCalibration* list = importPairs(false, 2);
    CPfrmAdjustPtRlt* result = calibrate(list);
    expectFitted(result);
    const auto residuals = residualsShown(result);
    ASSERT_EQ(residuals.size(), 5u);
    for (const auto& r : residuals) {
        EXPECT_LT(std::fabs(r.first), 0.001);
        EXPECT_LT(std::fabs(r.second), 0.001);
    }
}

TEST_P(CalibrationPages, TicksDecideThePairsAndBadFitsAreRefused)
{
    NEED_TOOL("cct");
    FormCalibration* list = importPairs(true, 1);
    // With all five pairs unticked there is nothing to fit: a message appears and the list page
    // stays in front.
    for (int r = 0; r < 5; ++r)
        tick(list, r, false);
    pages->harness().answerNextBox(QStringLiteral("Close"));
    QTest::mouseClick(button(list, "btn_calib"), Qt::LeftButton);
    EXPECT_EQ(pages->harness().seenBox().text, QStringLiteral("None Adjust Pt!"));
    EXPECT_EQ(pages->current<FormCalibration>(), list);

    // Two pairs cannot fix seven parameters, so just the three shifts are fitted. Rotations and
    // scale show as exact zeros in their own number of decimals, while the first shift is not
    // zero.
    tick(list, 1, true);
    tick(list, 3, true);
    CPfrmAdjustPtRlt* result = calibrate(list);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->valueEdit(3)->text(), QStringLiteral("0.0000"));
    EXPECT_EQ(result->valueEdit(5)->text(), QStringLiteral("0.0000"));
    EXPECT_EQ(result->valueEdit(6)->text(), QStringLiteral("0.0000000000"));
    EXPECT_NE(result->valueEdit(0)->text(), QStringLiteral("0.00000"));
    pages->frame().GoBack(true);

    // Three times the same point: no solution.
    QByteArray same;
    // Three pairs would be enough for seven parameters, but these coincide and leave rotation and
    // scale undetermined. The fit has to report this instead of opening the result page with
    // meaningless numbers.
    for (int i = 0; i < 3; ++i)
        same += "30.5,114.25,20,3300000,500000,20\n";
    pages->harness().root().writeFile(QStringLiteral("Storage Card/same.csv"), same);
    list = pages->current<FormCalibration>();
    ASSERT_NE(list, nullptr);
    importFile(list, QStringLiteral("same.csv"));
    pages->harness().answerNextBox(QStringLiteral("Close"));
    QTest::mouseClick(button(list, "btn_calib"), Qt::LeftButton);
    EXPECT_EQ(pages->harness().seenBox().text, QStringLiteral("Cal Bursa Fail!"));
    EXPECT_EQ(pages->current<FormCalibration>(), list);
}

TEST_P(CalibrationPages, DatumFileHoldsTheTickedPairsAndReproducesThem)
{
    NEED_TOOL("cct");
    NEED_TOOL("xmllint");
    NEED_TOOL("xmlstarlet");
    FormCalibration* list = importPairs(true, 1);
    // Rows 1 and 3 are taken out, so the file should hold the pairs of rows 0, 2 and 4, still
    // enough for a full seven-parameter fit.
    tick(list, 1, false);
    tick(list, 3, false);
    CPfrmAdjustPtRlt* result = calibrate(list);
    ASSERT_NE(result, nullptr);
    pages->harness().answerNextBox(QStringLiteral("Close"));
    exportXml(result);
    EXPECT_EQ(pages->harness().seenBox().text, QStringLiteral("Export Sussess!"));
    // The file name carries the slot number counted from 1: index 1 gives Datum2.xml.
    const QString file = pages->card() + QStringLiteral("/Datum2.xml");
    ASSERT_TRUE(QFile::exists(file));

    int code = -1;
    run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}, &code);
    EXPECT_EQ(code, 0) << "well-formed";
    double params[7];
    const char* const names[7] = {"DX", "DY", "DZ", "RX", "RY", "RZ", "K"};
    for (int i = 0; i < 7; ++i) {
        params[i] = unquote(run(QStringLiteral("xmlstarlet"),
                                {QStringLiteral("sel"), QStringLiteral("-t"), QStringLiteral("-v"),
                                 QStringLiteral("//Parameter/") + QLatin1String(names[i]), file}));
        EXPECT_NEAR(params[i], kParams[i], 0.001) << names[i];
    }
    // Prints the chosen element of each Placemark on a line of its own and splits the output
    // there. Skipping empty parts drops the piece after the last line end, so three placemarks
    // give a list of three.
    auto column = [&](const char* element) {
        return run(QStringLiteral("xmlstarlet"),
                   {QStringLiteral("sel"), QStringLiteral("-t"), QStringLiteral("-m"),
                    QStringLiteral("//Placemark"), QStringLiteral("-v"), QLatin1String(element),
                    QStringLiteral("-n"), file})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const QStringList originals = column("Coordinate/Original");
    const QStringList targets = column("Coordinate/Target");
    const QStringList residuals = column("Residual");
    ASSERT_EQ(originals.size(), 3);
    ASSERT_EQ(targets.size(), 3);
    ASSERT_EQ(residuals.size(), 3);

    std::vector<std::vector<double>> targetRows;
    for (const QString& t : targets) {
        const QStringList v = t.split(QLatin1Char(','));
        targetRows.push_back({unquote(v[0]), unquote(v[1]), unquote(v[2])});
    }
    // The targets and the parameters both come from the file here, not from the constants above.
    // Carried through cct, they have to land on the originals in the same file, which shows that
    // the export is enough to repeat the transformation.
    const toolrun::Rows carried = sourcesOf(targetRows, true, helmertOf(params));
    ASSERT_EQ(carried.size(), 3u);
    // Maps the three exported rows back to the targets they were made from, given the two unticked
    // above.
    const int used[3] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
        const QStringList o = originals[i].split(QLatin1Char(','));
        const double lat = unquote(o[0]);
        const double lon = unquote(o[1]);
        EXPECT_EQ(targetRows[size_t(i)][0], kPlaneTargets[size_t(used[i])][0]);
        // Turns a difference in degrees into metres at about 111320 m to a degree; for longitude
        // this shrinks with the cosine of the latitude. The limit of 0.001 m is about 9e-9
        // degrees.
        const double north = (carried[size_t(i)][1] - lat) * 111320.0;
        const double east = (carried[size_t(i)][0] - lon) * 111320.0 * std::cos(lat * M_PI / 180);
        EXPECT_LT(std::hypot(north, east), 0.001) << "pair " << i;
        EXPECT_LT(std::fabs(carried[size_t(i)][2] - unquote(o[2])), 0.001) << "pair " << i;
        const QStringList r = residuals[i].split(QLatin1Char(','));
        EXPECT_LT(std::fabs(unquote(r[0])), 0.001);
    }

    // A second export asks first; Cancel leaves the file as it was.
    const QByteArray kept = sondrix::test::readFile(file);
    // Cutting the file to 10 bytes makes the outcomes distinct: after Cancel it still has those 10
    // bytes, after OK it equals the full export kept above.
    QFile::resize(file, 10);
    const QByteArray shortened = sondrix::test::readFile(file);
    pages->harness().answerNextBox(QStringLiteral("Cancel"));
    exportXml(result);
    EXPECT_EQ(pages->harness().seenBox().text, QStringLiteral("Directory Exists, Cover it?"));
    EXPECT_EQ(sondrix::test::readFile(file), shortened);
    // Two boxes follow one another here: the question about the existing file gets OK, then the
    // closing message is shut and its text is kept in closedText.
    pages->answerThenClose(QStringLiteral("OK"));
    exportXml(result);
    EXPECT_EQ(pages->closedText, QStringLiteral("Export Sussess!"));
    EXPECT_EQ(sondrix::test::readFile(file), kept);
}

TEST_P(CalibrationPages, AveragingTakesTwoAndThreeDimensionalFixesOnly)
{
    FormCalibration* list = openList(0);
    QTest::mouseClick(button(list, "btn_add"), Qt::LeftButton);
    auto* input = pages->current<FormCalibrationInput>();
    ASSERT_NE(input, nullptr);
    // No position has arrived yet, so taking the local position gives a message.
    pages->harness().answerNextBox(QStringLiteral("Close"));
    QTest::mouseClick(button(input, "btn_local"), Qt::LeftButton);
    EXPECT_EQ(pages->harness().seenBox().text, QStringLiteral("No 2D or 3D fix!"));

    CGpsAnaThread::Pacing fast;
    // Passes of 10 ms keep the replay of the ten fixes short.
    fast.passMs = 10;
    fast.publishMs = 10;
    fast.idleMs = 10;
    QList<sondrix::test::WalkFix> walk(10);
    for (sondrix::test::WalkFix& fix : walk) {
        fix.lat = 30.0;
        fix.lon = 114.0;
    }
    ASSERT_TRUE(pages->harness().replayWalk(
        walk, QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC), fast));
    CGPSMan* gps = pages->harness().document().GetGpsMain();
    ASSERT_TRUE(sondrix::test::PageHarness::waitFor([gps] { return gps->IsValidGpsData(); }));
    // The receiver is stopped so that no fix of its own slips in between those emitted by hand
    // below. The last position stays valid, and averaging starts from it.
    pages->harness().stopReceiver();
    ASSERT_TRUE(gps->IsValidGpsData());

    QTest::mouseClick(button(input, "btn_Aver"), Qt::LeftButton);
    EXPECT_TRUE(input->isAveraging());
    EXPECT_EQ(button(input, "btn_Aver")->text(), QStringLiteral("stop"));
    CPGpsInfo fix;
    // Fix mode 1 has no position and must not count. Its latitude of 50 is far off, so counting it
    // would give (30 + 50 + 30.1 + 30.2) / 4 = 35.075.
    fix.nFixMode = 1;
    fix.dLat = 50.0;
    emit gps->GPSUpdated(fix);
    for (double lat : {30.1, 30.2}) {
        // The first latitude goes out as a 2D fix, the second as a 3D fix, so both accepted modes
        // are tried.
        fix.nFixMode = lat < 30.15 ? 2 : 3;
        fix.dLat = lat;
        fix.dLon = 114.0;
        emit gps->GPSUpdated(fix);
    }
    // Three samples: the fix held when averaging began, at 30.0, and the two emitted ones. (30.0 +
    // 30.1 + 30.2) / 3 = 30.1.
    EXPECT_EQ(input->sampleCount(), 3);
    EXPECT_NEAR(input->sourceInput()->m_point.x, 30.1, 1e-12);
    QTest::mouseClick(button(input, "btn_Aver"), Qt::LeftButton);
    EXPECT_FALSE(input->isAveraging());
    EXPECT_EQ(button(input, "btn_Aver")->text(), QStringLiteral("Average"));

    QTest::mouseClick(button(input, "btn_ok"), Qt::LeftButton);
    ASSERT_EQ(list->GetPtPairs().size(), 1u);
    EXPECT_NEAR(list->GetPtPairs()[0].B, 30.1, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Screens, CalibrationPages,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             // GoogleTest accepts letters, digits and underscores in this suffix,
                             // and it wants a std::string.
                             return sondrix::test::screenName(info.param).toStdString();
                         });

// A full card: the exports fail with a message, leave no partial file and keep the old one.
TEST(CalibrationFullCard, ExportsFailCleanly)
{
    SONDRIX_RUN_ON_SMALL_CARD(16 * 1024 * 1024);
    // Set before CoordPages is built, so that temporary folders made through Qt from here on lie
    // on the small card and can run out of room.
    qputenv("TMPDIR", QFile::encodeName(sondrix::test::smallCardPath()));
    CoordPages pages(QSize(480, 640));
    pages.harness().root().writeFile(QStringLiteral("Storage Card/pairs.csv"),
                                     "30.5,114.25,20,30.5,114.25,0\n"
                                     "30.6,114.35,25,30.6,114.35,5\n");
    // The list uses slot 0 below, whose export is named Datum1.xml. With the file already there,
    // the export has to ask first, and its old content shows whether a failed write damaged it.
    pages.harness().root().writeFile(QStringLiteral("Storage Card/Datum1.xml"), "old");
    auto* list = pages.open<FormCalibration>(400);
    list->datumBox()->setCurrentIndex(0);
    pages.onNextFileDialog(
        [](CPFileDialog* dialog) { CoordPages::tapEntry(dialog, QStringLiteral("pairs.csv")); });
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("btn_import")), Qt::LeftButton);
    ASSERT_EQ(list->GetPtPairs().size(), 2u);
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("btn_calib")), Qt::LeftButton);
    auto* result = pages.current<CPfrmAdjustPtRlt>();
    ASSERT_NE(result, nullptr);
    // Taken before the filler exists, which is why the filler is removed from the later list
    // before the two are compared.
    const QStringList before = QDir(pages.card()).entryList(QDir::Files);

    // Fill the card to the last byte.
    QFile filler(pages.card() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'x');
    // Blocks of 64 KiB fill the card quickly until one no longer fits. Each write is flushed,
    // because QFile buffers and the lack of room might otherwise show up only later.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    const QByteArray byte(1, 'x');
    // Single bytes then take up what was too small for a whole block, so that not even a short
    // export finds room.
    while (filler.write(byte) == 1 && filler.flush()) {
    }
    filler.close();

    // Both boxes are arranged before the menu is touched: OK to overwriting, then closing the
    // failure message. The old file has to survive although overwriting was agreed to.
    pages.answerThenClose(QStringLiteral("OK"));
    pages.onNextFileDialog(nullptr);
    QTest::mouseClick(result->findChild<QPushButton*>(QStringLiteral("menuBtn")), Qt::LeftButton);
    QListWidget* menu = result->popupMenu()->menuList();
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                      menu->visualItemRect(menu->item(0)).center());
    ASSERT_TRUE(pages.harness().boxAnswered());
    EXPECT_EQ(pages.harness().seenBox().text, QStringLiteral("Directory Exists, Cover it?"));
    EXPECT_EQ(pages.closedText, QStringLiteral("Export Fail!"));
    EXPECT_EQ(sondrix::test::readFile(pages.card() + QStringLiteral("/Datum1.xml")),
              QByteArray("old"));

    pages.frame().GoBack(true);
    // The second export fails with the same text, so the old one is cleared; otherwise the check
    // below would pass without any new message.
    pages.closedText.clear();
    pages.onNextFileDialog(nullptr);
    pages.closeNextBox();
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("btn_export")), Qt::LeftButton);
    EXPECT_EQ(pages.closedText, QStringLiteral("Export Fail!"));
    QStringList after = QDir(pages.card()).entryList(QDir::Files);
    after.removeAll(QStringLiteral("filler"));
    EXPECT_EQ(after, before) << "no partial or temporary file is left";
}

} // namespace

} // namespace CalibrationPagesTest_cpp
