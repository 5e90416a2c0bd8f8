/*
 * Runs one XML document through PlainXmlScanner and through QXmlStreamReader, turns both results
 * into token lists and compares them. A run in which the scanner gives up is skipped; when it gets
 * to the end, its list has to equal the full reader's. fullTokens goes first because plainTokens
 * asks the scanner for the attribute names found there. A second test works one level up, reading
 * a long track through CGPXTransmit from memory and from disk, with an XML comment near the end of
 * the document.
 */
#include "tracks/PlainXmlScanner.h"
#include "tests/tracks/HarnexTestSupport.h"
#include "tracks/GPXTransmit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace PlainXmlScannerTest_cpp {

using namespace sondrix::test;

namespace {

// One token as the track reader sees it: elements with their attributes, character data.
struct Token
{
    QXmlStreamReader::TokenType type;
    QString name;
    QString text;
    // The pairs stay in document order and are compared one by one, so a different order counts as
    // a difference.
    std::vector<std::pair<QString, QString>> attributes;

    bool operator==(const Token& other) const
    {
        return type == other.type && name == other.name && text == other.text &&
               attributes == other.attributes;
    }
};

// GoogleTest prints tokens with this when a comparison fails. Attributes are left out, so two
// tokens that look alike in a message can still differ there.
std::ostream& operator<<(std::ostream& out, const Token& token)
{
    return out << token.type << " " << token.name.toStdString() << " '" << token.text.toStdString()
               << "'";
}

struct Tokens
{
    std::vector<Token> tokens; // from the root's start to its end
    bool failed = false;       // an error before the root's end (the scanner: it gave up)
};

// The full reader, set up as the track reader sets it up for UTF-8.
Tokens fullTokens(QByteArray bytes)
{
    // Cuts off a UTF-8 byte order mark. bytes is passed by value, so the scanner still gets the
    // document with its mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QXmlStreamReader xml;
    // With namespaces off, an undeclared prefix is no error and a name such as x:gpx stays whole.
    xml.setNamespaceProcessing(false);
    xml.addData(QString());
    xml.addData(bytes);
    Tokens result;
    // Counts the open elements: a root with one child takes it through 1, 2, 1, 0. The return at 0
    // leaves whatever follows the root unread, so a tail after it is no failure.
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType type = xml.readNext();
        if (type == QXmlStreamReader::Invalid || type == QXmlStreamReader::EndDocument) {
            result.failed = true;
            return result;
        }
        if (type == QXmlStreamReader::StartElement) {
            Token token{type, xml.qualifiedName().toString(), QString(), {}};
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                token.attributes.emplace_back(attribute.qualifiedName().toString(),
                                              attribute.value().toString());
            result.tokens.push_back(token);
            ++depth;
        } else if (type == QXmlStreamReader::EndElement) {
            result.tokens.push_back({type, xml.qualifiedName().toString(), QString(), {}});
            if (--depth == 0)
                return result;
        } else if (type == QXmlStreamReader::Characters && depth > 0) {
            result.tokens.push_back({type, QString(), xml.text().toString(), {}});
        }
    }
}

