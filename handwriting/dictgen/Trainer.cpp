#include "handwriting/dictgen/Trainer.h"

#include "handwriting/DictionaryImage.h"
#include "handwriting/FeatureExtractor.h"
#include "handwriting/Segmenter.h"
#include "handwriting/StrokeNormalizer.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <memory>

namespace wrenlo {

namespace {

constexpr int kStraightLayerZero = 256; // counters 0-255: the first stroke met, straight scans
constexpr int kMaxStrokeTemplates = 3;
constexpr int32_t kSingleLimits[15] = {1232, 1343, 1789, 2702, 3310, 3723, 4056, 4218,
                                       4430, 5099, 5347, 5350, 5829, 6122, 6735};

// The recogniser's own steps on one writing.
class Analyser
{
public:
    Analyser() : m_work(std::make_unique<Work>()) {}

    void Run(const std::vector<int16_t>& pen)
    {
        Work& w = *m_work;
        std::fill(std::begin(w.points), std::end(w.points), 0);
        std::copy(pen.begin(), pen.end(), w.points);
        m_pairs = NormalizeStrokes(w.points, TerminateInput(w.points), w.bitmap);
        ExtractFeatures(w.points, m_pairs, w.raster, w.features);
        m_queryPoints = BuildSegments(w.points, m_pairs, w.segments, w.query);
    }
    const int16_t* Features() const { return m_work->features; }
    std::vector<uint8_t> Query() const
    {
        return std::vector<uint8_t>(m_work->query, m_work->query + 2 * m_queryPoints);
    }

private:
    struct Work
    {
        int16_t points[2 * kMaxInputPairs];
        uint8_t bitmap[kDensityGrid * kDensityGrid];
        uint8_t raster[kRasterSide * kRasterSide];
        int16_t features[kRawFeatures];
        SegmentWork segments;
        int16_t query[2 * kMaxQueryPoints];
    };
    std::unique_ptr<Work> m_work;
    int m_pairs = 0;
    int m_queryPoints = 0;
};

// Every writing a class is trained on, for each of its stroke orders: the unperturbed one first.
// `visit` gets the pen input and the family.
template <typename Visit>
void ForEachWriting(const CharacterEntry& e, const TrainingOptions& o, Visit visit)
{
    std::vector<const Strokes*> orders = {&e.strokes};
    for (const Strokes& order : e.otherOrders)
        orders.push_back(&order);
    for (size_t n = 0; n < orders.size(); ++n) {
        const Strokes& strokes = *orders[n];
        visit(PenInputOf(strokes), Family::None);
        for (Family f : kTrainingFamilies) {
            for (int k = 0; k < o.writingsPerFamily; ++k) {
                const int index = int(n) * o.writingsPerFamily + k;
                visit(PenInputOf(Perturb(strokes, f, WritingSeed(e.codeIndex, f, index, false))),
                      f);
            }
        }
    }
}

double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    const size_t at = std::min(v.size() - 1, size_t(q * v.size()));
    std::nth_element(v.begin(), v.begin() + at, v.end());
    return v[at];
}

struct Projection
{
    Eigen::MatrixXd directions; // 1536 x D, raw features to projected values
};

// Between-class principal directions of the features, each feature weighted by the inverse of
// its within-class spread, then shifted along the near-constant count of first strokes met so
// that the mean writing projects to 0.
Projection TrainProjection(const std::vector<const CharacterEntry*>& classes,
                           const TrainingOptions& o, int& writings)
{
    const int n = int(classes.size());
    Eigen::MatrixXd means = Eigen::MatrixXd::Zero(n, kRawFeatures);
    Eigen::VectorXd squares = Eigen::VectorXd::Zero(kRawFeatures);
    Analyser a;
    writings = 0;
    std::vector<int> counts(n, 0);
    for (int c = 0; c < n; ++c) {
        ForEachWriting(*classes[c], o, [&](const std::vector<int16_t>& pen, Family) {
            a.Run(pen);
            for (int i = 0; i < kRawFeatures; ++i) {
                const double f = a.Features()[i];
                means(c, i) += f;
                squares(i) += f * f;
            }
            ++counts[c];
        });
        means.row(c) /= counts[c];
        writings += counts[c];
    }
    Eigen::VectorXd within = squares;
    for (int c = 0; c < n; ++c)
        within -= counts[c] * means.row(c).transpose().cwiseAbs2();
    within /= writings;
    const double floor = 0.05 * within.mean() + 1e-6;
    const Eigen::VectorXd weight = (within.array() + floor).rsqrt();
    const Eigen::RowVectorXd mean = means.colwise().mean();
    const Eigen::MatrixXf centred = ((means.rowwise() - mean) * weight.asDiagonal()).cast<float>();
    const Eigen::MatrixXf between = centred.transpose() * centred;
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXf> solver(between);
    Projection p;
    p.directions.resize(kRawFeatures, o.dimension);
    for (int k = 0; k < o.dimension; ++k) {
        const Eigen::VectorXd v = solver.eigenvectors().col(kRawFeatures - 1 - k).cast<double>();
        p.directions.col(k) = weight.asDiagonal() * v;
    }
    Eigen::VectorXd firstMet = Eigen::VectorXd::Zero(kRawFeatures);
    firstMet.head(kStraightLayerZero).setOnes();
    const double meanFirstMet = mean.dot(firstMet);
    for (int k = 0; k < o.dimension; ++k) {
        const double offset = mean.dot(p.directions.col(k));
        p.directions.col(k) -= offset / meanFirstMet * firstMet;
    }
    return p;
}

Eigen::VectorXd Project(const Projection& p, const int16_t* features)
{
    Eigen::VectorXd f(kRawFeatures);
    for (int i = 0; i < kRawFeatures; ++i)
        f(i) = features[i];
    return p.directions.transpose() * f;
}

// The largest scale at which the pruning limits still keep the own template of the
// `keptQuantile` share of natural training writings, lowered by the margin; the projected values
// stay in range. The gentler families spread less and are kept anyway.
double CalibrateScale(const std::vector<const CharacterEntry*>& classes, const Projection& p,
                      const TrainingOptions& o)
{
    const int checkpoints = std::min(15, o.dimension / 4 - 1);
    std::vector<std::vector<double>> partial(checkpoints);
    std::vector<double> magnitudes;
    Analyser a;
    for (const CharacterEntry* e : classes) {
        std::vector<Eigen::VectorXd> z;
        std::vector<bool> natural;
        ForEachWriting(*e, o, [&](const std::vector<int16_t>& pen, Family f) {
            a.Run(pen);
            z.push_back(Project(p, a.Features()));
            natural.push_back(f == Family::Natural);
        });
        Eigen::VectorXd centre = Eigen::VectorXd::Zero(o.dimension);
        for (const auto& v : z)
            centre += v;
        centre /= double(z.size());
        for (size_t n = 0; n < z.size(); ++n) {
            const Eigen::VectorXd& v = z[n];
            magnitudes.push_back(v.cwiseAbs().maxCoeff());
            if (!natural[n])
                continue;
            double sum = 0;
            for (int j = 0; j < o.dimension; ++j) {
                sum += (v(j) - centre(j)) * (v(j) - centre(j));
                if ((j + 1) % 4 == 0 && (j + 1) / 4 <= checkpoints)
                    partial[(j + 1) / 4 - 1].push_back(sum);
            }
        }
    }
    double scale = 127.0 / Quantile(magnitudes, 0.999);
    for (int k = 0; k < checkpoints; ++k)
        scale = std::min(scale, o.scaleMargin * std::sqrt(kSingleLimits[k] /
                                                          Quantile(partial[k], o.keptQuantile)));
    return scale;
}

std::vector<uint8_t> MatrixBytes(const std::vector<int16_t>& matrix)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * matrix.size());
    for (int16_t v : matrix) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return bytes;
}

