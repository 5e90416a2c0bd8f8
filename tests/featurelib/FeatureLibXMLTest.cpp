/*
 * Checks the XML form of a feature library in both directions: a sample library is saved,
 * inspected as bytes and as XML, then loaded and compared, and handwritten texts show which input
 * the loader takes or refuses. The lists live in an OwnedList, whose items vector is passed to the
 * functions under test. Loading fills a name, a uuid buffer and a list owned by the caller, so the
 * tests give these marker values first and can tell what a load has touched. The numeric locale
 * belongs to the whole process, so the export test changes it only around the save.
 */
#include "featurelib/FeatureLibXML.h"

#include "featurelib/AttributeNumber.h"
#include "featurelib/FeatureLibFiles.h"
#include "platform/Text.h"

#include "LibraryFixtures.h"
#include "XmlCheck.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace FeatureLibXMLTest_cpp {

namespace {

using namespace featurelibtest;

// A file that can't be opened gives the same empty array as an empty file, so assert on emptiness
// before looking at the content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Byte i holds the value i, so a swapped or dropped byte shows in the id text: byte 10 must print
// as 0a and byte 15 as 0f, in lower case with the leading zero.
const uint8_t kUuid[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST(XmlCheckTest, TheCheckerRejectsMalformedXml)
{
    // The inner element is never closed. If the checker let this pass, its verdict in the export
    // test would prove nothing.
    const auto bad = checkXml("<a><b></a>");
    EXPECT_FALSE(bad.qtOk);
    // The xmllint verdict counts only if the tool ran; the Qt verdict is required in any case.
    if (bad.xmllintRan) {
        EXPECT_FALSE(bad.xmllintOk);
    }
    // The length 5 takes in the four characters of the element and the NUL after them. Without it
    // the array would end at the NUL, and the checker would see valid XML.
    EXPECT_FALSE(checkXml(QByteArray("<a/>\0", 5)).qtOk);
}

TEST(FeatureLibXmlTest, ExportIsWellFormedUtf8AndReadsBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lib.kzw2"));
    OwnedList lib;
    buildSampleLibrary(lib.items, true);
    // The ampersand and the quotes need escaping and the Chinese text needs conversion from GB
    // bytes to UTF-8, so one name exercises both on the way out and back.
    const std::string name = platform::toGbString(QStringLiteral("测绘 & \"库\""));

    // Under a comma-decimal locale the numbers must still be written with points.
    const std::string savedLocale = std::setlocale(LC_NUMERIC, nullptr);
    // The previous locale name was copied into a string first, because a later setlocale call may
    // overwrite the buffer that the earlier one returned.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const bool saved = SaveFeatureToFile(QFile::encodeName(path).constData(), name, kUuid,
                                         lib.items, 3, nullptr, nullptr);
    // Restore the locale before asserting: ASSERT_TRUE leaves the test at once and would otherwise
    // pass the comma locale on to later tests.
    std::setlocale(LC_NUMERIC, savedLocale.c_str());
    ASSERT_TRUE(saved);

    const QByteArray bytes = readAll(path);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains('\0'));
    EXPECT_TRUE(bytes.endsWith("</lib>\n"));
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // The decoder replaces bad bytes and goes on, so the error flag means something only after the
    // text has been converted.
    EXPECT_FALSE(decoder.hasError());
    EXPECT_TRUE(text.contains(QStringLiteral("测绘")));
    const auto verdict = checkXml(bytes);
    EXPECT_TRUE(verdict.qtOk) << verdict.message.toStdString();
    if (verdict.xmllintRan) {
        EXPECT_TRUE(verdict.xmllintOk) << verdict.message.toStdString();
    }
    EXPECT_TRUE(bytes.contains("id=\"000102030405060708090a0b0c0d0e0f\""));
    // With the decimal sign of the German locale this value would end in a comma and six zeros.
    EXPECT_TRUE(bytes.contains("minval =\"-1000000000.000000\""));