// The scanner, fed in pieces of the given size; attributes asked for by the names the full
// reader found.
Tokens plainTokens(const QByteArray& bytes, qsizetype piece, const Tokens& full)
{
    // Shared by reference with the supplier below, which moves it on by what it returned. For 13
    // bytes in pieces of 7 the calls give 7, 6 and then 0 bytes.
    qsizetype at = 0;
    PlainXmlScanner scanner([&] {
        const QByteArray next = bytes.mid(at, piece);
        at += next.size();
        return next;
    });
    Tokens result;
    for (;;) {
        const QXmlStreamReader::TokenType type = scanner.readNext();
        if (type == QXmlStreamReader::Invalid) {
            result.failed = true;
            return result;
        }
        // Here the document's end is the good outcome; fullTokens, which returns at the root's end
        // tag, counts it as a failure.
        if (type == QXmlStreamReader::EndDocument)
            return result;
        Token token{type, QString(), QString(), {}};
        if (type == QXmlStreamReader::Characters)
            token.text = scanner.text().toString();
        else
            token.name = scanner.qualifiedName().toString();
        // The place the new token will take, and so the place of its partner in the full reader's
        // list. That list can be shorter after an error, hence the bound check.
        const std::size_t index = result.tokens.size();
        if (type == QXmlStreamReader::StartElement && index < full.tokens.size()) {
            for (const auto& [name, value] : full.tokens[index].attributes) {
                // Kept in a local because QLatin1StringView only points at the characters and must
                // not outlive them.
                const QByteArray latin = name.toLatin1();
                token.attributes.emplace_back(
                    name, scanner.attribute(QLatin1StringView(latin)).toString());
            }
        }
        result.tokens.push_back(token);
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray writtenTrack(const char* name, int points)
{
    TckPtList list;
    for (int i = 0; i < points; ++i)
        list.push_back(makePoint(30 + i * 1e-5, 120 - i * 1e-5, 1406195937 + i, i % 7 * 1.5));
    TckInfo info;
    std::strcpy(info.szName, name);
    // info only points at the local list, so the document has to be built before this function
    // returns.
    info.pPtList = &list;
    CGPXTransmit writer;
    writer.SetTrkInfo(&info);
    std::string text;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(writer.BuildTrkDocument(text));
    return QByteArray::fromStdString(text);
}

} // namespace

// Whatever the scanner reads to the root's end, the full reader reads the same, token for token,
// without an error; whatever else it gives up on. Pieces of every size, down to single bytes, so
// tokens straddle every boundary.
TEST(PlainXmlScanner, ReadsWhatItReadsAsTheFullReaderDoes)
{
    std::vector<std::pair<QString, QByteArray>> documents = {
        {"written", writtenTrack("plain", 40)},
        {"written with references", writtenTrack("long & <odd>", 3)},
        {"empty root", "<gpx/>"},
        {"single quotes, space in end tag",
         "<?xml version='1.0' encoding='UTF-8'?>\n<gpx a='1' b = \"x>y\"><trk> t </trk ></gpx >"},
        {"declaration with standalone", "<?xml version=\"1.0\" standalone=\"no\" ?><gpx/>"},
        {"prefixes", "<x:gpx xmlns:x='u' x:y='1'><x:trk/></x:gpx>"},
        {"undeclared prefix", "<gpx><a:trk/></gpx>"},
        {"text after the root", "<gpx></gpx>tail <"},
        {"greater-than in text", "<gpx>a>b</gpx>"},
        {"mismatched end", "<gpx><trk></gpx>"},
        {"duplicate attribute", "<gpx a='1' a='2'/>"},
        {"attributes without space", "<gpx a='1'b='2'/>"},
        {"cdata end in text", "<gpx>]]></gpx>"},
        {"version 1.1", "<?xml version=\"1.1\"?><gpx/>"},
        {"no version", "<?xml encoding='utf-8'?><gpx/>"},
        {"declaration not first", " <?xml version='1.0'?><gpx/>"},
        {"other encoding", "<?xml version='1.0' encoding='ISO-8859-1'?><gpx>x</gpx>"},
        {"two colons", "<a:b:c/>"},
        {"tab in attribute", "<gpx a='1\t2'/>"},
        {"carriage return", "<gpx>\r\n</gpx>"},
        {"reference", "<gpx>&lt;</gpx>"},
        {"comment", "<gpx><!-- c --></gpx>"},
        {"doctype", "<!DOCTYPE gpx><gpx/>"},
        {"processing instruction", "<gpx><?pi x?></gpx>"},
        {"control character", QByteArray("<gpx>\x01</gpx>")},
        {"zero byte", QByteArray("<gpx>\0</gpx>", 13)},
        {"non-ASCII", "<gpx><name>\xE4\xB8\xAD</name></gpx>"},
        {"less-than in attribute", "<gpx a='<'/>"},
        {"unquoted attribute", "<gpx a=1/>"},
        {"broken off", "<gpx><trk>"},
        {"empty", ""},
        {"blank", "  \n"},
        {"end tag first", "</gpx>"},
        {"name starting with a digit", "<1gpx/>"},
    };
    const QDir data(testDataPath(QStringLiteral("gpx")));
    for (const QString& name : data.entryList(QDir::Files))
        documents.emplace_back(name, fileBytes(data.filePath(name)));

    // Counts documents times piece sizes: ten documents read at all three sizes give the 30 asked
    // for at the end. Without that floor, a scanner that gave up on everything would skip every
    // comparison and pass.
    int read = 0;
    for (const auto& [what, bytes] : documents) {
        const Tokens full = fullTokens(bytes);
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(16 * 1024)}) {
            const Tokens plain = plainTokens(bytes, piece, full);
            // Giving up is allowed on any document, so the table above does not say which ones the
            // scanner has to accept.
            if (plain.failed)
                continue;
            ++read;
            EXPECT_FALSE(full.failed) << what.toStdString();
            EXPECT_EQ(plain.tokens, full.tokens) << what.toStdString() << ", pieces of " << piece;
        }
    }
    // The plain documents above and the test files of other programs written in plain ASCII.
    EXPECT_GE(read, 3 * 10);
}

// A document the scanner gives up on late, from a file and from memory: the full reader reads it
// from its start, and the track is whole.
TEST(PlainXmlScanner, AGiveUpLateStillReadsTheWholeTrack)
{
    const QByteArray plain = writtenTrack("late", 3000);
    QByteArray commented = plain;
    // Goes in behind the last point, so nearly the whole track has been passed when the reader
    // meets it. Points lost or taken twice in starting over would show in the size check below.
    commented.insert(commented.lastIndexOf("</trkseg>"), "<!-- the end -->");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("late.gpx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(commented), commented.size());
    // Closed before the track reader opens the same path, so that no bytes are still waiting in
    // the buffer.
    file.close();

    // The measure is a reading of the document without the comment, not the generated points, so
    // any rounding in the written text affects both sides alike.
    TckPtList expected;
    TckInfo expectedInfo;
    expectedInfo.pPtList = &expected;
    ASSERT_TRUE(
        CGPXTransmit().ReadTrkData(plain, &expectedInfo, CGPXTransmit::ReadPart::WholeTrack));
    ASSERT_EQ(expected.size(), 3000u);

    TckPtList fromMemory;
    TckInfo memoryInfo;
    memoryInfo.pPtList = &fromMemory;
    ASSERT_TRUE(
        CGPXTransmit().ReadTrkData(commented, &memoryInfo, CGPXTransmit::ReadPart::WholeTrack));
    TckPtList fromFile;
    TckInfo fileInfo;
    fileInfo.pPtList = &fromFile;
    ASSERT_TRUE(CGPXTransmit().ReadTrkFile(path.toStdU16String(), &fileInfo));
    for (const TckPtList* list : {&fromMemory, &fromFile}) {
        ASSERT_EQ(list->size(), expected.size());
        // Exact comparison is right here: both sides come from the same digits in the text.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ((*list)[i].dLat, expected[i].dLat) << i;
            ASSERT_EQ((*list)[i].lTime, expected[i].lTime) << i;
        }
    }
    EXPECT_STREQ(fileInfo.szName, "late");
}

} // namespace PlainXmlScannerTest_cpp