// Stroke templates of one class: each stroke order's unperturbed writing, then training writings
// whose point counts differ by more than 4 from those already kept.
void KeepStrokeTemplate(std::vector<StrokeTemplate>& kept, uint16_t code,
                        const std::vector<uint8_t>& query, bool unperturbed, size_t most)
{
    if (query.size() < 4 || kept.size() >= most)
        return;
    if (unperturbed) {
        kept.push_back({code, query});
        return;
    }
    for (const StrokeTemplate& t : kept) {
        if (std::abs(int(t.points.size()) - int(query.size())) <= 8)
            return;
    }
    kept.push_back({code, query});
}

} // namespace

uint64_t WritingSeed(uint16_t codeIndex, Family family, int index, bool test)
{
    // Training and test writings never share a seed.
    return (uint64_t(test ? 0x7E57 : 0x7EA1) << 48) ^ (uint64_t(family) << 40) ^
           (uint64_t(index) << 20) ^ codeIndex;
}

DictionaryContent Train(const std::vector<CharacterEntry>& entries,
                        const std::vector<uint16_t>& codes, const TrainingOptions& o,
                        TrainingReport& report)
{
    std::vector<const CharacterEntry*> classes;
    for (const CharacterEntry& e : entries) {
        if (!e.strokes.empty())
            classes.push_back(&e);
    }
    report.classes = int(classes.size());
    const Projection projection = TrainProjection(classes, o, report.writings);
    report.scale = CalibrateScale(classes, projection, o);

    DictionaryContent content;
    content.codes = codes;
    content.dimension = o.dimension;
    const double largest = projection.directions.cwiseAbs().maxCoeff();
    const double k = 32000.0 / largest;
    content.divisor = int32_t(std::lround(k / report.scale));
    report.divisor = content.divisor;
    content.matrix.resize(size_t(kRawFeatures) * o.dimension);
    for (int i = 0; i < kRawFeatures; ++i) {
        for (int j = 0; j < o.dimension; ++j)
            content.matrix[size_t(i) * o.dimension + j] =
                int16_t(std::lround(projection.directions(i, j) * k));
    }
    const std::vector<uint8_t> matrix = MatrixBytes(content.matrix);

    Analyser a;
    int pruned = 0;
    for (const CharacterEntry* e : classes) {
        std::vector<std::vector<int32_t>> projected;
        std::vector<StrokeTemplate> strokes;
        const size_t most = kMaxStrokeTemplates + e->otherOrders.size();
        ForEachWriting(*e, o, [&](const std::vector<int16_t>& pen, Family f) {
            a.Run(pen);
            std::vector<int32_t> y(o.dimension);
            ProjectFeatures(a.Features(), matrix.data(), o.dimension, content.divisor, y.data());
            projected.push_back(y);
            KeepStrokeTemplate(strokes, e->codeIndex, a.Query(), f == Family::None, most);
        });
        std::vector<uint8_t> prototype(o.dimension);
        for (int j = 0; j < o.dimension; ++j) {
            double sum = 0;
            for (const auto& y : projected)
                sum += y[j] - 255;
            prototype[j] = uint8_t(std::clamp<long>(std::lround(sum / projected.size()), 0, 255));
        }
        for (const auto& y : projected) {
            int32_t sum = 0;
            for (int j = 0; j < std::min(60, o.dimension); ++j) {
                const int32_t d = y[j] - 255 - prototype[j];
                sum += d * d;
                if ((j + 1) % 4 == 0 && sum >= kSingleLimits[j / 4]) {
                    ++pruned;
                    break;
                }
            }
        }
        content.groups[e->group].push_back({e->codeIndex, {prototype}});
        content.strokes.insert(content.strokes.end(), strokes.begin(), strokes.end());
    }
    report.prunedShare = double(pruned) / report.writings;
    return content;
}

} // namespace wrenlo
