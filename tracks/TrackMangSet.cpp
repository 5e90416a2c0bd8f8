/*
 * Fills and hands out the settings of the track store, which live in one shared object. The six
 * folder setters all go through SetFolder, which fills a fixed buffer and creates the directory;
 * the getters return pointers into those buffers. The start position alone is fetched from
 * elsewhere, from the log track that CTrackMan holds.
 */
#include "tracks/TrackMangSet.h"

#include "tracks/TrackEx.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackMan.h"

#include <algorithm>
#include <cstring>

CTrackMangSet* CTrackMangSet::m_pInstance = nullptr;

CTrackMangSet* CTrackMangSet::Instance()
{
    // Made on first use without a lock, so the first call has to be over before a second thread
    // asks.
    if (!m_pInstance)
        m_pInstance = new CTrackMangSet();
    return m_pInstance;
}

CTrackMangSet::CTrackMangSet()
{
    // Copied directly, not through SetFolder, so no directory is created here. The other four
    // folders stay empty until they are set.
    std::strcpy(m_szNdExtTrackPath, "\\Program Files\\App\\UserData\\Track");
    std::strcpy(m_szNdUserDataPath, "\\Program Files\\App\\UserData");
}

CTrackMangSet::~CTrackMangSet() = default;

void CTrackMangSet::Init()
{
    // The same values as the member initialisers in the header; change both together.
    m_eRecordMode = RecTrackAuto;
    m_iDisBrk = 3;
    m_iTimeBrk = 1;
    m_bOverWrite = true;
    m_ulDefaultColor = 0xFF0000;
    m_bRecordState = true;
    m_bSaveInFull = false;
    m_iTmpTkStartPos = 0;
    m_bHasSdCard = false;
    m_eStorePlace = StoreTrackCardWhenRoom;
}

void CTrackMangSet::GetTrackRecordMode(EnumRecTrack& mode, int& distance, int& time) const
{
    mode = m_eRecordMode;
    distance = m_iDisBrk;
    time = m_iTimeBrk;
}

void CTrackMangSet::SetTrackRecordMode(EnumRecTrack mode, int distance, int time)
{
    m_eRecordMode = mode;
    m_iDisBrk = distance;
    m_iTimeBrk = time;
}

void CTrackMangSet::ReSetTmpTkStartPos()
{
    // Zero stays when the log has no start to give.
    m_iTmpTkStartPos = 0;
    int start = 0;
    if (CTrackMan::Instance()->GetLogTrack()->GetTmpTrackStart(start))
        m_iTmpTkStartPos = start;
}

// The path must not point into field, which is zeroed before the copy. At most 255 characters are
// kept, so the last byte still ends the string. A null path just empties the field.
void CTrackMangSet::SetFolder(char (&field)[256], const char* path)
{
    std::memset(field, 0, sizeof field);
    if (!path)
        return;
    std::memcpy(field, path, std::min<std::size_t>(std::strlen(path), sizeof field - 1));
    CreateDir(path);
}

void CTrackMangSet::SetSdExtTrackPath(const char* path)
{
    SetFolder(m_szSdExtTrackPath, path);
}

void CTrackMangSet::SetSdUserDataPath(const char* path)
{
    SetFolder(m_szSdUserDataPath, path);
}

void CTrackMangSet::SetSdTmpTrackAutoSavePath(const char* path)
{
    SetFolder(m_szSdTmpTrackPath, path);
}

void CTrackMangSet::SetNdExtTrackPath(const char* path)
{
    SetFolder(m_szNdExtTrackPath, path);
}

void CTrackMangSet::SetNdUserDataPath(const char* path)
{
    SetFolder(m_szNdUserDataPath, path);
}

void CTrackMangSet::SetNdTmpTrackAutoSavePath(const char* path)
{
    SetFolder(m_szNdTmpTrackPath, path);
}

const char* CTrackMangSet::GetExtTrackPath(bool card) const
{
    return card ? m_szSdExtTrackPath : m_szNdExtTrackPath;
}

const char* CTrackMangSet::GetUserDataPath(bool card) const
{
    return card ? m_szSdUserDataPath : m_szNdUserDataPath;
}

const char* CTrackMangSet::GetTmpTrackAutoSavePath(bool card) const
{
    return card ? m_szSdTmpTrackPath : m_szNdTmpTrackPath;
}

// For example, (true, false) gives m_szNdExtTrackPath, and (false, true) gives m_szSdTmpTrackPath,
// which is empty until set.
const char* CTrackMangSet::GetTrackSavePath(bool track, bool card) const
{
    return track ? GetExtTrackPath(card) : GetTmpTrackAutoSavePath(card);
}
