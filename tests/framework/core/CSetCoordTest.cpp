/*
 * Checks how coordinate slots behave in memory, in app.ini and as raw streamed bytes. Most tests
 * write an app.ini under a temporary device root, load it through CPAppSettings and look at the
 * CSetCoord that comes out. Records are built and taken apart by the codec of the tests, so an
 * error shared by the program's writer and reader still shows. Where whole slots must match, they
 * are streamed and compared as bytes. The tests also pin down the fallbacks: a bad record gives a
 * default slot, while an antenna height out of range is reset alone.
 */
#include "framework/core/CSetCoord.h"

#include "framework/core/CPAppSettings.h"
#include "tests/framework/core/SlotCodec.h"
#include "tests/support/TempDeviceRoot.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace CSetCoordTest_cpp {

namespace {

using sondrix::test::SlotFields;
using sondrix::test::TempDeviceRoot;

// Relative to the device root. Load and Save are given the bare "app.ini" and have to arrive at
// this same file.
const QString kAppIni = QStringLiteral("Program Files/app/app.ini");

// The slot as our writer streams it: equal bytes, equal slots.
QByteArray streamed(const ST_COORSYSPARA& slot)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << slot;
    return bytes;
}

// A stored value is the type's header followed by the payload. Another typeName gives a record
// that is sound except for its type.
QByteArray slotVariant(const SlotFields& fields, const QByteArray& typeName = "ST_COORSYSPARA")
{
    return sondrix::test::userTypeHeader(typeName) + sondrix::test::encodeSlot(fields);
}

// The variants take DATUM0, DATUM1 and so on in list order, so a list shorter than four leaves the
// later keys out. curDatum goes in as plain text.
QByteArray coordGroup(const QList<QByteArray>& variants, const QByteArray& curDatum = "0")
{
    QByteArray ini = "[COORD]\nCurDatum=" + curDatum + "\n";
    for (int n = 0; n < variants.size(); ++n)
        ini += "DATUM" + QByteArray::number(n) + "=" + sondrix::test::iniVariantText(variants[n]) +
               "\n";
    return ini;
}

// Loads an "app.ini" of the given text and returns its coordinate slots.
CSetCoord loadCoord(const TempDeviceRoot& root, const QByteArray& ini)
{
    // The file has to be there before Load, which answers 1 when it finds one and 0 when it does
    // not.
    root.writeFile(kAppIni, ini);
    CPAppSettings settings;
    EXPECT_EQ(settings.Load(QStringLiteral("app.ini")), 1);
    // Returned by value, as the settings that own the slots end with this function.
    return *settings.GetCoordParam();
}

// The slot of "COORD/DATUM<n>" as written in the file, through the test's own decoder.
SlotFields savedSlot(const TempDeviceRoot& root, int n)
{
    const QByteArray raw = sondrix::test::iniRawValue(
        sondrix::test::readFile(root.filePath(kAppIni)), "COORD", "DATUM" + QByteArray::number(n));
    const QByteArray bytes = sondrix::test::iniVariantBytes(raw);
    // Both decoders move offset forward, first past the header and then past the payload. Ending
    // exactly at the size shows that the record has no bytes left over.
    qsizetype offset = 0;
    QByteArray typeName;
    EXPECT_TRUE(sondrix::test::decodeUserTypeHeader(bytes, offset, typeName));
    EXPECT_EQ(typeName, QByteArray("ST_COORSYSPARA"));
    SlotFields fields;
    EXPECT_TRUE(sondrix::test::decodeSlot(bytes, offset, fields));
    EXPECT_EQ(offset, bytes.size());
    return fields;
}

