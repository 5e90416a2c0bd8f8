/*
 * Writes a small sample library to disk in both file forms, imports it through the manager and
 * compares the stored rows with fixed texts. LibraryFile builds the items in memory and its
 * write() produces the file. loadFeatureLibToDate() then returns the library's id, -1 when the
 * name is taken or no database is open, or -2 when the file cannot be read as a library. The last
 * test exports the stored library and imports that file into a second database, which must end up
 * with the same rows apart from their ids.
 */
#include "tests/projectdb/featurelibdb/LibDbFixture.h"

#include "tests/projectdb/SqlFixture.h"

#include "projectdb/CPProgressEvent.h"

#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureLibFiles.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/Kinds.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace LibraryFilesTest_cpp {

using sondrix::test::LibDbTest;

namespace {

class Listener : public CPProgressEvent
{
public:
    void OnSaveRate(int percent) override { percents.push_back(percent); }
    std::vector<int> percents;
};

AttributeItem* attribute(unsigned kind, const std::string& title)
{
    auto* item = new AttributeItem(kind);
    item->SetTitle(title);
    return item;
}

// A library of two point types whose titles differ only in case, a line, an area and a grid;
// the first point type carries a number, a text with a ";" default and a group.
struct LibraryFile
{
    LibraryFile()
    {
        auto* pole = new FeatureItem(featurekind::Point);
        pole->SetTitle(platform::toGbString(QString::fromUtf8("电杆")));
        AttributeItem* number = attribute(attrkind::Number, "Height");
        // A precision of 2 shows up in the stored template as jd:2 and as the two decimals of its
        // default and limits.
        static_cast<AttributeNumber*>(number->GetAttributeData())->m_precision = 2;
        AttributeItem* text = attribute(attrkind::Text, "Note");
        // The semicolon would end the value in a key:value style, so it has to be stored escaped,
        // as a\;b.
        static_cast<AttributeText*>(text->GetAttributeData())->m_defaultText = "a;b";
        AttributeItem* group = attribute(attrkind::Group, "Owner");
        static_cast<AttributeGroup*>(group->GetAttributeData())
            ->m_members.push_back(attribute(attrkind::Text, "Name"));
        pole->AddAttributeItem(number);
        pole->AddAttributeItem(text);
        pole->AddAttributeItem(group);
        // The initializer order below is style, colour, width, so {2, -1, 3} is stored as
        // width:3;color:4294967295;type:2.
        auto* pipe = new FeatureItem(featurekind::Line);
        pipe->SetTitle("Pipe");
        *static_cast<FeatureLine*>(pipe->GetFeatureData()) = FeatureLine{2, -1, 3};
        // Clashes with Pipe once case is ignored, so the import passes it over and it is absent
        // from kStoredTypes.
        auto* same = new FeatureItem(featurekind::Line);
        same->SetTitle("PIPE");
        auto* lake = new FeatureItem(featurekind::Area);
        lake->SetTitle("Lake");
        *static_cast<FeatureArea*>(lake->GetFeatureData()) = FeatureArea{1, 2, 3, 4, 65280};
        auto* grid = new FeatureItem(featurekind::Grid);
        grid->SetTitle("Grid");
        *static_cast<FeatureGrid*>(grid->GetFeatureData()) = FeatureGrid{4, 5, 0.1, 255, 45.5};
        list = {pole, pipe, same, lake, grid};
        for (int i = 0; i < 16; ++i)
            uuid[i] = static_cast<uint8_t>(0xA0 + i);
    }
    // list holds raw pointers that this struct frees, so an instance must not be copied.
    ~LibraryFile() { DeleteFeatureList(list); }

    // The ending of path selects the form written: the tests pass kzw for the binary form and kzw2
    // for the XML one, and an upper-case KZW works too.
    bool write(const QString& path, const std::string& name = "Survey") const
    {
        return SaveFeatureToFile(QFile::encodeName(path).constData(), name, uuid, list, 3, nullptr,
                                 nullptr);
    }

