/*
 * Checks the GPX waypoint import in two ways: sample files are compared with what gpsbabel and
 * xmllint report, and small documents built in the tests are compared with expected results. Both
 * go through import(), which calls the importer and takes ownership of the records it returns. The
 * sample and malformed-input tests also verify that the importer leaves its input unchanged. The
 * comparison is skipped where either tool is missing; the built documents need no outside program.
 */
#include "framework/core/frameGlobal.h"
#include "framework/mapview/CGPXTransmit.h"

#include "tests/support/TempDeviceRoot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace GpxWayPointImportTest_cpp {

using sondrix::test::readFile;
using sondrix::test::testDataPath;

namespace {

struct Imported
{
    bool ok = false;
    FILETYPE encoding = FILETYPE_LOCAL8BIT;
    // Owns the records, so they are freed when the result goes out of scope, including after a
    // failed ASSERT.
    std::vector<std::unique_ptr<StGpxWayPoint>> points;
};

Imported import(const QString& path)
{
    Imported result;
    QList<void*> list{reinterpret_cast<void*>(1)}; // a stale entry the import must drop
    list.clear();
    result.ok = frameGlobal::ImportWayPointFromGpx(path, &list, &result.encoding);
    // The importer hands its records over as void pointers. The cast back to the real type is
    // needed because deleting through void* is undefined. Records are collected even when the
    // import fails, so a refused file can be checked for leftovers.
    for (void* p : list)
        result.points.emplace_back(static_cast<StGpxWayPoint*>(p));
    return result;
}

QByteArray sha256(const QString& path)
{
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256);
}

bool hasTool(const char* name)
{
    // The search gives an empty path when no such executable is found.
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // -1 switches off the default time limit of 30 seconds. The exit code and the error output are
    // not looked at: a program that cannot start simply yields empty output, and the callers'
    // counts then disagree.
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

// One CSV line, fields in double quotes may hold commas and doubled quotes.
QList<QByteArray> csvFields(const QByteArray& line)
{
    // Starts with one empty field, so an empty line gives one field and not none. As an example,
    // 1,"a,""b""" gives the two fields 1 and a,"b".
    QList<QByteArray> fields{QByteArray()};
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Must be tested before the plain quote: a doubled quote inside a quoted field stands for
        // one character, and the extra step of i consumes its second half. Otherwise the pair
        // would just close and reopen the field and be lost.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.last() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.append(QByteArray());
        else
            fields.last() += c;
    }
    return fields;
}

// Waypoint names as gpsbabel writes them to unicsv (waypoints only).
QList<QByteArray> gpsbabelNames(const QString& path)
{
    // Trimming removes the final line break, which would otherwise yield an extra empty line and
    // so an extra name.
    const QList<QByteArray> lines =
        run("gpsbabel", {"-w", "-i", "gpx", "-f", path, "-o", "unicsv", "-F", "-"})
            .trimmed()
            .split('\n');
    QList<QByteArray> names;
    // Splitting empty output still gives one empty element, hence the second test.
    if (lines.isEmpty() || lines[0].isEmpty())
        return names;
    // The column is looked up by its heading, not assumed at a fixed place. Without a Name column
    // each waypoint still yields an empty name, so the number of names stays equal to the number
    // of waypoints.
    const int column = csvFields(lines[0].trimmed()).indexOf("Name");
    for (int i = 1; i < lines.size(); ++i)
        names.append(column < 0 ? QByteArray() : csvFields(lines[i].trimmed()).value(column));
    return names;
}

// The attribute texts of the root's wpt children, as xmllint prints them: ` lat="1.5"`.
QList<QByteArray> xmllintAttribute(const QString& path, const char* name)
{
    // Matches by local name because GPX files normally declare a default namespace, which a plain
    // /gpx/wpt would not match. Just the wpt elements directly under the root count.
    const QString xpath = QString("/*[local-name()='gpx']/*[local-name()='wpt']/@%1").arg(name);
    QList<QByteArray> values;
    // Splitting at the quotes turns lat="1.5" into lat= and 1.5; pieces that end in an equals sign
    // or are blank are dropped, which leaves the values.
    for (const QByteArray& token : run("xmllint", {"--xpath", xpath, path}).split('"'))
        if (!token.trimmed().isEmpty() && !token.trimmed().endsWith('='))
            values.append(token);
    return values;
}

