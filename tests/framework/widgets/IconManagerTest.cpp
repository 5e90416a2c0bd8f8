/*
 * Tests the icon manager, which looks up pictures through an index file and reads their pixels
 * from a data file, and the conversion of those pictures to QImage. Most tests write a small pair
 * of files into a temporary folder, damage one of them where needed, and ask the manager for icons
 * by class, by position or by id. The manager keeps what it has read, so a test that changes the
 * files must call Init for the index or UninstallIcon for the pictures before it looks again. The
 * last tests run the global manager on the icons in the program's resource file.
 */
#include "framework/widgets/CImgMan.h"
#include "mapengine/UserPt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

#include <gtest/gtest.h>

namespace IconManagerTest_cpp {

namespace {

// Writes icon files from the format: records appended to a data file with a 16-byte header,
// classes into an index.
class IconFileWriter
{
public:
    struct Record
    {
        uint16_t width = 2;
        uint16_t height = 2;
        uint16_t bytesPerRow = 2;
        uint16_t bits = 8;
        // The length is given explicitly because the data contains zero bytes, at which a plain
        // string constructor would stop.
        QByteArray pixels = QByteArray("\x00\x01\x01\x00", 4);
        uint32_t colourCount = 2;
        uint8_t transparent = 1;
        // The low byte is red, then green, then blue.
        QList<uint32_t> colours = {0x00FF00FF, 0x000000FF};
        bool trailer = true;
    };

    // The 16 filler bytes stand for the header. They also put the first record at offset 16, so no
    // real record has offset 0, which the index uses for an icon without a picture.
    IconFileWriter() : m_data(16, 'D') {}

