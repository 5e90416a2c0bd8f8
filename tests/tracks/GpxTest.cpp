/*
 * Checks the GPX writer and reader in CGPXTransmit, and CTrack's saving and loading through files.
 * Most tests build a TckInfo whose pPtList points at a separate list of points, write or read a
 * document through it, and compare the values with the input or with what xmllint and gpsbabel
 * make of the file. The list has to be set before points are read or written and must outlive the
 * TckInfo's use. Documents are read both from files and straight from bytes, in whole or only the
 * head or first segment. Times are seconds since 1970 in UTC, and a time or height of 0 stands for
 * an absent one.
 */
#include "tests/support/ClockBracket.h"
#include "tests/support/ImpossibleCoordinates.h"
#include "tests/tracks/HarnexTestSupport.h"
#include "tracks/GPXTransmit.h"
#include "tracks/Track.h"
#include "tracks/TrackHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace GpxTest_cpp {

using namespace sondrix::test;

namespace {

// The file methods take UTF-16 paths, and QString already holds UTF-16, so nothing is lost on the
// way.
std::u16string wide(const QString& path)
{
    return path.toStdU16String();
}

// The returned head points into the caller's list, so that list must stay alive and in place for
// as long as the head is used.
TckInfo sampleHead(TckPtList& points)
{
    // The second point has height 0 and the third has time 0, two values the writer leaves out, so
    // a round trip also proves that absent values come back as 0. The third point covers negative
    // coordinates and a negative height.
    points = {makePoint(30.123456, 120.654321, 1406195937, 12.5),
              makePoint(30.123556, 120.654421, 1406195940, 0.0),
              makePoint(-33.9, -151.25, 0, -11.0), makePoint(30.2, 120.7, 1406196000, 101.25)};
    TckInfo info;
    std::strcpy(info.szName, "Walk \xD6\xD0"); // "Walk" and a GB2312 character
    info.iCount = static_cast<int32_t>(points.size());
    info.ulColor = 255;
    info.bVisible = true;
    // Length and area are set by hand and not worked out from the points, so getting them back
    // shows that they came from the file.
    info.dLength = 1234.5678;
    info.dArea = 98765.4321;
    info.lStartTime = 1406195937;
    info.lEndTime = 1406196000;
    info.pPtList = &points;
    return info;
}

// Leaves the points in the caller's list for later comparison. The write is checked with EXPECT
// because gtest's ASSERT macros return without a value and cannot be used in a function that
// returns one.
QString writeSample(const QString& folder, TckPtList& points)
{
    const QString path = folder + "/sample.gpx";
    TckInfo info = sampleHead(points);
    GpxMetadata metadata;
    std::strcpy(metadata.name, "track2014-07-24T09:58:57Z");
    std::strcpy(metadata.time, "2014-07-24T09:58:57Z");
    CGPXTransmit transmit;
    transmit.SetMetadata(metadata);
    // The transmit is given the address of the head, so info and points have to live until the
    // write is done.
    transmit.SetTrkInfo(&info);
    EXPECT_TRUE(transmit.WriteTrkFile(wide(path)));
    return path;
}

// Reads from memory with no file name involved. The points go to the list that info.pPtList names,
// so callers set it first.
bool readWhole(const QByteArray& bytes, TckInfo& info)
{
    CGPXTransmit transmit;
    return transmit.ReadTrkData(bytes, &info, CGPXTransmit::ReadPart::WholeTrack);
}

// Three points in two segments: one with height and time, one with an empty time element and no
// height, and one with neither. That is enough to tell a whole read (3 points) from a first
// segment read (2 points), and an absent value from one carried over from the point before.
const char kTwoSegments[] =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.0\"><trk><name>two</name>"
    "<trkseg><trkpt lat=\"1\" lon=\"2\"><ele>12</ele><time>2014-07-24T09:58:57Z</time></trkpt>"
    "<trkpt lat=\"1.5\" lon=\"2.5\"><time/></trkpt></trkseg>"
    "<trkseg><trkpt lat=\"3\" lon=\"4\"/></trkseg></trk></gpx>\n";

} // namespace

