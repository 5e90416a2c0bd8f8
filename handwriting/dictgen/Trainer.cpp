#include "handwriting/dictgen/Trainer.h"

#include "handwriting/DictionaryImage.h"
#include "handwriting/FeatureExtractor.h"
#include "handwriting/Segmenter.h"
#include "handwriting/StrokeNormalizer.h"

#include <Eigen/Dense>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <thread>

namespace wrenlo {

namespace {

constexpr int kStraightLayerZero = 256; // counters 0-255: the first stroke met, straight scans
constexpr int kMaxStrokeTemplates = 3;
// Segment ends of two stroke templates this near (grid units) are the same to a finger.
constexpr int kLookAlikeReach = 4;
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

// Fixed, so that sums and bytes do not depend on how many cores the build machine has.
constexpr int kChunks = 16;

// Runs `work(chunk, first, last)` on the machine's cores for kChunks contiguous ranges of
// [0, n); chunk results are combined afterwards in chunk order.
template <typename Work>
void InChunks(int n, Work work)
{
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int chunk = next++; chunk < kChunks; chunk = next++)
            work(chunk, chunk * n / kChunks, (chunk + 1) * n / kChunks);
    };
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, kChunks);
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
}

// Every writing a class is trained on, for each of its stroke orders: the unperturbed one first;
// with `naturalOnly` only those of the natural model. `visit` gets the pen input and the family.
template <typename Visit>
void ForEachWriting(const CharacterEntry& e, const TrainingOptions& o, Visit visit,
                    bool naturalOnly = false)
{
    std::vector<const Strokes*> orders = {&e.strokes};
    for (const Strokes& order : e.otherWays)
        orders.push_back(&order);
    for (size_t n = 0; n < orders.size(); ++n) {
        const Strokes& strokes = *orders[n];
        if (!naturalOnly)
            visit(PenInputOf(strokes), Family::None);
        for (Family f : kTrainingFamilies) {
            if (naturalOnly && f != Family::Natural)
                continue;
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
    Eigen::MatrixXd centres;    // classes x D, the mean projected writing of each class
};

// Between-class principal directions of the features, each feature weighted by the inverse of
// its within-class spread, then shifted along the near-constant count of first strokes met so
// that the mean writing projects to 0.
Projection TrainProjection(const std::vector<const CharacterEntry*>& classes,
                           const TrainingOptions& o, int& writings)
{
    const int n = int(classes.size());
    Eigen::MatrixXd means = Eigen::MatrixXd::Zero(n, kRawFeatures);
    std::vector<Eigen::VectorXd> chunkSquares(kChunks, Eigen::VectorXd::Zero(kRawFeatures));
    std::vector<int> counts(n, 0);
    InChunks(n, [&](int chunk, int first, int last) {
        Analyser a;
        Eigen::VectorXd& squares = chunkSquares[chunk];
        for (int c = first; c < last; ++c) {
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
        }
    });
    Eigen::VectorXd squares = Eigen::VectorXd::Zero(kRawFeatures);
    for (const Eigen::VectorXd& s : chunkSquares)
        squares += s;
    writings = 0;
    for (int count : counts)
        writings += count;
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
    // The last dimension projects every writing to 0: each template's value there is its prior.
    Projection p;
    p.directions = Eigen::MatrixXd::Zero(kRawFeatures, o.dimension);
    for (int k = 0; k < o.dimension - 1; ++k) {
        const Eigen::VectorXd v = solver.eigenvectors().col(kRawFeatures - 1 - k).cast<double>();
        p.directions.col(k) = weight.asDiagonal() * v;
    }
    Eigen::VectorXd firstMet = Eigen::VectorXd::Zero(kRawFeatures);
    firstMet.head(kStraightLayerZero).setOnes();
    const double meanFirstMet = mean.dot(firstMet);
    for (int k = 0; k < o.dimension - 1; ++k) {
        const double offset = mean.dot(p.directions.col(k));
        p.directions.col(k) -= offset / meanFirstMet * firstMet;
    }
    // The projection is linear: the mean of the projected writings is the projected mean.
    p.centres = means * p.directions;
    return p;
}

Eigen::VectorXd Project(const Projection& p, const int16_t* features)
{
    Eigen::VectorXd f(kRawFeatures);
    for (int i = 0; i < kRawFeatures; ++i)
        f(i) = features[i];
    return p.directions.transpose() * f;
}

// The running squared distances of one class's natural writings from the class centre, at
// every pruning checkpoint, and their largest projected magnitudes.
void AddSpread(const CharacterEntry& e, const Eigen::VectorXd& centre, const Projection& p,
               const TrainingOptions& o, Analyser& a, std::vector<std::vector<double>>& partial,
               std::vector<double>& magnitudes)
{
    const int checkpoints = int(partial.size());
    ForEachWriting(
        e, o,
        [&](const std::vector<int16_t>& pen, Family) {
            a.Run(pen);
            const Eigen::VectorXd v = Project(p, a.Features());
            magnitudes.push_back(v.cwiseAbs().maxCoeff());
            double sum = 0;
            for (int j = 0; j < o.dimension; ++j) {
                sum += (v(j) - centre(j)) * (v(j) - centre(j));
                if ((j + 1) % 4 == 0 && (j + 1) / 4 <= checkpoints)
                    partial[(j + 1) / 4 - 1].push_back(sum);
            }
        },
        true);
}

// The largest scale at which the pruning limits still keep the own template of the
// `keptQuantile` share of natural training writings, lowered by the margin; the projected values
// of those writings stay in range. The gentler families spread less and are kept anyway.
double CalibrateScale(const std::vector<const CharacterEntry*>& classes, const Projection& p,
                      const TrainingOptions& o)
{
    const int checkpoints = std::min(15, o.dimension / 4 - 1);
    struct Spread
    {
        std::vector<std::vector<double>> partial;
        std::vector<double> magnitudes;
    };
    std::vector<Spread> chunks(kChunks, Spread{std::vector<std::vector<double>>(checkpoints), {}});
    InChunks(int(classes.size()), [&](int chunk, int first, int last) {
        Analyser a;
        for (int c = first; c < last; ++c)
            AddSpread(*classes[c], p.centres.row(c).transpose(), p, o, a, chunks[chunk].partial,
                      chunks[chunk].magnitudes);
    });
    std::vector<std::vector<double>> partial(checkpoints);
    std::vector<double> magnitudes;
    for (const Spread& s : chunks) {
        for (int k = 0; k < checkpoints; ++k)
            partial[k].insert(partial[k].end(), s.partial[k].begin(), s.partial[k].end());
        magnitudes.insert(magnitudes.end(), s.magnitudes.begin(), s.magnitudes.end());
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

bool IsHanziGroup(int group)
{
    return group >= 5 && group < kGroupCount;
}

// True when every segment end of `a` lies within kLookAlikeReach of the same end of `b`.
bool WithinReach(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k + 1 < a.size(); k += 2) {
        const int dx = a[k] - b[k], dy = a[k + 1] - b[k + 1];
        if (dx * dx + dy * dy > kLookAlikeReach * kLookAlikeReach)
            return false;
    }
    return true;
}

struct ClassTemplates
{
    std::vector<uint8_t> prototype;
    std::vector<StrokeTemplate> strokes;
    int pruned = 0; // training writings whose own prototype the pruning rejects
};

// The prototype (mean projected writing) and the stroke templates of one class.
ClassTemplates TrainClass(const CharacterEntry& e, const std::vector<uint8_t>& matrix,
                          int32_t divisor, const TrainingOptions& o, Analyser& a)
{
    ClassTemplates t;
    std::vector<std::vector<int32_t>> projected;
    const size_t most = kMaxStrokeTemplates + e.otherWays.size();
    ForEachWriting(e, o, [&](const std::vector<int16_t>& pen, Family f) {
        a.Run(pen);
        std::vector<int32_t> y(o.dimension);
        ProjectFeatures(a.Features(), matrix.data(), o.dimension, divisor, y.data());
        projected.push_back(y);
        KeepStrokeTemplate(t.strokes, e.codeIndex, a.Query(), f == Family::None, most);
    });
    t.prototype.resize(o.dimension);
    for (int j = 0; j < o.dimension; ++j) {
        double sum = 0;
        for (const auto& y : projected)
            sum += y[j] - 255;
        t.prototype[j] = uint8_t(std::clamp<long>(std::lround(sum / projected.size()), 0, 255));
    }
    // Writings project to 0 in the prior's dimension, stored as 128: an offset of d adds d^2.
    const long offset = std::lround(std::sqrt(double(std::max(e.prior, 0))));
    t.prototype[o.dimension - 1] = uint8_t(128 + std::min(offset, 127L));
    for (const auto& y : projected) {
        int32_t sum = 0;
        for (int j = 0; j < std::min(60, o.dimension); ++j) {
            const int32_t d = y[j] - 255 - t.prototype[j];
            sum += d * d;
            if ((j + 1) % 4 == 0 && sum >= kSingleLimits[j / 4]) {
                ++t.pruned;
                break;
            }
        }
    }
    return t;
}

// The structural score counts relative to the best one, so a writing a grid unit or two nearer
// one of two look-alike templates (a pixel of a small writing, a corner cut by the frame's
// 5-pixel step: it depends on the writing's size and place, not on what was written) outweighs
// the prior that should decide between them. Where every segment end of a rarer hanzi's
// template lies within that reach of a commoner one's, the commoner gets a copy of it: no
// writing is then structurally nearer the rarer twin, and the prior decides, as in the
// statistical stage. Returns the templates copied.
int ShareLookAlikeTemplates(const std::vector<const CharacterEntry*>& classes,
                            std::vector<ClassTemplates>& trained)
{
    std::map<size_t, std::vector<std::pair<size_t, size_t>>> bySize; // class, template
    for (size_t c = 0; c < classes.size(); ++c) {
        if (!IsHanziGroup(classes[c]->group))
            continue;
        for (size_t t = 0; t < trained[c].strokes.size(); ++t)
            bySize[trained[c].strokes[t].points.size()].push_back({c, t});
    }
    std::vector<std::vector<StrokeTemplate>> copies(classes.size());
    for (const auto& [size, templates] : bySize) {
        for (const auto& [rare, r] : templates) {
            const std::vector<uint8_t>& points = trained[rare].strokes[r].points;
            for (const auto& [common, t] : templates) {
                if (classes[common]->prior >= classes[rare]->prior ||
                    !WithinReach(points, trained[common].strokes[t].points))
                    continue;
                std::vector<StrokeTemplate>& own = copies[common];
                const bool copied = std::any_of(own.begin(), own.end(),
                                                [&](const auto& s) { return s.points == points; });
                if (!copied)
                    own.push_back({classes[common]->codeIndex, points});
            }
        }
    }
    int shared = 0;
    for (size_t c = 0; c < classes.size(); ++c) {
        shared += int(copies[c].size());
        trained[c].strokes.insert(trained[c].strokes.end(), copies[c].begin(), copies[c].end());
    }
    return shared;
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

    std::vector<ClassTemplates> trained(classes.size());
    InChunks(int(classes.size()), [&](int, int first, int last) {
        Analyser a;
        for (int c = first; c < last; ++c)
            trained[c] = TrainClass(*classes[c], matrix, content.divisor, o, a);
    });
    report.sharedTemplates = ShareLookAlikeTemplates(classes, trained);
    int pruned = 0;
    for (size_t c = 0; c < classes.size(); ++c) {
        const CharacterEntry& e = *classes[c];
        content.groups[e.group].push_back({e.codeIndex, {trained[c].prototype}});
        content.strokes.insert(content.strokes.end(), trained[c].strokes.begin(),
                               trained[c].strokes.end());
        pruned += trained[c].pruned;
    }
    report.prunedShare = double(pruned) / report.writings;
    return content;
}

} // namespace wrenlo
