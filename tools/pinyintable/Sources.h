#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// What the pinyin table is made of, read from Debian's packages: the Unihan readings and
// variants (unicode-data) and the word counts of a segmenter's dictionary (python3-jieba).
struct Sources
{
    // Toneless syllable -> the characters read so.
    QHash<QString, QSet<uint>> bySyllable;
    // Character -> toneless syllable -> kHanyuPinlu count, the tones added up.
    QHash<uint, QHash<QString, qint64>> readingCounts;
    // Character -> its first kMandarin reading, toneless: the customary one in China.
    QHash<uint, QString> customary;
    // Traditional form -> its simplified forms (kSimplifiedVariant of a character not among them).
    QHash<uint, QList<uint>> simplifiedOf;
    // Character -> how often it occurs in the counted words.
    QHash<uint, qint64> textCounts;
};

// Drops the tone marks and writes ü as v: "lüè" -> "lve", "ǹg" -> "ng".
QString toneless(const QString& reading);

// Each returns false, after saying why on standard error, when its file cannot be used.
bool readReadings(const QString& path, Sources& sources);
bool readVariants(const QString& path, Sources& sources);
bool readWordCounts(const QString& path, Sources& sources);
// "<syllable> <characters>" adds readings; "-<syllable> <characters>" removes them.
bool readOverrides(const QString& path, Sources& sources);
