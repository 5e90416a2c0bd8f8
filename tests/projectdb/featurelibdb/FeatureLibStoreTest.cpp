/*
 * Checks the library side of cpFeatureLibMgr: creating, renaming, looking up and deleting
 * libraries, and opening and giving up the database itself. Most tests act through the fixture's
 * mgr on the file at path and read the result by SQL. The plain tests build a manager of their
 * own, to see what it answers with no database or with a file that isn't one. Failure must leave
 * nothing behind, neither rows nor changed output arguments.
 */
#include "tests/projectdb/featurelibdb/LibDbFixture.h"

#include "featurelib/AttributeText.h"
#include "featurelib/FeatureStyles.h"

#include <QRegularExpression>
#include <QSqlDatabase>

namespace FeatureLibStoreTest_cpp {

using sondrix::test::LibDbTest;

namespace {

TEST_F(LibDbTest, NewLibraryDatabaseHoldsTheDefaultLibrary)
{
    ASSERT_TRUE(mgr.CreateDefaultLib(QStringLiteral("Default")));

    const QString schema = sql(QStringLiteral(".schema"));
    for (const char* object :
         {"[LIB]", "[Feature_TYPE]", "[ATTR_TYPE]", "[GisDBVer]", "[DELLib]", "[DELFeatureType]"})
        EXPECT_TRUE(schema.contains(QLatin1String(object))) << object;
    EXPECT_EQ(sql(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(sql(QStringLiteral("SELECT ID, NAME FROM LIB")), QStringLiteral("1|Default"));
    const QString uuid = sql(QStringLiteral("SELECT UUID FROM LIB"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(uuid).hasMatch())
        << uuid.toStdString();
    // The style text differs by type: a bare number for the point, named fields for line and area.
    // All three belong to library 1.
    EXPECT_EQ(
        sql(QStringLiteral("SELECT Name, Type, Styles, LIB_ID FROM Feature_TYPE ORDER BY ID")),
        QStringLiteral("Point|1|103|1\n"
                       "Line|2|width:1;color:16711680;type:1|1\n"
                       "Area|3|FillColor:65280;FillType:1;LineColor:0;LineType:1;"
                       "LineWidth:1|1"));

    // A second call is refused when a library is there already, even under another name, and adds
    // no rows.
    EXPECT_FALSE(mgr.CreateDefaultLib(QStringLiteral("Again")));
    EXPECT_EQ(count(QStringLiteral("LIB")), 1);
    EXPECT_EQ(count(QStringLiteral("Feature_TYPE")), 3);
}

// The built-in types are stored in the order point, line, area. The trigger refuses type 2, so the
// library and the point are already written when the failure comes. Both counts are 0 only if they
// are rolled back with it.
TEST_F(LibDbTest, DefaultLibraryFailsWholeWhenATypeCannotBeStored)
{
    // A type the database refuses makes the whole creation fail; nothing stays.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Feature_TYPE "
                        "WHEN NEW.Type = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(mgr.CreateDefaultLib(QStringLiteral("Default")));
    EXPECT_EQ(count(QStringLiteral("LIB")), 0);
    EXPECT_EQ(count(QStringLiteral("Feature_TYPE")), 0);
}

TEST_F(LibDbTest, RenamingForALanguageTouchesOnlyTheBuiltInTypes)
{
    ASSERT_TRUE(mgr.CreateDefaultLib(QString::fromUtf8("默认")));
    // Renames the three built-in types to x1, x2 and x3, so that the names expected below can only
    // come from the update. Well is added afterwards to the same library and must keep its name,
    // so belonging to library 1 is not enough to be renamed.
    exec(QStringLiteral("UPDATE Feature_TYPE SET Name = 'x' || ID WHERE LIB_ID = 1"));
    FeaturePoint point;
    int userType = 0;
    ASSERT_TRUE(mgr.insertPtFeature(point, QStringLiteral("Well"), 1, userType));
    int other = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("Other"), other));
    int otherPoint = 0;
    ASSERT_TRUE(mgr.insertPtFeature(point, QStringLiteral("Pole"), other, otherPoint));

    // With language 1 the library itself gets its English name again as well, in place of the
    // Chinese one.
    ASSERT_TRUE(mgr.UpdateDefaultLibByLanguage(1));
    EXPECT_EQ(sql(QStringLiteral("SELECT Name FROM Feature_TYPE ORDER BY ID")),
              QStringLiteral("Point\nLine\nArea\nWell\nPole"));
    EXPECT_EQ(sql(QStringLiteral("SELECT NAME FROM LIB ORDER BY ID")),
              QStringLiteral("Default\nOther"));
}

// One stored name, one name asked for, and the answers of the two lookups. IfLibNameExists ignores
// case while GetLibIdByName wants the exact name, hence the separate results.
struct NameCase
{
    const char* stored;
    const char* asked;
    bool nameExists;
    bool idByName;
};

class LibraryNames : public LibDbTest, public ::testing::WithParamInterface<NameCase>
{};

TEST_P(LibraryNames, CompareWithoutCaseAndWithoutWildcards)
{
    const NameCase& c = GetParam();
    int storedId = 0;
    ASSERT_TRUE(mgr.createLib(QString::fromUtf8(c.stored), storedId));
    // No library has the id -7, so it shows whether IfLibNameExists wrote to the variable: it must
    // do so only on a match.
    int id = -7;
    EXPECT_EQ(mgr.IfLibNameExists(QString::fromUtf8(c.asked), id), c.nameExists);
    EXPECT_EQ(id, c.nameExists ? storedId : -7);
    id = -7;
    EXPECT_EQ(mgr.GetLibIdByName(id, QString::fromUtf8(c.asked)), c.idByName);
}

// As LIKE patterns, a% would match Abc and R_ad would match Road; both must be taken literally. R%
// and r% match as plain text that differs in case.
INSTANTIATE_TEST_SUITE_P(Names, LibraryNames,
                         ::testing::Values(NameCase{"SURVEY", "survey", true, false},
                                           NameCase{"Survey", "Survey", true, true},
                                           NameCase{"Abc", "a%", false, false},
                                           NameCase{"Road", "R_ad", false, false},
                                           NameCase{"R%", "r%", true, false},
                                           NameCase{"测量", "测量", true, true}));

// Both libraries hold a type and a template of the same name, so a deletion that went by name
// instead of id would take the kept ones too.
TEST_F(LibDbTest, DeletingALibraryTakesItsTypesAndTemplates)
{
    int keep = 0;
    int drop = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("Keep"), keep));
    ASSERT_TRUE(mgr.createLib(QStringLiteral("Drop"), drop));
    FeatureLine line;
    int keptType = 0;
    int droppedType = 0;
    ASSERT_TRUE(mgr.insertLineFeature(line, QStringLiteral("Road"), keep, keptType));
    ASSERT_TRUE(mgr.insertLineFeature(line, QStringLiteral("Road"), drop, droppedType));
    AttributeText text;
    int attr = 0;
    ASSERT_TRUE(mgr.insertTextProperty(text, QStringLiteral("Name"), keptType, attr, 0));
    ASSERT_TRUE(mgr.insertTextProperty(text, QStringLiteral("Name"), droppedType, attr, 0));

