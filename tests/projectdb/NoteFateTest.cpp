// The one rule that decides what a start, an export into the same target or the completion of
// one does with an export's note: act on it, keep it for its card, or end it. A table of the
// note, the notes after it, and what the card there holds now. Only what it holds decides: the
// note's own folders beside its target, and the entries a later commit moved in. The volume a
// note names ("ef53:1a2b", an ext4 UUID; "65735546:", FUSE; "794c7630:", overlay) and the one
// there now decide nothing: a byte copy of a card carries the same, and a card in the slot may
// be taken for the one that was there.

#include "projectdb/StagingJournal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace NoteFateTest_cpp {

using StagingJournal::Fate;
using StagingJournal::Sight;

const QString kTarget = QStringLiteral("/root/Storage Card/Out");
const QByteArray kExt4 = "ef53:1a2b3c4d";
const QByteArray kOtherExt4 = "ef53:5e6f7a8b";
const QByteArray kFuse = "65735546:";
const QByteArray kOverlay = "794c7630:";

// What a note says of itself.
enum class Commit
{
    NotBegun, // its staging folder only
    CutShort, // its plan noted, something set aside
    Complete, // its completion noted
    Bare,     // the earliest form: the target alone, its folders not named
};

// A later note for a target, and whether the target holds all it moved in.
struct Later
{
    QByteArray volume;
    Commit commit = Commit::Complete;
    bool movedInWhole = false;
    QString target = kTarget;
    bool ranHere = false;
    bool ownFolders = false; // its own hidden folders stand beside the target
};