    OwnedList back;
    back.items.push_back(new FeatureItem(1)); // the XML reader replaces the list
    std::string readName;
    uint8_t uuid[16] = {};
    ASSERT_TRUE(
        LoadFeatureFromXML(QFile::encodeName(path).constData(), readName, uuid, back.items));
    EXPECT_EQ(readName, name);
    // Wrapping both buffers compares the 16 bytes; the bare arrays would be compared by address.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(uuid), 16),
              QByteArray(reinterpret_cast<const char*>(kUuid), 16));
    EXPECT_EQ(describeDifference(lib.items, back.items), "");
    EXPECT_TRUE(back.items[0]->GetAttributeItem(1)->GetHidden());
    // Six decimals would bring this value back as 0.123457, so the exact match shows that the
    // default is written with more digits when it needs them.
    EXPECT_EQ(static_cast<AttributeNumber*>(back.items[0]->GetAttributeItem(0)->GetAttributeData())
                  ->m_defaultVal,
              0.1234567891);
}

TEST(FeatureLibXmlTest, EmptyLibraryLayout)
{
    // The uneven blanks around the equals signs belong to the expected layout and are compared
    // byte for byte.
    EXPECT_EQ(CFeatureLibXML::FormatLibrary("n", kUuid, {}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<lib name=\"n\" id=\"000102030405060708090a0b0c0d0e0f\" corp =\"Tervalink\" "
              "version = \"2.0\" >\n</lib>\n");
    OwnedList list;
    auto* point = new FeatureItem(1);
    point->SetTitle("p");
    // Only kind and title are set, so the icon, precision, limits and default in the expected text
    // are the starting values of fresh items of kinds 1 and 11.
    auto* number = new AttributeItem(11);
    number->SetTitle("n");
    point->AddAttributeItem(number);
    list.items.push_back(point);
    const std::string text = CFeatureLibXML::FormatLibrary("n", kUuid, list.items);
    EXPECT_NE(text.find("<feature name = \"p\" type = \"point\" pticon =\"103\" >\n"
                        "<attribute name = \"n\"  type = \"number\"   prcsicion=\"0\"  minval "
                        "=\"-999999999.000000\"  maxval =\"999999999.000000\"  defaultval = "
                        "\"0.000000\">\n </attribute>\n</feature>\n"),
              std::string::npos)
        << text;
    EXPECT_FALSE(CFeatureLibXML::SaveFeatureToFileXML(nullptr, "n", kUuid, list.items));
}

TEST(FeatureLibXmlTest, ReadingTable)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    struct Case
    {
        const char* name;
        std::string text;
        bool ok;
        // May be null when there is nothing to inspect; the loop calls it only after a successful
        // load that was expected to succeed or not, as long as it is set.
        std::function<void(const FeatureItemList&, const uint8_t*)> check;
    };
    const Case cases[] = {
        {"corp in capitals",
         head + "<lib name=\"x\" id=\"ff\" corp=\"TERVALINK\" version=\"2.0\"/>", true,
         [](const FeatureItemList& l, const uint8_t* u) {
             EXPECT_TRUE(l.empty());
             // Two digits fill byte 0 only, so byte 1 still holds the 0xEE that the loop put
             // there.
             EXPECT_EQ(u[0], 0xFF);
             EXPECT_EQ(u[1], 0xEE);
         }},
        {"30-digit id keeps byte 15",
         head + "<lib id=\"" + std::string(30, 'a') + "\" corp=\"Tervalink\" version=\"2.0\"/>",
         true,
         [](const FeatureItemList&, const uint8_t* u) {
             // Thirty digits make 15 bytes, indexes 0 to 14, and the last byte keeps its marker.
             EXPECT_EQ(u[14], 0xAA);
             EXPECT_EQ(u[15], 0xEE);
         }},
        {"version 2.00", head + "<lib id=\"00\" corp=\"Tervalink\" version=\"2.00\"/>", false,
         nullptr},
        {"no id", head + "<lib corp=\"Tervalink\" version=\"2.0\"/>", false, nullptr},
        {"not XML", "\x01\x02garbage<<", false, nullptr},
        // A UTF-8 lead byte at the very end once made the parser read past the text.
        {"truncated UTF-8 sequence",
         "\n<lib \x91\x91\x91=\"lib\" id=\"000\" corp=\"Tervalink\" version = \"2<\xC2", false,
         nullptr},
        {"code-page bytes where UTF-8 belongs",
         head + "<lib name=\"\xC4\xAC\xC8\xCF\xFF\" id=\"0\" corp=\"Tervalink\" version=\"2.0\"/>",
         false, nullptr},
        {"other root", head + "<library/>", false, nullptr},
        {"deep nesting", head + std::string(100000, '<') + "a>", false, nullptr},
        {"deeply nested elements",
         [] {
             // None of the 5000 elements is closed, so all levels are open when the text ends; the
             // load has to return false without exhausting the stack.
             std::string t = "<lib id=\"0\" corp=\"Tervalink\" version=\"2.0\">";
             for (int i = 0; i < 5000; ++i)
                 t += "<feature type=\"point\">";
             return t;
         }(),
         false, nullptr},
        {"capital Number and kind none",
         head + "<lib id=\"0\" corp=\"Tervalink\" version=\"2.0\"><feature name=\"f\" "
                "type=\"none\"><attribute name=\"a\" type=\"Number\" prcsicion=\"3\"/>"
                "<attribute name=\"b\" type=\"text\" maxlength=\"12x\" defaulttext=\"d\"/>"
                "</feature></lib>",
         true,
         [](const FeatureItemList& l, const uint8_t*) {
             ASSERT_EQ(l.size(), 1u);
             EXPECT_EQ(l[0]->GetFeatureType(), 0u);
             EXPECT_EQ(l[0]->GetFeatureData(), nullptr);
             ASSERT_EQ(l[0]->GetAttributeListSize(), 2);
             // Type words are case-sensitive: "Number" is not "number", so the attribute gets kind
             // 0 and no data, yet it stays in the list and the load succeeds.
             EXPECT_EQ(l[0]->GetAttributeItem(0)->GetAttributeType(), 0u);
             EXPECT_EQ(l[0]->GetAttributeItem(0)->GetAttributeData(), nullptr);
             EXPECT_EQ(l[0]->GetAttributeItem(1)->GetAttributeType(), 12u);
         }},
        {"long titles read whole",
         head + "<lib id=\"0\" corp=\"Tervalink\" version=\"2.0\"><feature name=\"" +
             std::string(5000, 'q') +
             "\" type=\"grid\" spacing=\"1e-3\" heading=\"abc\" "
             "row=\"-7\"/></lib>",
         true,
         [](const FeatureItemList& l, const uint8_t*) {
             ASSERT_EQ(l.size(), 1u);
             EXPECT_EQ(l[0]->GetTitle().size(), 5000u);
             const auto* grid = static_cast<FeatureGrid*>(l[0]->GetFeatureData());
             // Exponent notation is read, while text that is no number, such as "abc", gives 0
             // without failing the load.
             EXPECT_EQ(grid->m_spacing, 0.001);
             EXPECT_EQ(grid->m_heading, 0.0);
             EXPECT_EQ(grid->m_row, -7);
         }},
        {"a number has one sign",
         head + "<lib id=\"0\" corp=\"Tervalink\" version=\"2.0\"><feature name=\"g\" "
                "type=\"grid\" spacing=\"+-2.5\" heading=\"+45\" row=\"+-3\"/></lib>",
         true,
         [](const FeatureItemList& l, const uint8_t*) {
             ASSERT_EQ(l.size(), 1u);
             const auto* grid = static_cast<FeatureGrid*>(l[0]->GetFeatureData());
             // A second sign makes the whole value unreadable, so "+-2.5" gives 0 and not -2.5,
             // while the single plus of "+45" is accepted.
             EXPECT_EQ(grid->m_spacing, 0.0);
             EXPECT_EQ(grid->m_heading, 45.0);
             EXPECT_EQ(grid->m_row, 0);
         }},
    };
    for (const Case& c : cases) {
        OwnedList list;
        // One item is present beforehand: a refused load must leave it there, and a successful one
        // must replace it.
        list.items.push_back(new FeatureItem(2));
        std::string name = "kept";
        uint8_t uuid[16];
        // Marks the bytes that the loader doesn't write, which the checks on short ids rely on.
        std::memset(uuid, 0xEE, sizeof uuid);
        const bool ok = CFeatureLibXML::LoadFeatureFromXMLText(c.text, name, uuid, list.items);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (!ok) {
            EXPECT_EQ(list.items.size(), 1u) << c.name;
            EXPECT_EQ(name, "kept") << c.name;
        } else if (c.check) {
            c.check(list.items, uuid);
        }
    }
    OwnedList list;
    std::string name;
    EXPECT_FALSE(LoadFeatureFromXML("/nonexistent/lib.kzw2", name, nullptr, list.items));
}

} // namespace

} // namespace FeatureLibXMLTest_cpp
