/*
 * Stands for one GPX track file and answers questions about it from a cached summary. Values are
 * fetched in steps: the cache first, then the file's head, and the points only for what the head
 * leaves at zero. m_headKnown and m_pointsRead record how far that went, so a new path or a fresh
 * head read has to reset them. The points themselves are loaded into m_pTrack on demand, and most
 * point getters release them again. Changes to the cache reach the file through SaveTrackData.
 */
#include "tracks/TrackProxy.h"

#include "platform/FileMove.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tracks/GPXTransmit.h"
#include "tracks/Track.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace {

constexpr double kCoarseSimplifyMetres = 25.0;
// Put back after a coarse pass, so it has to match the distance a CTrack is meant to work with
// otherwise.
constexpr double kDefaultSimplifyMetres = 2.0;
// Counts the plain name too, so the last one tried ends in "_999".
constexpr int kMaxFreeNameTries = 1000;
// Paths of this length or longer are refused, which leaves 259 characters at most.
constexpr std::size_t kMaxPath = 260;

std::u16string widePath(const std::string& path)
{
    std::u16string wide;
    ChangeStringToWString(wide, path);
    return wide;
}

// The folder part of a device or native path, and the separator it uses.
std::string folderOf(const std::string& path, char& separator)
{
    const std::size_t cut = path.find_last_of("\\/");
    separator = cut == std::string::npos ? '\\' : path[cut];
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// A name becomes a file name only when the safe-name helper accepts "<name>.gpx".
bool isSafeTrackFileName(const std::string& name)
{
    return !name.empty() && platform::isSafeFileName(platform::fromGb(name + ".gpx"));
}

// One clock reading serves both fields, so the name and the time agree.
GpxMetadata fileMetadata()
{
    GpxMetadata metadata;
    const std::string now = FormatGpxTime(CurrentUtcSeconds());
    std::strncpy(metadata.name, ("track" + now).c_str(), 64);
    std::strncpy(metadata.time, now.c_str(), 64);
    return metadata;
}

} // namespace

CTrackProxy::CTrackProxy()
{
    Init();
}

// Reads nothing yet: the getters fetch the head when they first need it. Init leaves the path
// alone, so it can run after the path is set.
CTrackProxy::CTrackProxy(const std::string& path) : m_strTrkPath(path)
{
    Init();
}

// Writes the track to a new file and becomes the proxy of that file. The outcome is reported
// through track.SetIsSaveSus; after a failure the path stays empty, so the getters have no file to
// read. The stored flag chooses between the track folder and the autosave folder.
CTrackProxy::CTrackProxy(CTrack& track, bool stored)
{
    Init();
    track.Calculate(false);
    const std::string name = track.GetName();
    bool card = false;
    CTrackMangSet* settings = CTrackMangSet::Instance();
    if (!isSafeTrackFileName(name) || !CTrackMan::Instance()->GetStoragePlace(card)) {
        track.SetIsSaveSus(false);
        return;
    }
    // The user-data folder first, then the track folder below it: either missing, no file.
    const bool userData = CreateDir(settings->GetUserDataPath(card));
    // Depends on card, which GetStoragePlace filled in above.
    const std::string folder = settings->GetTrackSavePath(stored, card);
    if (!userData || folder.empty() || !CreateDir(folder.c_str())) {
        track.SetIsSaveSus(false);
        return;
    }
    // A file of the same name is never replaced: the track gets the first free "_n" name.
    bool saved = false;
    std::string fileName;
    std::string path;
    // For a track named Ride, the names tried are Ride, Ride_1, Ride_2 and so on.
    for (int n = 0; n < kMaxFreeNameTries && !saved; ++n) {
        fileName = n == 0 ? name : name + "_" + std::to_string(n);
        path = folder + "\\" + fileName + ".gpx";
        // A higher number never makes the path shorter, so there is no point in going on.
        if (path.size() >= kMaxPath)
            break;
        if (QFileInfo::exists(HarnexNativePath(path)))
            continue;
        saved = track.Save(path, false);
        // With no file at the path, the failure was not about a taken name and another name would
        // not help. If a file is there, the next number is tried.
        if (!saved && !QFileInfo::exists(HarnexNativePath(path)))
            break;
    }
    track.SetIsSaveSus(saved);
    if (!saved)
        return;
    m_strTrkPath = path;
    // The summary comes straight from the track just written, so the head need not be read back.
    m_headKnown = true;
    m_pointsRead = false;
    m_strName = fileName;
    m_ulPtCount = track.GetPtCount();
    m_lStartTime = track.GetStartTime();
    m_lEndTime = track.GetEndTime();
    m_dLength = track.GetLength();
    m_dArea = std::fabs(track.GetArea());
    m_ulColor = track.GetColor();
    m_bVisible = track.GetVisible() ? 1 : 0;
    m_lLstWriteTime = CurrentUtcSeconds();
}

