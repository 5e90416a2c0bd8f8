/*
 * Checks a project's SQLite file and folder from outside the class: calls go in through CPProject,
 * and the result is read back with the sqlite3 tool, a second CPProject or the file system. Where
 * a test needs rows or a failure that CPProject would not produce itself, plain SQL changes the
 * same file over another connection. The fixture loads the project and stores its row before a
 * test body runs. Export tests compare names and contents before and after, which shows what a
 * refused or failed export left behind.
 */
#include "featurelib/AttrValue.h"
#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "projectdb/Attachment.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/projectdb/SqlFixture.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace ProjectTest_cpp {

using sondrix::test::FolderHashes;
using sondrix::test::hashFiles;
using sondrix::test::hashFilesButTheLog;
using sondrix::test::ProgramLog;
using sondrix::test::randomBytes;
using sondrix::test::runSqlOnFile;
using sondrix::test::sqliteCli;
using sondrix::test::sqliteOutput;

namespace {

// gtest builds a new fixture object for each test, so the root, the loaded project and the
// template ids do not carry over. Static members such as CPProjectMgr::m_pLibMgr do, and the tests
// that set them put them back.
class ProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running, so no test has to look for the
        // tool itself.
        if (sqliteCli().isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed";
        folder = root.makeFolder("Projects/Survey");
        // Folder and file name have to be set first, because Load() without an argument takes its
        // path from them.
        project.SetDirPath(folder);
        project.SetFileName("Survey.kzx2");
        project.SetName("Survey");
        ASSERT_TRUE(project.Load());
        ASSERT_TRUE(project.UpdateProjectInfo());
    }
    // Columns come back separated by "|" and rows by line breaks. The tool is another process, so
    // it sees only what the project has committed.
    QString sql(const QString& command) { return sqliteOutput(folder + "/Survey.kzx2", command); }
    // The small card as the device's card, its folder a link to where it is mounted: an export
    // goes nowhere outside the device's folders.
    QString smallCardInTheDevice()
    {
        const QString card = root.filePath("Storage Card");
        // An ASSERT returns without a value and would not compile in a function that returns a
        // QString, hence EXPECT.
        EXPECT_TRUE(QFile::link(sondrix::test::smallCardPath(), card));
        return card;
    }

    // Feature type 10 of library 1 with the templates Width (number, precision 2), a group,
    // Note (text) and Kind (menu), in this id order.
    void addTemplates()
    {
        // Library 1 is the default library that loading made. A failed ASSERT in this helper ends
        // the helper only, and the calling test goes on.
        runSqlOnFile(folder + "/Survey.kzx2",
                     {"insert into Feature_TYPE values (10, 'Road', 2, '', 1)"});
        cpFeatureLibMgr& libs = project.GetLibMgr();
        AttributeNumber width;
        // The precision decides the stored text: 3.14159 becomes "3.14" and the default 1.5
        // becomes "1.50".
        width.m_precision = 2;
        width.m_defaultVal = 1.5;
        // Each insert hands the new template's id back through its int argument. The order of the
        // four calls gives the ascending ids that the queries ordered by ATTR_TYPE_ID rely on.
        ASSERT_TRUE(libs.insertNumProperty(width, "Width", 10, widthId, 0));
        AttributeGroup group;
        ASSERT_TRUE(libs.insertGroupProperty(group, "Parts", 10, groupId));
        AttributeText note;
        note.m_defaultText = "dflt";
        ASSERT_TRUE(libs.insertTextProperty(note, "Note", 10, noteId, 0));
        AttributeMenu menu;
        ASSERT_TRUE(libs.insertMenuProperty(menu, "Kind", 10, kindId, 0));
    }

    // Declared before project and so destroyed after it: the project goes first, then the folder
    // tree its file lies in.
    sondrix::test::TempDeviceRoot root;
    QString folder;
    CPProject project;
    int widthId = 0;
    int groupId = 0;
    int noteId = 0;
    int kindId = 0;
};