TEST(Gpx, WrittenFileIsValidGpx10WithBom)
{
    QTemporaryDir dir;
    TckPtList points;
    const QString path = writeSample(dir.path(), points);
    const QByteArray bytes = readFile(path);
    // The byte order mark EF BB BF does not show in printed text, so a failure prints the first
    // eight bytes in hex.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" "
                                 "standalone=\"yes\"?>"))
        << bytes.left(8).toHex().toStdString();
    EXPECT_TRUE(bytes.contains("\t\t<trkseg>"));

    // GPX 1.0 takes foreign elements only strictly, that is with a schema for their namespace.
    // The track's own values (colour, visibility, statistics) sit in their own namespace without
    // a published schema, so that one element is what the validator rejects; the rest of the
    // file is valid GPX 1.0.
    SONDRIX_FIND_TOOL(xmllint, "xmllint");
    const QString schema = testDataPath("schemas/gpx10.xsd");
    // The schema check is expected to fail here, so the test asks only that the tool ran and then
    // looks at what it reported.
    const ToolResult whole = runTool(xmllint, {"--noout", "--schema", schema, path});
    ASSERT_TRUE(whole.ran);
    const QList<QByteArray> errors = whole.err.trimmed().split('\n');
    ASSERT_EQ(errors.size(), 2) << whole.err.toStdString(); // the error and "fails to validate"
    EXPECT_TRUE(errors[0].contains("{urn:sondrix:track:1}extensions")) << whole.err.toStdString();
    EXPECT_TRUE(errors[0].contains("strict wildcard"));

    // Cuts the extensions element out as whole lines: from the two tabs before its opening tag to
    // the line end after its closing tag. The 14 bytes of the closing tag with its newline are
    // added because indexOf gives the start of the match.
    QByteArray stripped = bytes;
    const qsizetype from = stripped.indexOf("\t\t<extensions");
    const qsizetype to = stripped.indexOf("</extensions>") + int(std::strlen("</extensions>\n"));
    // indexOf gives -1 when the element is missing, and removing from there would spoil the rest
    // of the check.
    ASSERT_GT(from, 0);
    stripped.remove(from, to - from);
    const QString strippedPath = dir.filePath("stripped.gpx");
    QFile out(strippedPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(stripped);
    // Closing flushes the bytes to disk before xmllint, a separate process, opens the file.
    out.close();
    const ToolResult check = runTool(xmllint, {"--noout", "--schema", schema, strippedPath});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
}

TEST(Gpx, GpsbabelReadsTheSameCoordinatesAndTimes)
{
    SONDRIX_FIND_TOOL(gpsbabel, "gpsbabel");
    QTemporaryDir dir;
    TckPtList points;
    const QString path = writeSample(dir.path(), points);
    // Writes the track points as a table to standard output. With utc=0 the times come out in UTC
    // and not in the machine's time zone, which the comparison with FormatGpxTime relies on.
    const ToolResult tool =
        runTool(gpsbabel, {"-t", "-i", "gpx", "-f", path, "-o", "unicsv,utc=0", "-F", "-"});
    ASSERT_TRUE(tool.ran);
    ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
    QList<QByteArray> lines = tool.out.trimmed().split('\n');
    // One header line and one row for each point: 5 lines for the 4 sample points.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(points.size()) + 1);
    const QList<QByteArray> header = lines.takeFirst().trimmed().split(',');
    // Columns are looked up by their header name, so the test does not depend on their order.
    const auto column = [&](const char* name) { return header.indexOf(QByteArray(name)); };
    ASSERT_GE(column("Latitude"), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QList<QByteArray> f = lines[static_cast<qsizetype>(i)].trimmed().split(',');
        // 5e-7 degrees is half a step of the sixth decimal place, the room that rounding to six
        // decimals needs.
        EXPECT_NEAR(f[column("Latitude")].toDouble(), points[i].dLat, 5e-7);
        EXPECT_NEAR(f[column("Longitude")].toDouble(), points[i].dLon, 5e-7);
        // The third sample point has no time in the file, so there is nothing to compare for it.
        if (points[i].lTime != 0) {
            const std::string t = FormatGpxTime(points[i].lTime);
            // The table writes dates with slashes. 2014/07/24 becomes 2014-07-24, and with the T,
            // the time and the Z it reads 2014-07-24T09:58:57Z, the form FormatGpxTime gives for
            // 1406195937.
            const QByteArray date = QByteArray(f[column("Date")]).replace('/', '-');
            EXPECT_EQ(date.toStdString() + "T" + f[column("Time")].toStdString() + "Z", t);
        }
    }
}