    ASSERT_TRUE(mgr.DelLib(drop));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Feature_TYPE WHERE LIB_ID = %1").arg(drop)),
              QStringLiteral("0"));
    EXPECT_EQ(sql(QStringLiteral("SELECT FEATURE_TYPE_ID FROM ATTR_TYPE")),
              QString::number(keptType));
    // The library database has no objects to delete.
    EXPECT_FALSE(mgr.DelLibDataNoLib(keep));
}

// A second release must do no harm, and the same manager can open the file again afterwards.
TEST_F(LibDbTest, ReleasingTheOwnedDatabaseIsIdempotent)
{
    EXPECT_TRUE(mgr.isDbOpen());
    mgr.RemoveDbConnect();
    EXPECT_FALSE(mgr.isDbOpen());
    EXPECT_EQ(mgr.GetDataBase(), nullptr);
    mgr.RemoveDbConnect();
    // A second store opens the same file again without a stale registration in the way.
    ASSERT_TRUE(mgr.InitDataBase(path));
    EXPECT_TRUE(mgr.isDbOpen());
}

// A manager built on a given database, or copied from such a one, does not own the connection.
// Neither RemoveDbConnect nor the destructors at the end of the inner block may close it for mgr.
TEST_F(LibDbTest, ABorrowingManagerLeavesTheConnectionOpen)
{
    {
        cpFeatureLibMgr borrower(mgr.GetDataBase());
        cpFeatureLibMgr copy(borrower);
        copy.RemoveDbConnect();
        borrower.RemoveDbConnect();
        EXPECT_TRUE(copy.isDbOpen());
    }
    EXPECT_TRUE(mgr.isDbOpen());
    int id = 0;
    EXPECT_TRUE(mgr.createLib(QStringLiteral("Still open"), id));
}

