// The Shapefile export over an older export on card X, killed at a move of its commit; X out and
// in its place a byte copy of X made before the export (the same UUID), which holds the newer
// export of its own, complete, with a library the older export lacked. A start with the copy in
// touches nothing of it and keeps the note; with X back a start leaves X its older export or its
// newer whole, with nothing hidden left.

#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/projectdb/CardSlot.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/support/CardFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include <unistd.h>

#ifndef SONDRIX_SHP_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace ShpNoteOnOtherCardTest_cpp {

using namespace sondrix::test;

namespace {

struct Case
{
    const char* name;
    const char* type; // of the cards' file system
    int move;         // the commit is killed at its n-th move, before that move is made
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// The export notes' lines, each of a note (the first line of a write names the write).
QStringList notes()
{
    const QByteArray text = readFile(platform::programFolder() + QStringLiteral("/staging.lst"));
    return QString::fromUtf8(text).split(QLatin1Char('\n')).filter(QStringLiteral("\"target\""));
}

class ShpNoteOnOtherCard : public ProjectPages, public testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        ProjectPages::SetUp();
        for (const char* name : {"strace", "losetup"})
            if (tool(name).isEmpty())
                GTEST_SKIP() << name << " is installed by scripts/install-deps";
        if (::geteuid() != 0)
            GTEST_SKIP() << "cards on loop devices need the administrator's capability";
        ASSERT_TRUE(m_images.isValid());
        ASSERT_TRUE(QDir().mkpath(cardFolder("out")));
        m_slot = std::make_unique<CardSlot>(cardFolder("out"));
    }

    void TearDown() override
    {
        m_slot.reset();
        ProjectPages::TearDown();
    }

    QSize screen() const override { return QSize(240, 320); }

    // The helper's Shapefile export of the project into folder/A, killed at its n-th move when
    // n is given.
    ProgramRun exportInto(const QString& folder, int move = 0)
    {
        const QStringList arguments{QStringLiteral(SONDRIX_SHP_EXPORT_KILL_HELPER),
                                    harness().root().path(), m_project->GetDirPath(),
                                    QStringLiteral("A.kzx2"), cardFolder(folder + "/A")};
        if (move == 0)
            return runProgram(arguments.first(), arguments.mid(1));
        return runUnderStrace({QStringLiteral("-o"), QStringLiteral("/dev/null"),
                               QStringLiteral("-e"), QStringLiteral("trace=renameat2"),
                               QStringLiteral("-e"),
                               QStringLiteral("inject=renameat2:signal=KILL:when=%1").arg(move)},
                              arguments.first(), arguments.mid(1));
    }

    QTemporaryDir m_images;
    std::unique_ptr<CardSlot> m_slot;
    CPProject* m_project = nullptr;
};

TEST_P(ShpNoteOnOtherCard, LeavesItUntouchedAndPutsItsOwnCardRight)
{
    const QString type = QLatin1String(GetParam().type);
    const QString x = m_images.filePath(QStringLiteral("x.img"));
    const QString copy = m_images.filePath(QStringLiteral("copy.img"));
    if (const QString why = CardSlot::format(x, type); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (const QString why = m_slot->putIn(x, type); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    m_project = makeProject(QStringLiteral("A"), 3);
    ASSERT_NE(m_project, nullptr);
    ASSERT_EQ(exportInto("out").exitCode, 0);
    const FolderHashes older = hashFiles(cardFolder("out/A"));
    ASSERT_FALSE(older.isEmpty());
    m_slot->takeOut();
    ASSERT_EQ(
        runProgram(QStringLiteral("cp"), {QStringLiteral("--sparse=always"), x, copy}).exitCode, 0);

    // The copy's own export, complete: the library the older export lacked.
    addLibraryWithAPoint(m_project, QStringLiteral("新 New"), QStringLiteral("地块 Parcel N"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(m_slot->putIn(copy, type), QString());
    ASSERT_EQ(exportInto("out").exitCode, 0);
    const FolderHashes copysExport = hashFiles(cardFolder("out/A"));
    ASSERT_GT(copysExport.size(), older.size());
    m_slot->takeOut();
    // The newer export: that library as the copy holds it, and a point more in the first one.
    CPGpsPoint point;
    point.m_name = QStringLiteral("P9");
    point.m_projectId = m_project->GetID();
    point.m_libId = 1;
    point.m_featureTypeId = ctrl().GetDefaultPointFeatureID();
    point.m_pos.dLon = 114.02;
    point.m_pos.dLat = 30.02;
    ASSERT_TRUE(m_project->InsertPoint(point, true));
    ASSERT_EQ(exportInto("ref").exitCode, 0);
    const FolderHashes newer = hashFiles(cardFolder("ref/A"));
    ASSERT_EQ(newer.keys(), copysExport.keys());
    ASSERT_NE(newer, copysExport);

    ASSERT_EQ(m_slot->putIn(x, type), QString());
    const ProgramRun killed = exportInto("out", GetParam().move);
    ASSERT_TRUE(killed.killed) << killed.output.toStdString();
    const QStringList noted = notes();
    ASSERT_EQ(noted.size(), 1);
    ASSERT_TRUE(noted.first().contains(QStringLiteral("\"setAside\"")) &&
                !noted.first().contains(QStringLiteral("\"complete\"")))
        << noted.first().toStdString();
    m_slot->takeOut();

    ASSERT_EQ(m_slot->putIn(copy, type), QString());
    CPProjectMgr::RecoverInterruptedExports();
    EXPECT_EQ(hashFiles(cardFolder("out/A")), copysExport) << "the copy's export was touched";
    EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
    EXPECT_EQ(notes().size(), 1) << "the note was not kept for its card";
    m_slot->takeOut();

    ASSERT_EQ(m_slot->putIn(x, type), QString());
    CPProjectMgr::RecoverInterruptedExports();
    const FolderHashes onX = hashFiles(cardFolder("out/A"));
    EXPECT_TRUE(onX == older || onX == newer)
        << "X holds neither export whole: " << QStringList(onX.keys()).join(' ').toStdString();
    EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
    EXPECT_EQ(notes(), QStringList());
}

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// A suite a case: each runs the page harness and four exports.
INSTANTIATE_TEST_SUITE_P(Ext4CopyFirstMove, ShpNoteOnOtherCard,
                         testing::Values(Case{"AtMove1", "ext4", 1}), caseName);
INSTANTIATE_TEST_SUITE_P(Ext4CopyLaterMove, ShpNoteOnOtherCard,
                         testing::Values(Case{"AtMove6", "ext4", 6}), caseName);
INSTANTIATE_TEST_SUITE_P(XfsCopyEarlyMove, ShpNoteOnOtherCard,
                         testing::Values(Case{"AtMove3", "xfs", 3}), caseName);
INSTANTIATE_TEST_SUITE_P(XfsCopyLaterMove, ShpNoteOnOtherCard,
                         testing::Values(Case{"AtMove9", "xfs", 9}), caseName);

} // namespace
} // namespace ShpNoteOnOtherCardTest_cpp