// The file exists but has only a [map] group, so Load succeeds and the slots must still hold their
// defaults. The numbers are compared exactly because no arithmetic lies behind them.
TEST(CSetCoordTest, NoCoordGroupGivesFourDefaultSlots)
{
    TempDeviceRoot root;
    const CSetCoord coord = loadCoord(root, "[map]\nzoom=250\n");
    EXPECT_EQ(coord.GetDatumNo(), 0);
    for (int n = 0; n < coord.getDatumCount(); ++n) {
        const ST_COORSYSPARA& slot = coord.getDatum(n);
        EXPECT_EQ(slot.coordType, CoordGeographic);
        EXPECT_STREQ(slot.ellipsePara.name, "WGS84");
        EXPECT_EQ(slot.ellipsePara.longAxis, 6378137.0);
        EXPECT_EQ(slot.ellipsePara.rate, 298.257223563);
        EXPECT_STREQ(slot.nationProj.name, "Transverse_Mercator");
        EXPECT_EQ(slot.nationProj.falseEasting, 500000.0);
        EXPECT_EQ(slot.nationProj.centralMeridian, 117.0);
        EXPECT_EQ(slot.nationProj.scaleFactor, 1.0);
        EXPECT_EQ(slot.bursaPara.DX, 0.0);
        EXPECT_EQ(slot.bursaPara.K, 0.0);
        EXPECT_TRUE(slot.paraEnable.bursaEnable);
        EXPECT_EQ(slot.fourPara.fourPara4, 1.0);
    }
}

// One object goes through all the steps and keeps its state between them, so their order matters:
// a step moved elsewhere meets other values.
TEST(CSetCoordTest, AccessorEdgeCases)
{
    CSetCoord coord;
    coord.SetPoiFormat(PoiDegreeMinute);
    coord.SetCoordType(CoordGeographic); // the same type still resets the format
    EXPECT_EQ(coord.GetPoiFormat(), PoiDegree);

    // Under the initial base north the angle of 3 has no effect and the current angle is 0.
    // Changing to BaseNorthCorrected1 replaces the 3 by 10. Changing on to BaseNorthCorrected2
    // keeps the 4 set in between and makes it the current angle.
    coord.SetMagAngle(3.0);
    EXPECT_EQ(coord.GetCurAngle(), 0.0);
    coord.SetBaseNorth(BaseNorthCorrected1);
    EXPECT_EQ(coord.GetMagAngle(), 10.0);
    coord.SetMagAngle(4.0);
    coord.SetBaseNorth(BaseNorthCorrected2);
    EXPECT_EQ(coord.GetMagAngle(), 4.0);
    EXPECT_EQ(coord.GetCurAngle(), 4.0);

    // Choosing a known ellipsoid overwrites name, axis and rate. Choosing EllipUser overwrites
    // neither number: the axis stays at the 6378000 just set and the rate at that of CGCS2000.
    coord.SetEllipeType(EllipCGCS2000);
    EXPECT_STREQ(coord.GetEllipsePara().name, "CGCS2000");
    EXPECT_EQ(coord.GetLongAxis(), 6378137.0);
    EXPECT_EQ(coord.GetRate(), 298.257222101);
    coord.SetLongAxis(6378000.0);
    coord.SetEllipeType(EllipUser);
    EXPECT_EQ(coord.GetEllipeType(), EllipUser);
    EXPECT_EQ(coord.GetLongAxis(), 6378000.0);
    EXPECT_EQ(coord.GetRate(), 298.257222101);
    EXPECT_EQ(CSetCoord::GetEllipseList().size(), 3u);

    // Codes outside 0 to 9 answer with Transverse_Mercator. Asking for a projection does not
    // select it: the index is still 7 after the question about 9.
    EXPECT_STREQ(coord.GetNationProj(10).name, "Transverse_Mercator");
    EXPECT_STREQ(coord.GetNationProj(-1).name, "Transverse_Mercator");
    EXPECT_STREQ(coord.GetNationProj(9).name, "User_UTM");
    EXPECT_EQ(coord.GetNationProj(9).scaleFactor, 0.9996);
    EXPECT_EQ(coord.GetNationProjIndex(), 7);
    ASSERT_EQ(CSetCoord::GetProjList().size(), 10u);
    // A projection's type equals its place in the list, so a code can serve as an index.
    for (int code = 0; code < 10; ++code)
        EXPECT_EQ(CSetCoord::GetProjList()[size_t(code)].type, code);

    ST_BURSA_PARA bursa;
    bursa.DX = 15.8;
    // Slot numbers 4 and -1 lie just outside the range on either side. Both writes must be dropped
    // and not land in some other slot.
    coord.SetBursaPara(bursa, 4);
    coord.SetBursaPara(bursa, -1);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(coord.getDatum(n).bursaPara.DX, 0.0);
    coord.SetBursaPara(bursa, 2);
    EXPECT_EQ(coord.getDatum(2).bursaPara.DX, 15.8);

    ST_COORSYSPARA slot = coord.getDatum(0);
    copyName(slot.name, kCoordNameChars, "Mine");
    // Reading an outside number falls back to slot 0, but writing one must not. The name of slot
    // 0, still empty below, shows that "Mine" did not end up there.
    coord.ModifyCoordPorject(4, slot);
    EXPECT_STREQ(coord.getDatum(7).name, ""); // slot 0 for numbers outside 0 to 3
    coord.ModifyCoordPorject(3, slot);
    EXPECT_STREQ(coord.getDatum(3).name, "Mine");
}