TEST(Gpx, RoundTripKeepsHeadAndPoints)
{
    QTemporaryDir dir;
    TckPtList points;
    const QString path = writeSample(dir.path(), points);
    TckPtList read;
    TckInfo info;
    info.pPtList = &read;
    CGPXTransmit transmit;
    ASSERT_TRUE(transmit.ReadTrkFile(wide(path), &info));
    // The name is held in GB2312 bytes while the file is UTF-8, so equal bytes here mean that both
    // conversions, out and back, agree.
    EXPECT_STREQ(info.szName, "Walk \xD6\xD0");
    EXPECT_EQ(info.iCount, 4);
    EXPECT_EQ(info.ulColor, 255u);
    EXPECT_TRUE(info.bVisible);
    EXPECT_NEAR(info.dLength, 1234.5678, 1234.5678 * 1e-7); // 4-byte float precision
    EXPECT_NEAR(info.dArea, 98765.4321, 98765.4321 * 1e-7);
    EXPECT_EQ(info.lStartTime, 1406195937);
    EXPECT_EQ(info.lEndTime, 1406196000);
    ASSERT_EQ(read.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(read[i].dLat, points[i].dLat, 5e-7);
        EXPECT_NEAR(read[i].dLon, points[i].dLon, 5e-7);
        // The tolerance grows with the height, as a float's rounding does. For the point of height
        // 0 it is 0, so the omitted element must read back as exactly 0.
        EXPECT_NEAR(read[i].dEle, points[i].dEle, std::abs(points[i].dEle) * 1e-7);
        EXPECT_EQ(read[i].lTime, points[i].lTime);
        EXPECT_EQ(read[i].dSpeed, 0.0);
    }
}

