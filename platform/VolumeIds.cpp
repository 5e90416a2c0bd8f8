#include "platform/VolumeIds.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QList>

#include <blkid/blkid.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

// Far more than the mount table of any device.
constexpr qint64 kMaxMountInfoBytes = 4 * 1024 * 1024;
// Longer ids (a label-like UUID) are kept as a hash of this many hex digits.
constexpr int kMaxIdDigits = 32;

struct Mount
{
    QByteArray source;
    dev_t device = 0;
};

// "/proc/self/mountinfo" line: mount id, parent id, major:minor, root, mount point, options,
// optional fields up to "-", then the file system type, the source and the super options.
// Octal escapes (\040) in the source are undone.
bool parseMountLine(const QByteArray& line, Mount& mount, quint64& id)
{
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype dash = fields.indexOf("-");
    if (fields.size() < 7 || dash < 6 || dash + 2 >= fields.size())
        return false;
    bool ok = false;
    id = fields.at(0).toULongLong(&ok);
    const QList<QByteArray> numbers = fields.at(2).split(':');
    bool majorOk = false;
    bool minorOk = false;
    if (!ok || numbers.size() != 2)
        return false;
    const uint major = numbers.at(0).toUInt(&majorOk);
    const uint minor = numbers.at(1).toUInt(&minorOk);
    if (!majorOk || !minorOk)
        return false;
    mount.device = makedev(major, minor);
    const QByteArray& escaped = fields.at(dash + 2);
    mount.source.clear();
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped.at(i) == '\\' && i + 3 < escaped.size()) {
            bool octal = false;
            const int value = escaped.mid(i + 1, 3).toInt(&octal, 8);
            if (octal) {
                mount.source += char(value);
                i += 3;
                continue;
            }
        }
        mount.source += escaped.at(i);
    }
    return true;
}

// The mount of that id, or, where the kernel names no mounts, the last of that device.
bool findMount(quint64 mountId, bool byId, dev_t device, Mount& found)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    bool any = false;
    for (const QByteArray& line : table.read(kMaxMountInfoBytes).split('\n')) {
        Mount mount;
        quint64 id = 0;
        if (!parseMountLine(line, mount, id))
            continue;
        if (byId ? id == mountId : mount.device == device) {
            found = mount;
            any = true;
            if (byId)
                return true;
        }
    }
    return any;
}

// The few calls of libblkid that probe a device, loaded with it at the first probe: a program
// that never asks for a card's id does not load it.
struct Blkid
{
    decltype(&blkid_new_probe_from_filename) newProbe = nullptr;
    decltype(&blkid_probe_enable_superblocks) enableSuperblocks = nullptr;
    decltype(&blkid_probe_set_superblocks_flags) setSuperblocksFlags = nullptr;
    decltype(&blkid_do_safeprobe) safeProbe = nullptr;
    decltype(&blkid_probe_lookup_value) lookupValue = nullptr;
    decltype(&blkid_free_probe) freeProbe = nullptr;

    bool complete() const
    {
        return newProbe && enableSuperblocks && setSuperblocksFlags && safeProbe && lookupValue &&
               freeProbe;
    }
};

template <typename Function>
void resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

// Null when the library cannot be loaded; it stays loaded until the process ends.
const Blkid* blkid()
{
    static const Blkid* const loaded = []() -> const Blkid* {
        void* library = ::dlopen("libblkid.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            qWarning().noquote() << "libblkid could not be loaded:"
                                 << QString::fromLocal8Bit(::dlerror());
            return nullptr;
        }
        static Blkid calls;
        resolve(library, "blkid_new_probe_from_filename", calls.newProbe);
        resolve(library, "blkid_probe_enable_superblocks", calls.enableSuperblocks);
        resolve(library, "blkid_probe_set_superblocks_flags", calls.setSuperblocksFlags);
        resolve(library, "blkid_do_safeprobe", calls.safeProbe);
        resolve(library, "blkid_probe_lookup_value", calls.lookupValue);
        resolve(library, "blkid_free_probe", calls.freeProbe);
        return calls.complete() ? &calls : nullptr;
    }();
    return loaded;
}

// What the device says now. Never what libblkid's cache recorded for that device name when
// someone could read it: another card may be in it since. A device this user cannot open has
// no id here.
QByteArray probedId(const QByteArray& device)
{
    const Blkid* calls = blkid();
    if (!calls)
        return QByteArray();
    const blkid_probe probe = calls->newProbe(device.constData());
    if (!probe)
        return QByteArray();
    QByteArray id;
    calls->enableSuperblocks(probe, 1);
    calls->setSuperblocksFlags(probe, BLKID_SUBLKS_UUID);
    const char* value = nullptr;
    size_t length = 0;
    if (calls->safeProbe(probe) == 0 && calls->lookupValue(probe, "UUID", &value, &length) == 0 &&
        value)
        id = QByteArray(value);
    calls->freeProbe(probe);
    return id;
}

// Lower-case hex without separators; a hash where the id holds other characters or is long.
QByteArray normalised(const QByteArray& id)
{
    QByteArray digits = id.toLower();
    digits.replace('-', QByteArray());
    const bool hex = std::all_of(digits.cbegin(), digits.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    if (std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c == '0'; }))
        return QByteArray();
    if (hex && digits.size() <= kMaxIdDigits)
        return digits;
    return QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(kMaxIdDigits);
}

} // namespace

QByteArray blockVolumeId(int folderFd)
{
    struct statx entry = {};
    if (::statx(folderFd, "", AT_EMPTY_PATH, STATX_MNT_ID, &entry) != 0)
        return QByteArray();
    const bool byId = (entry.stx_mask & STATX_MNT_ID) != 0;
    const dev_t device = makedev(entry.stx_dev_major, entry.stx_dev_minor);
    Mount mount;
    if (!findMount(entry.stx_mnt_id, byId, device, mount) || !mount.source.startsWith('/'))
        return QByteArray();
    // Only the device the mount is on: a source naming another file (an image FUSE reads, a
    // device since replaced) is not probed.
    struct stat source = {};
    if (::stat(mount.source.constData(), &source) != 0 || !S_ISBLK(source.st_mode) ||
        source.st_rdev != mount.device || mount.device != device)
        return QByteArray();
    return normalised(probedId(mount.source));
}

} // namespace platform