// With no file Load answers 0 and writes one with the defaults itself: the record is read back
// here without a call of Save.
TEST(CSetCoordTest, DefaultSlotIsStoredInTheLayoutOfTheTable)
{
    TempDeviceRoot root;
    CPAppSettings settings;
    ASSERT_EQ(settings.Load(QStringLiteral("app.ini")), 0);
    const QByteArray bytes = sondrix::test::iniVariantBytes(sondrix::test::iniRawValue(
        sondrix::test::readFile(root.filePath(kAppIni)), "COORD", "DATUM0"));
    const QByteArray header = sondrix::test::userTypeHeader("ST_COORSYSPARA");
    // The fixed offset below counts from the end of the header, so a wrong header stops the test
    // here.
    ASSERT_TRUE(bytes.startsWith(header));
    // The empty name (length 1, its zero byte), then the coordinate type 0.
    EXPECT_EQ(bytes.mid(header.size(), 9).toHex(), QByteArray("000000010000000000"));

    const SlotFields saved = savedSlot(root, 0);
    // Encoding both sides compares all the encoded fields at once, against the defaults that the
    // test's codec holds for itself.
    EXPECT_EQ(sondrix::test::encodeSlot(saved), sondrix::test::encodeSlot(SlotFields()));
}

// The fields get values unlike the defaults, so that one left unread or read into its neighbour's
// place shows.
TEST(CSetCoordTest, SlotEncodedByHandLoads)
{
    SlotFields fields;
    fields.name = "Beijing local";
    fields.coordType = 1;
    fields.poiFormat = 2;
    fields.baseNorth = 2;
    fields.magAngle = -3.5;
    fields.ellipseName = "BJ54";
    fields.ellipseType = 1;
    fields.longAxis = 6378245.0;
    fields.rate = 298.3;
    fields.projType = 8;
    // The projection's numbers travel as an array, and the one at index 9 arrives as the zone.
    fields.proj[9] = 50.0;
    fields.projName = "Universal_Transverse_Mercator";
    // Seven different values, so that two swapped ones are noticed. Index 1 arrives as DY, 5 as RZ
    // and 6 as K.
    const double bursa[7] = {15.8, -154.4, -82.3, 0.1, -0.2, 0.3, 1.5};
    std::copy(std::begin(bursa), std::end(bursa), fields.bursa);
    fields.four[3] = 7.0; // fourPara3 travels last
    // The array counts from 0 and the members from 1: index 5 is heightPara6.
    fields.height[5] = 6.0;
    fields.heightEnable = true;
    fields.elevationType = 1;
    fields.txHeight = 1.8;

    TempDeviceRoot root;
    // The third variant becomes DATUM2, which CurDatum also selects. No DATUM3 is written.
    const CSetCoord coord = loadCoord(
        root,
        coordGroup({slotVariant(SlotFields()), slotVariant(SlotFields()), slotVariant(fields)},
                   "2"));
    EXPECT_EQ(coord.GetDatumNo(), 2);
    const ST_COORSYSPARA& slot = coord.getDatum(2);
    EXPECT_STREQ(slot.name, "Beijing local");
    EXPECT_EQ(slot.coordType, CoordPlane);
    EXPECT_EQ(slot.poiFormat, PoiDegreeMinuteSecond);
    EXPECT_EQ(slot.baseNorth, BaseNorthCorrected2);
    EXPECT_EQ(slot.magAngle, -3.5);
    EXPECT_STREQ(slot.ellipsePara.name, "BJ54");
    EXPECT_EQ(slot.ellipsePara.type, EllipBJ54);
    EXPECT_EQ(slot.ellipsePara.rate, 298.3);
    EXPECT_EQ(slot.nationProj.type, ProjUTM);
    EXPECT_EQ(slot.nationProj.zone, 50.0);
    EXPECT_STREQ(slot.nationProj.name, "Universal_Transverse_Mercator");
    EXPECT_EQ(slot.bursaPara.DY, -154.4);
    EXPECT_EQ(slot.bursaPara.RZ, 0.3);
    EXPECT_EQ(slot.bursaPara.K, 1.5);
    EXPECT_EQ(slot.fourPara.fourPara3, 7.0);
    // Still the default 1. Had the last two of the four been read in the order of their names, the
    // 7 would be here.
    EXPECT_EQ(slot.fourPara.fourPara4, 1.0);
    EXPECT_EQ(slot.heightPara.heightPara6, 6.0);
    EXPECT_TRUE(slot.paraEnable.heightEnable);
    EXPECT_TRUE(slot.paraEnable.bursaEnable);
    EXPECT_EQ(slot.elevationType, ElevationEllipsoid);
    EXPECT_EQ(slot.txHeight, 1.8);
    // The slots around it keep the defaults, slot 3 had no key.
    EXPECT_EQ(streamed(coord.getDatum(3)), streamed(defaultCoordSystem()));
}