TEST_F(ProjectTest, LoadingMakesTheDefaultLibraryOnce)
{
    EXPECT_EQ(sql("select ID, NAME from LIB"), "1|Default");
    EXPECT_EQ(sql("select count(*) from Feature_TYPE where LIB_ID=1"), "3");
    // A second load under another language must find the library that is already there and not add
    // one beside it.
    CPProject::SetCurLanguageCallFun([] { return 1; });
    ASSERT_TRUE(project.Load());
    // The callback is static and would otherwise still be set for the tests that follow in this
    // process.
    CPProject::SetCurLanguageCallFun(nullptr);
    EXPECT_EQ(sql("select count(*) from LIB"), "1");
    // There is no library 7. The call falls back to library 1, and the three entries returned
    // match the count of its feature types above.
    EXPECT_EQ(project.SetCurLibID(7).size(), 3u);
    EXPECT_EQ(project.GetCurLibID(), 1);
}

TEST_F(ProjectTest, ProjectRowRoundTripsItsUtcTimes)
{
    EXPECT_EQ(project.GetID(), 1);
    // The time is stored as text without a zone. Read as local time, 08:30 would be another
    // instant wherever the zone differs from UTC.
    runSqlOnFile(folder + "/Survey.kzx2",
                 {"update Project set CREATE_TIME='2013-05-01 08:30:00', REMARK='r'"});
    CPProject again;
    ASSERT_TRUE(again.Load(folder + "/Survey.kzx2"));
    ASSERT_TRUE(again.GetProjectInfo());
    EXPECT_EQ(again.GetCreateTime(), QDateTime(QDate(2013, 5, 1), QTime(8, 30), Qt::UTC));
    EXPECT_EQ(again.GetRemark(), "r");
    again.SetName("Renamed row");
    ASSERT_TRUE(again.UpdateProjectInfo());
    // The update leaves the creation time's text as it was, so reading and writing it back shifts
    // nothing.
    EXPECT_EQ(sql("select NAME, CREATE_TIME from Project"), "Renamed row|2013-05-01 08:30:00");
}

// The log lines the project's reads and writes leave: the name read from the row, and a
// statement that cannot be prepared as a warning.
TEST_F(ProjectTest, RowReadAndRefusedStatementAreLogged)
{
    // SQLite looks up table names when it prepares a statement, so an insert into a dropped table
    // already fails there and never gets as far as running.
    runSqlOnFile(folder + "/Survey.kzx2", {"drop table Attachment"});
    const ProgramLog log;
    CPProject again;
    ASSERT_TRUE(again.Load(folder + "/Survey.kzx2"));
    ASSERT_TRUE(again.GetProjectInfo());
    EXPECT_TRUE(log.lines().contains("Debug: project name Survey")) << log.text().toStdString();

    Attachment photo;
    photo.name = "0001.jpg";
    photo.dataId = -1;
    EXPECT_FALSE(again.InsertAttachment(photo));
    EXPECT_EQ(photo.id, 0);
    bool warned = false;
    // One line with this beginning is enough; the other lines and the rest of the text do not
    // matter.
    for (const QString& line : log.lines())
        warned = warned || line.startsWith("Warning: Unable to prepare query");
    EXPECT_TRUE(warned) << log.text().toStdString();
}