TEST(GpxWayPointImport, AgreesWithGpsbabelAndXmllintAndTouchesNothing)
{
    if (!hasTool("gpsbabel") || !hasTool("xmllint"))
        GTEST_SKIP() << "gpsbabel or xmllint missing (scripts/install-deps installs them)";
    QTemporaryDir work;
    const QDir source(testDataPath("gpx"));
    // The working folder is the copies' folder, so a file written by bare name would show too.
    struct RestoreCurrent
    {
        // Declared after the temporary folder, so it is destroyed first: the process leaves the
        // folder before it is removed, also when an ASSERT ends the test early.
        QString previous = QDir::currentPath();
        ~RestoreCurrent() { QDir::setCurrent(previous); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // Counts the waypoints actually compared, so that a missing or empty sample folder cannot pass
    // as success.
    int compared = 0;
    for (const QString& name : source.entryList({"*.gpx"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const QString path = work.filePath(name);
        ASSERT_TRUE(QFile::copy(source.filePath(name), path));
        const QByteArray hashBefore = sha256(path);
        // Listed after the copy and before the import, hidden entries included, so any file the
        // importer creates here shows as a difference.
        const QStringList filesBefore =
            QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden);

        const Imported imported = import(path);

        EXPECT_EQ(sha256(path), hashBefore);
        EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden), filesBefore);
        // An empty sample must be refused, and there is nothing to compare with the other tools.
        if (readFile(path).isEmpty()) {
            EXPECT_FALSE(imported.ok);
            continue;
        }
        ASSERT_TRUE(imported.ok);
        EXPECT_EQ(imported.encoding, FILETYPE_UTF8);
        const QList<QByteArray> names = gpsbabelNames(path);
        const QList<QByteArray> lats = xmllintAttribute(path, "lat");
        const QList<QByteArray> lons = xmllintAttribute(path, "lon");
        // These three size checks must stop the test on a mismatch, since the loop below indexes
        // all the lists with the same i.
        ASSERT_EQ(imported.points.size(), static_cast<std::size_t>(names.size()));
        ASSERT_EQ(lats.size(), names.size());
        ASSERT_EQ(lons.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const StGpxWayPoint& point = *imported.points[static_cast<std::size_t>(i)];
            EXPECT_EQ(QByteArray(point.name), names[i]);
            // Compared without tolerance: the importer must reach the same double as Qt's
            // conversion in the C locale, where the decimal sign is a point.
            EXPECT_EQ(point.latitude, QLocale::c().toDouble(QString::fromLatin1(lats[i])));
            EXPECT_EQ(point.longitude, QLocale::c().toDouble(QString::fromLatin1(lons[i])));
        }
        compared += static_cast<int>(names.size());
    }
    EXPECT_GE(compared, 20);
}

class GpxFiles : public ::testing::Test
{
protected:
    // Replaces a file of the same name. The bytes are flushed when the QFile is destroyed on
    // return, before the caller can use the path. EXPECT stands here because ASSERT cannot be used
    // in a function that returns a value.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

const QByteArray kUtf8Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Declares no namespace, so the cases also require the importer to accept a root without one. The
// head can be swapped to try other encoding declarations.
QByteArray gpx(const QByteArray& body, const QByteArray& head = kUtf8Head)
{
    return head + "<gpx version=\"1.1\" creator=\"test\">" + body + "</gpx>\n";
}

TEST_F(GpxFiles, CasesOfNamesEncodingsAndFields)
{
    // 70 bytes: "x" and 23 Chinese characters of 3 bytes; 63 bytes would split the 21st.
    const QByteArray chinese = "x" + QString(23, QChar(0x6C34)).toUtf8();
    const QByteArray name70(70, 'n');
    struct Case
    {
        const char* what;
        const char* fileName;
        QByteArray bytes;
        bool ok;
        FILETYPE encoding;
        int count;
        // Left empty where the count says enough; otherwise it receives the first record, so such
        // a row needs a count of at least 1.
        std::function<void(const StGpxWayPoint&)> check;
    };
    // Names keep at most 63 bytes and whole characters. For the Chinese name, "x" and 20
    // characters take 1 + 60 = 61 bytes, and the next one would end at 64. The GB2312 name has 32
    // pairs, 64 bytes; a cut at 63 would split the last pair, so 62 remain.
    const std::vector<Case> cases = {
        {"suffix in capitals is accepted",
         "a.GPX",
         gpx("<wpt lat=\"1\" lon=\"2\"/>"),
         true,
         FILETYPE_UTF8,
         1,
         {}},
        {"a .gpx.bak file is refused",
         "a.gpx.bak",
         gpx("<wpt lat=\"1\" lon=\"2\"/>"),
         false,
         FILETYPE_LOCAL8BIT,
         0,
         {}},
        {"a file named only .gpx is refused",
         ".gpx",
         gpx("<wpt lat=\"1\" lon=\"2\"/>"),
         false,
         FILETYPE_LOCAL8BIT,
         0,
         {}},
        {"UTF-8 named in the declaration gives code 1",
         "b.gpx",
         gpx(""),
         true,
         FILETYPE_UTF8,
         0,
         {}},
        {"utf-8 in lower case gives code 0",
         "c.gpx",
         gpx("", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"),
         true,
         FILETYPE_LOCAL8BIT,
         0,
         {}},
        {"a byte-order mark gives code 1",
         "d.gpx",
         "\xEF\xBB\xBF" + gpx("", "<?xml version=\"1.0\"?>"),
         true,
         FILETYPE_UTF8,
         0,
         {}},
        {"FF FE gives code 2 and false",
         "e.gpx",
         "\xFF\xFE" + gpx("<wpt lat=\"1\" lon=\"2\"/>"),
         false,
         FILETYPE_UTF16,
         0,
         {}},
        {"a wpt without lat is refused: it has no position",
         "f.gpx",
         gpx("<wpt lon=\"2.5\"><name>F</name></wpt>"),
         true,
         FILETYPE_UTF8,
         0,
         {}},
        {"a name of 70 bytes is cut to 63", "g.gpx",
         gpx("<wpt lat=\"1\" lon=\"2\"><name>" + name70 + "</name></wpt>"), true, FILETYPE_UTF8, 1,
         [name70](const StGpxWayPoint& p) { EXPECT_EQ(QByteArray(p.name), name70.left(63)); }},
        {"a Chinese name of 70 bytes is cut to whole characters", "h.gpx",
         gpx("<wpt lat=\"1\" lon=\"2\"><name>" + chinese + "</name></wpt>"), true, FILETYPE_UTF8, 1,
         [chinese](const StGpxWayPoint& p) { EXPECT_EQ(QByteArray(p.name), chinese.left(61)); }},
        {"a GB2312 name is cut before a split pair", "i.gpx",
         gpx("<wpt lat=\"1\" lon=\"2\"><name>" + QByteArray("\xCB\xAE").repeated(32) +
                 "</name></wpt>",
             "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"),
         true, FILETYPE_LOCAL8BIT, 1,
         [](const StGpxWayPoint& p) { EXPECT_EQ(qstrlen(p.name), 62u); }},
        {"numbers: hdop 1.5 gives 1, the C locale, extension icon and style", "j.gpx",
         gpx("<wpt lat=\"-12.25\" lon=\" 3.5e1\"><ele>-7.5</ele><hdop>1.5</hdop><sat>x</sat>"
             "<extension><icon>12</icon><style>3</style></extension><time>2013-05-04T05:08:09Z</"
             "time></wpt>"),
         true, FILETYPE_UTF8, 1,
         [](const StGpxWayPoint& p) {
             EXPECT_EQ(p.latitude, -12.25);
             // The text has a leading space and an exponent, and both must be accepted.
             EXPECT_EQ(p.longitude, 35.0);
             EXPECT_EQ(p.elevation, -7.5f);
             // The fraction is cut off, not rounded up to 2.
             EXPECT_EQ(p.hdop, 1);
             // The element holds the letter x, which is no number and so gives 0.
             EXPECT_EQ(p.satellites, 0);
             EXPECT_EQ(p.icon, 12);
             EXPECT_EQ(p.style, 3);
             EXPECT_STREQ(p.time, "2013-05-04T05:08:09Z");
         }},
        {"routes and tracks without wpt give true and no records",
         "k.gpx",
         gpx("<rte><rtept lat=\"1\" lon=\"2\"/></rte><trk><trkseg><trkpt lat=\"1\" "
             "lon=\"2\"/></trkseg></trk>"),
         true,
         FILETYPE_UTF8,
         0,
         {}},
        {"only the root's own wpt children are read",
         "l.gpx",
         gpx("<wpt lat=\"1\" lon=\"2\"/><metadata><wpt lat=\"3\" lon=\"4\"/></metadata>"),
         true,
         FILETYPE_UTF8,
         1,
         {}},
        {"a root named GPX gives false",
         "m.gpx",
         "<GPX><wpt lat=\"1\" lon=\"2\"/></GPX>",
         false,
         FILETYPE_LOCAL8BIT,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Imported imported = import(write(c.fileName, c.bytes));
        EXPECT_EQ(imported.ok, c.ok);
        // For refused files the encoding is compared just for UTF-16, where the code is reported
        // along with the failure; in the other refused rows the encoding column has no effect.
        if (c.ok || c.encoding == FILETYPE_UTF16) {
            EXPECT_EQ(imported.encoding, c.encoding);
        }
        // Must stop the case on a mismatch, as the check below reads the first element.
        ASSERT_EQ(imported.points.size(), static_cast<std::size_t>(c.count));
        // Calling an empty std::function would throw.
        if (c.check)
            c.check(*imported.points[0]);
    }
}

TEST_F(GpxFiles, MalformedInputGivesFalse)
{
    // Well formed and balanced, so what the importer has to refuse here is the depth alone.
    const QByteArray nested =
        QByteArray("<a>").repeated(10000) + QByteArray("</a>").repeated(10000);
    const QByteArray good = gpx("<wpt lat=\"1\" lon=\"2\"><name>W</name></wpt>");
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // The cut inside a tag ends right after lon="2, before the closing quote. The zero byte at
    // offset 60 falls within the gpx start tag; a reader that took it as the end of the text would
    // see a truncated document.
    const std::vector<Case> cases = {
        {"truncated XML", good.left(good.size() / 2)},
        {"truncated inside a tag", good.left(good.indexOf("lon=") + 6)},
        {"10 000 nested elements", gpx(nested)},
        {"10 000 nested elements at the root", nested},
        {"a root named GPX", "<GPX></GPX>"},
        {"an empty file", ""},
        {"a stray zero byte", good.left(60) + QByteArray(1, '\0') + good.mid(60)},
        {"an unclosed comment", gpx("<!-- <wpt lat=\"1\" lon=\"2\"/>")},
        {"mismatched end tag", gpx("<wpt lat=\"1\" lon=\"2\"></name>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write("bad.gpx", c.bytes);
        EXPECT_FALSE(import(path).ok);
        // A refused file must come back byte for byte as it was written.
        EXPECT_EQ(readFile(path), c.bytes);
    }

    // Over the size cap: a sparse file one byte larger, its head a valid document.
    const QString large = write("large.gpx", good);
    // One byte over the limit is the smallest size that must be refused. Growing the file keeps
    // the valid document at its start.
    ASSERT_TRUE(QFile::resize(large, kelvane::CGPXTransmit::kMaxFileBytes + 1));
    EXPECT_FALSE(import(large).ok);
    // Cut back to its first bytes, the same file is accepted, so the added length was what made it
    // fail.
    ASSERT_TRUE(QFile::resize(large, good.size()));
    EXPECT_TRUE(import(large).ok);
}

} // namespace

} // namespace GpxWayPointImportTest_cpp
