/*
 * Holds a track's points in memory, keeps length, area and time span in step with them, and moves
 * the whole to and from files. The figures are cached: a getter computes afresh when m_bCalculated
 * is down or the cached figure is zero. Adding a point with statistics and deleting one adjust
 * length and area by differences, so they need correct figures beforehand; bulk adding and
 * simplifying lower the flag instead. Files come in two forms: GPX through CGPXTransmit, and a
 * binary stream with a fixed-size head followed by the point list.
 */
#include "tracks/Track.h"

#include "platform/DilutionPt.h"
#include "tracks/GPXTransmit.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackRecords.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kDegToRad = 0.017453292519943278;
// Square metres in a square degree at the equator: 1 / kMetresToDegrees, squared. The half form
// folds in the shoelace formula's factor, and the inverse lets DeletePoint turn an area back into
// degrees.
constexpr double kSquareDegree = 12392029030.466246;
constexpr double kHalfSquareDegree = 6196014515.233123;
constexpr double kInverseSquareDegree = 8.069703496832232e-11;
constexpr double kMetresToDegrees = 8.983152841197925e-6;
constexpr int kPointsPerSimplifyWindow = 60;

std::FILE* asFile(void* stream)
{
    return static_cast<std::FILE*>(stream);
}

} // namespace

const char* const CTrack::g_strTrackFlag = "Dravonelk Trace H1.0";
uint32_t CTrack::s_ulDefaultColor = 16711680;

ITrack::~ITrack() = default;

const std::string& ITrack::GetName()
{
    return m_strName;
}

CTrack::CTrack()
{
    // Init is virtual, but a constructor runs this class's version even while a derived track is
    // being built.
    Init();
}

CTrack::CTrack(const CTrack& other)
    : ITrack(other), m_bIsSaveSus(other.m_bIsSaveSus), m_vecPtList(other.m_vecPtList),
      m_bCalculated(other.m_bCalculated), m_dLength(other.m_dLength), m_dArea(other.m_dArea),
      m_lStartTime(other.m_lStartTime), m_lEndTime(other.m_lEndTime), m_ulColor(other.m_ulColor),
      m_bVisible(other.m_bVisible), m_bEpurate(other.m_bEpurate),
      m_dSimplifyDis(other.m_dSimplifyDis)
{}

CTrack& CTrack::operator=(const CTrack& other)
{
    if (this == &other)
        return *this;
    m_strName = other.m_strName;
    m_dLength = other.m_dLength;
    m_dArea = other.m_dArea;
    m_ulColor = other.m_ulColor;
    m_bVisible = other.m_bVisible;
    m_dSimplifyDis = other.m_dSimplifyDis;
    m_vecPtList.clear();
    m_vecPtList.reserve(other.m_vecPtList.size());
    for (const TckPt& point : other.m_vecPtList)
        m_vecPtList.push_back(point);
    return *this;
}

CTrack::~CTrack() = default;

void CTrack::Init()
{
    m_bIsSaveSus = false;
    m_vecPtList.clear();
    m_bCalculated = false;
    m_dLength = 0.0;
    m_dArea = 0.0;
    m_ulColor = s_ulDefaultColor;
    m_bVisible = 1;
    m_bEpurate = true;
    // 2 metres in degrees, that is 2 * kMetresToDegrees.
    m_dSimplifyDis = 1.796630568239585e-05;
}

void CTrack::clear()
{
    m_vecPtList.clear();
    m_bCalculated = false;
}

void CTrack::SetName(const char* name)
{
    // Null counts as an empty name. Both names are set, so the next GPX file carries the new one
    // too.
    m_strName = name ? name : "";
    m_strTrkName = m_strName;
}

// Init picks this up, so existing tracks keep their colour until Init runs on them again.
void CTrack::SetDefaultColor(uint32_t color)
{
    s_ulDefaultColor = color;
}

void CTrack::SetSimplifyDis(double metres)
{
    m_dSimplifyDis = metres * kMetresToDegrees;
}

uint32_t CTrack::GetPtCount()
{
    return static_cast<uint32_t>(m_vecPtList.size());
}

void CTrack::GetPtList(TckPtList& out) const
{
    out.assign(m_vecPtList.begin(), m_vecPtList.end());
}

// All or nothing: if the track holds fewer than count points, out stays untouched and the caller
// gets no sign of it.
void CTrack::GetPtList(TckPt* out, int count) const
{
    if (!out || count < 1 || static_cast<std::size_t>(count) > m_vecPtList.size())
        return;
    std::copy_n(m_vecPtList.begin(), count, out);
}

