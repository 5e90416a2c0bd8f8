/*
 * Checks how the machine type list is read from an XML file, matched against a table of known
 * names, and replaced by defaults when the file is missing or malformed. The tests prepare files
 * under a temporary device root, ask the singleton for its list and compare type and name pairs,
 * in some cases also the bytes left on disk. The list lives in the singleton across calls, so a
 * file has to be in place before the first Instance() call, and Release() has to come before
 * another file can be tried.
 */
#include "framework/core/CPMachTypeConfig.h"

#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace CPMachTypeConfigTest_cpp {

namespace {

using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;

const QString kMahType = QStringLiteral("Program Files/app/mahtype.xml");

class CPMachTypeConfigTest : public testing::Test
{
protected:
    // Runs while m_root still exists. Without it the next test would see this test's entries
    // instead of loading from its own root.
    void TearDown() override { CPMachTypeConfig::Release(); }

    QString filePath() const { return m_root.filePath(kMahType); }

    // Flattens the list to pairs so that one comparison covers order, type and spelling. When no
    // singleton exists yet, this call also triggers the first load, and with it the writing of a
    // default file.
    static std::vector<std::pair<int, QString>> entries()
    {
        std::vector<std::pair<int, QString>> list;
        for (const stctMachine& machine : CPMachTypeConfig::Instance()->GetList())
            list.emplace_back(machine.type, machine.name);
        return list;
    }

    static std::vector<std::pair<int, QString>> defaults()
    {
        return {{1, QStringLiteral("Common")},
                {2, QStringLiteral("PX215LK")},
                {3, QStringLiteral("PX307K")}};
    }

    TempDeviceRoot m_root;
};

TEST_F(CPMachTypeConfigTest, DefaultFileIsWrittenWhenMissing)
{
    // Has to come before the file is read, since it is this first access that writes it.
    EXPECT_EQ(entries(), defaults());
    const QByteArray text = readFile(filePath());
    // The whole text is compared, so indentation and the final line feed count too. Type numbers
    // are not stored in the file.
    EXPECT_EQ(text, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Machines>\n"
                               "    <Machine name=\"Common\"/>\n"
                               "    <Machine name=\"PX215LK\"/>\n"
                               "    <Machine name=\"PX307K\"/>\n"
                               "</Machines>\n"));
    // Placed after the byte comparison, so that check has run even where the tool is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed (scripts/install-deps installs it)";
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), filePath()});
    // -1 waits without a time limit. The call is also false when the process could not start, so
    // no exit code is read from one that never ran.
    ASSERT_TRUE(xmllint.waitForFinished(-1));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().constData();
}

TEST_F(CPMachTypeConfigTest, FileCases)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        std::vector<std::pair<int, QString>> expected;
        bool rewritten;
    };
    // In the first row " px307k " is trimmed and matches PX307K without regard to case, so it gets
    // type 3 although it comes second, and keeps its lower-case spelling; "Other" is not in the
    // table and is dropped. An empty but well-formed document gives an empty list, while only
    // malformed input brings the defaults back and replaces the file.
    const Case cases[] = {
        {"names matched without case, typed from the table",
         "<?xml version=\"1.0\"?>\n<Machines>\n<Machine name=\"common\"/>\n"
         "<Machine name=\" px307k \"/>\n<Machine name=\"Other\"/>\n</Machines>\n",
         {{1, QStringLiteral("common")}, {3, QStringLiteral("px307k")}},
         false},
        {"machines at any depth",
         "<Machines><Group><Machine name=\"PX215LK\"><Machine name=\"Common\"/></Machine>"
         "</Group><Machine name=\"\"/></Machines>",
         {{2, QStringLiteral("PX215LK")}, {1, QStringLiteral("Common")}},
         false},
        {"well-formed without machines", "<Machines/>", {}, false},
        {"unclosed element", "<Machines>\n<Machine name=\"PX307K\">\n</Machines>\n", defaults(),
         true},
        {"not XML", "garbage", defaults(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_root.writeFile(kMahType, c.file);
        const QByteArray before = QCryptographicHash::hash(c.file, QCryptographicHash::Sha256);
        EXPECT_EQ(entries(), c.expected);
        const QByteArray after =
            QCryptographicHash::hash(readFile(filePath()), QCryptographicHash::Sha256);
        EXPECT_EQ(after != before, c.rewritten);
        // The next row's file is read only if the singleton is created anew.
        CPMachTypeConfig::Release();
    }
}

TEST_F(CPMachTypeConfigTest, InitAddsTheEntriesOfAnotherFolder)
{
    m_root.writeFile(QStringLiteral("other/mahtype.xml"),
                     "<Machines><Machine name=\"PX215LK\"/></Machines>");
    CPMachTypeConfig* config = CPMachTypeConfig::Instance();
    config->Init(m_root.filePath(QStringLiteral("other")));
    // The three defaults, as the usual file is missing, plus one from the other folder: PX215LK
    // now stands twice, so duplicates are not merged. The assertion also keeps last() from running
    // on an empty list.
    ASSERT_EQ(config->GetList().size(), 4);
    EXPECT_EQ(config->GetList().last().type, 2);
}

TEST_F(CPMachTypeConfigTest, FailedWriteIsLoggedAndTheListStays)
{
    // A folder where the file should be: it can be neither read nor written, while the log
    // beside it can.
    const QString folder = m_root.makeFolder(QStringLiteral("Program Files/app/mahtype.xml"));
    const sondrix::test::ProgramLog log;
    EXPECT_EQ(entries(), defaults());
    EXPECT_TRUE(log.contains(QStringLiteral("Debug: load mach type file erro!")))
        << log.text().toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Error: Failed to save machine config file ")))
        << log.text().toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(CPMachTypeConfigTest, AFileWhereTheFolderShouldBeIsLoggedAndStays)
{
    // A file where the folder of the machine types should be: nothing can be read or written
    // under it, while the log in the program folder can.
    const QString file = m_root.writeFile(QStringLiteral("other"), "not a folder");
    const sondrix::test::ProgramLog log;
    CPMachTypeConfig* config = CPMachTypeConfig::Instance();
    // Created after Instance() has done its own first load, so that the checks below are about
    // what Init() logs.
    const sondrix::test::LogSince init;
    config->Init(file);
    // Still three entries: a failed Init() does not append the defaults a second time.
    EXPECT_EQ(entries(), defaults());
    EXPECT_TRUE(init.contains(QStringLiteral("Debug: load mach type file erro!")))
        << init.text().toStdString();
    EXPECT_TRUE(
        init.contains(QStringLiteral("Warning: Error: Failed to save machine config file ")))
        << init.text().toStdString();
    EXPECT_EQ(readFile(file), QByteArray("not a folder"));
}

} // namespace

} // namespace CPMachTypeConfigTest_cpp