    // Appends one record and returns its offset for use in the index. The fields are written as
    // given, with no check that they agree, so a test can declare sizes or counts that the data
    // doesn't match. The default record takes 6 + 8 + 4 + 4 + 1 + 8 + 4 = 35 bytes, so a second
    // one starts at 51.
    uint32_t add(const Record& r)
    {
        const auto offset = static_cast<uint32_t>(m_data.size());
        put32(m_data, 0);
        put16(m_data, 0);
        for (const uint16_t v : {r.width, r.height, r.bytesPerRow, r.bits})
            put16(m_data, v);
        m_data += r.pixels;
        put32(m_data, r.colourCount);
        m_data.append(static_cast<char>(r.transparent));
        for (const uint32_t c : r.colours)
            put32(m_data, c);
        if (r.trailer)
            put32(m_data, 0);
        return offset;
    }
    // Classes of (class id, [(icon id, offset)]).
    void write(const QString& folder,
               const QList<QPair<uint16_t, QList<QPair<uint16_t, uint32_t>>>>& classes) const
    {
        // After the 16-byte header and the 2-byte class count, each class takes 12 bytes and each
        // of its icons 10. The tests that cut the index rely on these sizes.
        QByteArray index(16, 'I');
        put16(index, static_cast<uint16_t>(classes.size()));
        for (const auto& c : classes) {
            put32(index, 0);
            put16(index, c.first);
            put32(index, 0);
            put16(index, static_cast<uint16_t>(c.second.size()));
            for (const auto& icon : c.second) {
                put16(index, icon.first);
                put32(index, 0);
                put32(index, icon.second);
            }
        }
        save(folder + QStringLiteral("/Icon.idx"), index);
        save(folder + QStringLiteral("/Icon.dat"), m_data);
    }
    // Cuts from the end, so it damages the record added last. It has to be called before write,
    // which saves the data as it then stands.
    void truncateData(int bytes) { m_data.chop(bytes); }

private:
    // Fixes the byte order to little-endian, whatever the machine running the test uses.
    static void put16(QByteArray& out, uint16_t v)
    {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    static void put32(QByteArray& out, uint32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    static void save(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A fatal assertion needs a function returning void and leaves just this one: the caller
        // carries on after a failure.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray m_data;
};

class IconManagerTest : public testing::Test
{
protected:
    // Sets the paths while the folder is still empty. The files are read later, by Init or by the
    // first lookup, so each test can write its own first.
    void SetUp() override
    {
        man.SetIconFiles(dir.filePath(QStringLiteral("Icon.idx")),
                         dir.filePath(QStringLiteral("Icon.dat")));
    }
    CImgMan man;
    QTemporaryDir dir;
};

// Uses the three ways to look up a picture: class id with icon id, two positions, and icon id
// alone. The casts on the arguments choose between these overloads, so dropping one could select
// another lookup.
TEST_F(IconManagerTest, SameIdInTwoClassesKeepsEachPictureAndIdLookupsTakeTheFirst)
{
    IconFileWriter w;
    IconFileWriter::Record first;
    IconFileWriter::Record second;
    second.pixels = QByteArray("\x01\x01\x01\x01", 4);
    const uint32_t a = w.add(first);
    const uint32_t b = w.add(second);
    // Class 2 repeats icon id 5 with another picture and adds icon 7, whose offset 0 means it has
    // none.
    w.write(dir.path(), {{1, {{5, a}}}, {2, {{5, b}, {7, 0}}}});
    man.Init();
    EXPECT_EQ(man.GetGroupIDByIconID(5), 1);
    EXPECT_EQ(man.GetGroupIDByIconID(99), 1) << "no class holds it";
    EXPECT_EQ(man.GetIndexByGroupID(2), 1);
    EXPECT_EQ(man.GetIndexByGroupID(9), -1);
    const MAP_BITMAP* one = man.GetGUIBitmap(enumClass{1}, uint16_t{5});
    const MAP_BITMAP* two = man.GetGUIBitmap(enumClass{2}, uint16_t{5});
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two) << "class 2's icon 5 is its own picture";
    // The second record's pixels are all 1, while the first record's start with 0.
    EXPECT_EQ(two->bits[0], 1);
    EXPECT_EQ(man.GetGUIBitmap(uint16_t{5}), one) << "by id: the first in file order";
    // Class position 0 holds one icon, so position 1 is the first past the end; below, position 2
    // is the first past the two classes.
    EXPECT_EQ(man.GetGUIBitmap(0, 1), nullptr) << "icon position equal to the count";
    EXPECT_EQ(man.GetGUIBitmap(2, 0), nullptr);
    EXPECT_EQ(man.GetGUIBitmap(uint16_t{7}), nullptr) << "offset 0: no bitmap";
}

// Each rejected record breaks one rule of the format, and each must give a null picture rather
// than a partial one. The two valid records show that the checks don't refuse too much.
TEST_F(IconManagerTest, MalformedRecordsGiveNoBitmap)
{
    struct Case
    {
        const char* name;
        IconFileWriter::Record record;
        bool loads;
    };
    IconFileWriter::Record padded;
    padded.bytesPerRow = 4;
    // Each row has two pixels and two filler bytes, so the second row starts at byte 4. Stepping
    // by the width instead would read the 0xEE filler as pixels.
    padded.pixels = QByteArray("\x00\x01\xEE\xEE\x01\x00\xEE\xEE", 8);
    IconFileWriter::Record shortRows;
    shortRows.bytesPerRow = 1;
    shortRows.pixels = QByteArray("\x00\x01", 2);
    IconFileWriter::Record hugeCount;
    // Just two colours follow, so a reader that trusted this count would run far past the end of
    // the file.
    hugeCount.colourCount = 0xFFFFFFFF;
    IconFileWriter::Record tooManyColours;
    tooManyColours.colourCount = 257;
    // The 257 colours are really written, so the record is complete and the count itself must be
    // refused: 8 bits can index 256.
    tooManyColours.colours = QList<uint32_t>(257, 0);
    IconFileWriter::Record fourBitsSeventeen;
    fourBitsSeventeen.bits = 4;
    // Two pixels of 4 bits fit in one byte, so the row length is right and the 17 colours, one
    // more than 4 bits can index, are the one thing wrong.
    fourBitsSeventeen.bytesPerRow = 1;
    fourBitsSeventeen.pixels = QByteArray("\x01\x10", 2);
    fourBitsSeventeen.colourCount = 17;
    fourBitsSeventeen.colours = QList<uint32_t>(17, 0);
    IconFileWriter::Record noDepth;
    noDepth.bits = 0;
    IconFileWriter::Record huge;
    huge.width = 0xFFFF;
    huge.height = 0xFFFF;
    // The pixels would take 65535 * 65535 = 4294836225 bytes, more than a signed 32-bit size can
    // hold, while the record supplies 4.
    huge.bytesPerRow = 0xFFFF;
    IconFileWriter::Record noTrailer;
    noTrailer.trailer = false;
    const Case cases[] = {{"plain", IconFileWriter::Record(), true},
                          {"padded rows", padded, true},
                          {"rows shorter than the width", shortRows, false},
                          {"colour count 2^32-1", hugeCount, false},
                          {"257 colours at 8 bits", tooManyColours, false},
                          {"17 colours at 4 bits", fourBitsSeventeen, false},
                          {"0 bits", noDepth, false},
                          {"65535 x 65535", huge, false},
                          {"cut before the last word", noTrailer, false}};
    for (const Case& c : cases) {
        IconFileWriter w;
        const uint32_t at = w.add(c.record);
        // Icon 103 points far past the end of the data, so it can't supply a picture in place of
        // icon 5.
        w.write(dir.path(), {{1, {{5, at}, {103, at + 100000}}}});
        man.Init();
        // The manager is shared by the cases. Init reads the new index, and this drops the
        // pictures kept from the previous case.
        man.UninstallIcon();
        const MAP_BITMAP* bitmap = man.GetGUIBitmap(uint16_t{5});
        EXPECT_EQ(bitmap != nullptr, c.loads) << c.name;
        if (bitmap) {
            // The converter returns a heap image that the caller owns.
            std::unique_ptr<QImage> image(MAP_BITMAP2QImage(bitmap));
            ASSERT_TRUE(image) << c.name;
            // The second row is 1, 0 in both valid records, so the same two checks serve the plain
            // and the padded one.
            EXPECT_EQ(image->pixelIndex(0, 1), 1) << c.name << ": rows stepped by bytes per row";
            EXPECT_EQ(image->pixelIndex(1, 1), 0) << c.name;
        }
    }
}

TEST_F(IconManagerTest, TruncatedDataAndShortIndexRunClean)
{
    IconFileWriter w;
    const uint32_t at = w.add(IconFileWriter::Record());
    // Removes the 4-byte last word and the final 2 bytes of the colour table.
    w.truncateData(6);
    w.write(dir.path(), {{1, {{5, at}}}});
    EXPECT_EQ(man.GetGUIBitmap(uint16_t{5}), nullptr);

    QFile index(dir.filePath(QStringLiteral("Icon.idx")));
    ASSERT_TRUE(index.open(QIODevice::ReadWrite));
    index.resize(16 + 2 + 12 + 5); // the one entry cut in half
    index.close();
    // The lookup above already read the index, so the shortened file is seen only after another
    // Init.
    man.Init();
    ASSERT_EQ(man.Count(), 1);
    // The class header is complete, so the class stays, but its half entry is dropped.
    EXPECT_EQ(man[0].Count(), 0);
}

// Collects the messages logged while it lives.
class LoggedLines
{
public:
    // Installs the handler and keeps the previous one, which the destructor puts back. Messages
    // don't reach the previous handler in between. The list is cleared because it is static and
    // still holds the lines of an earlier capture.
    LoggedLines() : m_previous(qInstallMessageHandler(&LoggedLines::keep)) { lines().clear(); }
    ~LoggedLines() { qInstallMessageHandler(m_previous); }
    // Static because Qt takes the handler as a plain function pointer, which has no object to
    // store the lines in.
    static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        lines().append(text.trimmed());
    }
    QtMessageHandler m_previous;
};

// The logged class count is the number declared in the file, 2, even though just one class can be
// read. The first five lines are checked in order, and later ones are left open.
TEST_F(IconManagerTest, ReadingTheIndexLogsEachStepAndTheDeclaredClassCount)
{
    IconFileWriter w;
    const uint32_t at = w.add(IconFileWriter::Record());
    w.write(dir.path(), {{1, {{5, at}}}, {2, {{6, at}}}});
    QFile index(dir.filePath(QStringLiteral("Icon.idx")));
    ASSERT_TRUE(index.open(QIODevice::ReadWrite));
    index.resize(16 + 2 + 12 + 10); // the second of the two declared classes cut off
    index.close();

    QStringList logged;
    {
        // Limits the capture to Init, so the previous handler is back before the checks run.
        const LoggedLines capture;
        man.Init();
        logged = LoggedLines::lines();
    }
    ASSERT_EQ(man.Count(), 1);
    const QStringList expected = {
        QStringLiteral("<<<<<CImgMan::LoadIndexFile: ") + index.fileName(),
        QStringLiteral("open succeed"),
        QStringLiteral("file.seek(16)"),
        QStringLiteral("file.read((char*)&usClassCount,sizeof(usClassCount))"),
    };
    // One line more than the fixed ones is needed for the class count, which is matched by pattern
    // because its spacing may vary.
    ASSERT_GE(logged.size(), expected.size() + 1) << logged.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(logged.at(i), expected.at(i)) << i;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^usClassCount:\\s+2$"))
                    .match(logged.at(expected.size()))
                    .hasMatch())
        << logged.at(expected.size()).toStdString();
}

TEST_F(IconManagerTest, TransparentFlagClearsColourZeroOnly)
{
    IconFileWriter w;
    IconFileWriter::Record r;
    r.colours = {0x00112233, 0x00445566};
    const uint32_t at = w.add(r);
    w.write(dir.path(), {{1, {{5, at}}}});
    std::unique_ptr<QImage> image(MAP_BITMAP2QImage(man.GetGUIBitmap(uint16_t{5})));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format(), QImage::Format_Indexed8);
    // 0x00112233 becomes red 0x33, green 0x22, blue 0x11, with alpha 0 because it is colour 0 of a
    // record with the transparent flag. The second colour stays opaque.
    EXPECT_EQ(image->colorTable(),
              QList<QRgb>({qRgba(0x33, 0x22, 0x11, 0), qRgb(0x66, 0x55, 0x44)}));
    EXPECT_EQ(MAP_BITMAP2QImage(nullptr), nullptr);
}

// Loading and converting have separate limits: both records are valid enough to give a MAP_BITMAP,
// but the converter returns null for them.
TEST_F(IconManagerTest, EmptyOrOtherDepthBitmapsConvertToNothing)
{
    IconFileWriter w;
    IconFileWriter::Record empty;
    empty.width = 0;
    empty.bytesPerRow = 0;
    empty.pixels.clear();
    IconFileWriter::Record fourBits;
    fourBits.bits = 4;
    fourBits.bytesPerRow = 1;
    fourBits.pixels = QByteArray("\x01\x10", 2);
    const uint32_t a = w.add(empty);
    const uint32_t b = w.add(fourBits);
    w.write(dir.path(), {{1, {{5, a}, {6, b}}}});
    man.Init();
    ASSERT_NE(man.GetGUIBitmap(uint16_t{5}), nullptr);
    ASSERT_NE(man.GetGUIBitmap(uint16_t{6}), nullptr);
    EXPECT_EQ(MAP_BITMAP2QImage(man.GetGUIBitmap(uint16_t{5})), nullptr) << "0 pixels wide";
    EXPECT_EQ(MAP_BITMAP2QImage(man.GetGUIBitmap(uint16_t{6})), nullptr) << "4 bits";
}

TEST_F(IconManagerTest, UninstallReadsTheFileAgain)
{
    IconFileWriter w;
    const uint32_t at = w.add(IconFileWriter::Record());
    w.write(dir.path(), {{1, {{5, at}}}});
    ASSERT_NE(man.GetGUIBitmap(uint16_t{5}), nullptr);
    // The index stays in place, so the entry is still known and only its pixels can no longer be
    // read.
    QFile::remove(dir.filePath(QStringLiteral("Icon.dat")));
    EXPECT_NE(man.GetGUIBitmap(uint16_t{5}), nullptr) << "cached";
    man.UninstallIcon();
    EXPECT_EQ(man.GetGUIBitmap(uint16_t{5}), nullptr) << "read again: the file is gone";
}

// The shipped files, from the program's resource file as the program registers it, through the
// global manager and the map engine's callback.
class ShippedIconsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(QResource::registerResource(rccPath())); }
    void TearDown() override { QResource::unregisterResource(rccPath()); }
    static QString rccPath()
    {
        return QStringLiteral(SONDRIX_ASSET_DIR_LITERAL "/app_Sondrix.rcc");
    }
};

