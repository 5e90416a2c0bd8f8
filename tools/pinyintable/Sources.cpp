/*
 * Fills a Sources from text files, one line at a time, skipping lines that lack the expected
 * shape. The two Unihan readers share one parser of tab-separated fields and hand it a callback
 * that picks out the properties they want, while word counts and overrides are split on spaces.
 * Readings are reduced to toneless syllables before they are stored, so those that differ only in
 * tone share a key. Overrides edit the same syllable sets that the readings fill, so they have to
 * be read after them, or a removed character would come back.
 */
#include "tools/pinyintable/Sources.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

using UnihanField = std::function<void(uint code, const QString& property, const QStringList&)>;

bool openText(const QString& path, QFile& file)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    std::fprintf(stderr, "pinyintable: cannot read %s\n", qPrintable(path));
    return false;
}

// Calls back with each field of a Unihan file: code point, property, values.
bool forEachUnihanField(const QString& path, const UnihanField& take)
{
    QFile file(path);
    if (!openText(path, file))
        return false;
    int fields = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 3 || !parts[0].startsWith(QLatin1String("U+")))
            continue;
        // "U+4E00" loses its first two characters and the rest is read as hexadecimal, giving
        // 0x4E00.
        take(parts[0].mid(2).toUInt(nullptr, 16), parts[1],
             parts[2].split(QLatin1Char(' '), Qt::SkipEmptyParts));
        ++fields;
    }
    // Fields of every property are counted, including those the callback ignores, so this proves
    // the file's format and not that it held the wanted property.
    if (fields > 0)
        return true;
    std::fprintf(stderr, "pinyintable: no Unihan fields in %s\n", qPrintable(path));
    return false;
}

// The characters of a syllable form a set, so a reading listed under several properties adds its
// character once. A reading that is nothing but marks leaves no syllable and is dropped.
void addReading(Sources& sources, uint code, const QString& reading)
{
    const QString syllable = toneless(reading);
    if (!syllable.isEmpty())
        sources.bySyllable[syllable].insert(code);
}

// "reading(count) reading(count)"
void takeReadingCounts(Sources& sources, uint code, const QStringList& values)
{
    for (const QString& v : values) {
        const int open = v.indexOf(QLatin1Char('('));
        // Rejects both a missing bracket (-1) and an empty reading before it (0).
        if (open <= 0)
            continue;
        const QString reading = v.left(open);
        addReading(sources, code, reading);
        // For "hǎo(12)" open is 3, mid gives "12)" and chopping the bracket leaves 12. Adding
        // instead of assigning merges the tones: with "hào(3)" after it, "hao" ends at 15.
        sources.readingCounts[code][toneless(reading)] += v.mid(open + 1).chopped(1).toLongLong();
    }
}

// "location:reading[,reading...]"
void takeDictionaryReadings(Sources& sources, uint code, const QStringList& values)
{
    for (const QString& v : values) {
        const int colon = v.indexOf(QLatin1Char(':'));
        // Without a colon indexOf gives -1, so mid(0) takes the whole value as readings.
        for (const QString& reading : v.mid(colon + 1).split(QLatin1Char(',')))
            addReading(sources, code, reading);
    }
}

} // namespace

QString toneless(const QString& reading)
{
    // Decomposition separates letters from their marks: "lǜ" becomes l, u, U+0308 (diaeresis),
    // U+0300 (grave). The loop can then drop the marks one by one.
    const QString split = reading.normalized(QString::NormalizationForm_D);
    QString result;
    for (int i = 0; i < split.size(); ++i) {
        const QChar c = split[i];
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // The diaeresis directly follows its u, ahead of the tone mark, so one character of
        // lookahead is enough. The mark itself is skipped on the next turn, which turns "lǜ" into
        // "lv".
        const bool umlaut = c.toLower() == QLatin1Char('u') && i + 1 < split.size() &&
                            split[i + 1] == QChar(0x0308);
        result += umlaut ? QChar(QLatin1Char('v')) : c.toLower();
    }
    return result;
}

bool readReadings(const QString& path, Sources& sources)
{
    return forEachUnihanField(
        path, [&sources](uint code, const QString& property, const QStringList& values) {
            if (property == QLatin1String("kMandarin")) {
                for (const QString& v : values)
                    addReading(sources, code, v);
                // All the values become readings, but only the first is the customary one, which
                // decides the ranking for characters without reading counts.
                if (!values.isEmpty())
                    sources.customary.insert(code, toneless(values.first()));
            } else if (property == QLatin1String("kHanyuPinlu")) {
                takeReadingCounts(sources, code, values);
            } else if (property == QLatin1String("kHanyuPinyin") ||
                       property == QLatin1String("kXHC1983")) {
                takeDictionaryReadings(sources, code, values);
            }
        });
}

bool readVariants(const QString& path, Sources& sources)
{
    return forEachUnihanField(
        path, [&sources](uint code, const QString& property, const QStringList& values) {
            if (property != QLatin1String("kSimplifiedVariant"))
                return;
            QList<uint> simplified;
            for (const QString& v : values)
                simplified << v.mid(2).toUInt(nullptr, 16);
            // A character that is its own simplified form is in use in simplified text.
            if (!simplified.contains(code))
                sources.simplifiedOf.insert(code, simplified);
        });
}

// Lines of "word count [part of speech]"; a character counts once for each of its occurrences.
bool readWordCounts(const QString& path, Sources& sources)
{
    QFile file(path);
    if (!openText(path, file))
        return false;
    int words = 0;
    while (!file.atEnd()) {
        const QStringList parts =
            QString::fromUtf8(file.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool number = false;
        // number stays false when there are fewer than two parts, so the one test below covers
        // short lines as well as bad counts.
        const qint64 count = parts.size() >= 2 ? parts[1].toLongLong(&number) : 0;
        if (!number || count < 0)
            continue;
        // toUcs4 yields whole code points, so a character outside the 16-bit range is one key and
        // not two surrogates. A line "天天 7" adds 14 to 天.
        for (const uint code : parts[0].toUcs4())
            sources.textCounts[code] += count;
        ++words;
    }
    if (words > 0)
        return true;
    std::fprintf(stderr, "pinyintable: no word counts in %s\n", qPrintable(path));
    return false;
}

bool readOverrides(const QString& path, Sources& sources)
{
    QFile file(path);
    if (!openText(path, file))
        return false;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // With no '#' in the line, indexOf gives -1 and left(-1) returns the whole string, so
        // lines without a remark are kept intact.
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            continue;
        const bool remove = parts[0].startsWith(QLatin1Char('-'));
        // The syllable is used as written, without toneless, so it must already be lower case,
        // without tones and with v for ü to reach the existing set. A new syllable gets an empty
        // set here.
        QSet<uint>& codes = sources.bySyllable[remove ? parts[0].mid(1) : parts[0]];
        for (const uint code : parts[1].toUcs4()) {
            if (remove)
                codes.remove(code);
            else
                codes.insert(code);
        }
    }
    // Unlike the other readers, this accepts a file without a single usable line, as having no
    // overrides is valid.
    return true;
}
