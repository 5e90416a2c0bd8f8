/*
 * Covers the manager's view of its libraries: creating the default library, finding libraries by
 * id and listing or loading them. Libraries are first made with createLib(), which returns the new
 * id through its last argument, and the tests then check what a failed lookup leaves behind and in
 * what order results come back.
 */
#include "tests/projectdb/featurelibdb/LibDbFixture.h"

#include "projectdb/ListRecords.h"

#include "featurelib/FeatureLib.h"

namespace LibraryListsTest_cpp {

using sondrix::test::LibDbTest;

namespace {

TEST_F(LibDbTest, DefaultLibraryTakesIdOneBesideOtherLibraries)
{
    int first = 0;
    int second = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("Survey"), first));
    ASSERT_TRUE(mgr.createLib(QStringLiteral("Roads"), second));
    // Deleting the earliest library leaves id 1 free, so the default library can take it while
    // Roads keeps its own id.
    mgr.DelLib(first);
    ASSERT_TRUE(mgr.CreateDefaultLib(QStringLiteral("Default")));
    EXPECT_EQ(mgr.GetDefaultFeatureLib().name, QStringLiteral("Default"));
    EXPECT_EQ(mgr.GetDefaultFeatureLib().id, 1);
    EXPECT_EQ(count(QStringLiteral("Feature_TYPE"), QStringLiteral("LIB_ID = 1")), 3);
    EXPECT_EQ(count(QStringLiteral("LIB")), 2);
}

TEST_F(LibDbTest, DefaultLibraryMissingGivesAnEmptyEntry)
{
    const FeatureLibList entry = mgr.GetDefaultFeatureLib();
    EXPECT_TRUE(entry.name.isEmpty());
    EXPECT_EQ(entry.id, 0);
}

TEST_F(LibDbTest, LookupsAndListing)
{
    int a = 0;
    int b = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("A"), a));
    ASSERT_TRUE(mgr.createLib(QString::fromUtf8("乙"), b));
    QString name = QStringLiteral("unchanged");
    EXPECT_TRUE(mgr.GetLibNameByLibID(b, name));
    EXPECT_EQ(name, QString::fromUtf8("乙"));
    name = QStringLiteral("unchanged");
    // A failed lookup must leave the caller's string as it was.
    EXPECT_FALSE(mgr.GetLibNameByLibID(99, name));
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    const QVector<FeatureLibList> all = mgr.GetAllFeatureLib();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].id, a);
    EXPECT_EQ(all[1].name, QString::fromUtf8("乙"));
}

TEST_F(LibDbTest, ListedLibrariesThatAreGoneArePassedOver)
{
    int a = 0;
    int b = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("A"), a));
    ASSERT_TRUE(mgr.createLib(QStringLiteral("B"), b));
    const QVector<FeatureLibList> entries{
        {QStringLiteral("B"), b}, {QStringLiteral("X"), 99}, {QStringLiteral("A"), a}};
    const QVector<FeatureLib*> libs = mgr.GetLibLst(entries);
    // The result follows the order of entries, not of ids, and id 99 is left out without a null in
    // its place.
    ASSERT_EQ(libs.size(), 2);
    EXPECT_EQ(libs[0]->GetLibName(), "B");
    EXPECT_EQ(libs[1]->GetId(), a);
    // The caller owns the loaded libraries.
    qDeleteAll(libs);

    // Without an open database both calls give empty lists.
    cpFeatureLibMgr closed;
    EXPECT_TRUE(closed.GetAllFeatureLib().isEmpty());
    EXPECT_TRUE(closed.GetLibLst(entries).isEmpty());
}

} // namespace

} // namespace LibraryListsTest_cpp