TEST(Gpx, OmitsEmptyValues)
{
    // Time, height and the remaining head fields are all left unset or 0, so none of their
    // elements may be written.
    TckPtList points{makePoint(1, 2, 0, 0.0)};
    TckInfo info;
    info.pPtList = &points;
    CGPXTransmit transmit;
    transmit.SetTrkInfo(&info);
    std::string text;
    ASSERT_TRUE(transmit.BuildTrkDocument(text));
    // The bounds element carries attributes, so it is searched for without the closing bracket.
    for (const char* absent :
         {"<number>", "<length>", "<area>", "<ele>", "<time>", "<name>", "<starttime>", "<bounds"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // A colour of 0 is a real value and is written, unlike a length or height of 0.
    EXPECT_NE(text.find("<color>0</color>"), std::string::npos);

    // Only info is changed and SetTrkInfo is not called again, so the writer has to follow the
    // pointer at the time it builds. A track without points still gets its empty segment element.
    TckPtList none;
    info.pPtList = &none;
    ASSERT_TRUE(transmit.BuildTrkDocument(text));
    EXPECT_NE(text.find("<trkseg/>"), std::string::npos);
}

TEST(Gpx, NameChecks)
{
    QTemporaryDir dir;
    // The content is the same valid document for all the names, so a different result can only
    // come from the name.
    const QByteArray body(kTwoSegments);
    struct Case
    {
        const char* name;
        // Expected results of the three ways to read a file. The extension must be gpx in either
        // case. A bare .gpx, with nothing before the dot, is taken by the whole read but refused
        // by the two partial ones.
        bool whole, head, points;
    } cases[] = {
        {"walk.gpx", true, true, true},    {"walk.GPX", true, true, true},
        {"walk.xml", false, false, false}, {"walk", false, false, false},
        {".gpx", true, false, false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        TckPtList list;
        TckInfo info;
        info.pPtList = &list;
        // A separate transmit for each call keeps the result of one read from influencing the
        // next.
        CGPXTransmit t1, t2, t3;
        EXPECT_EQ(t1.ReadTrkFile(wide(path), &info), c.whole) << c.name;
        EXPECT_EQ(t2.ReadTrkHead(wide(path), &info), c.head) << c.name;
        EXPECT_EQ(t3.ReadTrkPoints(wide(path), &info), c.points) << c.name;
        QFile::remove(path);
    }
}

TEST(Gpx, SegmentsAndAbsentValues)
{
    TckPtList all;
    TckInfo info;
    info.pPtList = &all;
    ASSERT_TRUE(readWhole(kTwoSegments, info));
    EXPECT_STREQ(info.szName, "two");
    // A whole read joins the segments into one list: two points from the first and one from the
    // second.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].dEle, 12.0);
    EXPECT_EQ(all[0].lTime, 1406195937);
    // No elevation and an empty time are absent, not inherited and not "now".
    EXPECT_EQ(all[1].dEle, 0.0);
    EXPECT_EQ(all[1].lTime, 0);
    // The third point comes from the second segment.
    EXPECT_EQ(all[2].dLat, 3.0);

    TckPtList first;
    TckInfo firstInfo;
    firstInfo.pPtList = &first;
    CGPXTransmit transmit;
    ASSERT_TRUE(
        transmit.ReadTrkData(kTwoSegments, &firstInfo, CGPXTransmit::ReadPart::FirstSegment));
    // Reading stops short of the second segment, so its point is not in the list.
    EXPECT_EQ(first.size(), 2u);
    EXPECT_STREQ(firstInfo.szName, ""); // no head values
}

// The track's own values are also understood when they stand directly under trk and not inside an
// extensions element.
TEST(Gpx, ExtensionValuesDirectlyUnderTrack)
{
    const char text[] = "<gpx><trk><color>65280</color><visible>7</visible><length>5.5</length>"
                        "<starttime>2014-07-24T09:58:57Z</starttime>"
                        "<trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk></gpx>";
    // The test gives no point list, as a read of the head alone must manage without one.
    TckInfo info;
    CGPXTransmit transmit;
    ASSERT_TRUE(transmit.ReadTrkData(text, &info, CGPXTransmit::ReadPart::HeadOnly));
    EXPECT_EQ(info.ulColor, 65280u);
    // The text says 7: any value but 0 counts as visible here, not just 1.
    EXPECT_TRUE(info.bVisible);
    EXPECT_EQ(info.dLength, 5.5);
    EXPECT_EQ(info.lStartTime, 1406195937);
}

TEST(Gpx, LineEndsAndUtf16AreReadInMemory)
{
    // The declaration says UTF-16, yet the first two inputs made from this text are UTF-8. The
    // reader therefore has to go by the bytes and not by what the declaration claims.
    const QString body = QString::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n\n<gpx version=\"1.0\">\n<trk>\n"
        "<name>\xE4\xB8\xAD\xE6\x96\x87</name>\n\n<trkseg>\n<trkpt lat=\"30.5\" lon=\"120.25\">"
        "<time>2014-07-24T09:58:57Z</time></trkpt>\n</trkseg>\n</trk>\n</gpx>\n");
    QByteArray lf = body.toUtf8();
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    // The two byte order marks: FF FE announces the low byte first, FE FF the high byte first.
    QByteArray little("\xFF\xFE", 2);
    QByteArray big("\xFE\xFF", 2);
    const QString wideBody = QString(body).replace("\n", "\r\n");
    for (const QChar c : wideBody) {
        // Splits each UTF-16 unit by hand, so the result does not depend on the machine's byte
        // order. U+4E2D becomes 2D 4E in the little variant and 4E 2D in the big one.
        little.append(static_cast<char>(c.unicode() & 0xFF))
            .append(static_cast<char>(c.unicode() >> 8));
        big.append(static_cast<char>(c.unicode() >> 8))
            .append(static_cast<char>(c.unicode() & 0xFF));
    }
    HarnexRoot root;
    QTemporaryDir dir;
    for (const QByteArray& bytes : {lf, crlf, little, big}) {
        const QString path = dir.filePath("in.gpx");
        QFile f(path);
        // The same path is used for all four inputs, so the earlier content must be cut off first.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        TckPtList points;
        TckInfo info;
        info.pPtList = &points;
        CGPXTransmit transmit;
        ASSERT_TRUE(transmit.ReadTrkFile(wide(path), &info));
        // The two characters of the name in GB2312, whichever encoding the file had.
        EXPECT_STREQ(info.szName, "\xD6\xD0\xCE\xC4");
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].dLat, 30.5);
        EXPECT_EQ(points[0].lTime, 1406195937);
        EXPECT_EQ(readFile(path), bytes); // the input is never rewritten
        // The input is still the only file in its folder, so no converted copy or temporary file
        // was left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
    // Nothing was written to the device root either.
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A track far longer than the pieces the reader takes at a time, in UTF-8 and in UTF-16, from a
// file and from memory: every point arrives, whatever piece boundary it straddles.
TEST(Gpx, LongTrackIsReadWholeAcrossPieceBoundaries)
{
    TckPtList points;
    // Heights run from 0 to 9 in steps of 1.5 (i = 6 gives 9, i = 7 gives 0 again). Every seventh
    // point is therefore written without a height and is shorter, which shifts where the following
    // points fall against the piece boundaries.
    for (int i = 0; i < 5500; ++i)
        points.push_back(makePoint(30 + i * 1e-5, 120 - i * 1e-5, 1406195937 + i, i % 7 * 1.5));
    TckInfo info;
    // The ampersand and the angle brackets must be escaped in XML, and the GB2312 character must
    // be converted, so the name tests both in one go.
    std::strcpy(info.szName, "long & <odd> \xD6\xD0");
    info.pPtList = &points;
    QTemporaryDir dir;
    const QString path = dir.filePath("long.gpx");
    CGPXTransmit writer;
    writer.SetTrkInfo(&info);
    ASSERT_TRUE(writer.WriteTrkFile(wide(path)));
    const QByteArray utf8 = readFile(path);
    ASSERT_GT(utf8.size(), 2 * 256 * 1024); // many pieces in UTF-8 and in UTF-16
    // The mark U+FEFF is taken out because the UTF-16 copy gets its own mark in front, and a
    // second one would become part of the text.
    const QString text = QString::fromUtf8(utf8).remove(QChar(0xFEFF));
    QByteArray utf16("\xFF\xFE", 2);
    // size() counts 16-bit units, hence twice as many bytes. The units are copied in the machine's
    // own order, which agrees with the FF FE mark on a little-endian machine.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);

    for (const QByteArray& bytes : {utf8, utf16}) {
        TckPtList fromMemory;
        TckInfo memoryInfo;
        memoryInfo.pPtList = &fromMemory;
        ASSERT_TRUE(readWhole(bytes, memoryInfo));
        EXPECT_STREQ(memoryInfo.szName, info.szName);
        ASSERT_EQ(fromMemory.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            ASSERT_NEAR(fromMemory[i].dLat, points[i].dLat, 5e-7) << i;
            ASSERT_NEAR(fromMemory[i].dLon, points[i].dLon, 5e-7) << i;
            ASSERT_NEAR(fromMemory[i].dEle, points[i].dEle, 1e-6) << i;
            ASSERT_EQ(fromMemory[i].lTime, points[i].lTime) << i;
        }
    }
    TckPtList fromFile;
    TckInfo fileInfo;
    fileInfo.pPtList = &fromFile;
    CGPXTransmit reader;
    ASSERT_TRUE(reader.ReadTrkFile(wide(path), &fileInfo));
    // The same bytes were compared point by point above, so for the path through the file the
    // count is enough.
    EXPECT_EQ(fromFile.size(), points.size());
}

// A document that breaks off or turns bad after many points hands over nothing.
TEST(Gpx, BadTailKeepsTheCallersTrackAsItWas)
{
    TckPtList points;
    for (int i = 0; i < 3000; ++i)
        points.push_back(makePoint(30, 120, 1406195937 + i, 1.0));
    TckInfo info;
    std::strcpy(info.szName, "kept");
    info.pPtList = &points;
    CGPXTransmit writer;
    writer.SetTrkInfo(&info);
    std::string text;
    ASSERT_TRUE(writer.BuildTrkDocument(text));
    const QByteArray whole = QByteArray::fromStdString(text);
    // The last 40 bytes include the closing gpx tag, so the document ends while elements are still
    // open.
    const QByteArray cut = whole.left(whole.size() - 40);
    QByteArray broken = whole;
    // Spoils the closing tag of the last point. 8 is the length of the tag, and the replacement is
    // just as long, so nearly 3000 good points come before the one error.
    broken.replace(broken.lastIndexOf("</trkpt>"), 8, "</trkpx>");
    for (const QByteArray& bytes : {cut, broken}) {
        // The list and the name start with values of their own, so a reader that cleared them or
        // filled them in as it went along would be noticed.
        TckPtList read{makePoint(1, 2, 3, 4)};
        TckInfo readInfo;
        std::strcpy(readInfo.szName, "mine");
        readInfo.pPtList = &read;
        EXPECT_FALSE(readWhole(bytes, readInfo));
        EXPECT_STREQ(readInfo.szName, "mine");
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].dLat, 1.0);
    }
}

