/*
 * Moves whole libraries between memory and the database: InsertLib() stores one, GetLib() reads
 * one back and UpdateLib() changes a stored one to match another. The helpers at the top build the
 * in-memory libraries, with survey() as the common sample. InsertLib() recognises a stored library
 * by its UUID, while UpdateLib() matches the feature types inside by title. The UpdateLib fixture
 * runs on a project database with one attribute value in place, so the tests can tell a change in
 * place from a delete and insert.
 */
#include "tests/projectdb/featurelibdb/LibDbFixture.h"

#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureLib.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/Kinds.h"

#include <QSqlDatabase>

#include <memory>

namespace LibraryTransferTest_cpp {

using sondrix::test::LibDbTest;

namespace {

AttributeItem* textTemplate(const std::string& title, const std::string& defaultText = {})
{
    auto* item = new AttributeItem(attrkind::Text);
    item->SetTitle(title);
    static_cast<AttributeText*>(item->GetAttributeData())->m_defaultText = defaultText;
    return item;
}

// Templates are raw pointers handed over to the new item in the order given, which is also the
// order they are stored in.
FeatureItem* featureType(unsigned kind, const std::string& title,
                         std::initializer_list<AttributeItem*> templates = {})
{
    auto* item = new FeatureItem(kind);
    item->SetTitle(title);
    for (AttributeItem* t : templates)
        item->AddAttributeItem(t);
    return item;
}

// Fills the 16 UUID bytes by counting up from uuidSeed, so 0x10 gives 10, 11, 12 and so on up to
// 1f. To InsertLib() two libraries with the same seed are the same library. The types are handed
// over as raw pointers, and the tests release only the library.
std::unique_ptr<FeatureLib> library(const std::string& name, uint8_t uuidSeed,
                                    std::initializer_list<FeatureItem*> types)
{
    auto lib = std::make_unique<FeatureLib>();
    lib->SetLibName(name);
    uint8_t uuid[16];
    for (int i = 0; i < 16; ++i)
        uuid[i] = static_cast<uint8_t>(uuidSeed + i);
    lib->SetLibUUId(uuid, 16);
    for (FeatureItem* t : types)
        lib->GetFeatureList().push_back(t);
    return lib;
}

// The titles Pole and POLE differ only in case, so four types go in and three are stored.
std::unique_ptr<FeatureLib> survey()
{
    auto* group = new AttributeItem(attrkind::Group);
    group->SetTitle("Owner");
    auto* members = static_cast<AttributeGroup*>(group->GetAttributeData());
    members->m_repeat = true;
    members->m_members = {textTemplate("First"), textTemplate("Last")};
    auto* grid = featureType(featurekind::Grid, "Grid");
    *static_cast<FeatureGrid*>(grid->GetFeatureData()) = FeatureGrid{4, 5, 10.25, 255, 45.5};
    return library("Survey", 0x10,
                   {featureType(featurekind::Point, "Pole", {textTemplate("Depth"), group}),
                    featureType(featurekind::Point, "POLE", {textTemplate("Lost")}),
                    featureType(featurekind::Line, "Pipe"), grid});
}

TEST_F(LibDbTest, StoresALibraryOnceByItsUuid)
{
    auto lib = survey();
    const int id = mgr.InsertLib(lib.get());
    ASSERT_GT(id, 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT NAME, UUID FROM LIB")),
              QStringLiteral("Survey|101112131415161718191a1b1c1d1e1f"));
    // POLE clashes with Pole and is passed over whole, its template included.
    EXPECT_EQ(sql(QStringLiteral("SELECT Name, Type, Styles FROM Feature_TYPE ORDER BY ID")),
              QStringLiteral("Pole|1|103\nPipe|2|width:0;color:0;type:0\n"
                             "Grid|4|Row:4;Column:5;Spacing:10.25;GridColor:255;Heading:45.5"));
    // Group_ID > 0 tells group members from direct templates without depending on the actual ids:
    // First and Last give 1, Depth and Owner give 0.
    EXPECT_EQ(sql(QStringLiteral("SELECT Name, Type, Styles, Group_ID > 0 FROM ATTR_TYPE "
                                 "ORDER BY ID")),
              QStringLiteral("Depth|12|default:;length:60|0\nOwner|14|repeat:1|0\n"
                             "First|12|default:;length:60|1\nLast|12|default:;length:60|1"));

    auto renamed = survey();
    // The UUID is unchanged, so InsertLib() returns the stored id and adds no rows.
    renamed->SetLibName("Other name");
    EXPECT_EQ(mgr.InsertLib(renamed.get()), id);
    EXPECT_EQ(count(QStringLiteral("LIB")), 1);
    EXPECT_EQ(count(QStringLiteral("Feature_TYPE")), 3);
}

// Storing a library opens no transaction of its own: a feature type whose templates fail keeps
// its row and the templates stored before the failure, and the types after it are stored.
TEST_F(LibDbTest, ATypeWhoseTemplatesFailKeepsWhatWasStored)
{
    // DEPTH clashes with Depth and ends the templates of Pole, so Note is never reached; Pipe
    // follows as a separate type and is stored.
    auto lib =
        library("Survey", 0x30,
                {featureType(featurekind::Point, "Pole",
                             {textTemplate("Depth"), textTemplate("DEPTH"), textTemplate("Note")}),
                 featureType(featurekind::Line, "Pipe")});
    ASSERT_GT(mgr.InsertLib(lib.get()), 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT Name FROM Feature_TYPE ORDER BY ID")),
              QStringLiteral("Pole\nPipe"));
    EXPECT_EQ(sql(QStringLiteral("SELECT Name FROM ATTR_TYPE ORDER BY ID")),
              QStringLiteral("Depth"));
}

TEST_F(LibDbTest, ReadsALibraryBackWhole)
{
    auto lib = survey();
    const int id = mgr.InsertLib(lib.get());
    // GetLib() hands over a library that the caller must delete, hence the unique_ptr.
    const std::unique_ptr<FeatureLib> byId(mgr.GetLib(id));
    const std::unique_ptr<FeatureLib> byName(mgr.GetLib(QStringLiteral("Survey")));
    ASSERT_TRUE(byId && byName);
    EXPECT_EQ(byId->GetId(), id);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(byId->GetLibUUId()), 16),
              std::string(reinterpret_cast<const char*>(lib->GetLibUUId()), 16));
    ASSERT_EQ(byId->GetFeatureItemCounts(), 3);
    FeatureItem* pole = byId->GetFeatureItem(0);
    ASSERT_EQ(pole->GetAttributeListSize(), 2);
    const auto* owner = static_cast<AttributeGroup*>(pole->GetAttributeItem(1)->GetAttributeData());
    EXPECT_TRUE(owner->m_repeat);
    ASSERT_EQ(owner->m_members.size(), 2u);
    EXPECT_EQ(owner->m_members[1]->GetTitle(), "Last");
    // The grid has index 3 in memory but 2 once stored, because POLE was dropped. Its spacing of
    // 10.25 fits in six digits, so the two items compare equal.
    EXPECT_EQ(*byId->GetFeatureItem(2), *lib->GetFeatureItem(3));
    // Lookup by name is case-sensitive, unlike the clash check for type titles, and a miss gives
    // null.
    EXPECT_EQ(mgr.GetLib(QStringLiteral("survey")), nullptr);
    EXPECT_EQ(mgr.GetLib(id + 1), nullptr);
}

