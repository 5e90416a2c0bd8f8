/*
 * Finds the datum parameters that carry target coordinates to WGS84, from points known in two
 * systems. CalBursaPara works on a trial object: it converts a copy of the points to geocentric
 * coordinates, builds and solves the normal equations, puts the parameters into the target record
 * and then measures, on the unconverted points, what the fit leaves over. Only a fit that passes
 * each step replaces the object's state. The exports choose their decimals by the two systems kept
 * from that fit, so they belong after it.
 */
#include "framework/core/CAvrenta.h"

#include "common/Globe.h"
#include "framework/core/CFormatUnit.h"
#include "framework/core/CLeastSquare.h"
#include "framework/core/CMatrix.h"

#include <QByteArray>

#include <cmath>

namespace {

// The fit's rotations e act as e x P, the stored ones the other way round: 1e-5 rad becomes about
// -2.0626 arc seconds.
constexpr double kRadToArcSeconds = -206264.80624709657; // with the sign turned
constexpr double kToPpm = 1e6;
constexpr int kDegreeDecimals = 9;
constexpr int kOtherDecimals = 6;

// A value in double quotes, C locale.
QByteArray quoted(double value, int decimals)
{
    return '"' + QByteArray::number(value, 'f', decimals) + '"';
}

// Three values "v","v","v"; the first two are degrees in a geographic system.
QByteArray triple(const ST_PT& point, bool degrees)
{
    const int angular = degrees ? kDegreeDecimals : kOtherDecimals;
    return quoted(point.x, angular) + ',' + quoted(point.y, angular) + ',' +
           quoted(point.h, kOtherDecimals);
}

bool write(FILE* file, const QByteArray& text)
{
    return std::fwrite(text.constData(), 1, size_t(text.size()), file) == size_t(text.size());
}

bool finish(FILE* file, bool written)
{
    // The flush runs first, whatever was written, because buffered data may only fail to reach the
    // file at this point.
    return std::fflush(file) == 0 && written && !std::ferror(file);
}

} // namespace

CAvrenta::CAvrenta() = default;

// Sets the least number of points and the number of unknowns that reset takes over, so it has to
// run before reset. A value outside the three cases changes only the kind, which makeMatrix then
// refuses.
void CAvrenta::setCalType(enumTransMode kind)
{
    m_kind = kind;
    switch (kind) {
    case TransThreeParams:
        m_minPoints = 1;
        m_kindParams = 3;
        break;
    case TransFourParams:
        m_minPoints = 2;
        m_kindParams = 4;
        break;
    case TransSevenParams:
        m_minPoints = 3;
        m_kindParams = 7;
        break;
    default:
        break;
    }
}

int CAvrenta::CalBursaPara(const ST_CTRLPT* points, int count, ST_COORSYSPARA source,
                           ST_COORSYSPARA target)
{
    if (points == nullptr || count < 1)
        return 0;
    // Everything is worked out on a trial object, so a failed fit leaves this one as it was.
    CAvrenta trial;
    // The number of points decides the kind, not an earlier setCalType on this object: two points
    // give 6 equations, too few for 7 unknowns, while three give 9.
    trial.setCalType(count >= 3 ? TransSevenParams : TransThreeParams);
    if (!trial.reset(count))
        return 0;
    // changeFormat overwrites both triples, and calResidual below still needs the originals.
    std::vector<ST_CTRLPT> work = copyData(points, count);
    if (!trial.changeFormat(work.data(), count, source, target) || !trial.makeMatrix(work.data()) ||
        !trial.bLeastSquare())
        return 0;
    // Must precede calResidual, whose conversions read the new parameters from the target record.
    trial.m_target.bursaPara = trial.getBursaParams();
    if (!trial.calResidual(points))
        return 0;
    *this = std::move(trial);
    return 1;
}

bool CAvrenta::reset(int count)
{
    m_pointCount = count;
    if (count < m_minPoints)
        return false;
    m_paramCount = m_kindParams;
    m_solution.clear();
    m_normal.assign(size_t(m_paramCount) * size_t(m_paramCount), 0.0);
    m_rhs.assign(size_t(m_paramCount), 0.0);
    m_residuals.assign(size_t(count), ST_PT());
    return true;
}

std::vector<ST_CTRLPT> CAvrenta::copyData(const ST_CTRLPT* points, int count)
{
    return std::vector<ST_CTRLPT>(points, points + count);
}