TEST(Gpx, ReadsEveryFileOfOtherProgramsWithoutTouchingThem)
{
    HarnexRoot root;
    const QString folder = testDataPath("gpx");
    const auto before = hashTree(folder);
    // With an empty folder the loop below would check nothing and the test would pass for no
    // reason.
    ASSERT_FALSE(before.isEmpty());
    std::size_t tracks = 0;
    for (const QString& name : before.keys()) {
        TckPtList points;
        TckInfo info;
        info.pPtList = &points;
        CGPXTransmit transmit;
        EXPECT_TRUE(transmit.ReadTrkFile(wide(folder + "/" + name), &info)) << name.toStdString();
        // Despite its name this adds up points. The total shows that the files were really read
        // and not just accepted as empty.
        tracks += points.size();
    }
    EXPECT_GT(tracks, 100u);
    // Comparing hashes of the whole folder also catches a file that was added or removed.
    EXPECT_EQ(hashTree(folder), before);
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(Gpx, ReadsTracksWrittenByGpsbabel)
{
    SONDRIX_FIND_TOOL(gpsbabel, "gpsbabel");
    QTemporaryDir dir;
    for (const char* source : {"dusky.gpx", "igc1.gpx", "arc-project.gpx"}) {
        const QString in = testDataPath(QString("gpx/") + source);
        const QString out = dir.filePath("babel.gpx");
        const ToolResult convert =
            runTool(gpsbabel, {"-t", "-i", "gpx", "-f", in, "-o", "gpx,gpxver=1.0", "-F", out});
        ASSERT_EQ(convert.exitCode, 0) << convert.err.toStdString();
        const ToolResult listing =
            runTool(gpsbabel, {"-t", "-i", "gpx", "-f", out, "-o", "unicsv", "-F", "-"});
        // The table has one header line, which is not a point.
        const qsizetype expected = listing.out.trimmed().split('\n').size() - 1;

        CTrack track;
        ASSERT_TRUE(track.Load(out.toStdString())) << source;
        // Every segment of the first track; gpsbabel lists the points of all tracks.
        EXPECT_GT(track.GetPtCount(), 0u) << source;
        EXPECT_LE(static_cast<qsizetype>(track.GetPtCount()), expected) << source;
        // The expected name is that of the file babel.gpx, the same for all three sources.
        EXPECT_EQ(track.GetName(), "babel");
        EXPECT_EQ(track.GetColor(), 0u); // no extension elements
        EXPECT_FALSE(track.GetVisible());
    }
}

TEST(Gpx, MalformedInputIsRefusedCleanly)
{
    // 100000 elements opened and none closed. The reader must refuse this with a plain false and
    // not run out of stack by descending into each level.
    const QByteArray deep = QByteArray("<gpx>") + QByteArray("<a>").repeated(100000);
    // Refused input must leave no points behind, while some odd input is still accepted: a gpx
    // without a track is an empty track, and numbers or times out of range count as absent. The
    // truncated case stops inside the first point's time, right after 2014-07-. The odd UTF-16
    // case is a complete document followed by half a unit. Cases with zero bytes give their
    // length, since a plain C string would end at the first zero.
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool whole;
        std::size_t points;
    } cases[] = {
        {"empty", "", false, 0},
        {"not xml", "hello world", false, 0},
        {"truncated", QByteArray(kTwoSegments).left(120), false, 0},
        {"no gpx root", "<gpz><trk/></gpz>", false, 0},
        {"gpx without trk", "<gpx/>", true, 0},
        {"wrong case root", "<GPX><trk/></GPX>", false, 0},
        {"deep nesting", deep, false, 0},
        {"unclosed attribute", "<gpx><trk><trkseg><trkpt lat=\"1></trkseg></trk></gpx>", false, 0},
        {"huge numbers",
         "<gpx><trk><number>99999999999999999999</number><trkseg>"
         "<trkpt lat=\"1\" lon=\"2\"><ele>-1e400</ele>"
         "<time>99999-99-99T99:99:99Z</time></trkpt></trkseg></trk></gpx>",
         true, 1},
        {"odd utf-16", QByteArray("\xFF\xFE<\0g\0p\0x\0/\0>\0X", 15), true, 0},
        {"embedded zero", QByteArray("<gpx><trk>\0</trk></gpx>", 23), false, 0},
    };
    for (Case& c : cases) {
        TckPtList points;
        TckInfo info;
        info.pPtList = &points;
        EXPECT_EQ(readWhole(c.bytes, info), c.whole) << c.what;
        EXPECT_EQ(points.size(), c.points) << c.what;
        // Of the cases above only the one with huge numbers yields a point. Its coordinates are
        // sound and stay, while the height -1e400 and the impossible time both become 0.
        for (const TckPt& p : points) {
            EXPECT_EQ(p.dLat, 1.0) << c.what;
            EXPECT_EQ(p.dEle, 0.0) << c.what;
            EXPECT_EQ(p.lTime, 0) << c.what;
        }
    }
}