// The copy stands for the same file: path and flags go along with the cached values. Assignment
// differs, as it gives the target a path of its own.
CTrackProxy::CTrackProxy(const CTrackProxy& other)
    : ITrack(other), m_strTrkPath(other.m_strTrkPath), m_ulPtCount(other.m_ulPtCount),
      m_lStartTime(other.m_lStartTime), m_lEndTime(other.m_lEndTime), m_dLength(other.m_dLength),
      m_dArea(other.m_dArea), m_ulColor(other.m_ulColor), m_bVisible(other.m_bVisible),
      m_uID(other.m_uID), m_lLstWriteTime(other.m_lLstWriteTime), m_headKnown(other.m_headKnown),
      m_pointsRead(other.m_pointsRead)
{}

// Takes over the summary but not the file: the path is rebuilt from the source's name under the
// Track folder, and no file is written here. The source is asked through its getters, so values it
// has not read yet may be fetched from its file first.
CTrackProxy& CTrackProxy::operator=(const CTrackProxy& other)
{
    // Without this, assigning a proxy to itself would change its path and drop its loaded points.
    if (this == &other)
        return *this;
    auto& source = const_cast<CTrackProxy&>(other); // its getters may read its head
    m_strName = source.GetName();
    m_ulPtCount = source.GetPtCount();
    m_lStartTime = source.GetStartTime();
    m_lEndTime = source.GetEndTime();
    m_dLength = source.GetLength();
    m_dArea = source.GetArea();
    m_ulColor = source.GetColor();
    m_bVisible = source.GetVisible() ? 1 : 0;
    m_uID = 0;
    // One byte longer than the size passed on and zeroed, so the text is terminated even if all
    // kMaxPath bytes are filled.
    char path[kMaxPath + 1] = {};
    const std::string name = "Track\\" + m_strName + ".gpx";
    FileAbsolutPath(path, name.c_str(), static_cast<int>(kMaxPath), false);
    m_strTrkPath = path;
    m_headKnown = false;
    m_pointsRead = false;
    DeleteTrack();
    return *this;
}

CTrackProxy::~CTrackProxy() = default;

void CTrackProxy::Init()
{
    m_strName.clear();
    m_ulPtCount = 0;
    m_lStartTime = 0;
    m_lEndTime = 0;
    m_dLength = 0.0;
    m_dArea = 0.0;
    m_ulColor = 0;
    // -1 means not known yet; 0 is hidden and 1 is shown.
    m_bVisible = -1;
    m_uID = 0;
    m_headKnown = false;
    m_pointsRead = false;
}

void CTrackProxy::SetTrackPath(std::string path)
{
    // The cached values stay. Only the flags are reset, so a value that is not zero keeps
    // answering until a head is read from the new path.
    m_strTrkPath = std::move(path);
    m_headKnown = false;
    m_pointsRead = false;
}

// The caller passes whether its own value is still at the unknown mark, so a known value costs no
// file access. A failed read leaves the cached summary as it was.
void CTrackProxy::EnsureHead(bool missing)
{
    if (missing && !KnowsWholeFile() && !m_strTrkPath.empty())
        LoadTrackData();
}