bool CAvrenta::changeFormat(ST_CTRLPT* points, int count, const ST_COORSYSPARA& source,
                            const ST_COORSYSPARA& target)
{
    m_source = source;
    m_target = target;
    for (int i = 0; i < count; ++i) {
        ST_CTRLPT& point = points[i];
        ST_PT q;
        if (!CFormatUnit::toWGS84XYZ(point.src, &q, m_source))
            return false;
        // The target triple on the target ellipsoid, without any datum shift.
        ST_PT p = point.dst;
        // A plane triple takes both steps, to degrees and then to geocentric; a geographic one
        // takes only the second, a geocentric one neither.
        if (m_target.coordType == CoordPlane && !CFormatUnit::xyh_BLH(point.dst, &p, m_target))
            return false;
        if (m_target.coordType != CoordGeocentric &&
            !CFormatUnit::BLH_XYZ(p, &p, &m_target.ellipsePara))
            return false;
        // The roles change here: src becomes the target-datum point P and dst the WGS84 point Q,
        // so the solved parameters lead from the target datum to WGS84.
        point.src = p;
        point.dst = q;
    }
    return true;
}

bool CAvrenta::makeParams7Matrix(const ST_CTRLPT* points, int paramCount)
{
    // Q = P + t + k P + e x P: one row per component, columns tx, ty, tz, k, ex, ey, ez.
    const int rows = 3 * m_pointCount;
    const int m = paramCount;
    std::vector<double> design(size_t(rows) * size_t(m), 0.0);
    std::vector<double> observed(static_cast<size_t>(rows), 0.0);
    std::vector<double> computed(static_cast<size_t>(rows), 0.0);
    for (int i = 0; i < m_pointCount; ++i) {
        const ST_PT& p = points[i].src;
        const ST_PT& q = points[i].dst;
        // A smaller fit uses only the leading columns: with paramCount 3 just the unit part is
        // left, which means no rotation and no scale change.
        const double full[3][7] = {{1, 0, 0, p.x, 0, p.h, -p.y},
                                   {0, 1, 0, p.y, -p.h, 0, p.x},
                                   {0, 0, 1, p.h, p.y, -p.x, 0}};
        const double qs[3] = {q.x, q.y, q.h};
        const double ps[3] = {p.x, p.y, p.h};
        for (int c = 0; c < 3; ++c) {
            const int r = 3 * i + c;
            for (int j = 0; j < m; ++j)
                design[size_t(r) * size_t(m) + size_t(j)] = full[c][j];
            observed[size_t(r)] = qs[c];
            computed[size_t(r)] = ps[c];
        }
    }
    std::vector<double> l(static_cast<size_t>(rows), 0.0);
    CMatrix::MatSubtract(observed.data(), computed.data(), l.data(), rows, 1);
    std::vector<double> transposed(design.size());
    CMatrix::MatTranspose(design.data(), rows, m, transposed.data());
    m_normal.assign(size_t(m) * size_t(m), 0.0);
    m_rhs.assign(size_t(m), 0.0);
    // Normal equations, A'A and A'l with l = Q - P. For three parameters A'A is the point count
    // times the unit matrix, so the answer is the mean shift: x differences of 10 and 14 give 2 tx
    // = 24, tx = 12.
    CMatrix::MatProd(transposed.data(), design.data(), m, rows, m, m_normal.data());
    CMatrix::MatProd(transposed.data(), l.data(), m, rows, 1, m_rhs.data());
    m_paramCount = m;
    return true;
}

bool CAvrenta::makeParams3Matrix(const ST_CTRLPT* points)
{
    return makeParams7Matrix(points, 3);
}

bool CAvrenta::makeMatrix(const ST_CTRLPT* points)
{
    if (m_kind == TransThreeParams)
        return makeParams3Matrix(points);
    if (m_kind == TransSevenParams)
        return makeParams7Matrix(points, 7);
    return false;
}

bool CAvrenta::bLeastSquare()
{
    m_solution = CLeastSquare::bLeastSquare(m_normal.data(), m_rhs.data(), m_paramCount);
    return !m_solution.empty();
}

// Takes the points as the caller gave them, not the converted copy, and stops at the first that
// cannot be transformed.
bool CAvrenta::calResidual(const ST_CTRLPT* points)
{
    for (int i = 0; i < m_pointCount; ++i) {
        bool ok = true;
        m_residuals[size_t(i)] = residualOf(points[i], ok);
        if (!ok)
            return false;
    }
    return true;
}