// Points that are no place on the globe are left out and counted, by the plain scanner and by
// the full reader (a comment makes the scanner give up), for each part a caller reads.
TEST(Gpx, ImpossibleCoordinatesAreDroppedAndCounted)
{
    const QByteArray plain = sondrix::test::impossibleCoordinatesGpx();
    QByteArray commented = plain;
    commented.insert(commented.indexOf("</trkseg>"), "<!-- end -->");
    struct Part
    {
        const char* what;
        CGPXTransmit::ReadPart part;
        // The number of points expected in the list. A head read delivers none, but it still has
        // to count the dropped ones like the other two.
        std::size_t points;
    } const parts[] = {{"whole track", CGPXTransmit::ReadPart::WholeTrack, 1},
                       {"head", CGPXTransmit::ReadPart::HeadOnly, 0},
                       {"first segment", CGPXTransmit::ReadPart::FirstSegment, 1}};
    for (const QByteArray& bytes : {plain, commented}) {
        for (const Part& p : parts) {
            // Names the part and the reader in a failure message, as the checks below are shared
            // by all six combinations.
            SCOPED_TRACE(std::string(p.what) + (bytes == plain ? ", plain" : ", full reader"));
            TckPtList points;
            TckInfo info;
            info.pPtList = &points;
            CGPXTransmit transmit;
            ASSERT_TRUE(transmit.ReadTrkData(bytes, &info, p.part));
            EXPECT_EQ(transmit.DroppedPoints(), sondrix::test::kImpossibleCount);
            ASSERT_EQ(points.size(), p.points);
            for (const TckPt& point : points) {
                EXPECT_EQ(point.dLat, 30.5);
                EXPECT_EQ(point.dLon, 114.25);
                EXPECT_EQ(point.dEle, 12.0);
            }
        }
    }
    // Nothing sound: a track of no point, and no head for the list.
    QByteArray none = plain;
    // Latitudes end at 90 degrees, so -90.5 turns the one sound point into another impossible one,
    // and the count goes up by one.
    none.replace("lat=\"30.5\"", "lat=\"-90.5\"");
    TckPtList points;
    TckInfo info;
    info.pPtList = &points;
    CGPXTransmit transmit;
    EXPECT_TRUE(transmit.ReadTrkData(none, &info, CGPXTransmit::ReadPart::WholeTrack));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(transmit.DroppedPoints(), sondrix::test::kImpossibleCount + 1);
    EXPECT_FALSE(transmit.ReadTrkData(none, &info, CGPXTransmit::ReadPart::HeadOnly));
}