// Takes the earlier of the two end points without looking at those between, so a reversed track
// still starts before it ends: 500 first and 200 last gives 200.
int32_t CTrack::GetStartTime()
{
    if (m_bCalculated && m_lStartTime != 0)
        return m_lStartTime;
    if (m_vecPtList.empty()) {
        m_lStartTime = 0;
        return 0;
    }
    const int32_t first = m_vecPtList.front().lTime;
    const int32_t last = m_vecPtList.back().lTime;
    m_lStartTime = first >= last ? last : first;
    return m_lStartTime;
}

int32_t CTrack::GetEndTime()
{
    if (m_bCalculated && m_lEndTime != 0)
        return m_lEndTime;
    if (m_vecPtList.empty()) {
        m_lEndTime = 0;
        return 0;
    }
    const int32_t first = m_vecPtList.front().lTime;
    const int32_t last = m_vecPtList.back().lTime;
    m_lEndTime = first < last ? last : first;
    return m_lEndTime;
}

double CTrack::GetLength()
{
    if (!(m_bCalculated && m_dLength != 0.0))
        m_dLength = AidCalLength(m_vecPtList);
    return m_dLength;
}

double CTrack::GetArea()
{
    if (!(m_bCalculated && m_dArea != 0.0))
        m_dArea = AidCalArea(m_vecPtList);
    // The member keeps its sign, because CalArea and DeletePoint add signed terms to it; callers
    // get the size alone.
    return std::fabs(m_dArea);
}

void CTrack::Calculate(bool force)
{
    // Without force, non-zero figures already marked as calculated are kept.
    if (force)
        m_bCalculated = false;
    // Through the virtual slots, so that a derived track's own statistics run.
    GetArea();
    GetLength();
    GetStartTime();
    GetEndTime();
    m_bCalculated = true;
}

double CTrack::CalTwoPointLength(const TckPt& a, const TckPt& b) const
{
    double distance = 0.0;
    double azimuth = 0.0;
    CalDistance(a.dLat, a.dLon, b.dLat, b.dLon, 0.0, &distance, &azimuth);
    return distance;
}

// Cross product with longitude as x and latitude as y. Summed round a closed outline it gives
// twice the area, positive when the outline runs counter-clockwise.
double CTrack::CalTwoPointChaChen(const TckPt& a, const TckPt& b)
{
    return a.dLon * b.dLat - a.dLat * b.dLon;
}

// Signed area in square metres that the closed outline would have with p added; p must not be in
// the list yet. The scale is the cosine of the first point's latitude, the same for each added
// point, so the terms can be summed.
double CTrack::CalArea(const TckPt& p) const
{
    const std::size_t n = m_vecPtList.size();
    if (n < 2)
        return 0.0;
    const TckPt& first = m_vecPtList.front();
    const double c = std::cos(first.dLat * kDegToRad);
    // The whole triangle is summed here, without m_dArea. Longitude/latitude corners (0,0), (1,0)
    // and p = (1,1) give cross products 0 + 1 + 0, so half a square degree.
    if (n == 2) {
        const TckPt& second = m_vecPtList[1];
        return (CalTwoPointChaChen(first, second) + CalTwoPointChaChen(second, p) +
                CalTwoPointChaChen(p, first)) *
               0.5 * kSquareDegree * c;
    }
    // The closing edge last -> first becomes last -> p -> first.
    const TckPt& last = m_vecPtList.back();
    // Adding (0,1) to the triangle (0,0), (1,0), (1,1) gives 0 - 0 + 1, another half, and the
    // square comes to one square degree.
    return m_dArea + (CalTwoPointChaChen(p, first) - CalTwoPointChaChen(last, first) +
                      CalTwoPointChaChen(last, p)) *
                         kHalfSquareDegree * c;
}

void CTrack::AppendPt(const TckPt& point, bool updateStatistics)
{
    // For filling in bulk: the lowered flag makes the getters work over the whole list later.
    if (!updateStatistics) {
        m_vecPtList.push_back(point);
        m_bCalculated = false;
        return;
    }
    // Both figures need the list as it was before the point goes in: the step starts at the old
    // last point, and CalArea replaces the old closing edge.
    const double step = m_vecPtList.empty() ? 0.0 : CalTwoPointLength(point, m_vecPtList.back());
    const double area = CalArea(point);
    m_dLength += step;
    m_dArea = area;
    m_vecPtList.push_back(point);
    // Lowered for the two calls below, which would otherwise return their cached times.
    m_bCalculated = false;
    GetStartTime();
    GetEndTime();
    m_bCalculated = true;
}

