/*
 * Scans the records of the first typed letter and keeps those whose remainder starts with the
 * other typed letters. Input with no usable first letter leaves matches empty.
 */
#include "framework/widgets/PinyinTable.h"

namespace {

bool isLetter(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

void addNextLetter(char16_t letter, char16_t* nextLetters)
{
    for (int i = 0; i < 26; ++i) {
        if (nextLetters[i] == letter)
            return;
        if (nextLetters[i] == 0) {
            nextLetters[i] = letter;
            return;
        }
    }
}

} // namespace

void MatchPinyin(char16_t* typed, QList<const char16_t*>* matches, char16_t* nextLetters)
{
    if (!typed || typed[0] == 0)
        return;
    matches->clear();
    // Setting this bit turns 'A' (0x41) into 'a' (0x61) and must come before the letter test,
    // which accepts lower case alone.
    for (char16_t* c = typed; *c; ++c)
        *c |= 0x20;
    const char16_t first = typed[0];
    if (!isLetter(first) || first == u'i' || first == u'u' || first == u'v')
        return;
    const int letter = first - u'a';
    const int begin = kPinyinLetterFirst[letter];
    const int end = begin + kPinyinLetterCounts[letter];
    for (int r = begin; r < end; ++r) {
        const PinyinRecord& record = kPinyinRecords[r];
        if (record.characters == kNoCharacters)
            continue;
        const char16_t* rest = record.rest;
        const char16_t* t = typed + 1;
        while (*t && *rest == *t) {
            ++t;
            ++rest;
        }
        // Typed letters left over mean no match. For "zh", a rest of "hong" matches its "h" and
        // offers 'o' next.
        if (*t)
            continue;
        if (*rest)
            addNextLetter(*rest, nextLetters);
        matches->append(record.characters);
    }
}