// Another program's file need not state a count, length or times: its points tell them.
void CTrackProxy::EnsureFromPoints(bool missing)
{
    if (!missing || m_pointsRead || m_strTrkPath.empty())
        return;
    // Set before the load, so a file that cannot be read, or a length that really is 0, does not
    // cause a full read at each call.
    m_pointsRead = true;
    CTrack track;
    if (track.Load(m_strTrkPath))
        TakeUnstatedFrom(track);
}

// A page that shows a track reads its points anyway: what the head does not state comes from that
// reading, so the file is not read again for it.
void CTrackProxy::TakeUnstatedFromLoaded()
{
    // Until the head is known, a zero may only mean that it was not read, not that the file fails
    // to state it.
    if (!m_headKnown || m_pointsRead)
        return;
    m_pointsRead = true;
    if (m_ulPtCount == 0 || m_dLength == 0.0 || m_lStartTime == 0 || m_lEndTime == 0)
        TakeUnstatedFrom(*m_pTrack);
}

// Fills only the zeros, so what the head states wins. With a stated length of 1500 and no count,
// points that give 1498.6 and 240 leave the length at 1500 and set the count to 240. The area is
// not taken.
void CTrackProxy::TakeUnstatedFrom(CTrack& track)
{
    track.Calculate(true);
    if (m_ulPtCount == 0)
        m_ulPtCount = track.GetPtCount();
    if (m_dLength == 0.0)
        m_dLength = track.GetLength();
    if (m_lStartTime == 0)
        m_lStartTime = track.GetStartTime();
    if (m_lEndTime == 0)
        m_lEndTime = track.GetEndTime();
}

int32_t CTrackProxy::GetStartTime()
{
    EnsureHead(m_lStartTime == 0);
    // The test is made again because the head read may have filled the value. The points are read
    // only if it is still 0, and that one read serves the count, length and both times.
    EnsureFromPoints(m_lStartTime == 0);
    return m_lStartTime;
}

int32_t CTrackProxy::GetEndTime()
{
    EnsureHead(m_lEndTime == 0);
    EnsureFromPoints(m_lEndTime == 0);
    return m_lEndTime;
}

double CTrackProxy::GetLength()
{
    EnsureHead(m_dLength == 0.0);
    EnsureFromPoints(m_dLength == 0.0);
    return m_dLength;
}

double CTrackProxy::GetArea()
{
    // No step to the points here: an area the head does not state stays 0.
    EnsureHead(m_dArea == 0.0);
    return m_dArea;
}

uint32_t CTrackProxy::GetPtCount()
{
    EnsureHead(m_ulPtCount == 0);
    EnsureFromPoints(m_ulPtCount == 0);
    return m_ulPtCount;
}

bool CTrackProxy::GetVisible()
{
    EnsureHead(m_bVisible == -1);
    // Shown unless hidden: a head that could not be read leaves -1, which is not 0.
    return m_bVisible != 0;
}

// A loaded track is asked before the file. The result refers to the member, so a later SetName or
// head read changes what the caller sees.
const std::string& CTrackProxy::GetName()
{
    if (m_strTrkName.empty()) {
        if (m_pTrack)
            m_strTrkName = m_pTrack->GetName();
        else if (!m_strTrkPath.empty())
            LoadTrackData();
    }
    return m_strTrkName;
}

// Changes the cached name only; SaveTrackData puts it in the file. A head read after this replaces
// it with the file's name, so load the head before renaming.
void CTrackProxy::SetName(const char* name)
{
    std::string text;
    GetString_1(name, text, 32, false);
    m_strTrkName = text;
}

const std::string& CTrackProxy::GetTrkFileName()
{
    if (m_strName.empty()) {
        if (m_pTrack)
            m_strName = m_pTrack->GetName();
        else if (!m_strTrkPath.empty())
            LoadTrackData();
    }
    return m_strName;
}

// Writes nothing; SaveTrackData is the call that writes the file.
bool CTrackProxy::Save(void*)
{
    return true;
}

bool CTrackProxy::Load(void*)
{
    return LoadTrackData();
}

bool CTrackProxy::LoadTrackData()
{
    return LoadHeadInfo(m_strTrkPath);
}