void CTrack::AppendPt(CTrack& other)
{
    const uint32_t count = other.GetPtCount();
    const TckPtList& points = other.GetPtList();
    // The count comes from a virtual call and the list may be shorter, so the smaller number
    // bounds the range.
    const std::size_t n = std::min<std::size_t>(count, points.size());
    m_vecPtList.insert(m_vecPtList.end(), points.begin(), points.begin() + n);
    m_bCalculated = false;
}

bool CTrack::DeletePoint(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_vecPtList.size())
        return false;
    // Copies, not references: the erase moves later points down into these places.
    const TckPt removed = m_vecPtList[static_cast<std::size_t>(index)];
    const TckPt formerFirst = m_vecPtList.front();
    m_vecPtList.erase(m_vecPtList.begin() + index);
    const int n = static_cast<int>(m_vecPtList.size());
    const auto at = [this](int i) -> const TckPt& {
        return m_vecPtList[static_cast<std::size_t>(i)];
    };

    // With two or fewer points left the figures are set outright, which also sheds rounding errors
    // gathered by earlier differences.
    if (n <= 1) {
        m_dLength = 0.0;
        m_dArea = 0.0;
    } else if (n == 2) {
        m_dArea = 0.0;
        m_dLength = CalTwoPointLength(at(0), at(1));
    } else {
        // Index i now names the point that followed the removed one. Taking i = 1 from A, B, C, D
        // leaves A at 0 and C at 1: BC and AB go, AC comes in. At either end of the track a single
        // edge goes.
        const int i = index;
        if (i == 0)
            m_dLength -= CalTwoPointLength(at(0), removed);
        else if (i < n)
            m_dLength = m_dLength - CalTwoPointLength(at(i), removed) -
                        CalTwoPointLength(at(i - 1), removed) + CalTwoPointLength(at(i - 1), at(i));
        else
            m_dLength -= CalTwoPointLength(at(n - 1), removed);

        // Back to the doubled shoelace sum in square degrees, take out the removed corner, and
        // scale again by the latitude of the new first point.
        const TckPt& prev = at((i + n - 1) % n);
        const TckPt& next = at(i % n);
        const double sum =
            m_dArea / std::cos(formerFirst.dLat * kDegToRad) * kInverseSquareDegree * 2.0;
        // Taking (1,0) out of the unit square (0,0), (1,0), (1,1), (0,1) gives 2 - 0 - 1 + 0 = 1,
        // so half a square degree remains.
        const double shortened = sum - CalTwoPointChaChen(prev, removed) -
                                 CalTwoPointChaChen(removed, next) + CalTwoPointChaChen(prev, next);
        m_dArea = shortened * 0.5 * kSquareDegree * std::cos(at(0).dLat * kDegToRad);
    }
    m_bCalculated = false;
    GetStartTime();
    GetEndTime();
    m_bCalculated = true;
    return true;
}

bool CTrack::DeletePoint(int first, int last)
{
    if (first < 0 || first > last || static_cast<std::size_t>(last) >= m_vecPtList.size())
        return false;
    // Runs from the back so that indices still to be deleted do not shift. Both ends are included:
    // 2 to 4 deletes 4, 3 and 2.
    for (int i = last; i >= first; --i)
        DeletePoint(i);
    m_bCalculated = true;
    return true;
}

void CTrack::Reverse()
{
    std::reverse(m_vecPtList.begin(), m_vecPtList.end());
    // Zero counts as unknown, so the getters read the end points again even while m_bCalculated is
    // set.
    m_lStartTime = 0;
    m_lEndTime = 0;
    GetEndTime();
    GetStartTime();
}

void CTrack::SimplifyPt()
{
    if (m_vecPtList.empty())
        return;
    CDilutionPt simplifier;
    simplifier.SetSimplifyDis(m_dSimplifyDis);
    simplifier.SetOnceSimpPt(kPointsPerSimplifyWindow);
    simplifier.SetEpurate(m_bEpurate);
    simplifier.SimplifyPt(m_vecPtList);
    // Fewer points give another length and area, so the getters have to compute them again.
    m_bCalculated = false;
}

void CTrack::SimplifyPt(TckPtList& out, int maxPoints, bool coarse) const
{
    CDilutionPt simplifier;
    simplifier.SetSimplifyDis(m_dSimplifyDis);
    simplifier.SetOnceSimpPt(kPointsPerSimplifyWindow);
    simplifier.SetEpurate(m_bEpurate);
    // The thinning works on this copy; the track's own points and figures stay as they are.
    out.assign(m_vecPtList.begin(), m_vecPtList.end());
    simplifier.SimplifyPt(out, maxPoints, coarse, true);
}