ST_PT CAvrenta::residualOf(const ST_CTRLPT& point, bool& ok) const
{
    const ST_PT& t = point.dst;
    ST_PT c;
    switch (m_target.coordType) {
    case CoordGeographic: {
        ok = CFormatUnit::BLH_BLH(point.src, &c, m_source, m_target);
        // Ground distances along the meridian and along the parallel of the computed point.
        double north = 0.0;
        double east = 0.0;
        double bearing = 0.0;
        // Only the latitude differs in the first call and only the longitude in the second, which
        // splits the error into a north and an east part; the height residual is left at zero.
        Globe::CalDistance(t.x, c.y, c.x, c.y, 0.0, north, bearing);
        Globe::CalDistance(c.x, t.y, c.x, c.y, 0.0, east, bearing);
        return ST_PT{north, east, 0.0};
    }
    case CoordPlane:
        ok = CFormatUnit::BLH_xyh(point.src, &c, m_source, m_target);
        return ST_PT{t.x - c.x, t.y - c.y, t.h - c.h};
    case CoordGeocentric:
        ok = CFormatUnit::BLH_BLH(point.src, &c, m_source, m_target) &&
             CFormatUnit::BLH_XYZ(c, &c, &m_target.ellipsePara);
        return ST_PT{t.x - c.x, t.y - c.y, t.h - c.h};
    default:
        return ST_PT();
    }
}

ST_BURSA_PARA CAvrenta::getBursaParams() const
{
    ST_BURSA_PARA params;
    if (m_solution.size() < 3)
        return params;
    params.DX = m_solution[0];
    params.DY = m_solution[1];
    params.DZ = m_solution[2];
    // Without seven solved values, scale and rotations keep the defaults of the record. A solved
    // scale of 1.5e-6 is stored as 1.5.
    if (m_kind == TransSevenParams && m_solution.size() >= 7) {
        params.K = m_solution[3] * kToPpm;
        params.RX = m_solution[4] * kRadToArcSeconds;
        params.RY = m_solution[5] * kRadToArcSeconds;
        params.RZ = m_solution[6] * kRadToArcSeconds;
    }
    return params;
}

// Points into the object: the next successful fit replaces the array, so a caller must not keep
// the pointer across it.
const ST_PT* CAvrenta::getResidual() const
{
    return m_residuals.empty() ? nullptr : m_residuals.data();
}

// The raw solution in the column order of makeParams7Matrix, 3 or 7 values, with the scale as a
// ratio and the rotations in radians.
const double* CAvrenta::getCX() const
{
    return m_solution.empty() ? nullptr : m_solution.data();
}

bool CAvrenta::ExportToTxt(FILE* file, const ST_CTRLPT* points, int count) const
{
    if (file == nullptr)
        return false;
    bool written = true;
    // After a failed write the remaining points are skipped. Null points write nothing and count
    // as success if the flush works.
    for (int i = 0; points != nullptr && i < count; ++i)
        written =
            written &&
            write(file, triple(points[i].src, m_source.coordType == CoordGeographic) + ',' +
                            triple(points[i].dst, m_target.coordType == CoordGeographic) + '\n');
    return finish(file, written);
}

bool CAvrenta::ExportToFileXML(FILE* file, const ST_CTRLPT* points, int count,
                               const ST_BURSA_PARA* params, const ST_PT* residuals) const
{
    if (file == nullptr)
        return false;
    const ST_BURSA_PARA zero;
    const ST_BURSA_PARA& p = params != nullptr ? *params : zero;
    auto element = [](const char* name, double value) {
        return QByteArray("<") + name + '>' + quoted(value, kOtherDecimals) + "</" + name + ">\n";
    };
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document>\n<Parameter\n>";
    text += element("DX", p.DX) + element("DY", p.DY) + element("DZ", p.DZ) + element("K", p.K) +
            element("RX", p.RX) + element("RY", p.RY) + element("RZ", p.RZ);
    text += "</Parameter>\n";
    for (int i = 0; points != nullptr && i < count; ++i) {
        const ST_PT residual = residuals != nullptr ? residuals[i] : ST_PT();
        text += "<Placemark>\n<Coordinate>\n";
        text += "<Original>" + triple(points[i].src, m_source.coordType == CoordGeographic) +
                "</Original>\n";
        text += "<Target>" + triple(points[i].dst, m_target.coordType == CoordGeographic) +
                "</Target>\n";
        text += "</Coordinate>\n";
        // Residuals from residualOf are lengths, not degrees, even in a geographic system, so six
        // decimals apply.
        text += "<Residual>" + triple(residual, false) + "</Residual>\n";
        text += "</Placemark>\n";
    }
    text += "</Document>";
    return finish(file, write(file, text));
}