// Each case changes a default slot, saves it, looks at the raw record, and loads the text again.
// Having both saved and read shows on which side a limit works: a height of 150 is saved as it is
// and becomes 0 only on loading.
TEST(CSetCoordTest, StoredValueEdgeCases)
{
    // Longer than the 32 characters a loaded name can have. The lambdas below hold it by
    // reference, so it must outlive the table.
    const QByteArray forty(40, 'n');
    struct Case
    {
        const char* name;
        std::function<void(ST_COORSYSPARA&)> change; // applied to slot 1 before saving
        // The text put after "CurDatum=" in the saved file before it is loaded again.
        QByteArray curDatum;
        std::function<void(const SlotFields& saved, const CSetCoord& read)> check;
    };
    const Case cases[] = {
        {"user ellipsoid",
         [](ST_COORSYSPARA& s) {
             s.ellipsePara.type = EllipUser;
             s.ellipsePara.longAxis = 6378000.5;
             s.ellipsePara.rate = 299.25;
         },
         "1",
         [](const SlotFields&, const CSetCoord& c) {
             EXPECT_EQ(c.GetEllipeType(), EllipUser);
             EXPECT_EQ(c.GetLongAxis(), 6378000.5);
             EXPECT_EQ(c.GetRate(), 299.25);
         }},
        {"ellipsoid type 9",
         [](ST_COORSYSPARA& s) {
             // A type the reader does not accept. It is saved as 9 and loaded as WGS84, but the
             // axis and rate of the record are kept and not replaced by those of WGS84.
             s.ellipsePara.type = static_cast<enumEllipType>(9);
             s.ellipsePara.longAxis = 6378000.5;
             s.ellipsePara.rate = 299.25;
         },
         "1",
         [](const SlotFields& saved, const CSetCoord& c) {
             EXPECT_EQ(saved.ellipseType, 9);
             EXPECT_EQ(c.GetEllipeType(), EllipWGS84);
             EXPECT_EQ(c.GetLongAxis(), 6378000.5);
             EXPECT_EQ(c.GetRate(), 299.25);
         }},
        {"antenna 100 m", [](ST_COORSYSPARA& s) { s.txHeight = 100.0; }, "1",
         [](const SlotFields&, const CSetCoord& c) { EXPECT_EQ(c.GetTxHeight(), 100.0); }},
        {"antenna 150 m", [](ST_COORSYSPARA& s) { s.txHeight = 150.0; }, "1",
         [](const SlotFields& saved, const CSetCoord& c) {
             EXPECT_EQ(saved.txHeight, 150.0);
             EXPECT_EQ(c.GetTxHeight(), 0.0);
         }},
        {"antenna -1 m", [](ST_COORSYSPARA& s) { s.txHeight = -1.0; }, "1",
         [](const SlotFields&, const CSetCoord& c) { EXPECT_EQ(c.GetTxHeight(), 0.0); }},
        {"names of 40 characters",
         [&](ST_COORSYSPARA& s) {
             copyName(s.name, kCoordNameChars, forty.constData());
             copyName(s.nationProj.name, kProjectionNameChars, forty.constData());
         },
         "1",
         [&](const SlotFields& saved, const CSetCoord& c) {
             EXPECT_EQ(saved.name, forty.left(32)); // the record holds 32
             EXPECT_EQ(saved.projName, forty);      // saved whole
             EXPECT_EQ(QByteArray(c.getDatum(1).name), forty.left(32));
             EXPECT_EQ(QByteArray(c.GetNationProj().name), forty.left(32));
         }},
        {"current slot 7", [](ST_COORSYSPARA&) {}, "7",
         [](const SlotFields&, const CSetCoord& c) { EXPECT_EQ(c.GetDatumNo(), 0); }},
        {"current slot 3", [](ST_COORSYSPARA&) {}, "3",
         [](const SlotFields&, const CSetCoord& c) { EXPECT_EQ(c.GetDatumNo(), 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDeviceRoot saving;
        {
            // The settings live only in this block, so they are gone before the file is read back.
            CPAppSettings settings;
            ST_COORSYSPARA slot = defaultCoordSystem();
            c.change(slot);
            settings.GetCoordParam()->ModifyCoordPorject(1, slot);
            // The getters without a slot number answer for the current slot, so the changed slot
            // has to be the current one. This also puts the "CurDatum=1" into the file that the
            // replacement below looks for.
            settings.GetCoordParam()->SetDatumNo(1);
            settings.Save(QStringLiteral("app.ini"));
        }
        const SlotFields saved = savedSlot(saving, 1);
        // Read from a copy at another path: QSettings would answer a file it wrote itself from
        // its cache, not from the bytes.
        QByteArray text = sondrix::test::readFile(saving.filePath(kAppIni));
        text.replace("CurDatum=1\n", "CurDatum=" + c.curDatum + "\n");
        TempDeviceRoot reading;
        const CSetCoord coord = loadCoord(reading, text);
        // The cases with another number check the resulting slot themselves: 7 falls back to 0 and
        // 3 is taken.
        if (c.curDatum == "1") {
            EXPECT_EQ(coord.GetDatumNo(), 1);
        }
        c.check(saved, coord);
    }
}

// A bad record must give a complete default slot, without the fields decoded before the error, and
// must not disturb the good records on either side of it.
TEST(CSetCoordTest, MalformedSlotsKeepTheDefaults)
{
    SlotFields custom;
    custom.name = "kept";
    custom.txHeight = 2.0;
    const QByteArray good = slotVariant(custom);
    const QByteArray header = sondrix::test::userTypeHeader("ST_COORSYSPARA");
    const QByteArray payload = sondrix::test::encodeSlot(custom);

    QByteArray hugeLength = header + payload;
    // The payload opens with the length of the slot's name, so these four bytes claim the largest
    // 32-bit length.
    hugeLength.replace(header.size(), 4, QByteArray("\xff\xff\xff\xff", 4));
    QByteArray hugeEllipseName = header + payload;
    // The ellipsoid name's length is 29 bytes into the payload: 4 for the length of "kept", 5 for
    // its characters and zero, three enums of 4 and the angle of 8. Another name in custom moves
    // it. The new length is positive even as a signed number, unlike 0xFFFFFFFF.
    hugeEllipseName.replace(header.size() + 5 + 4 + 4 + 4 + 4 + 8, 4,
                            QByteArray("\x7f\xff\xff\xf0", 4));
    QByteArray noZero = header + payload;
    noZero[header.size() + 4 + 4] = 'x'; // the name's ending zero
    QByteArray lengthPastEnd = header + payload;
    // 4096, a modest length that only a comparison with the bytes left can refuse.
    lengthPastEnd.replace(header.size(), 4, QByteArray("\x00\x00\x10\x00", 4));

    struct Case
    {
        const char* name;
        QByteArray variant;
    };
    // The cut after 6 bytes leaves the name's length and two of its five bytes. The type name in
    // the table has length 4 and the four letters "ST_C", so no room for a zero. Its literal needs
    // the explicit size 12, as it begins with a zero byte.
    const Case cases[] = {
        {"truncated payload", (header + payload).left(header.size() + payload.size() - 3)},
        {"truncated in a name", (header + payload).left(header.size() + 6)},
        {"length 0xFFFFFFFF", hugeLength},
        {"huge ellipsoid name", hugeEllipseName},
        {"length past the end", lengthPastEnd},
        {"name without its zero", noZero},
        {"wrong type name", slotVariant(custom, "ST_COORSYSPARB")},
        {"type name without its zero", QByteArray("\0\0\0\x7f\0\0\0\x04ST_C", 12) + payload},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDeviceRoot root;
        // CurDatum points at the bad slot on purpose: the selection stays at 1 even though that
        // slot falls back to the defaults.
        const CSetCoord coord = loadCoord(root, coordGroup({good, c.variant, good}, "1"));
        EXPECT_EQ(coord.GetDatumNo(), 1);
        EXPECT_EQ(streamed(coord.getDatum(1)), streamed(defaultCoordSystem()));
        EXPECT_STREQ(coord.getDatum(0).name, "kept");
        EXPECT_STREQ(coord.getDatum(2).name, "kept");
    }

    // Not a number is out of range like any other antenna height.
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // Comparisons with NaN are false, so a check for "below 0 or above 100" would let it pass.
        // Only the height is reset, and the name shows that the rest of the record was kept.
        SlotFields fields = custom;
        fields.txHeight = bad;
        TempDeviceRoot root;
        const CSetCoord coord = loadCoord(root, coordGroup({slotVariant(fields)}));
        EXPECT_STREQ(coord.getDatum(0).name, "kept");
        EXPECT_EQ(coord.getDatum(0).txHeight, 0.0);
    }
}

TEST(CSetCoordTest, ControlPointConfigStream)
{
    // A custom type is found by its name only once it is registered, so this object has to come
    // before the lookups.
    CSetCoord registersTheTypes;
    EXPECT_TRUE(QMetaType::fromName("ST_COORSYSPARA").isValid());
    EXPECT_TRUE(QMetaType::fromName("CTRLPT_CONFIG").isValid());

    CTRLPT_CONFIG config;
    EXPECT_TRUE(config.flag1 && config.flag2 && config.flag3);
    // One character more than fits beside the ending zero: the final 9 is dropped, and 15
    // characters are read back below.
    copyName(config.name, kCtrlPtNameChars, "point-0123456789"); // 16 characters
    config.value1 = 1.5;
    config.value6 = 6.5;
    config.value7 = 7.5; // not streamed
    config.flag2 = false;

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << config;
    }
    // 71 bytes: the name's length, its 15 characters with the zero, six doubles, and three flags
    // of one byte.
    EXPECT_EQ(bytes.size(), 4 + 16 + 6 * 8 + 3);
    QDataStream in(bytes);
    CTRLPT_CONFIG read;
    in >> read;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_STREQ(read.name, "point-012345678");
    EXPECT_EQ(read.value1, 1.5);
    EXPECT_EQ(read.value6, 6.5);
    // A freshly made config has 0 here, and reading leaves it alone.
    EXPECT_EQ(read.value7, 0.0);
    EXPECT_TRUE(read.flag1);
    EXPECT_FALSE(read.flag2);

    // 30 bytes hold the whole name (20), the first double (8) and 2 bytes of the second. The name
    // was readable, yet the failed read must leave it empty, neither "old" nor the one from the
    // stream.
    QDataStream truncated(bytes.left(30));
    CTRLPT_CONFIG bad;
    copyName(bad.name, kCtrlPtNameChars, "old");
    truncated >> bad;
    EXPECT_NE(truncated.status(), QDataStream::Ok);
    EXPECT_STREQ(bad.name, "");
}

} // namespace

} // namespace CSetCoordTest_cpp