// Picks the points that show the track's shape: starts and stops, turns, and a point after 10
// seconds of movement. Each point is compared with the last one taken, not with its neighbour, so
// slow drift adds up until it counts. The first and last points are included; an empty track
// leaves out unchanged.
void CTrack::GetKeyPtList(TckPtList& out)
{
    const std::size_t n = m_vecPtList.size();
    if (n == 0)
        return;
    std::vector<std::size_t> keys;
    const TckPt* reference = &m_vecPtList[0];
    bool stopped = false;
    for (std::size_t j = 1; j < n; ++j) {
        const TckPt& c = m_vecPtList[j];
        const auto take = [&] {
            keys.push_back(j);
            reference = &c;
        };
        // A change between moving and standing is taken at once, whatever the distance or time
        // since the last key point.
        if (stopped && c.dSpeed != 0.0) {
            take();
            stopped = false;
            continue;
        }
        if (!stopped && c.dSpeed == 0.0) {
            take();
            stopped = true;
            continue;
        }
        const double turn = static_cast<double>(std::fabs(c.fCourse - reference->fCourse));
        // A sum of degrees, cheap to compute; the limit of 1e-5 used below is about 1.1 metres
        // along a meridian. It keeps course jitter on the spot from producing key points.
        const double moved =
            std::fabs(c.dLon - reference->dLon) + std::fabs(c.dLat - reference->dLat);
        // A course going from 90 to 97 turns by 7 and is taken if the point has moved. A jump from
        // 90 to 269.5 is 179.5, within one degree of a reversal, and is skipped without reaching
        // the time test.
        if (turn >= 6.0) {
            if (std::fabs(turn - 180.0) < 1.0)
                continue; // a reversal of the course reading, not a turn
            if (moved > 1e-5) {
                take();
                continue;
            }
        }
        if (c.lTime - reference->lTime >= 10 && moved > 1e-5)
            take();
    }
    out.clear();
    out.push_back(m_vecPtList[0]);
    for (std::size_t key : keys)
        out.push_back(m_vecPtList[key]);
    // The last point may already have been taken as a key; the test prevents a duplicate.
    if (n > 1 && (keys.empty() || keys.back() != n - 1))
        out.push_back(m_vecPtList[n - 1]);
}

// Writes length, area and times as the members hold them, without computing them, so Calculate has
// to run first if points changed while the flag was lowered.
bool CTrack::Save(std::string path, bool replaceExisting)
{
    if (m_strTrkName.empty())
        m_strTrkName = m_strName;
    TckInfo info;
    // A name of 32 bytes or more fills the field and leaves no terminator; Load and the GPX writer
    // therefore bound their scans.
    std::strncpy(info.szName, m_strTrkName.c_str(), 32);
    info.iCount = static_cast<int32_t>(m_vecPtList.size());
    info.ulColor = m_ulColor;
    info.bVisible = m_bVisible != 0;
    info.dLength = m_dLength;
    info.dArea = std::fabs(m_dArea);
    info.lStartTime = m_lStartTime;
    info.lEndTime = m_lEndTime;
    info.pPtList = &m_vecPtList;

    // The file's own time is UTC, as its "Z" says.
    GpxMetadata metadata;
    const std::string now = FormatGpxTime(CurrentUtcSeconds());
    const std::string title = "track" + now;
    std::strncpy(metadata.name, title.c_str(), 64);
    std::strncpy(metadata.time, now.c_str(), 64);

    std::u16string widePath;
    ChangeStringToWString(widePath, path);
    CGPXTransmit transmit;
    transmit.SetMetadata(metadata);
    transmit.SetTrkInfo(&info);
    return transmit.WriteTrkFile(widePath, replaceExisting);
}

bool CTrack::Load(std::string path)
{
    m_vecPtList.clear();
    TckInfo info;
    // The reader fills the track's own list directly. The old points are gone even if reading
    // fails, while names, colour and figures change only after success.
    info.pPtList = &m_vecPtList;
    std::u16string widePath;
    ChangeStringToWString(widePath, path);
    CGPXTransmit transmit;
    if (!transmit.ReadTrkFile(widePath, &info))
        return false;
    m_strTrkName = std::string(info.szName, strnlen(info.szName, 32));
    m_ulColor = info.ulColor;
    m_bVisible = info.bVisible ? 1 : 0;
    m_dLength = info.dLength;
    m_dArea = info.dArea;
    m_lStartTime = info.lStartTime;
    m_lEndTime = info.lEndTime;
    // The shown name comes from the path, and the name stored in the file goes to m_strTrkName, so
    // the two can differ after loading.
    m_strName = PathBaseName(path);
    return true;
}