TEST_F(ProjectTest, AttributeValuesFollowTheTemplates)
{
    addTemplates();
    CPGpsLine line;
    line.m_name = "R1";
    line.m_featureTypeId = 10;
    CAttrValue width;
    width.SetNum(3.14159);
    CAttrValue note;
    note.SetText("hello");
    CAttrValue kind;
    kind.SetMenuSel("a");
    // The two lists run in parallel: value i belongs to the template whose id is at place i. The
    // group is left out on purpose, to show that its row is added without being asked for.
    line.m_attrValues = {width, note, kind};
    line.m_attrIds = {widthId, noteId, kindId};
    ASSERT_TRUE(project.InsertLine(line));
    // Four rows from three values: Width cut to two decimals, the group's empty row, then Note and
    // Kind. group_concat() passes over NULL, so the two bars side by side also show that the
    // group's VALUE is an empty string.
    EXPECT_EQ(sql("select group_concat(VALUE, '|') from (select VALUE from ATTR_VALUE order by "
                  "ATTR_TYPE_ID)"),
              "3.14||hello|a");

    AttrValueList typed;
    const ProgramLog log;
    // Reads the object's four rows back into typed values and leaves the group out, so Kind is at
    // index 2 here.
    ASSERT_TRUE(project.SetAttrValueV1(typed, QString::number(line.m_id)));
    // The group's own row is said in the log and skipped, not the end.
    EXPECT_TRUE(log.lines().contains("Debug: Error: An invalid Attribute type:14 for object "))
        << log.text().toStdString();
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_DOUBLE_EQ(typed[0].GetNum(), 3.14);
    EXPECT_EQ(typed[1].GetText(), "hello");
    EXPECT_EQ(typed[2].GetMenuSel(), "a");

    AttrValueList values;
    QVector<int> ids;
    // With empty lists every template falls back to its default: 1.5 is written as "1.50", Note
    // gets "dflt", and Kind, which has no default, becomes empty.
    ASSERT_TRUE(project.ModifyAttr(line.m_id, 10, values, ids));
    EXPECT_EQ(sql("select group_concat(VALUE, '|') from (select VALUE from ATTR_VALUE order by "
                  "ATTR_TYPE_ID)"),
              "1.50||dflt|");
    // Unlike SetAttrValueV1(), this read keeps the group's place, so there are four ids and Kind
    // is at index 3.
    ASSERT_TRUE(project.GetAttrValue(line.m_id, 10, values, ids));
    EXPECT_EQ(ids, (QVector<int>{widthId, groupId, noteId, kindId}));
    EXPECT_DOUBLE_EQ(values[0].GetNum(), 1.5);
    EXPECT_EQ(values[3].GetMenuSel(), "");
}

TEST_F(ProjectTest, FailedAttributeRowRollsBackTheWholeObject)
{
    addTemplates();
    // The trigger refuses only the value 'bad'. RAISE(ABORT) undoes the failing statement but
    // keeps what the transaction did before it, so the object's row disappears only if the project
    // rolls back itself.
    runSqlOnFile(folder + "/Survey.kzx2",
                 {"CREATE TRIGGER refuse BEFORE INSERT ON ATTR_VALUE WHEN NEW.VALUE='bad' BEGIN "
                  "SELECT RAISE(ABORT, 'refused'); END"});
    CPGpsPoint point;
    point.m_name = "P";
    point.m_featureTypeId = 10;
    CAttrValue note;
    note.SetText("bad");
    point.m_attrValues = {note};
    point.m_attrIds = {noteId};
    EXPECT_FALSE(project.InsertPoint(point, true));
    // The caller's object must not keep the id of a row that was rolled back.
    EXPECT_EQ(point.m_id, 0);
    // Three counts joined into one text: objects, attribute values and geometry, each 0.
    EXPECT_EQ(sql("select (select count(*) from Gis_Data) || (select count(*) from ATTR_VALUE) || "
                  "(select count(*) from Geometry)"),
              "000");
}

TEST_F(ProjectTest, CollectionStateMovesAsRecorded)
{
    CPGpsPoint point;
    point.m_name = "P1";
    ASSERT_TRUE(project.BeginCollectPt(point));
    // STATE is 1 while an object is being collected and 0 once it is finished. GetPointCount()
    // leaves out the one still being collected.
    EXPECT_EQ(sql("select STATE from Gis_Data"), "1");
    EXPECT_EQ(project.GetCollectingPtID(), point.m_id);
    EXPECT_EQ(project.GetPointCount(), 0);
    CPGpsPoint second;
    second.m_name = "P2";
    // One point at a time: a second cannot begin until the first is finished.
    EXPECT_FALSE(project.BeginCollectPt(second));
    ASSERT_TRUE(project.FinishedCollectPt());
    EXPECT_EQ(sql("select STATE from Gis_Data"), "0");
    EXPECT_EQ(project.GetPointCount(), 1);
    // The point carries its id from the first time, so its row goes back to STATE 1 and the count
    // stays at 1 with no second row.
    ASSERT_TRUE(project.BeginCollectPt(point)); // a finished point taken up again
    EXPECT_EQ(sql("select count(*), STATE from Gis_Data"), "1|1");
    ASSERT_TRUE(project.FinishedCollectPt());

    CPGpsLine line;
    line.m_name = "L1";
    ASSERT_TRUE(project.BeginCollectLine(line));
    PositionInfo pos;
    ASSERT_TRUE(project.AppendGeometryPt(pos, line.m_id));
    Attachment photo;
    // The photo is first stored under data id -1, which belongs to no object, and
    // ConvertAttachmentsDataId() then moves it to the line.
    photo.dataId = -1;
    photo.name = "1.jpg";
    ASSERT_TRUE(project.InsertAttachment(photo));
    ASSERT_TRUE(project.ConvertAttachmentsDataId(-1, line.m_id));
    EXPECT_TRUE(project.ExistAttachmentOfDataID(line.m_id));
    // Cancelling removes the line with its geometry and its attachment. The "1" in the "100" below
    // is the finished point, which has to stay.
    ASSERT_TRUE(project.CancelCollectLine());
    EXPECT_EQ(project.GetCollectingLineID(), -1);
    EXPECT_EQ(sql("select (select count(*) from Gis_Data) || (select count(*) from Geometry) || "
                  "(select count(*) from Attachment)"),
              "100");
}

