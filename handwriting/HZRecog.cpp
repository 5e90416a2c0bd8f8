/*
 * C entry points of the recogniser, all working on the single g_state. A recognise call copies the
 * caller's points into it, normalises them, ranks candidates in a coarse and a fine pass, and
 * translates the merged list into character codes. Initialisation must come first, and it resets
 * everything, so parameters and gesture codes set before it are lost. The dictionary image is used
 * in place and must stay valid until exit or the next initialisation.
 */
#include "handwriting/HZRecog.h"

#include "handwriting/Classifier.h"
#include "handwriting/DictionaryImage.h"
#include "handwriting/FeatureExtractor.h"
#include "handwriting/Segmenter.h"
#include "handwriting/StrokeNormalizer.h"

#include <cstring>

using namespace wrenlo;

namespace {

enum Param : unsigned
{
    kCandidateCount = 0,
    kRangeMask = 1,
    kCodeTable = 2,
    kAsciiFlag = 3,
    kGestureCodes = 4,
    kPruning = 5
};

// The one recogniser state: dictionary tables, parameters and every work area.
struct RecognizerState
{
    bool initialised;
    DictionaryLayout dictionary;
    int selectedTable; // index into dictionary.codeTables: 0 A, 1 B, 2 C
    int candidateCount;
    uint32_t rangeMask;
    int asciiFlag;
    int pruning;
    uint16_t gestureCodes[kGestureSlots];
    int mergeWeight;
    int gestureStart;
    int16_t points[2 * kMaxInputPairs];
    int16_t features[kRawFeatures];
    int32_t projected[128];
    // Shared scratch: NormalizeStrokes uses it first, then DrawDirections clears and redraws it,
    // so it must hold at least kRasterSide x kRasterSide bytes.
    uint8_t raster[kDensityGrid * kDensityGrid];
    SegmentWork segments;
    int16_t query[2 * kMaxQueryPoints];
    ElasticWork elastic;
    CandidateList coarse, fine, final;
};

RecognizerState g_state;

void ClearState()
{
    // Zeroing bypasses the member initialisers: the candidate lists get capacity 0 here, not
    // kListCapacity.
    std::memset(static_cast<void*>(&g_state), 0, sizeof g_state);
}

// Parameter 2 chooses 0 table A, 1 table C, 2 table B.
int TableOfParam(int value)
{
    return value == 1 ? 2 : value == 2 ? 1 : 0;
}
// Inverse of TableOfParam, so HZGetParam returns what was set; values other than 1 and 2 select
// table A and read back as 0.
int ParamOfTable(int table)
{
    return table == 2 ? 1 : table == 1 ? 2 : 0;
}

bool IsGestureKeyKept(uint16_t code)
{
    return code == 8 || code == 32 || code == 30 || code == 13;
}

uint16_t LookupCode(uint16_t index)
{
    if (index >= g_state.dictionary.codeCount)
        return 0xFFFF;
    return ReadU16(g_state.dictionary.codeTables[g_state.selectedTable] + 2 * index);
}

bool AlreadyWritten(const uint16_t* codes, int count, uint16_t code)
{
    for (int k = 0; k < count; ++k) {
        if (codes[k] == code)
            return true;
    }
    return false;
}

// Each step reads what an earlier one left in g_state. Both passes start from the same normalised
// points: the coarse one through the projected features, the fine one through the query points,
// and only for the coarse candidates.
void Classify(int pairCount)
{
    RecognizerState& s = g_state;
    ExtractFeatures(s.points, pairCount, s.raster, s.features);
    ProjectFeatures(s.features, s.dictionary.matrix, s.dictionary.dimension, s.dictionary.divisor,
                    s.projected);
    CoarseClassify(s.dictionary, s.projected, s.rangeMask, s.pruning != 0, s.coarse);
    const int n = BuildSegments(s.points, pairCount, s.segments, s.query);
    FineClassify(s.dictionary, s.coarse, s.query, n, s.elastic, s.fine);
    MergeCandidates(s.coarse, s.fine, s.mergeWeight, s.final);
}

// Turns the final list into codes: ASCII by index, a gesture only in first place, else the
// selected code table without repeats.
int WriteCodes(uint16_t* codes, int32_t* scores)
{
    const RecognizerState& s = g_state;
    int written = 0;
    // Counts written codes, not visited candidates, so a skipped entry gives its place to the next
    // one.
    for (int k = 0; k < s.final.Count() && written < s.candidateCount; ++k) {
        const uint16_t index = s.final[k].code;
        uint16_t code;
        if (index < kAsciiCodes && s.asciiFlag == 1) {
            // Indices 0 to 92 become codes 33 to 125. With any flag value but 1 they go on to the
            // branches below.
            code = uint16_t(index + 33);
        } else if (index >= s.gestureStart && index < s.gestureStart + kGestureSlots) {
            code = s.gestureCodes[index - s.gestureStart];
            // First place means first written: a gesture can still follow entries that were
            // skipped, such as a gesture slot holding 0.
            if (written != 0 || code == 0)
                continue;
        } else {
            code = LookupCode(index);
        }
        // Different indices can map to one code; the earlier entry in the list stays, with its
        // score.
        if (AlreadyWritten(codes, written, code))
            continue;
        if (scores)
            scores[written] = s.final[k].score;
        codes[written++] = code;
    }
    // The closing 0 needs one slot in codes beyond those written; scores gets no terminator.
    codes[written] = 0;
    return written;
}

int Recognize(int16_t* points, uint16_t* codes, int32_t* scores)
{
    if (!points || !codes)
        return 0;
    if (!g_state.initialised) {
        codes[0] = 0;
        return 0;
    }
    const int pairCount = TerminateInput(points);
    // Must run after TerminateInput, whose pair count sizes the copy; more than kMaxInputPairs
    // pairs would overrun the state's buffer.
    std::memcpy(g_state.points, points, sizeof(int16_t) * 2 * pairCount);
    const int normalised = NormalizeStrokes(g_state.points, pairCount, g_state.raster);
    // The caller's buffer is output too: its points are replaced by the normalised ones.
    std::memcpy(points, g_state.points, sizeof(int16_t) * 2 * normalised);
    Classify(normalised);
    return WriteCodes(codes, scores);
}

} // namespace