    FeatureItemList list;
    uint8_t uuid[16];
};

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

const char* const kStoredTypes = "电杆|1|103\n"
                                 "Pipe|2|width:3;color:4294967295;type:2\n"
                                 "Lake|3|FillColor:65280;FillType:4;LineColor:2;LineType:1;"
                                 "LineWidth:3\n"
                                 "Grid|4|Row:4;Column:5;Spacing:0.1;GridColor:255;Heading:45.5";
// Rows are in id order: a group's row comes before those of its members, so Name follows Owner.
const char* const kStoredTemplates =
    "Height|11|default:0.00;max:999999999.00;min:-999999999.00;jd:2\n"
    "Note|12|default:a\\;b;length:60\nOwner|14|repeat:0\nName|12|default:;length:60";

TEST_F(LibDbTest, ImportsBothLibraryFileForms)
{
    const LibraryFile file;
    for (const char* name : {"survey.KZW", "survey.kzw2"}) {
        // Lets go of the file before deleting it, so the second form starts from an empty database
        // and not from what the first one stored.
        mgr.RemoveDbConnect();
        QFile::remove(path);
        ASSERT_TRUE(mgr.InitDataBase(path));
        const QString libraryPath = root.filePath(QLatin1String(name));
        ASSERT_TRUE(file.write(libraryPath)) << name;

        const int id = mgr.loadFeatureLibToDate(native(libraryPath));
        ASSERT_GT(id, 0) << name;
        EXPECT_EQ(sql(QStringLiteral("SELECT NAME, UUID FROM LIB")),
                  QStringLiteral("Survey|a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"));
        EXPECT_EQ(sql(QStringLiteral("SELECT Name, Type, Styles FROM Feature_TYPE ORDER BY ID")),
                  QString::fromUtf8(kStoredTypes))
            << name;
        EXPECT_EQ(sql(QStringLiteral("SELECT Name, Type, Styles FROM ATTR_TYPE ORDER BY ID")),
                  QString::fromUtf8(kStoredTemplates))
            << name;

        // The same file again, or another library of that name under another case: refused.
        const QString before = sql(QStringLiteral("SELECT COUNT(*) FROM LIB; SELECT COUNT(*) FROM "
                                                  "Feature_TYPE; SELECT COUNT(*) FROM ATTR_TYPE"));
        // Both refusals give -1 although the UUID matches as well, so a taken name is noticed
        // before the UUID is considered.
        EXPECT_EQ(mgr.loadFeatureLibToDate(native(libraryPath)), -1);
        ASSERT_TRUE(file.write(libraryPath, "SURVEY"));
        EXPECT_EQ(mgr.loadFeatureLibToDate(native(libraryPath)), -1);
        // The same library under a new name is the stored one.
        ASSERT_TRUE(file.write(libraryPath, "Renamed"));
        EXPECT_EQ(mgr.loadFeatureLibToDate(native(libraryPath)), id);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM LIB; SELECT COUNT(*) FROM "
                                     "Feature_TYPE; SELECT COUNT(*) FROM ATTR_TYPE")),
                  before);
    }
}