TEST_F(ProjectTest, AttachmentCountsAndNames)
{
    QDir().mkpath(project.imagesFolder());
    for (int i = 1; i <= 3; ++i) {
        Attachment photo;
        photo.dataId = 5;
        photo.name = QString("%1.jpg").arg(i);
        ASSERT_TRUE(project.InsertAttachment(photo));
        EXPECT_TRUE(photo.createTime.isValid());
        QFile file(project.imagesFolder() + "/" + photo.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The database row stays while its image goes, so the count of 2 covers only attachments whose
    // file is there.
    QFile::remove(project.imagesFolder() + "/2.jpg");
    EXPECT_EQ(project.GetAttachmentCount(5, false), 2);
    // Names are padded to four digits, so "0003.jpg" does not collide with the "3.jpg" that is
    // still in the folder.
    EXPECT_EQ(project.GetNewAttachmentName("jpg"), "0003.jpg");

    Attachment hostile;
    hostile.name = "../../outside.jpg";
    // A name that leads out of the images folder is refused when written.
    EXPECT_FALSE(project.InsertAttachment(hostile));
    // Plain SQL gets around that refusal and puts such a name into the table, to test the reading
    // side: only the last part, "passwd", comes back. The latitude "1" comes back with seven
    // decimals.
    runSqlOnFile(folder + "/Survey.kzx2",
                 {"insert into Attachment (id, dataId, name, lat, lon) values (90, 5, "
                  "'../../../etc/passwd', '1', '2')"});
    Attachment read;
    ASSERT_TRUE(project.GetAttachment(read, 90, false));
    EXPECT_EQ(read.name, "passwd");
    EXPECT_EQ(read.lat, "1.0000000");
    ASSERT_TRUE(project.DelAllAttachments(5));
    // Deleting the attachments leaves their image files on disk.
    EXPECT_TRUE(QFile::exists(project.imagesFolder() + "/1.jpg"));
}

TEST_F(ProjectTest, RenameRefusesUnsafeNamesAndMovesOthersAside)
{
    // Refused are the empty name, names with a path separator, the two dot names, the project's
    // present name and a name with a control character.
    for (const char* bad : {"", "../x", "a/b", ".", "..", "Survey", "tab\tname"})
        EXPECT_FALSE(project.ReNameProject(bad, true)) << bad;
    // B is taken, and so is B_bk1, the first name to move it aside to. The old B therefore ends up
    // as B_bk12, not B_bk2.
    root.makeFolder("Projects/B");
    root.makeFolder("Projects/B_bk1");
    ASSERT_TRUE(project.ReNameProject("B", true));
    // The folder and the database file in it both take the new name, and so does the NAME in the
    // Project row.
    EXPECT_TRUE(QFile::exists(root.filePath("Projects/B/B.kzx2")));
    EXPECT_TRUE(QFileInfo(root.filePath("Projects/B_bk12")).isDir());
    EXPECT_EQ(sqliteOutput(root.filePath("Projects/B/B.kzx2"), "select NAME from Project"), "B");
    ASSERT_TRUE(project.ReNameProject("C", false));
    EXPECT_EQ(project.GetName(), "C");
    EXPECT_EQ(project.GetPointCount(), 0); // closed
    // entryList() sorts by name. B is gone because the project itself moved on to C, while both
    // older folders are untouched.
    EXPECT_EQ(QDir(root.filePath("Projects")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"B_bk1", "B_bk12", "C"}));
}

TEST_F(ProjectTest, ExportCopiesTheProjectButNotOtherDatabases)
{
    QDir().mkpath(project.imagesFolder());
    QFile photo(project.imagesFolder() + "/1.jpg");
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("jpeg");
    photo.close();
    // The first two are databases besides the project's own and must stay behind; notes.txt is an
    // ordinary file and must be copied.
    for (const char* name : {"old.kzx2", "Survey.kzx2.bad", "notes.txt"}) {
        QFile extra(folder + "/" + name);
        ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    }
    // An export into the project's own folder, or anywhere below it, would copy into its own
    // source, so both are refused.
    QString self = folder;
    EXPECT_FALSE(project.ExportProject(self));
    QString inside = folder + "/images/x";
    EXPECT_FALSE(project.ExportProject(inside));
    QString destination = root.makeFolder("Export/Survey");
    ASSERT_TRUE(project.ExportProject(destination));

    const QString diff = QStandardPaths::findExecutable("diff");
    if (diff.isEmpty())
        GTEST_SKIP() << "diff is not installed";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // diff translates its messages, and the checks below look for the English "Only in".
    environment.insert("LC_ALL", "C");
    process.setProcessEnvironment(environment);
    process.start(diff, {"-rq", folder, destination});
    process.waitForFinished();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // With -q each difference takes one line, so two lines mean that nothing but the two databases
    // differs: the project file, notes.txt and images/1.jpg arrived with equal contents.
    EXPECT_EQ(out.count("\n"), 2) << out.toStdString() << folder.toStdString();
    EXPECT_TRUE(out.contains("Only in " + folder + ": old.kzx2")) << out.toStdString();
    EXPECT_TRUE(out.contains("Only in " + folder + ": Survey.kzx2.bad"));
}

TEST_F(ProjectTest, ExportReplacesEntriesAndKeepsOtherFilesOfTheDestination)
{
    QString destination = root.makeFolder("Export/Survey");
    root.writeFile("Export/Survey/Survey.kzx2", "older export");
    root.writeFile("Export/Survey/mine.txt", "kept");
    ASSERT_TRUE(project.ExportProject(destination));
    EXPECT_EQ(sondrix::test::readFile(destination + "/Survey.kzx2"),
              sondrix::test::readFile(folder + "/Survey.kzx2"));
    EXPECT_EQ(sondrix::test::readFile(destination + "/mine.txt"), QByteArray("kept"));
    // Hidden entries are listed too, since an export's temporary folders have names that begin
    // with a dot. Only the finished export may remain.
    EXPECT_EQ(QDir(root.filePath("Export"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Survey"});
}

// The program's folder on the card holds its projects and tracks: an export into it or below it
// is refused and writes nothing, while the card's other folders, where the file dialog of "Save
// As" opens, take one.
TEST_F(ProjectTest, ExportIntoTheProgramsFolderOnTheCardIsRefused)
{
    root.writeFile("Storage Card/Tervalink/Projects/Other/Other.kzx2", "another project");
    // The log is left out of the hashes because the refusals themselves write to it.
    const FolderHashes before = hashFilesButTheLog(root.path());
    const ProgramLog log;
    // The folder itself, a folder below it, and one spelled in capitals: the comparison must not
    // depend on case.
    for (const char* target : {"Storage Card/Tervalink", "Storage Card/Tervalink/Survey",
                               "Storage Card/TERVALINK/Projects/Other"}) {
        QString destination = root.filePath(target);
        EXPECT_FALSE(project.ExportProject(destination)) << target;
    }
    EXPECT_EQ(hashFilesButTheLog(root.path()), before);
    // Also shows that the capital spelling did not create a second folder beside the first.
    EXPECT_EQ(QDir(root.filePath("Storage Card"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Tervalink"});
    EXPECT_TRUE(log.contains("Not exporting into " + root.filePath("Storage Card/Tervalink")))
        << log.text().toStdString();

    // Neighbours that a loose comparison would refuse: a folder whose name merely begins with
    // Tervalink, and one called Tervalink that is not directly on the card.
    for (const char* target :
         {"Storage Card/Survey", "Storage Card/Tervalink2/Survey", "Storage Card/out/Tervalink"}) {
        QString destination = root.filePath(target);
        EXPECT_TRUE(project.ExportProject(destination)) << target;
        EXPECT_EQ(sondrix::test::readFile(destination + "/Survey.kzx2"),
                  sondrix::test::readFile(folder + "/Survey.kzx2"))
            << target;
    }
}

TEST_F(ProjectTest, DurabilitySettingsArePinned)
{
    // Asked on the project's own connection, because synchronous belongs to a connection and is
    // not stored in the file; the sqlite3 tool would report its own setting.
    QSqlQuery pragma(*project.GetDabaBase());
    ASSERT_TRUE(pragma.exec("PRAGMA journal_mode") && pragma.next());
    EXPECT_EQ(pragma.value(0).toString(), "delete");
    ASSERT_TRUE(pragma.exec("PRAGMA synchronous") && pragma.next());
    EXPECT_EQ(pragma.value(0).toInt(), 2); // FULL: a sync at every commit
}

TEST_F(ProjectTest, ExportOnAFullCardKeepsThePreviousExport)
{
    SONDRIX_RUN_ON_SMALL_CARD(2 * 1024 * 1024);
    const QString card = smallCardInTheDevice();
    QString destination = card + "/Export/Survey";
    ASSERT_TRUE(project.ExportProject(destination));
    // Hashes the card where it is mounted, not through the link. The check for emptiness keeps the
    // later comparison from holding between two empty sets.
    const FolderHashes before = hashFiles(sondrix::test::smallCardPath());
    ASSERT_FALSE(before.isEmpty());

    QDir().mkpath(project.imagesFolder());
    // As large as the whole card, so it cannot fit whatever else is there.
    root.writeFile("Projects/Survey/images/big.jpg", randomBytes(2 * 1024 * 1024));
    const ProgramLog log;
    EXPECT_FALSE(project.ExportProject(destination));
    EXPECT_TRUE(log.contains("Project export")) << log.text().toStdString();
    EXPECT_EQ(hashFiles(sondrix::test::smallCardPath()), before);
    // The half-written copy must be gone as well, including under a hidden name.
    EXPECT_EQ(
        QDir(card + "/Export").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"Survey"});
}

// A card with no block free, or one or two, that holds an earlier export: the copy stops for
// want of room and says so, and the earlier export stays. The project lies on another file
// system, from which the kernel copies by sendfile, or on the card itself (copy_file_range).
TEST_F(ProjectTest, ExportOnACardWithAFewBlocksFreeSaysItIsFull)
{
    SONDRIX_RUN_ON_SMALL_CARD(4 * 1024 * 1024);
    const QString card = smallCardInTheDevice();
    QDir().mkpath(project.imagesFolder());
    root.writeFile("Projects/Survey/images/big.jpg", randomBytes(256 * 1024));
    // Puts a second copy of the project on the card, so that one export crosses file systems and
    // the other stays within one.
    ASSERT_EQ(QProcess::execute("cp", {"-a", folder, card + "/Survey"}), 0);
    CPProject onCard;
    onCard.SetDirPath(card + "/Survey");
    onCard.SetFileName("Survey.kzx2");
    onCard.SetName("Survey");
    ASSERT_TRUE(onCard.Load());
    struct Case
    {
        const char* where;
        CPProject* project;
    };
    const Case cases[] = {{"another file system", &project}, {"the card", &onCard}};
    for (const Case& c : cases) {
        for (const int blocks : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.where) + ", blocks free: " + std::to_string(blocks));
            QString destination = card + "/Export/Survey";
            // Made while there is room: this is the earlier export that the failing one below must
            // leave alone.
            ASSERT_TRUE(c.project->ExportProject(destination));
            const FolderHashes before = hashFiles(card + "/Export");
            // Fills the card up to the wanted number of free blocks. It has to come after the
            // export and the hashes, which describe the state to be kept.
            ASSERT_TRUE(sondrix::test::leaveRoom(card, "filler", blocks));
            const ProgramLog warnings;
            // The optional second argument receives the reason as text for the caller, besides the
            // warning in the log.
            QString failure;
            EXPECT_FALSE(c.project->ExportProject(destination, &failure));
            EXPECT_TRUE(warnings.contains("there is no room left where that folder lies"))
                << warnings.text().toStdString();
            EXPECT_TRUE(failure.contains("no room left")) << failure.toStdString();
            EXPECT_EQ(hashFiles(card + "/Export"), before);
            EXPECT_EQ(QDir(card + "/Export")
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"Survey"});
            // Frees the card again; otherwise the good export at the start of the next round would
            // have no room.
            ASSERT_TRUE(QFile::remove(card + "/filler"));
        }
    }
}

} // namespace

namespace {

TEST_F(ProjectTest, LibrariesComeFromTheLibraryDatabase)
{
    QVector<FeatureLibList> wanted{{"Roads", 0}};
    // Without a library database there is nothing to copy from, so import and update both return
    // false.
    CPProjectMgr::m_pLibMgr = nullptr;
    EXPECT_FALSE(project.ImportLib(wanted));
    FeatureLibList roads{"Roads", 2};
    EXPECT_FALSE(project.UpdateLib(roads));

    // A local object that the static pointer refers to further down, so the pointer is set back to
    // null before the test ends.
    cpFeatureLibMgr library;
    ASSERT_TRUE(library.InitDataBase(root.filePath("Lib.dat")));
    ASSERT_TRUE(library.CreateDefaultLib("Default"));
    int roadsId = 0;
    ASSERT_TRUE(library.createLib("Roads", roadsId));
    // The id comes from the library database, and the project may give its own copy another one,
    // which is why it is looked up again by name below.
    wanted[0].id = roadsId;
    CPProjectMgr::m_pLibMgr = &library;
    ASSERT_TRUE(project.ImportLib(wanted));
    // Libraries are matched by UUID, so the second import succeeds without adding a row; the name
    // list below still has Roads once.
    ASSERT_TRUE(project.ImportLib(wanted)); // same UUID: nothing new
    // A name the library database does not hold: said in the log, nothing changes.
    const QString before = sql("select group_concat(ID || NAME || UUID) from LIB");
    const ProgramLog log;
    FeatureLibList missing{"Rivers", 1};
    EXPECT_FALSE(project.UpdateLib(missing));
    EXPECT_TRUE(log.lines().contains(
        "Warning: Library update: the library database holds no library named Rivers"))
        << log.text().toStdString();
    EXPECT_EQ(sql("select group_concat(ID || NAME || UUID) from LIB"), before);
    CPProjectMgr::m_pLibMgr = nullptr;
    EXPECT_EQ(sql("select group_concat(NAME) from LIB"), "Default,Roads");

    const QString projectRoads = sql("select ID from LIB where NAME='Roads'");
    // Gives Roads a feature type and the project an object of that type, so that the library
    // counts as used.
    runSqlOnFile(folder + "/Survey.kzx2",
                 {"insert into Feature_TYPE values (20, 'Lane', 2, '', " + projectRoads + ")",
                  "insert into Gis_Data (ID, STATE, TYPE, NAME, PROJECT_ID, FEATURE_TYPE_ID) "
                  "values (70, 0, 2, 'L', 1, 20)"});
    // The result holds library ids, not feature type ids: the library of the one object's type.
    // Default is missing because no object uses it.
    EXPECT_EQ(project.GetFeatureIdByProjectId(1), QVector<int>{projectRoads.toInt()});
    QVector<FeatureLibList> drop{{"Roads", projectRoads.toInt()}};
    // Deleting the library takes its feature types along but keeps the object. Its type then leads
    // to no library, so the last list is empty.
    ASSERT_TRUE(project.DelLib(drop));
    EXPECT_EQ(sql("select count(*) from Feature_TYPE where ID=20"), "0");
    EXPECT_EQ(sql("select count(*) from Gis_Data"), "1");
    EXPECT_TRUE(project.GetFeatureIdByProjectId(1).isEmpty());
}

} // namespace

} // namespace ProjectTest_cpp
