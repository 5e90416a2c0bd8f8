/*
 * Feeds recorded or generated NMEA data through a PageHarness and checks the fixes the document's
 * receiver manager publishes, then checks the language choice under a Chinese system locale. The
 * receiver tests start the harness, begin a replay, gather fixes with collectFixes() and compare
 * them with values worked out from their own fields. Counters guard against a replay without a fix
 * of the wanted kind, since the loops would then pass without checking anything. The language test
 * starts its own executable again, as the locale has to be in place when the process begins.
 */
#include "framework/core/CPDocument.h"

#include "framework/core/SystemLanguage.h"
#include "gnss/CGPSMan.h"
#include "tests/support/PageHarness.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace CPDocumentReplayTest_cpp {

namespace {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;
using sondrix::test::WalkFix;

const CGpsAnaThread::Pacing kFast{0, 2, 0};

// Every fix the document's receiver manager publishes, until the replay ends or enough came.
QList<CPGpsInfo> collectFixes(PageHarness& harness, int enough)
{
    QList<CPGpsInfo> fixes;
    QObject receiver; // ends the connection with this function
    // With receiver as context the lambda runs in this function's thread, also when the signal
    // comes from another one, so the list needs no lock.
    QObject::connect(harness.document().GetGpsMain(), &CGPSMan::GPSUpdated, &receiver,
                     [&fixes](const CPGpsInfo& fix) { fixes.append(fix); });
    // The result is ignored: fewer fixes than asked for are returned as they are, and the callers'
    // counters decide whether they suffice.
    PageHarness::waitFor([&] { return fixes.size() >= enough; });
    harness.stopReceiver();
    return fixes;
}

struct HeightCase
{
    const char* name;
    int elevationType;
    double antenna;
    bool withSeparation;
};

class CorrectedHeightTest : public ::testing::TestWithParam<HeightCase>
{};

TEST_P(CorrectedHeightTest, FollowsElevationTypeAndAntennaHeight)
{
    const HeightCase& c = GetParam();
    PageHarness harness;
    harness.start();
    CSetCoord& coord = *harness.document().GetSettings().GetCoordParam();
    coord.SetElevationType(enumElevationType(c.elevationType));
    coord.SetTxHeight(c.antenna);
    // A capture whose GGA sentences carry a geoid separation of about 21.6 m.
    ASSERT_TRUE(harness.replayCapture(QStringLiteral("nmea/nokia-ld-4w.log"), kFast));
    const QList<CPGpsInfo> fixes = collectFixes(harness, 8);
    int separated = 0;
    for (const CPGpsInfo& fix : fixes) {
        if (fix.nFixMode < 2)
            continue;
        separated += fix.dGeoidSep != 0.0;
        // For an altitude of 100 m, a separation of 21.6 m and an antenna of 1.5 m, type 1 gives
        // 100 + 21.6 - 1.5 = 120.1 and type 0 gives 98.5.
        const double expected =
            fix.dAltitude + (c.withSeparation ? fix.dGeoidSep : 0.0) - c.antenna;
        EXPECT_DOUBLE_EQ(fix.dHeight, expected) << fix.dAltitude << " " << fix.dGeoidSep;
    }
    // With a separation of 0 throughout, both elevation types would give the same height and the
    // test could not tell them apart.
    EXPECT_GT(separated, 0) << "no fix with a geoid separation was replayed";
}

INSTANTIATE_TEST_SUITE_P(Cases, CorrectedHeightTest,
                         ::testing::Values(HeightCase{"ellipsoidal", 1, 0.0, true},
                                           HeightCase{"altitude", 0, 0.0, false},
                                           HeightCase{"ellipsoidalAntenna", 1, 1.5, true},
                                           HeightCase{"altitudeAntenna", 0, 1.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk with the status field of every RMC from the n-th (1-based) on turned to "V".
QByteArray withVoidRmcFrom(const QByteArray& nmea, int n)
{
    QByteArray out;
    int rmc = 0;
    for (const QByteArray& line : nmea.split('\n')) {
        if (line.isEmpty())
            continue;
        // The counter moves only on RMC lines, because || stops at the first true operand. With n
        // = 5 the first four RMC lines are copied as they are and the fifth is the first one
        // changed.
        if (!line.startsWith("$GPRMC") || ++rmc < n) {
            out += line + '\n';
            continue;
        }
        // Cuts out the text between $ and *: in "$GPRMC,1,A*" the star is at index 10, so mid(1,
        // 9) gives "GPRMC,1,A" and field 2 is the status. The old checksum is dropped, as it no
        // longer fits once A becomes V.
        QList<QByteArray> fields = line.mid(1, line.indexOf('*') - 1).split(',');
        fields[2] = "V";
        out += sondrix::test::nmeaSentence(fields.join(','));
    }
    return out;
}

class MachineTypeValidityTest : public ::testing::TestWithParam<int>
{};

// Machine type 1 accepts a 3D fix whatever the RMC status says, while types 2 and 3 need a valid
// one. The member function and the static one of CGPSMan have to agree.
TEST_P(MachineTypeValidityTest, SecondTypeNeedsAValidRmcStatus)
{
    const int machineType = GetParam();
    HarnessOptions options;
    options.machineType = machineType;
    PageHarness harness(options);
    harness.start();
    ASSERT_EQ(harness.document().GetSettings().GetMachineType(), machineType);
    // Eight 3D fixes; from the fifth on the RMC status says V while GGA still has a fix.
    const QByteArray walk =
        withVoidRmcFrom(sondrix::test::nmeaWalk(sondrix::test::straightWalk(30.5, 114.3, 8, 1e-5),
                                                QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC)),
                        5);
    ASSERT_TRUE(
        harness.replayFile(harness.root().writeFile(QStringLiteral("void.nmea"), walk), kFast));
    const QList<CPGpsInfo> fixes = collectFixes(harness, 7);
    int statusA = 0, statusV = 0;
    for (const CPGpsInfo& fix : fixes) {
        if (fix.nFixMode != 3)
            continue;
        (fix.bRmcValid ? statusA : statusV) += 1;
        const bool expected = fix.bRmcValid || machineType == 1;
        EXPECT_EQ(fix.IsValidGpsData(), expected) << "RMC valid " << fix.bRmcValid;
        EXPECT_EQ(CGPSMan::IsValidGpsData(fix), expected);
    }
    EXPECT_GT(statusA, 0);
    EXPECT_GT(statusV, 0);
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineTypeValidityTest, ::testing::Values(1, 2, 3));

// QLocale::system() is read once per process: the Chinese system runs in a child process of
// this same test program with a zh_CN environment.
const char kChildMarker[] = "SONDRIX_ZH_CN_CHILD";

// Without the marker the test is the parent: it starts this one test in a child and judges it by
// exit status and output. With the marker it runs the checks themselves.
TEST(CPDocumentLanguageTest, ChineseSystemKeepsTheLanguageSetting)
{
    if (!qEnvironmentVariableIsSet(kChildMarker)) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // All four are set, as a value left over from the caller's environment could otherwise win
        // over the Chinese one.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.insert(QString::fromLatin1(name), QStringLiteral("zh_CN.UTF-8"));
        env.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CPDocumentLanguageTest."
                                    "ChineseSystemKeepsTheLanguageSetting")});
        ASSERT_TRUE(child.waitForFinished(-1));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // A filter that matches no test also ends with exit code 0, so the summary line has to
        // prove that the one test ran.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("zh_CN"));
    EXPECT_EQ(SystemLanguage::defaultLangId(), SystemLanguage::kChinesePrc);
    PageHarness harness;
    harness.start();
    CPDocument& doc = harness.document();
    doc.GetSettings().SetLanguage(0);
    EXPECT_TRUE(doc.InitLanguage());
    EXPECT_EQ(doc.getLanguageType(), LanguageChinese);
    EXPECT_EQ(doc.GetSettings().GetLanguage(), 0);
    EXPECT_EQ(CPDocument::tr("Target reached!"), QStringLiteral("已到达目标点!"));
    // English chosen on a Chinese system stays English.
    doc.GetSettings().SetLanguage(1);
    EXPECT_TRUE(doc.InitLanguage());
    EXPECT_EQ(doc.getLanguageType(), LanguageEnglish);
    EXPECT_EQ(doc.GetSettings().GetLanguage(), 1);
}

} // namespace

} // namespace CPDocumentReplayTest_cpp
