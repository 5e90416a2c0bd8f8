/*
 * Gathers the raw material of a dictionary: the list of Chinese codes and the strokes of
 * characters and gestures. The four functions are independent of each other; LoadHersheyAscii and
 * AddGestures append entries to the caller's vector, while Gb2312Hanzi returns codes and
 * LoadMedians returns the strokes for one code.
 */
#include "handwriting/dictgen/CharacterSource.h"

#include "handwriting/DictionaryImage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iconv.h>

namespace wrenlo {

namespace {

// Hershey glyph line: 5-digit id, 3-digit vertex count, then pairs of letters (value - 'R');
// the first pair is the left and right margin, " R" lifts the pen.
Strokes ParseHersheyGlyph(const QByteArray& line)
{
    Strokes strokes;
    Polyline current;
    // Skips the id, the count and the margin pair, 5 + 3 + 2 characters. A lone last character is
    // ignored. In a vertex, 'T' gives 512 + 32 * 2 = 576.
    for (int k = 10; k + 1 < line.size(); k += 2) {
        if (line[k] == ' ' && line[k + 1] == 'R') {
            if (!current.empty())
                strokes.push_back(current);
            current.clear();
            continue;
        }
        // Hershey units to the 1024 box: about 32 units per cell, centred.
        current.emplace_back(512 + 32.0 * (line[k] - 'R'), 512 + 32.0 * (line[k + 1] - 'R'));
    }
    if (!current.empty())
        strokes.push_back(current);
    return strokes;
}

uint16_t DecodeGb2312(iconv_t cd, uint8_t high, uint8_t low)
{
    char in[2] = {char(high), char(low)};
    // iconv writes the two little-endian bytes straight into this integer, so its value is the
    // code on a little-endian host.
    uint16_t out = 0;
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(&out);
    size_t inLeft = 2, outLeft = 2;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
        return 0;
    return out;
}

} // namespace

// Level 1 ends with row 0xD7 and its codes come first, so levelOneCount also marks where level 2
// starts in the result. Its 40 rows of 94, less the five cells skipped, give at most 3755.
std::vector<uint16_t> Gb2312Hanzi(int& levelOneCount)
{
    std::vector<uint16_t> codes;
    iconv_t cd = iconv_open("UTF-16LE", "GB2312");
    levelOneCount = 0;
    for (int high = 0xB0; high <= 0xF7; ++high) {
        for (int low = 0xA1; low <= 0xFE; ++low) {
            if (high == 0xD7 && low > 0xF9)
                continue; // the end of level 1
            const uint16_t u = DecodeGb2312(cd, uint8_t(high), uint8_t(low));
            if (u == 0)
                continue;
            codes.push_back(u);
            if (high < 0xD8)
                ++levelOneCount;
        }
    }
    iconv_close(cd);
    return codes;
}

bool LoadHersheyAscii(const QString& path, std::vector<CharacterEntry>& entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One glyph per line, from the space (32) up.
    std::vector<QByteArray> glyphs;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Left-over CR and LF would be read as one more vertex by ParseHersheyGlyph.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        glyphs.push_back(line);
    }
    // Checked before the first entry is added, so a false return leaves entries unchanged.
    if (glyphs.size() < 1 + kAsciiCodes)
        return false;
    for (int k = 0; k < kAsciiCodes; ++k) {
        CharacterEntry e;
        e.codeIndex = uint16_t(k);
        e.unicode = uint16_t('!' + k);
        e.group = e.unicode >= '0' && e.unicode <= '9'   ? 1
                  : e.unicode >= 'A' && e.unicode <= 'Z' ? 2
                  : e.unicode >= 'a' && e.unicode <= 'z' ? 3
                                                         : 0;
        // Glyph 0 is the space, so '!' is glyph 1 and 'A', at k = 32, is glyph 33.
        e.strokes = ParseHersheyGlyph(glyphs[1 + k]);
        entries.push_back(e);
    }
    return true;
}

void AddGestures(std::vector<CharacterEntry>& entries, uint16_t firstCodeIndex)
{
    // Backspace, space, enter and 30 (up), in the first four gesture slots.
    const Strokes gestures[kGestureTemplates] = {
        {{{900, 512}, {124, 512}}},
        {{{100, 600}, {900, 600}, {900, 300}}},
        {{{800, 200}, {800, 700}, {150, 700}}},
        {{{200, 800}, {200, 200}, {800, 200}}},
    };
    // Slots after the first four hold no strokes but still get an entry, so that the code indexes
    // stay consecutive.
    for (int k = 0; k < kGestureTemplates; ++k) {
        CharacterEntry e;
        e.codeIndex = uint16_t(firstCodeIndex + k);
        e.group = 4;
        e.strokes = gestures[k];
        entries.push_back(e);
    }
}

// The file is named by the character itself. A missing file and one without a medians array both
// give an empty result.
Strokes LoadMedians(const QString& folder, uint16_t unicode)
{
    QFile file(folder + QLatin1Char('/') + QString(QChar(unicode)) + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray medians = QJsonDocument::fromJson(file.readAll())["medians"].toArray();
    Strokes strokes;
    for (const QJsonValue& stroke : medians) {
        Polyline line;
        for (const QJsonValue& point : stroke.toArray()) {
            const QJsonArray xy = point.toArray();
            // The data's box has y upward with the top at 900.
            line.emplace_back(xy[0].toDouble(), 900.0 - xy[1].toDouble());
        }
        if (!line.empty())
            strokes.push_back(line);
    }
    return strokes;
}

} // namespace wrenlo