// Elevations that no float holds (NaN, infinite, 1e39) are left out and counted, by the plain
// scanner and by the full reader; the points stay. Loaded as a track and saved again, the file
// holds only finite elevations.
TEST(Gpx, ImpossibleElevationsAreLeftOutAndCounted)
{
    const QByteArray plain = impossibleElevationsGpx();
    QByteArray commented = plain;
    commented.insert(commented.indexOf("</trkseg>"), "<!-- end -->");
    // An ASSERT that fails in here leaves only the lambda, and the test carries on after the call.
    const auto expectHeights = [](const TckPtList& points) {
        ASSERT_EQ(points.size(), std::size_t(kImpossibleElevationCount + kSoundElevationCount));
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The impossible heights come first in the document and the sound ones after them.
            // Taking off their count gives a negative number for an impossible one, where 0 is
            // expected, and otherwise the index into kSoundElevations.
            const auto sound = static_cast<int>(i) - kImpossibleElevationCount;
            const double height = sound >= 0 ? kSoundElevations[sound].height : 0.0;
            EXPECT_NEAR(points[i].dEle, height, std::fabs(height) * 1e-7) << i;
            EXPECT_EQ(points[i].dLat, 30.5) << i;
        }
    };
    for (const QByteArray& bytes : {plain, commented}) {
        SCOPED_TRACE(bytes == plain ? "plain" : "full reader");
        TckPtList points;
        TckInfo info;
        info.pPtList = &points;
        CGPXTransmit transmit;
        ASSERT_TRUE(transmit.ReadTrkData(bytes, &info, CGPXTransmit::ReadPart::WholeTrack));
        EXPECT_EQ(transmit.DroppedElevations(), kImpossibleElevationCount);
        EXPECT_EQ(transmit.DroppedPoints(), 0);
        expectHeights(points);
    }

    QTemporaryDir dir;
    const QString file = dir.filePath("climb.gpx");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(plain);
    out.close();
    CTrack track;
    ASSERT_TRUE(track.Load(file.toStdString()));
    const std::string saved = dir.filePath("saved.gpx").toStdString();
    ASSERT_TRUE(track.Save(saved));
    const QString text = QString::fromUtf8(readFile(QString::fromStdString(saved)));
    static const QRegularExpression ele(QStringLiteral("<ele>([^<]*)</ele>"));
    int written = 0;
    // Counts the matches in the loop's step, while the iterator itself moves on through next() in
    // the body.
    for (auto it = ele.globalMatch(text); it.hasNext(); ++written) {
        bool ok = false;
        const double value = it.next().captured(1).toDouble(&ok);
        EXPECT_TRUE(ok && std::isfinite(value)) << text.toStdString();
    }
    // The impossible heights were loaded as 0, and the writer omits a height of 0, so only the two
    // sound heights other than 0 appear in the file.
    EXPECT_EQ(written, 2) << "no ele for a height of 0";
    CTrack again;
    ASSERT_TRUE(again.Load(saved));
    // After saving and loading again the heights are still the same, so the omitted ones come back
    // as 0.
    expectHeights(again.GetPtList());
}