bool CTrack::SaveHeadInfo(void* stream)
{
    std::FILE* file = asFile(stream);
    if (!file)
        return false;
    TrackHeadRecord head;
    head.name = m_strName;
    head.visible = static_cast<uint32_t>(m_bVisible);
    head.color = m_ulColor;
    head.startTime = m_lStartTime;
    head.endTime = m_lEndTime;
    head.length = m_dLength;
    head.area = m_dArea;
    unsigned char bytes[kHeadRecordSize];
    EncodeTrackHead(head, bytes);
    // Seeks to the start, so the head can be rewritten in place, and leaves the stream just behind
    // it, where the point list belongs.
    return std::fseek(file, 0, SEEK_SET) == 0 &&
           std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes && std::fflush(file) == 0;
}

// Reads from the current position, unlike SaveHeadInfo, so the caller must have the stream at the
// start of the head. Afterwards it stands at the point list.
bool CTrack::LoadHeadInfo(void* stream)
{
    std::FILE* file = asFile(stream);
    if (!file)
        return false;
    unsigned char bytes[kHeadRecordSize] = {};
    // The first field is read and checked alone, so a foreign file is refused before the rest is
    // read.
    if (std::fread(bytes, 1, kHeadFieldSize, file) != kHeadFieldSize || !IsTrackMagic(bytes))
        return false;
    // A head cut short changes nothing.
    const std::size_t rest = kHeadRecordSize - kHeadFieldSize;
    if (std::fread(bytes + kHeadFieldSize, 1, rest, file) != rest)
        return false;
    TrackHeadRecord head;
    if (!DecodeTrackHead(bytes, sizeof bytes, head))
        return false;
    m_strName = head.name;
    m_bVisible = static_cast<int32_t>(head.visible);
    m_ulColor = head.color;
    m_lStartTime = head.startTime;
    m_lEndTime = head.endTime;
    m_dLength = head.length;
    m_dArea = head.area;
    return true;
}

bool CTrack::SavePtListInfo(void* stream)
{
    std::FILE* file = asFile(stream);
    if (!file || m_vecPtList.size() > static_cast<std::size_t>(kMaxTrackPoints))
        return false;
    // One buffer for a single write: a 4-byte count, low byte first, then 48 bytes per point. Two
    // points take 4 + 96 = 100 bytes, and a count of 300 is stored as 2C 01 00 00.
    std::vector<unsigned char> bytes(4 + m_vecPtList.size() * kTckPtSize);
    const uint32_t count = static_cast<uint32_t>(m_vecPtList.size());
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(count >> (8 * i));
    for (std::size_t i = 0; i < m_vecPtList.size(); ++i)
        EncodeTckPt(m_vecPtList[i], bytes.data() + 4 + i * kTckPtSize);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fflush(file) == 0;
}

bool CTrack::LoadPtListInfo(void* stream)
{
    std::FILE* file = asFile(stream);
    if (!file)
        return false;
    m_vecPtList.clear();
    unsigned char countBytes[4];
    if (std::fread(countBytes, 1, sizeof countBytes, file) != sizeof countBytes)
        return false;
    const auto count =
        static_cast<int32_t>(countBytes[0] | (countBytes[1] << 8) | (countBytes[2] << 16) |
                             (static_cast<uint32_t>(countBytes[3]) << 24));
    // Checked before the buffer is allocated, so a damaged count cannot ask for a huge block. A
    // count with its top bit set turns negative and is refused too.
    if (count < 0 || count > kMaxTrackPoints)
        return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kTckPtSize);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    // Only whole records: a file cut short yields the points it really holds.
    const std::size_t whole = got / kTckPtSize;
    m_vecPtList.reserve(whole);
    for (std::size_t i = 0; i < whole; ++i)
        m_vecPtList.push_back(DecodeTckPt(bytes.data() + i * kTckPtSize));
    return whole == static_cast<std::size_t>(count);
}

bool CTrack::Save(void* stream)
{
    // A list the file format cannot hold is refused whole, not written as a bare head.
    if (!stream || m_vecPtList.size() > static_cast<std::size_t>(kMaxTrackPoints))
        return false;
    // The head must go first: it sets the stream position at which the list is then written.
    return SaveHeadInfo(stream) && SavePtListInfo(stream);
}

bool CTrack::Load(void* stream)
{
    if (!stream || !LoadHeadInfo(stream))
        return false;
    // The result is dropped on purpose of the shorter form: once the head is read, the load
    // succeeds with however many points the stream held.
    LoadPtListInfo(stream);
    return true;
}
