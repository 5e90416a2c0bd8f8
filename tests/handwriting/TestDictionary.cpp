/*
 * Makes dictionary content out of pen writings by running them through the recogniser's own
 * normalisation, feature extraction and segmentation, so that a writing recognised later meets a
 * template equal to itself. The constructor fixes the code table and the projection matrix, and
 * prototypes are projected with that same matrix. Templates collect in the content until an image
 * is written from it.
 */
#include "tests/handwriting/TestDictionary.h"

#include "handwriting/DictionaryImage.h"
#include "handwriting/FeatureExtractor.h"
#include "handwriting/Segmenter.h"
#include "handwriting/StrokeNormalizer.h"

#include <memory>

namespace wrenlo::test {

namespace {

struct Normalised
{
    std::vector<int16_t> points;
    int pairs = 0;
};

Normalised Normalise(const std::vector<int16_t>& writing)
{
    Normalised n;
    n.points = writing;
    // Normalisation works in place on a full-size buffer, so the writing is copied and padded
    // first.
    n.points.resize(2 * kMaxInputPairs, 0);
    uint8_t bitmap[kDensityGrid * kDensityGrid];
    n.pairs = NormalizeStrokes(n.points.data(), TerminateInput(n.points.data()), bitmap);
    return n;
}

std::vector<uint8_t> MatrixBytes(const std::vector<int16_t>& matrix)
{
    std::vector<uint8_t> bytes;
    for (int16_t v : matrix) {
        bytes.push_back(uint8_t(v));
        // The high byte follows the low one, the order ProjectFeatures is given its matrix in.
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return bytes;
}

} // namespace

std::vector<int16_t> PenInput(const std::vector<Stroke>& strokes)
{
    std::vector<int16_t> out;
    for (const Stroke& s : strokes) {
        for (const auto& [x, y] : s) {
            out.push_back(int16_t(x));
            out.push_back(int16_t(y));
        }
        out.push_back(-1);
        out.push_back(0);
    }
    out.push_back(-1);
    out.push_back(-1);
    return out;
}

TestDictionary::TestDictionary(int codeCount, int dimension, int32_t divisor)
{
    m_content.dimension = dimension;
    m_content.divisor = divisor;
    for (int k = 0; k < codeCount; ++k)
        m_content.codes.push_back(uint16_t(0x4E00 + k));
    m_content.matrix.assign(size_t(kRawFeatures) * dimension, 0);
    // Each output sums every D-th raw feature: with 64 dimensions, output 3 adds features 3, 67,
    // 131 and so on.
    for (int i = 0; i < kRawFeatures; ++i)
        m_content.matrix[size_t(i) * dimension + i % dimension] = 1;
}

std::vector<uint8_t> TestDictionary::Prototype(const std::vector<int16_t>& writing) const
{
    const Normalised n = Normalise(writing);
    const auto raster = std::make_unique<uint8_t[]>(kRasterSide * kRasterSide);
    int16_t features[kRawFeatures];
    ExtractFeatures(n.points.data(), n.pairs, raster.get(), features);
    const std::vector<uint8_t> matrix = MatrixBytes(m_content.matrix);
    int32_t projected[128];
    ProjectFeatures(features, matrix.data(), m_content.dimension, m_content.divisor, projected);
    std::vector<uint8_t> prototype;
    for (int j = 0; j < m_content.dimension; ++j)
        prototype.push_back(uint8_t(projected[j] - 255));
    return prototype;
}

void TestDictionary::AddPrototype(uint16_t code, int group, std::vector<uint8_t> prototype)
{
    m_content.groups[group].push_back({code, {std::move(prototype)}});
}

void TestDictionary::Add(uint16_t code, int group, const std::vector<int16_t>& writing,
                         bool strokes)
{
    AddPrototype(code, group, Prototype(writing));
    if (!strokes)
        return;
    const Normalised n = Normalise(writing);
    auto work = std::make_unique<SegmentWork>();
    int16_t query[2 * kMaxQueryPoints];
    const int count = BuildSegments(n.points.data(), n.pairs, *work, query);
    StrokeTemplate t;
    t.code = code;
    // count is in points, each an x and a y. Grid coordinates stay within 0 to 63, so a byte holds
    // them.
    for (int k = 0; k < 2 * count; ++k)
        t.points.push_back(uint8_t(query[k]));
    // A writing without segments, such as a single leftward bar, gets no stroke template and is
    // matched by its prototype alone.
    if (count > 0)
        m_content.strokes.push_back(t);
}

} // namespace wrenlo::test
