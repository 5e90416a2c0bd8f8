#pragma once

#include "kelvane_export.h"

#include <QList>

#include <cstdint>

// The pinyin keyboard's syllable table, generated at build time from the Unihan readings:
// records grouped by first letter a..z, each the syllable without its first letter and its
// characters commonest first, or kNoCharacters for a marker record.
struct PinyinRecord
{
    const char16_t* rest;
    const char16_t* characters;
};

KELVANE_EXPORT extern const char16_t kNoCharacters[];
KELVANE_EXPORT extern const PinyinRecord kPinyinRecords[441];
KELVANE_EXPORT extern const uint8_t kPinyinLetterCounts[26];
KELVANE_EXPORT extern const uint16_t kPinyinLetterFirst[26];

// Finds the syllables that begin with the typed letters (lower-cased in place): their character
// strings go to matches in table order, and each letter that can follow the typed ones goes to
// nextLetters (26 zeroed entries) in order of first appearance. Empty typed text changes nothing.
KELVANE_EXPORT void MatchPinyin(char16_t* typed, QList<const char16_t*>* matches,
                                char16_t* nextLetters);