bool CTrackProxy::LoadHeadInfo(const std::string& path)
{
    TckInfo info;
    CGPXTransmit transmit;
    const bool read = transmit.ReadTrkHead(widePath(path), &info);
    // Taken before the result is checked, so the dropped count is updated even when the read
    // fails. The other fields then keep their values.
    m_iDroppedPts = transmit.DroppedPoints();
    if (!read)
        return false;
    m_bVisible = info.bVisible ? 1 : 0;
    m_ulColor = info.ulColor;
    // A negative count becomes 0, which the getters treat as not stated: -5 leads to counting the
    // points.
    m_ulPtCount = static_cast<uint32_t>(std::max(info.iCount, 0));
    m_dArea = info.dArea;
    m_dLength = info.dLength;
    m_lEndTime = info.lEndTime;
    m_lStartTime = info.lStartTime;
    m_strName = PathBaseName(path);
    // A name that fills all 32 bytes has no terminator, so the length is bounded here.
    const std::string inner(info.szName, strnlen(info.szName, 32));
    m_strTrkName = inner.empty() ? m_strName : inner;
    // The cache is the file's head again: what its points gave is taken again on their next read.
    m_headKnown = true;
    m_pointsRead = false;
    return true;
}

bool CTrackProxy::SaveTrackData()
{
    if (!SaveHeadInfo(m_strTrkPath))
        return false;
    // Moves only after a successful write, and comes from the clock, not from the file's own time.
    m_lLstWriteTime = CurrentUtcSeconds();
    return true;
}

// Reads the whole file and writes it back to the same path with a new head. Name, colour, area and
// visibility come from the cache as it stands, with no head read here, so the head has to be
// loaded beforehand.
bool CTrackProxy::SaveHeadInfo(const std::string& path)
{
    TckPtList points;
    std::vector<int> segments;
    TckInfo info;
    info.pPtList = &points;
    info.pSegmentStarts = &segments;
    CGPXTransmit reader;
    // Every segment is read and written back: a head rewrite loses no point.
    if (!reader.ReadTrkFile(widePath(path), &info) || segments.empty())
        return false;
    // The file then states what the getters answer, whether they were asked before or not.
    if (m_dLength == 0.0 || m_lStartTime == 0 || m_lEndTime == 0) {
        CTrack track;
        for (const TckPt& point : points)
            track.AppendPt(point, false);
        TakeUnstatedFrom(track);
    }
    TckInfo head;
    // A 32-byte name is stored without a terminator, which LoadHeadInfo allows for when it reads
    // the name back.
    std::strncpy(head.szName, m_strTrkName.c_str(), 32);
    head.bVisible = m_bVisible != 0;
    // The count of the points written, not the cached one: points without a possible position
    // were dropped by the read, and another program's count may be wrong to begin with.
    head.iCount = static_cast<int32_t>(points.size());
    head.ulColor = m_ulColor;
    head.dArea = std::fabs(m_dArea);
    head.lStartTime = m_lStartTime;
    head.dLength = m_dLength;
    head.lEndTime = m_lEndTime;
    head.pPtList = &points;
    head.pSegmentStarts = &segments;
    CGPXTransmit writer;
    writer.SetMetadata(fileMetadata());
    writer.SetTrkInfo(&head);
    if (!writer.WriteTrkFile(widePath(path), true))
        return false;
    m_ulPtCount = static_cast<uint32_t>(points.size());
    // The file now states the cache, and its points were read for what it did not.
    m_headKnown = true;
    // A value still at 0 now is truly 0 for these points, so the getters need not read them again.
    m_pointsRead = true;
    return true;
}

bool CTrackProxy::SetTrkFileName(const char* newName)
{
    if (!newName || !isSafeTrackFileName(newName) || m_strTrkPath.empty())
        return false;
    char separator = '\\';
    const std::string folder = folderOf(m_strTrkPath, separator);
    const std::string newPath = folder + separator + newName + ".gpx";
    if (newPath.size() >= kMaxPath)
        return false;
    // Fails if the target exists; path and name are updated only after the move, so they still
    // match the file on failure.
    if (!platform::moveNoReplace(HarnexNativePath(m_strTrkPath), HarnexNativePath(newPath)))
        return false;
    m_strTrkPath = newPath;
    m_strName = newName;
    return true;
}