TEST(Gpx, FailedWriteReportsFailureAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    TckPtList points;
    TckInfo info = sampleHead(points);
    CGPXTransmit transmit;
    transmit.SetTrkInfo(&info);
    // The folders on the way to the file do not exist, and the write has to report that as a
    // failure.
    EXPECT_FALSE(transmit.WriteTrkFile(wide(dir.filePath("missing/folder/x.gpx"))));

    // A folder in the way of the file: the write fails and the folder stays.
    const QString blocked = dir.filePath("blocked.gpx");
    ASSERT_TRUE(QDir().mkdir(blocked));
    EXPECT_FALSE(transmit.WriteTrkFile(wide(blocked)));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST(Gpx, TrackSaveAndLoadThroughFiles)
{
    QTemporaryDir dir;
    CTrack track;
    track.SetName("Walk 1");
    track.AppendPt(makePoint(1, 1, 100, 5), true);
    track.AppendPt(makePoint(1, 1.001, 160, 6), true);
    track.SetColor(0x00FF00);
    const std::string path = (dir.path() + "/Walk 1.gpx").toStdString();
    // The save may happen just as the clock moves to the next second, so its start and end are
    // both noted and any second between them is accepted as the time in the file.
    ClockBracket saving;
    ASSERT_TRUE(track.Save(path));
    saving.close();
    const QByteArray text = readFile(QString::fromStdString(path));
    EXPECT_TRUE(text.contains("<name>Walk 1</name>"));
    // The file's time is UTC: the clock's UTC second of the save.
    EXPECT_TRUE(saving.anySecond([&text](qint64 secs) {
        const std::string time = "<time>" + FormatGpxTime(static_cast<int32_t>(secs)) + "</time>";
        return text.contains(time.c_str());
    })) << text.toStdString();

    CTrack loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.GetName(), "Walk 1");
    EXPECT_EQ(loaded.GetTrkName(), "Walk 1");
    EXPECT_EQ(loaded.GetPtCount(), 2u);
    EXPECT_EQ(loaded.GetColor(), 0x00FF00u);
    // The test never set the visibility: a track saved by CTrack comes back visible, while a file
    // without that element gives false.
    EXPECT_TRUE(loaded.GetVisible());
    // The start time is that of the first appended point.
    EXPECT_EQ(loaded.GetStartTime(), 100);

    CTrack unnamed;
    unnamed.SetName("inner");
    CTrack fresh;
    fresh = unnamed; // m_strName "inner", m_strTrkName empty
    ASSERT_TRUE(fresh.Save((dir.path() + "/f.gpx").toStdString()));
    // Saving fills the empty track name from the name, and not from the file name f.
    EXPECT_EQ(fresh.GetTrkName(), "inner");
    // A failed load empties the track that was loaded before. This differs from CGPXTransmit,
    // which leaves the caller's head and points alone when it refuses a document.
    EXPECT_FALSE(loaded.Load((dir.path() + "/none.gpx").toStdString()));
    EXPECT_EQ(loaded.GetPtCount(), 0u);
}

} // namespace GpxTest_cpp