// The map engine's callback passes a wider number than an icon id, so just its low 16 bits count.
TEST_F(ShippedIconsTest, MapCallbackTakesTheLow16BitsAndFallsBackTo103)
{
    g_ImgMan.Init();
    ASSERT_EQ(g_ImgMan.Count(), 8);
    const MAP_BITMAP* pin = g_ImgMan.GetGUIBitmap(uint16_t{103});
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(g_ImgMan.GetGroupIDByIconID(103), 6);
    // 0x10067 & 0xFFFF is 0x67, which is 103.
    EXPECT_EQ(CUserPt::GetIcon(0x10067), pin) << "0x10067 looks up 103";
    EXPECT_EQ(CUserPt::GetIcon(19), pin) << "no icon 19: 103 stands in";
    EXPECT_EQ(CUserPt::GetIcon(21), g_ImgMan.GetGUIBitmap(uint16_t{21}));
    // Shows that icon 21 has its own picture and did not come from the fallback.
    EXPECT_NE(CUserPt::GetIcon(21), pin);
    // The manager is global and outlives the test, so its pictures are dropped before the resource
    // is unregistered.
    g_ImgMan.UninstallIcon();
}

// Draws the icons on one sheet, has a Python script decode the same two files into another, and
// requires that the two images don't differ in a single pixel.
TEST_F(ShippedIconsTest, ConvertedImagesEqualAnIndependentDecoder)
{
    if (QStandardPaths::findExecutable(QStringLiteral("compare")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "ImageMagick's compare or python3 is not installed";
    QTemporaryDir dir;
    // The script is a separate process and can't open Qt resource paths, so it needs real files.
    for (const char* name : {"Icon.idx", "Icon.dat"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/icons/") + QLatin1String(name),
                                dir.filePath(QLatin1String(name))));
    g_ImgMan.Init();
    constexpr int kCell = 20;
    // The class with the most icons sets the sheet's width, and shorter rows keep transparent
    // cells at their end.
    int columns = 0;
    for (int c = 0; c < g_ImgMan.Count(); ++c)
        columns = std::max(columns, g_ImgMan[c].Count());
    QImage sheet(kCell * columns, kCell * g_ImgMan.Count(), QImage::Format_ARGB32);
    sheet.fill(0);
    for (int c = 0; c < g_ImgMan.Count(); ++c) {
        for (int i = 0; i < g_ImgMan[c].Count(); ++i) {
            std::unique_ptr<QImage> icon(MAP_BITMAP2QImage(g_ImgMan.GetGUIBitmap(c, i)));
            ASSERT_TRUE(icon);
            for (int y = 0; y < icon->height(); ++y)
                for (int x = 0; x < icon->width(); ++x)
                    sheet.setPixel(i * kCell + x, c * kCell + y, icon->pixel(x, y));
        }
    }
    g_ImgMan.UninstallIcon();
    const QString ours = dir.filePath(QStringLiteral("ours.png"));
    const QString theirs = dir.filePath(QStringLiteral("theirs.pam"));
    ASSERT_TRUE(sheet.save(ours));
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(SONDRIX_TEST_SOURCE_DIR "/icon_sheet.py"),
                  dir.filePath(QStringLiteral("Icon.idx")),
                  dir.filePath(QStringLiteral("Icon.dat")), theirs});
    // -1 waits without a time limit.
    ASSERT_TRUE(python.waitForFinished(-1));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QProcess compare;
    // The AE metric counts the pixels that differ, and null: discards the difference image.
    compare.start(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), ours,
                                              theirs, QStringLiteral("null:")});
    ASSERT_TRUE(compare.waitForFinished(-1));
    // ImageMagick prints the metric on standard error, so the count is read from there.
    EXPECT_EQ(QString::fromUtf8(compare.readAllStandardError()).trimmed(), QStringLiteral("0"));
}

} // namespace

} // namespace IconManagerTest_cpp