// Deletes the file only if it lies directly in one of the four folders the settings give for
// tracks and autosaves; a subfolder does not count. The proxy keeps its path and cached values.
bool CTrackProxy::DestoryData()
{
    if (m_strTrkPath.empty())
        return false;
    const QString file = QFileInfo(HarnexNativePath(m_strTrkPath)).absoluteFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    CTrackMangSet* settings = CTrackMangSet::Instance();
    for (const bool track : {true, false}) {
        for (const bool card : {false, true}) {
            const std::string base = settings->GetTrackSavePath(track, card);
            if (base.empty())
                continue;
            const QString nativeBase = QFileInfo(HarnexNativePath(base)).absoluteFilePath();
            // Both sides are absolute and cleaned, so a different spelling of the same folder,
            // such as a trailing slash, still matches.
            if (QDir::cleanPath(nativeBase) == QDir::cleanPath(folder))
                return platform::removeUnder(nativeBase, file);
        }
    }
    return false;
}

// The proxy owns the track, so the pointer ends with DeleteTrack, which most point getters below
// call. Null means the load failed, while an empty path gives an empty track.
CTrack* CTrackProxy::GetTrack()
{
    if (m_pTrack)
        return m_pTrack.get();
    // Set before the load and kept even if that fails: the getters below use m_pTrack without
    // looking at the result of GetTrack.
    m_pTrack = std::make_unique<CTrack>();
    if (!m_strTrkPath.empty() && !m_pTrack->Load(m_strTrkPath))
        return nullptr;
    if (!m_strTrkPath.empty())
        TakeUnstatedFromLoaded();
    return m_pTrack.get();
}

// Frees the points in memory; the file and the cached summary stay.
void CTrackProxy::DeleteTrack()
{
    m_pTrack.reset();
}

void CTrackProxy::GetKeyPtList(TckPtList& out)
{
    GetTrack();
    m_pTrack->GetKeyPtList(out);
    // Also drops points that were loaded before this call, so a pointer from an earlier GetTrack
    // is no longer valid.
    DeleteTrack();
}

void CTrackProxy::GetPtList(TckPtList& out)
{
    GetTrack();
    m_pTrack->GetPtList(out);
    DeleteTrack();
}

void CTrackProxy::GetPtList(TckPt* out, int count)
{
    GetTrack();
    m_pTrack->GetPtList(out, count);
    DeleteTrack();
}

void CTrackProxy::GetSimplifyPtLst(TckPtList& out, int maxPoints, bool coarse)
{
    GetTrack();
    // The distance has to be raised before SimplifyPt runs. Without coarse, the track's own
    // distance applies.
    if (coarse)
        m_pTrack->SetSimplifyDis(kCoarseSimplifyMetres);
    m_pTrack->SimplifyPt(out, maxPoints, coarse);
    if (coarse)
        m_pTrack->SetSimplifyDis(kDefaultSimplifyMetres);
    DeleteTrack();
}

void CTrackProxy::GetSimplifyPtLst(TckPtList& out)
{
    GetTrack();
    // Passes true but does not raise the distance to 25, unlike the form above.
    m_pTrack->SimplifyPt(out, 0, true);
    DeleteTrack();
}

// Replaces all five values with what the points give, even those the head states: a stated length
// of 1500 becomes 1498.6 if the points say so. The file is unchanged until SaveTrackData.
void CTrackProxy::Caculate()
{
    GetTrack();
    m_pTrack->Calculate(true);
    m_lStartTime = m_pTrack->GetStartTime();
    m_lEndTime = m_pTrack->GetEndTime();
    m_dLength = m_pTrack->GetLength();
    m_dArea = std::fabs(m_pTrack->GetArea());
    m_ulPtCount = m_pTrack->GetPtCount();
    DeleteTrack();
}

void CTrackProxy::SimplyTrack()
{
    // The track stays loaded afterwards, so the next point getter works on what SimplifyPt left,
    // then releases it. The cached count and length are not updated.
    GetTrack();
    m_pTrack->SimplifyPt();
}