TEST_F(LibDbTest, StoringSeveralLibrariesIsOneUnit)
{
    auto a = survey();
    ASSERT_GT(mgr.InsertLib(a.get()), 0);
    // A library that is already stored counts as success and adds nothing.
    QVector<FeatureLib*> again{a.get()};
    EXPECT_TRUE(mgr.InsertLib(again));
    EXPECT_EQ(count(QStringLiteral("LIB")), 1);

    auto b = library("B", 0x40, {featureType(featurekind::Line, "Road")});
    auto c = library("C", 0x50, {featureType(featurekind::Area, "Lake")});
    QVector<FeatureLib*> two{b.get(), c.get()};
    EXPECT_TRUE(mgr.InsertLib(two));
    EXPECT_EQ(sql(QStringLiteral("SELECT NAME FROM LIB ORDER BY ID")),
              QStringLiteral("Survey\nB\nC"));
    // An empty list is reported as false, unlike a list with nothing new in it.
    QVector<FeatureLib*> none;
    EXPECT_FALSE(mgr.InsertLib(none));
}

class UpdateLib : public LibDbTest
{
protected:
    // The base SetUp must come first; openProjectLikeDb() then swaps its database for a project
    // one, and everything after that is written there.
    void SetUp() override
    {
        LibDbTest::SetUp();
        openProjectLikeDb();
        auto lib = survey();
        libId = mgr.InsertLib(lib.get());
        ASSERT_GT(libId, 0);
        depth = scalar(QStringLiteral("SELECT ID FROM ATTR_TYPE WHERE Name = 'Depth'")).toInt();
        // This value hangs on the Depth template. If an update replaced that template instead of
        // changing it, the value would lose the row it refers to.
        exec(QStringLiteral("INSERT INTO ATTR_VALUE (VALUE, ATTR_TYPE_ID, Gis_Data_ID, idx) "
                            "VALUES ('3', %1, 1, 0)")
                 .arg(depth));
        before = sql(QStringLiteral("SELECT * FROM Feature_TYPE; SELECT * FROM ATTR_TYPE; "
                                    "SELECT * FROM LIB"));
    }