struct Case
{
    const char* name;
    QByteArray noted; // the note's volume
    Commit commit;
    QByteArray now;  // the volume of the folder there now
    bool ownFolders; // its own hidden folders stand beside the target
    bool targetThere;
    std::vector<Later> later;
    Fate expected;
    bool folderThere = true;
    bool resolved = true;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

StagingRecord noteOf(const QByteArray& volume, Commit commit, const QString& target,
                     const char* suffix)
{
    StagingRecord record;
    record.target = target;
    if (commit == Commit::Bare) {
        record.earlierVersion = true;
        return record;
    }
    record.staging = StagingJournal::rolePrefix(target, "part") + QLatin1String(suffix);
    record.volume = volume;
    if (commit != Commit::NotBegun) {
        record.setAside = StagingJournal::rolePrefix(target, "old") + QLatin1String(suffix);
        record.moved.append({QStringLiteral("A.kzx2"), true, "c:3:00"});
    }
    record.complete = commit == Commit::Complete;
    return record;
}

class NoteFate : public testing::TestWithParam<Case>
{};

TEST_P(NoteFate, IsDecidedByItsCardAndTheNotesAfterIt)
{
    const Case& c = GetParam();
    QVector<StagingRecord> notes{noteOf(c.noted, c.commit, kTarget, "aaaaaa")};
    QVector<Sight> sights(1);
    sights[0].identity = c.resolved ? kTarget : QString();
    sights[0].folderThere = c.folderThere;
    // Where the card is out, or the target not there, its folders cannot stand there.
    sights[0].ownFoldersThere = c.ownFolders && c.folderThere;
    const char* suffixes[] = {"bbbbbb", "cccccc", "dddddd"};
    for (size_t i = 0; i < c.later.size(); ++i) {
        const Later& later = c.later.at(i);
        notes << noteOf(later.volume, later.commit, later.target, suffixes[i]);
        Sight sight;
        sight.identity = later.target;
        sight.ranHere = later.ranHere;
        sight.ownFoldersThere = later.ownFolders;
        sights << sight;
    }
    int asked = 0;
    const Fate fate = StagingJournal::fateOf(0, notes, sights, [&](qsizetype i) {
        ++asked;
        return c.later.at(size_t(i - 1)).movedInWhole;
    });
    EXPECT_EQ(int(fate), int(c.expected)) << "0 keep, 1 act, 2 end";
    EXPECT_LE(asked, int(c.later.size()));
}

const Later kCompleteOnX{kExt4};
const Later kCompleteOnY{kOtherExt4};
const Later kCompleteOnAFuseCard{kFuse};
const Later kCompleteOnAnOverlayCard{kOverlay};
const QString kElsewhere = QStringLiteral("/root/Storage Card/Other");

const Later kCompletedHere{kFuse, Commit::Complete, false, kTarget, true};
const Later kCompleteOnACopyHoldingAll{kExt4, Commit::Complete, true};
const Later kCompleteItsFoldersHere{kOtherExt4, Commit::Complete, false, kTarget, false, true};

// name, noted volume, its commit, volume now, its folders there, target there, later notes,
// fate, the target's folder there, the target resolved.
// clang-format off
const Case kCases[] = {
    // Cards that carry a volume.
    {"CutShortOnItsCard", kExt4, Commit::CutShort, kExt4, true, true, {}, Fate::Act},
    // The same id without its folders: a byte copy made before the commit, or a card taken for it.
    {"CutShortItsFoldersGoneOnItsCard", kExt4, Commit::CutShort, kExt4, false, true, {}, Fate::Keep},
    {"CutShortAnotherCardIn", kExt4, Commit::CutShort, kOtherExt4, false, true, {}, Fate::Keep},
    {"CompleteAnotherCardIn", kExt4, Commit::Complete, kOtherExt4, false, true, {}, Fate::End},
    {"CutShortAnotherKindIn", kExt4, Commit::CutShort, kFuse, false, true, {}, Fate::Keep},
    {"CutShortCardOut", kExt4, Commit::CutShort, kExt4, false, false, {}, Fate::Keep, false},
    {"TargetWithoutIdentity", kExt4, Commit::CutShort, kExt4, true, true, {}, Fate::Keep, true, false},
    {"CompleteOnItsCard", kExt4, Commit::Complete, kExt4, true, true, {}, Fate::End},
    {"NotBegunOnItsCard", kExt4, Commit::NotBegun, kExt4, true, true, {}, Fate::End},
    // A completion of the same id whose entries the target does not hold ran elsewhere.
    {"CutShortThenCompleteOnItsCard", kExt4, Commit::CutShort, kExt4, true, true, {kCompleteOnX}, Fate::Act},
    {"CutShortThenCompleteHoldingAllItMovedIn", kExt4, Commit::CutShort, kExt4, true, true, {kCompleteOnACopyHoldingAll}, Fate::End},
    {"CutShortThenCompleteItsFoldersHere", kExt4, Commit::CutShort, kExt4, true, true, {kCompleteItsFoldersHere}, Fate::End},
    {"CutShortThenCompleteOnAnotherCard", kExt4, Commit::CutShort, kExt4, true, true, {kCompleteOnY}, Fate::Act},
    {"CutShortThenAllMovedInOnItsCard", kExt4, Commit::CutShort, kExt4, true, true, {Later{kExt4, Commit::CutShort, true}}, Fate::End},
    {"CutShortThenACommitCutShortOnItsCard", kExt4, Commit::CutShort, kExt4, true, true, {Later{kExt4, Commit::CutShort, false}}, Fate::Act},
    {"CutShortThenCompleteIntoAnotherFolder", kExt4, Commit::CutShort, kExt4, true, true, {Later{kExt4, Commit::Complete, true, kElsewhere}}, Fate::Act},
    // A note of a build that named no volume.
    {"EarlierBuildsNoteThenComplete", QByteArray(), Commit::CutShort, kExt4, true, true, {kCompleteOnX}, Fate::Act},
    {"EarlierBuildsNoteThenCompleteHoldingAll", QByteArray(), Commit::CutShort, kExt4, true, true, {kCompleteOnACopyHoldingAll}, Fate::End},
    {"EarlierBuildsNoteAlone", QByteArray(), Commit::CutShort, kFuse, false, true, {}, Fate::Keep},
    {"EarlierBuildsNoteItsFoldersThere", QByteArray(), Commit::CutShort, kExt4, true, true, {}, Fate::Act},
    {"EarlierBuildsNoteCompleteElsewhere", QByteArray(), Commit::Complete, kOtherExt4, false, true, {}, Fate::End},
    // The earliest form: the target alone; folders of the program's form beside it are its own.
    {"BareNoteFoldersOfItsFormThere", QByteArray(), Commit::Bare, kOverlay, true, true, {}, Fate::Act},
    {"BareNoteNoFoldersOfItsForm", QByteArray(), Commit::Bare, kOverlay, false, true, {}, Fate::Keep},
    {"BareNoteThenCompleteHoldingAll", QByteArray(), Commit::Bare, kExt4, true, true, {kCompleteOnACopyHoldingAll}, Fate::End},
    // Cards that carry none: only their own folders tell them.
    {"FuseCutShortItsFoldersThere", kFuse, Commit::CutShort, kFuse, true, true, {}, Fate::Act},
    {"FuseCutShortAnotherCardIn", kFuse, Commit::CutShort, kFuse, false, true, {}, Fate::Keep},
    {"FuseCutShortThenCompleteOnAnotherCardOfItsKind", kFuse, Commit::CutShort, kFuse, true, true, {kCompleteOnAFuseCard}, Fate::Act},
    {"OverlayCutShortThenCompleteOnAnotherCardOfItsKind", kOverlay, Commit::CutShort, kOverlay, true, true, {kCompleteOnAnOverlayCard}, Fate::Act},
    // The target holds all the later commit moved in: the newer export stands there whole.
    {"OverlayCutShortThenAllMovedInOnAnotherCardOfItsKind", kOverlay, Commit::CutShort, kOverlay, true, true, {Later{kOverlay, Commit::CutShort, true}}, Fate::End},
    {"FuseCutShortThenCompletedHereBesideItsFolders", kFuse, Commit::CutShort, kFuse, true, true, {kCompletedHere}, Fate::End},
    {"FuseCutShortThenCompletedHereWithoutItsFolders", kFuse, Commit::CutShort, kFuse, false, true, {kCompletedHere}, Fate::Keep},
    {"FuseCompleteItsFoldersGoneTargetThere", kFuse, Commit::Complete, kFuse, false, true, {}, Fate::End},
    {"FuseNotBegunItsFoldersGoneTargetThere", kFuse, Commit::NotBegun, kFuse, false, true, {kCompleteOnAFuseCard, kCompleteOnAFuseCard}, Fate::End},
    {"FuseNotBegunItsFoldersGoneCompletedHere", kFuse, Commit::NotBegun, kFuse, false, true, {kCompletedHere}, Fate::End},
    {"FuseCompleteItsFoldersGoneCompletedHere", kFuse, Commit::Complete, kFuse, false, true, {kCompletedHere}, Fate::End},
    {"FuseNotBegunTargetNotThere", kFuse, Commit::NotBegun, kFuse, false, false, {}, Fate::End},
    {"FuseCompleteCardOut", kFuse, Commit::Complete, kFuse, false, false, {}, Fate::Keep, false},
    // Its folders there on a card mounted another way (FAT through FUSE, then by the kernel).
    {"FuseCutShortOverlayIn", kFuse, Commit::CutShort, kOverlay, true, true, {}, Fate::Act},
    // A card noted with a volume, found without one (its id could not be read now).
    {"NotedWithAVolumeFoundWithoutItsFoldersThere", kExt4, Commit::CutShort, "ef53:", true, true, {kCompleteOnX}, Fate::Act},
    {"NotedWithAVolumeFoundWithoutItsFoldersGone", kExt4, Commit::CutShort, "ef53:", false, true, {kCompleteOnX}, Fate::Keep},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, NoteFate, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace NoteFateTest_cpp
