/*
 * Seeds a library database with two projects, then checks what cpFeatureLibMgr takes out of it:
 * one project copied into a file of its own, and the attachments of one object described in XML
 * with the pictures written to disk. SetUp gives each project one object, so a row of the other
 * project in a result betrays a missing filter. Results are read back from the files and the XML
 * text, while the listener shows how far a run got and is also used to cancel one.
 */
#include "tests/projectdb/featurelibdb/LibDbFixture.h"

#include "tests/projectdb/SqlFixture.h"

#include "projectdb/CPProgressEvent.h"

#include "featurelib/FeatureStyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace ProjectExportTest_cpp {

using sondrix::test::LibDbTest;

namespace {

class Listener : public CPProgressEvent
{
public:
    // Keeps the reports in order, so that a test can compare the whole sequence and see at which
    // step a failing run stopped.
    void OnSaveRate(int percent) override { percents.push_back(percent); }
    std::vector<int> percents;
};

class ProjectExport : public LibDbTest
{
protected:
    void SetUp() override
    {
        LibDbTest::SetUp();
        openProjectLikeDb();
        mgr.SetProgressEventListener(&listener);
        int lib = 0;
        ASSERT_TRUE(mgr.createLib(QStringLiteral("Survey"), lib));
        FeaturePoint point;
        int well = 0;
        ASSERT_TRUE(mgr.insertPtFeature(point, QStringLiteral("Well"), lib, well));
        // Two projects, and below one object for each: 10 belongs to project 1, 11 to project 2.
        // Both objects have the same feature type, so only PROJECT_ID can tell them apart.
        exec(QStringLiteral("INSERT INTO Project (ID, NAME) VALUES (1, 'One'), (2, 'Two')"));
        exec(QStringLiteral("INSERT INTO Gis_Data (ID, STATE, TYPE, NAME, PROJECT_ID, "
                            "FEATURE_TYPE_ID) VALUES (10, 0, 1, 'a', 1, %1), (11, 0, 1, 'b', 2, "
                            "%1)")
                 .arg(well));
        exec(QStringLiteral("INSERT INTO Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) "
                            "VALUES (10, 0, 0, x''), (11, 0, 0, x'')"));
        exec(QStringLiteral("INSERT INTO ATTR_VALUE (VALUE, ATTR_TYPE_ID, Gis_Data_ID, idx) "
                            "VALUES ('1', 5, 10, 0), ('2', 5, 11, 0)"));
        // The ids 9, 99 and 100 need different padding in the file names. The third attachment has
        // media type 4, unlike the picture (1) and the sound (2), and a file type with a path in
        // it. Number 101 hangs on object 11 and must stay out of an export of project 1.
        exec(QStringLiteral(
            "INSERT INTO Attachment (id, dataId, name, media_type, file_type, lat, lon, picBlob, "
            "createTime) VALUES (9, 10, 'p.jpg', 1, 'jpg', '30.5', '114.25', x'FFD8FFD9', "
            "'2024-03-01 08:09:10'), (99, 10, 'r.wav', 2, 'wav', '1', '2', x'00', "
            "'2024-03-01 08:09:11'), (100, 10, 'x', 4, '../up', '', '', x'01', "
            "'2024-03-01 08:09:12'), (101, 11, 'q.jpg', 1, 'jpg', '', '', x'02', "
            "'2024-03-01 08:09:13')"));
    }

    Listener listener;
};

TEST_F(ProjectExport, CopiesTheProjectAndEveryLibrary)
{
    const QString target = root.filePath(QStringLiteral("export/one.kzx2"));
    QDir().mkpath(root.filePath(QStringLiteral("export")));
    ASSERT_TRUE(mgr.SaveDataToProjectFile(1, QFile::encodeName(target).toStdString()));
    EXPECT_EQ(listener.percents, (std::vector<int>{10, 20, 30, 45, 60, 75, 85, 100}));
    EXPECT_EQ(listener.GetProgressStatus(), PROGRESS_FINISHED);
    using sondrix::test::sqliteOutput;
    EXPECT_EQ(sqliteOutput(target, QStringLiteral("SELECT NAME FROM LIB ORDER BY ID")),
              QStringLiteral("Survey"));
    EXPECT_EQ(sqliteOutput(target, QStringLiteral("SELECT NAME FROM Project")),
              QStringLiteral("One"));
    // The output holds one line for each row: object 10, its geometry row, its value '1', and a
    // count of 3 for attachments 9, 99 and 100. Anything from project 2 would add an 11 or a '2',
    // or raise the count to 4.
    EXPECT_EQ(sqliteOutput(target, QStringLiteral("SELECT ID FROM Gis_Data; SELECT Gis_Data_ID "
                                                  "FROM Geometry; SELECT VALUE FROM ATTR_VALUE; "
                                                  "SELECT COUNT(*) FROM Attachment")),
              QStringLiteral("10\n10\n1\n3"));
    EXPECT_EQ(sqliteOutput(target, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("export"))).entryList(QDir::Files),
              QStringList{QStringLiteral("one.kzx2")});
}

