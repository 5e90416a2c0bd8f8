// Settings files of arbitrary bytes: where the writer calls its rewrite faithful, it is byte for
// byte the rewrite QSettings makes of the same file with the same change.
#include "platform/IniFileWriter.h"
#include "platform/StoredVariantScreen.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

[[noreturn]] void fail(const QByteArray& input, const QByteArray& ours, const QByteArray& theirs)
{
    std::fprintf(stderr, "rewrites differ\n--- input\n%s\n--- ours\n%s\n--- QSettings\n%s\n",
                 input.toHex(' ').constData(), ours.toHex(' ').constData(),
                 theirs.toHex(' ').constData());
    std::abort();
}

// QSettings keeps files it read in memory until their size or time changes: every input gets
// names of its own so that no run reads an earlier one's contents.
void compareRewrites(const QTemporaryDir& dir, int run, const QByteArray& input)
{
    // QSettings never reads a value naming a type the program does not store (it would allocate
    // what the value claims): the writer reads such a file without those lines, so QSettings'
    // rewrite of it is no reference.
    if (!platform::screenStoredVariants(input).rejected.isEmpty())
        return;
    const QString ours = dir.filePath(QStringLiteral("ours%1.ini").arg(run));
    const QString theirs = dir.filePath(QStringLiteral("qt%1.ini").arg(run));
    if (!writeFile(ours, input) || !writeFile(theirs, input))
        return;
    platform::IniFileWriter writer(ours);
    if (!writer.faithful())
        return;
    QStringList keys;
    {
        QSettings settings(theirs, QSettings::IniFormat);
        keys = settings.allKeys();
        if (keys.isEmpty())
            return;
        const QVariant value = settings.value(keys.first());
        settings.setValue(keys.first(), value);
        writer.setValue(keys.first(), value);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return;
    }
    if (!writer.commit())
        std::abort();
    const QByteArray written = readFile(ours);
    const QByteArray expected = readFile(theirs);
    if (written != expected)
        fail(input, written, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    static int run = 0;
    ++run;
    compareRewrites(dir, run,
                    QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QFile::remove(dir.filePath(QStringLiteral("ours%1.ini").arg(run)));
    QFile::remove(dir.filePath(QStringLiteral("qt%1.ini").arg(run)));
    return 0;
}