TEST_F(LibDbTest, RefusesWhatIsNotALibraryFile)
{
    const LibraryFile file;
    const QString good = root.filePath(QStringLiteral("good.kzw2"));
    ASSERT_TRUE(file.write(good));
    const QByteArray xml = sondrix::test::readFile(good);
    const QByteArray binary = [&] {
        const QString kzw = root.filePath(QStringLiteral("good.kzw"));
        EXPECT_TRUE(file.write(kzw));
        return sondrix::test::readFile(kzw);
    }();
    // The first two cases hold a valid XML library under an ending that is not accepted; the rest
    // have an accepted ending with wrong, shortened or damaged contents.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"survey.xml", xml},
        {"survey", xml},
        {"empty.kzw2", QByteArray()},
        {"cut.kzw2", xml.left(xml.size() / 2)},
        {"binary.kzw2", binary},
        {"empty.kzw", QByteArray()},
        {"cut.kzw", binary.left(binary.size() / 2)},
        {"header.kzw", binary.left(300)},
        {"xml.kzw", xml},
        {"flipped.kzw",
         [&] {
             QByteArray b = binary;
             // Leaves the first 256 bytes as they are and overwrites every seventh byte from there
             // on, so the damage lies beyond the start of the file.
             for (qsizetype i = 256; i < b.size(); i += 7)
                 b[i] = static_cast<char>(0xFF);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        const QString bad = root.writeFile(QStringLiteral("bad/") + QLatin1String(c.name), c.bytes);
        EXPECT_EQ(mgr.loadFeatureLibToDate(native(bad)), -2) << c.name;
    }
    EXPECT_EQ(mgr.loadFeatureLibToDate(native(root.filePath(QStringLiteral("missing.kzw")))), -2);
    EXPECT_EQ(count(QStringLiteral("LIB")), 0);
    EXPECT_EQ(count(QStringLiteral("Feature_TYPE")), 0);

    cpFeatureLibMgr closed;
    // The file is good here, so -1 reports the missing database and not the file.
    EXPECT_EQ(closed.loadFeatureLibToDate(native(good)), -1);
}

TEST_F(LibDbTest, ExportedLibraryIsWellFormedAndImportsAgain)
{
    const LibraryFile file;
    const QString source = root.filePath(QStringLiteral("source.kzw"));
    ASSERT_TRUE(file.write(source));
    const int id = mgr.loadFeatureLibToDate(native(source));
    ASSERT_GT(id, 0);

    Listener listener;
    // The cancel request is set before the export starts. The call still returns 1, reports 10
    // percent once and moves the status to canceled; the file it leaves is complete, because it is
    // the one imported below.
    listener.OnStatusChange(PROGRESS_CANCEL_REQUESTED);
    mgr.SetProgressEventListener(&listener);
    const QString exported = root.filePath(QStringLiteral("out/Survey.kzw2"));
    QDir().mkpath(root.filePath(QStringLiteral("out")));
    EXPECT_EQ(mgr.SaveLibToKzw2ByLibId(id, native(exported)), 1);
    EXPECT_EQ(listener.percents, std::vector<int>{10});
    EXPECT_EQ(listener.GetProgressStatus(), PROGRESS_CANCELED);
    listener.OnStatusChange(PROGRESS_NONE);
    // An unknown library id returns 0, leaves the status alone and must not damage the file
    // already exported to that path.
    EXPECT_EQ(mgr.SaveLibToKzw2ByLibId(id + 1, native(exported)), 0);
    EXPECT_EQ(listener.GetProgressStatus(), PROGRESS_NONE);
    // listener is a local and is destroyed before the fixture's mgr, so mgr must drop its pointer
    // here.
    mgr.FreeProgressEventListener();

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) {
        EXPECT_EQ(QProcess::execute(xmllint, {QStringLiteral("--noout"), exported}), 0);
    }

    cpFeatureLibMgr fresh;
    ASSERT_TRUE(fresh.InitDataBase(root.filePath(QStringLiteral("fresh/Lib.dat"))));
    ASSERT_GT(fresh.loadFeatureLibToDate(native(exported)), 0);
    const QString freshPath = root.filePath(QStringLiteral("fresh/Lib.dat"));
    // Ids are used for ordering but not compared, since the two databases number their rows
    // independently.
    for (const char* select :
         {"SELECT NAME, UUID FROM LIB", "SELECT Name, Type, Styles FROM Feature_TYPE ORDER BY ID",
          "SELECT Name, Type, Styles FROM ATTR_TYPE ORDER BY ID"})
        EXPECT_EQ(sondrix::test::sqliteOutput(freshPath, QLatin1String(select)),
                  sql(QLatin1String(select)))
            << select;
}

} // namespace

} // namespace LibraryFilesTest_cpp