TEST_F(ProjectExport, AFailedCopyLeavesTheOldFile)
{
    const QString target = root.writeFile(QStringLiteral("export/one.kzx2"), "old");
    // Without this table the copy fails part way: the reports end at 45 where the successful run
    // goes on to 60. The status is PROGRESS_FINISHED all the same, so only the return value tells
    // failure from success.
    exec(QStringLiteral("DROP TABLE Project"));
    EXPECT_FALSE(mgr.SaveDataToProjectFile(1, QFile::encodeName(target).toStdString()));
    EXPECT_EQ(listener.percents, (std::vector<int>{10, 20, 30, 45}));
    EXPECT_EQ(listener.GetProgressStatus(), PROGRESS_FINISHED);
    EXPECT_EQ(sondrix::test::readFile(target), QByteArray("old"));
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("export"))).entryList(QDir::Files),
              QStringList{QStringLiteral("one.kzx2")});
}

TEST_F(ProjectExport, DescribesAttachmentsAndWritesPictures)
{
    const QString folder = root.makeFolder(QStringLiteral("kzx"));
    mgr.CreateKzxDir(QFile::encodeName(folder).toStdString());
    QString xmlText;
    QXmlStreamWriter xml(&xmlText);
    xml.writeStartElement(QStringLiteral("relations"));
    // Writes attachment elements without a parent, hence the "relations" element opened and closed
    // around the call.
    ASSERT_TRUE(mgr.writeRelationToXml(10, &xml));
    xml.writeEndElement();
    // The dashes of the stored date become slashes, and media type 4 yields no media_type
    // attribute. In the last name the id 100 becomes "0100", then comes the dot, then "../up" with
    // its slash turned into an underscore, so the path stays inside images.
    EXPECT_EQ(xmlText.toStdString(),
              QStringLiteral(
                  "<relations><attachment name=\"p.jpg\" media_type=\"picture\" file_type=\"jpg\" "
                  "create_time=\"2024/03/01 08:09:10\" lat=\"30.5\" lon=\"114.25\">"
                  "images/0009.jpg</attachment>"
                  "<attachment name=\"r.wav\" media_type=\"sound\" file_type=\"wav\" "
                  "create_time=\"2024/03/01 08:09:11\" lat=\"1\" lon=\"2\">images/0099.wav"
                  "</attachment><attachment name=\"x\" file_type=\"../up\" "
                  "create_time=\"2024/03/01 08:09:12\" lat=\"\" lon=\"\">images/0100..._up"
                  "</attachment></relations>")
                  .toStdString());
    // Only the picture is written by this call; the other two attachments are described but get no
    // file here.
    EXPECT_EQ(QDir(folder + QStringLiteral("/images")).entryList(QDir::Files),
              QStringList{QStringLiteral("0009.jpg")});
    EXPECT_EQ(sondrix::test::readFile(folder + QStringLiteral("/images/0009.jpg")),
              QByteArray::fromHex("FFD8FFD9"));

    // A cancel already requested makes the call return false, although object 11 has an attachment
    // to describe.
    listener.OnStatusChange(PROGRESS_CANCEL_REQUESTED);
    EXPECT_FALSE(mgr.writeRelationToXml(11, &xml));
}

// Global because a Qt message handler is a plain function and cannot carry a pointer to the test.
QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

TEST_F(ProjectExport, APictureThatCannotBeWrittenIsLoggedAndTheOthersGoOn)
{
    // The export folder was never made, so its "images" folder is missing too.
    const QString folder = root.filePath(QStringLiteral("missing"));
    mgr.CreateKzxDir(QFile::encodeName(folder).toStdString());
    QString xmlText;
    QXmlStreamWriter xml(&xmlText);
    g_messages.clear();
    // The handler serves the whole process, so the previous one is put back right after the call,
    // before the checks run.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const bool described = mgr.writeRelationToXml(10, &xml);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(described);
    EXPECT_TRUE(g_messages.contains(QStringLiteral("can not open file for writing")))
        << g_messages.join(QLatin1Char('\n')).toStdString();
    // Attachment 99 comes after the picture that failed, so its presence shows that the loop went
    // on.
    EXPECT_TRUE(xmlText.contains(QStringLiteral("images/0099.wav")));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// Four digits are a minimum width, not a limit: 999 gets one zero, 1000 none, and 12345 keeps all
// five digits.
TEST(AttachmentName, PadsTheIdToFourDigits)
{
    EXPECT_EQ(cpFeatureLibMgr::GetAttachmentName(9, QStringLiteral("jpg")),
              QStringLiteral("0009.jpg"));
    EXPECT_EQ(cpFeatureLibMgr::GetAttachmentName(99, QStringLiteral("png")),
              QStringLiteral("0099.png"));
    EXPECT_EQ(cpFeatureLibMgr::GetAttachmentName(999, QStringLiteral("jpg")),
              QStringLiteral("0999.jpg"));
    EXPECT_EQ(cpFeatureLibMgr::GetAttachmentName(1000, QStringLiteral("jpg")),
              QStringLiteral("1000.jpg"));
    EXPECT_EQ(cpFeatureLibMgr::GetAttachmentName(12345, QStringLiteral("jpg")),
              QStringLiteral("12345.jpg"));
}

} // namespace

} // namespace ProjectExportTest_cpp