extern "C" {

int HZInitCharacterRecognition(const void* dictionary, uint64_t length)
{
    // Cleared before validation, so a refused dictionary leaves the recogniser uninitialised, even
    // if an earlier one was loaded.
    ClearState();
    DictionaryLayout layout;
    if (!ValidateDictionary(static_cast<const uint8_t*>(dictionary), length, layout))
        return 0;
    RecognizerState& s = g_state;
    s.dictionary = layout;
    s.initialised = true;
    s.candidateCount = 10;
    s.rangeMask = 0x3F00;
    s.selectedTable = 0;
    s.asciiFlag = 1;
    s.pruning = 1;
    s.mergeWeight = layout.dimension == 32 ? 2 : 1;
    // Template counts of the first four groups, used as a code index: counts 10, 20, 30 and 40
    // give 100, and WriteCodes then treats indices 100 to 135 as gestures.
    s.gestureStart = int(layout.groupCounts[0] + layout.groupCounts[1] + layout.groupCounts[2] +
                         layout.groupCounts[3]);
    return 1;
}

int HZExitCharacterRecognition()
{
    ClearState();
    return 1;
}

int HZCharacterRecognize(int16_t* points, uint16_t* codes)
{
    return Recognize(points, codes, nullptr);
}

int HZCharacterRecognize2(int16_t* points, uint16_t* codes, int32_t* scores)
{
    return Recognize(points, codes, scores);
}

int HZSetGestureCodes(const uint16_t* codes)
{
    for (int k = 0; k < kGestureSlots; ++k) {
        // A null array clears all slots; otherwise kGestureSlots values are read. A code that is
        // not kept becomes 0, which WriteCodes skips.
        const uint16_t code = codes ? codes[k] : 0;
        g_state.gestureCodes[k] = IsGestureKeyKept(code) ? code : 0;
    }
    return 1;
}

const uint16_t* HZGetGestureCodes()
{
    // Points at the live table, so a later set, initialisation or exit changes what the caller
    // sees.
    return g_state.gestureCodes;
}

int HZSetParam(unsigned index, int value)
{
    RecognizerState& s = g_state;
    switch (index) {
    case kCandidateCount:
        // Stored without a range check; 0 or less makes WriteCodes return an empty list.
        s.candidateCount = value;
        break;
    case kRangeMask:
        s.rangeMask = uint32_t(value);
        break;
    case kCodeTable:
        s.selectedTable = TableOfParam(value);
        break;
    case kAsciiFlag:
        s.asciiFlag = value;
        break;
    case kGestureCodes:
        // An int cannot carry a pointer here; only 0, which clears, is taken.
        if (value == 0)
            HZSetGestureCodes(nullptr);
        break;
    case kPruning:
        s.pruning = value;
        break;
    default:
        return 0;
    }
    return 1;
}

int HZGetParam(unsigned index)
{
    const RecognizerState& s = g_state;
    switch (index) {
    case kCandidateCount:
        return s.candidateCount;
    case kRangeMask:
        return int(s.rangeMask);
    case kCodeTable:
        return ParamOfTable(s.selectedTable);
    case kAsciiFlag:
        return s.asciiFlag;
    case kPruning:
        return s.pruning;
    // Gesture codes have no integer form and end here too, so 0 can be a real value or an index
    // without one.
    default:
        return 0;
    }
}

} // extern "C"