    QString snapshot()
    {
        return sql(QStringLiteral("SELECT * FROM Feature_TYPE; SELECT * FROM ATTR_TYPE; "
                                  "SELECT * FROM LIB"));
    }

    int libId = 0;
    int depth = 0;
    QString before;
};

TEST_F(UpdateLib, MatchesTypesByTitleAndKeepsValues)
{
    // Pole keeps its row and gets a new default for Depth, Mast is new, and Owner, Pipe and Grid
    // are not listed here and so must disappear from the database.
    auto wanted = library("Survey", 0x20,
                          {featureType(featurekind::Point, "Pole", {textTemplate("Depth", "1 m")}),
                           featureType(featurekind::Line, "Mast")});
    const int pole =
        scalar(QStringLiteral("SELECT ID FROM Feature_TYPE WHERE Name = 'Pole'")).toInt();
    ASSERT_TRUE(mgr.UpdateLib(libId, wanted.get()));
    EXPECT_EQ(sql(QStringLiteral("SELECT UUID FROM LIB")),
              QStringLiteral("202122232425262728292a2b2c2d2e2f"));
    EXPECT_EQ(sql(QStringLiteral("SELECT ID, Name FROM Feature_TYPE ORDER BY ID"))
                  .section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("%1|Pole").arg(pole));
    EXPECT_EQ(sql(QStringLiteral("SELECT Name FROM Feature_TYPE ORDER BY ID")),
              QStringLiteral("Pole\nMast"));
    EXPECT_EQ(sql(QStringLiteral("SELECT ID, Styles FROM ATTR_TYPE")),
              QStringLiteral("%1|default:1 m;length:60").arg(depth));
    EXPECT_EQ(count(QStringLiteral("ATTR_VALUE")), 1);
}

TEST_F(UpdateLib, RefusesAnotherNameWithoutChangingAnything)
{
    auto otherName = library("Survey2", 0x20, {featureType(featurekind::Line, "Pipe")});
    // The name has to equal the stored one; a null library and an unknown id are refused as well.
    EXPECT_FALSE(mgr.UpdateLib(libId, otherName.get()));
    EXPECT_FALSE(mgr.UpdateLib(libId, nullptr));
    EXPECT_FALSE(mgr.UpdateLib(libId + 5, otherName.get()));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count(QStringLiteral("ATTR_VALUE")), 1);
}

// A changed kind ends the update with false; the types handled before it stay changed for the
// caller's transaction to roll back.
TEST_F(UpdateLib, AChangedKindStopsAfterTheTypesBeforeIt)
{
    auto pipeLine = featureType(featurekind::Line, "Pipe");
    static_cast<FeatureLine*>(pipeLine->GetFeatureData())->m_width = 9;
    // The order matters: Pipe is updated to width 9 first, then Pole, stored as a point, arrives
    // as a line and stops the update. The UUID has already been replaced by then.
    auto changedKind = library("Survey", 0x20, {pipeLine, featureType(featurekind::Line, "Pole")});
    EXPECT_FALSE(mgr.UpdateLib(libId, changedKind.get()));
    EXPECT_EQ(sql(QStringLiteral("SELECT Styles FROM Feature_TYPE WHERE Name = 'Pipe'")),
              QStringLiteral("width:9;color:0;type:0"));
    EXPECT_EQ(sql(QStringLiteral("SELECT UUID FROM LIB")),
              QStringLiteral("202122232425262728292a2b2c2d2e2f"));
    EXPECT_EQ(sql(QStringLiteral("SELECT Type FROM Feature_TYPE WHERE Name = 'Pole'")),
              QStringLiteral("1"));
}

TEST_F(UpdateLib, InsideTheCallersTransactionARollbackUndoesIt)
{
    auto wanted = library("Survey", 0x20, {featureType(featurekind::Point, "Pole")});
    ASSERT_TRUE(mgr.GetDataBase()->transaction());
    ASSERT_TRUE(mgr.UpdateLib(libId, wanted.get()));
    // count() uses the manager's connection and sees the uncommitted state, where just Pole is
    // left. snapshot() reads the file from outside that connection, so it is compared after the
    // rollback.
    EXPECT_EQ(count(QStringLiteral("Feature_TYPE")), 1);
    ASSERT_TRUE(mgr.GetDataBase()->rollback());
    EXPECT_EQ(snapshot(), before);
}

} // namespace

} // namespace LibraryTransferTest_cpp
