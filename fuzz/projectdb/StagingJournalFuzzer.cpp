// The notes of killed exports kept in the program's folder ("staging.lst"), which anything on
// the device can have written: read, written back and read again to the same records. A first
// line "#" and entries makes a small tree of folders and links first, in a folder of its own,
// and each record's target is worked out under it as a start and an export do: whatever the
// links, that ends, and an identity is its own identity.
//
// Records may name the file system their target lay on ("volume"), which is kept as read.
//
// The entries are separated by spaces: "a/b" a folder, "a/l>to" a link to "to" (a path that
// begins with "/" leads into the tree's folder). Nothing is made through a link.
#include "platform/DevicePaths.h"
#include "projectdb/StagingJournal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough for a chain of links longer than the system follows.
constexpr int kMaxEntries = 64;
constexpr int kMaxDepth = 4;

bool isSafeName(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('\0');
}

// Makes the folders of where under root that are missing; false where one on the way is no
// folder of its own (a link, a file) or the path is no plain relative one.
bool makeFoldersTo(const QByteArray& root, const QList<QByteArray>& names)
{
    QByteArray path = root;
    for (const QByteArray& name : names) {
        if (!isSafeName(name))
            return false;
        path += '/' + name;
        struct stat entry = {};
        if (::lstat(path.constData(), &entry) == 0) {
            if (!S_ISDIR(entry.st_mode))
                return false;
        } else if (::mkdir(path.constData(), 0700) != 0) {
            return false;
        }
    }
    return true;
}

void makeEntry(const QByteArray& root, const QByteArray& entry)
{
    const qsizetype arrow = entry.indexOf('>');
    const QList<QByteArray> names = (arrow < 0 ? entry : entry.left(arrow)).split('/');
    if (names.size() > kMaxDepth)
        return;
    if (arrow < 0) {
        makeFoldersTo(root, names);
        return;
    }
    if (!makeFoldersTo(root, names.mid(0, names.size() - 1)) || !isSafeName(names.last()))
        return;
    QByteArray leadsTo = entry.mid(arrow + 1);
    if (leadsTo.startsWith('/'))
        leadsTo.prepend(root);
    if (leadsTo.isEmpty() || leadsTo.contains('\0'))
        return;
    const QByteArray link = root + '/' + entry.left(arrow);
    ::symlink(leadsTo.constData(), link.constData());
}

void makeTree(const QByteArray& root, const QByteArray& spec)
{
    const QList<QByteArray> entries = spec.split(' ');
    for (qsizetype i = 0; i < entries.size() && i < kMaxEntries; ++i) {
        if (!entries.at(i).isEmpty())
            makeEntry(root, entries.at(i));
    }
}

// A folder of its own for one input, in TMPDIR, taken away whole by its bytes: the names an input
// makes need not be UTF-8, and QTemporaryDir leaves a folder holding such a name behind.
class InputFolder
{
public:
    InputFolder() : m_path(QFile::encodeName(QDir::tempPath()) + "/staging-fuzz-XXXXXX")
    {
        if (!::mkdtemp(m_path.data()))
            m_path.clear();
    }
    ~InputFolder()
    {
        std::error_code ignored;
        if (!m_path.isEmpty())
            std::filesystem::remove_all(m_path.constData(), ignored);
    }
    InputFolder(const InputFolder&) = delete;
    InputFolder& operator=(const InputFolder&) = delete;

    const QByteArray& bytes() const { return m_path; }

private:
    QByteArray m_path;
};

// Each target under root, worked out as a pass does, and again from its identity.
void workOutTargets(const QString& root, const QVector<StagingRecord>& records)
{
    QVector<StagingRecord> rooted = records;
    for (StagingRecord& record : rooted)
        record.target = root + record.target;
    StagingJournal::TargetIdentities identities;
    for (const StagingRecord& record : rooted) {
        int error = 0;
        const QString identity = identities.of(record.target, &error);
        if (identity.isEmpty() != (error != 0))
            std::abort();
        StagingJournal::TargetIdentities again;
        if (!identity.isEmpty() && again.of(identity) != identity)
            std::abort();
        StagingJournal::isExportTarget(record.target);
    }
    QVector<bool> stays(rooted.size(), false);
    StagingJournal::keepEndingRecords(rooted, identities, stays);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray tree;
    if (text.startsWith('#')) {
        const qsizetype end = text.indexOf('\n');
        tree = text.mid(1, end < 0 ? -1 : end - 1);
        text = end < 0 ? QByteArray() : text.mid(end + 1);
    }
    const QVector<StagingRecord> records = StagingJournal::parse(text);
    const QVector<StagingRecord> again = StagingJournal::parse(StagingJournal::format(records));
    if (again.size() != records.size())
        std::abort();
    using StagingJournal::Fate;
    QVector<StagingJournal::Sight> sights(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The file system a note names is kept as read.
        if (again.at(i).volume != records.at(i).volume)
            std::abort();
        sights[i].identity = records.at(i).target;
        sights[i].folderThere = true;
        sights[i].ownFoldersThere = i % 3 == 0;
    }
    // Every note's fate, whatever card it names: one whose commit began and did not complete is
    // acted on only where its folders stand, and one with nothing left to undo always ends.
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Fate fate =
            StagingJournal::fateOf(i, records, sights, [](qsizetype) { return true; });
        const StagingRecord& record = records.at(i);
        const bool nothingLeft =
            record.complete || (!record.earlierVersion && record.moved.isEmpty());
        if ((fate == Fate::Act && !sights.at(i).ownFoldersThere) ||
            (fate == Fate::Keep && (nothingLeft || sights.at(i).ownFoldersThere)) ||
            (fate == Fate::End && !nothingLeft && !sights.at(i).ownFoldersThere))
            std::abort();
    }
    if (tree.isEmpty())
        return 0;
    const InputFolder folder;
    if (folder.bytes().isEmpty())
        return 0;
    const QString path = QFile::decodeName(folder.bytes());
    platform::setDeviceRoot(path);
    makeTree(folder.bytes(), tree);
    workOutTargets(path, records);
    // The tree's own file system is the one a note written there names.
    const QByteArray volume = StagingJournal::volumeOf(path);
    if (volume.isEmpty() || !volume.contains(':'))
        std::abort();
    return 0;
}