// Each call must fail without touching its output: id stays 5 and name stays x. The calls that
// return a number answer -1 for no library and 0 for no features.
TEST(FeatureLibStore, WithoutADatabaseEverythingAnswersEmpty)
{
    cpFeatureLibMgr mgr;
    int id = 5;
    QString name = QStringLiteral("x");
    EXPECT_FALSE(mgr.isDbOpen());
    EXPECT_FALSE(mgr.createLib(QStringLiteral("a"), id));
    EXPECT_FALSE(mgr.IfLibNameExists(QStringLiteral("a"), id));
    EXPECT_FALSE(mgr.GetLibNameByLibID(1, name));
    EXPECT_FALSE(mgr.DelLib(1));
    EXPECT_FALSE(mgr.CreateDefaultLib(QStringLiteral("Default")));
    EXPECT_FALSE(mgr.UpdateDefaultLibByLanguage(0));
    EXPECT_EQ(mgr.GetLibIdByFeatureId(1), -1);
    EXPECT_EQ(mgr.getFeatureCountFromLibId(1), 0);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(name, QStringLiteral("x"));
}

// A library database whose version row holds 7, as files from the field do, opens with its
// libraries, the row rewritten to 3.
TEST_F(LibDbTest, ALibraryDatabaseOfVersionSevenOpensWithItsLibraries)
{
    ASSERT_TRUE(mgr.CreateDefaultLib(QStringLiteral("Default")));
    exec(QStringLiteral("update GisDBVer set VER=7"));
    mgr.RemoveDbConnect();
    // group_concat joins all the rows, so the plain 7 also shows that the table has a single
    // version row. The same query after opening would reveal a row added instead of rewritten.
    ASSERT_EQ(sql(QStringLiteral("select group_concat(VER) from GisDBVer")), QStringLiteral("7"));

    ASSERT_TRUE(mgr.InitDataBase(path));
    QString name;
    EXPECT_TRUE(mgr.GetLibNameByLibID(1, name));
    EXPECT_EQ(name, QStringLiteral("Default"));
    EXPECT_EQ(sql(QStringLiteral("select group_concat(VER) from GisDBVer")), QStringLiteral("3"));
}

TEST(FeatureLibStore, AFileThatIsNotADatabaseIsRefused)
{
    sondrix::test::TempDeviceRoot root;
    const QString file = root.writeFile(QStringLiteral("Lib.dat"), QByteArray(4096, 'x'));
    cpFeatureLibMgr mgr;
    EXPECT_FALSE(mgr.InitDataBase(file));
    EXPECT_FALSE(mgr.isDbOpen());
    // The refused file must be left byte for byte as it was, not replaced by a new database.
    EXPECT_EQ(sondrix::test::readFile(file), QByteArray(4096, 'x'));
}

} // namespace

} // namespace FeatureLibStoreTest_cpp
