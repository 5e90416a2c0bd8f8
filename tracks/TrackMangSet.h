/*
 * Keeps the values that steer track recording and storage, with two parallel sets of three
 * folders, one for the card and one for the other store. The object holds these values and does
 * not act on them. The accessors with Sd or Nd in their names address one set directly, while
 * those taking a bool choose the set at run time.
 */
#pragma once

#include "harnex_export.h"

#include <cstdint>

// The numbers are written out, so an entry added in between does not shift the others.
enum EnumRecTrack : int32_t
{
    RecTrackByDistance = 0,
    RecTrackByTime = 1,
    RecTrackAuto = 2,
};

enum EnumStoreTrack : int32_t
{
    StoreTrackInternal = 0,
    StoreTrackCard = 1,
    StoreTrackCardWhenRoom = 2,
};

// The process-wide settings of the track store. The application fills it at start; setting a
// folder also creates that folder (its last level only).
class HARNEX_EXPORT CTrackMangSet
{
public:
    static CTrackMangSet* Instance();
    virtual ~CTrackMangSet();
    // Copies hold their own folder buffers, so a later change to the shared instance does not
    // reach them.
    CTrackMangSet(const CTrackMangSet&) = default;
    CTrackMangSet& operator=(const CTrackMangSet&) = default;

    // Every field but the six folders back to its default.
    void Init();

    EnumRecTrack GetTrackRecordMode() const { return m_eRecordMode; }
    void GetTrackRecordMode(EnumRecTrack& mode, int& distance, int& time) const;
    // Changes the mode alone: the distance and time set before stay as they are, unlike with the
    // three-argument form.
    void SetTrackRecordMode(EnumRecTrack mode) { m_eRecordMode = mode; }
    void SetTrackRecordMode(EnumRecTrack mode, int distance, int time);
    int GetRecordDisBrk() const { return m_iDisBrk; }
    // Stored as given, without a range check, so zero and negative numbers are kept too. The same
    // goes for the time below.
    void SetRecordDisBrk(int metres) { m_iDisBrk = metres; }
    int GetRecordTimeBrk() const { return m_iTimeBrk; }
    void SetRecordTimeBrk(int seconds) { m_iTimeBrk = seconds; }
    bool GetTrackOverWriteMode() const { return m_bOverWrite; }
    void SetTrackOverWriteMode(bool overwrite) { m_bOverWrite = overwrite; }
    uint32_t GetTrackDefaultColor() const { return m_ulDefaultColor; }
    void SetTrackDefaultColor(uint32_t color) { m_ulDefaultColor = color; }
    bool GetTrackRecordState() const { return m_bRecordState; }
    void SetTrackRecordState(bool on) { m_bRecordState = on; }
    bool GetTmpTkIsSaveInFull() const { return m_bSaveInFull; }
    void SetTmpTkIsSaveInFull(bool save) { m_bSaveInFull = save; }
    int GetTmpTkStartPos() const { return m_iTmpTkStartPos; }
    // A value set here lasts until ReSetTmpTkStartPos replaces it with the log's own start, or
    // with 0 if there is none.
    void SetTmpTkStartPos(int slot) { m_iTmpTkStartPos = slot; }
    // The start slot of the log's unsaved part, read back from the log's point file.
    void ReSetTmpTkStartPos();
    bool GetbHasSdCard() const { return m_bHasSdCard; }
    void SetbHasSdCard(bool present) { m_bHasSdCard = present; }
    EnumStoreTrack GetStoreTrkPlace() const { return m_eStorePlace; }
    void SetStoreTrkPlace(EnumStoreTrack place) { m_eStorePlace = place; }

    // These pointers lead into the object's own buffers. They are never null, but the next call of
    // the matching setter changes the text under them, so copy the string if it has to last.
    const char* GetSdExtTrackPath() const { return m_szSdExtTrackPath; }
    const char* GetSdUserDataPath() const { return m_szSdUserDataPath; }
    const char* GetSdTmpTrackAutoSavePath() const { return m_szSdTmpTrackPath; }
    const char* GetNdExtTrackPath() const { return m_szNdExtTrackPath; }
    const char* GetNdUserDataPath() const { return m_szNdUserDataPath; }
    const char* GetNdTmpTrackAutoSavePath() const { return m_szNdTmpTrackPath; }
    void SetSdExtTrackPath(const char* path);
    void SetSdUserDataPath(const char* path);
    void SetSdTmpTrackAutoSavePath(const char* path);
    void SetNdExtTrackPath(const char* path);
    void SetNdUserDataPath(const char* path);
    void SetNdTmpTrackAutoSavePath(const char* path);

    // An unset folder comes back as an empty string, so test for that before building a file path
    // from it.
    const char* GetExtTrackPath(bool card) const;
    const char* GetUserDataPath(bool card) const;
    const char* GetTmpTrackAutoSavePath(bool card) const;
    const char* GetTrackSavePath(bool track, bool card) const;

protected:
    CTrackMangSet();

private:
    // Taking the array by reference fixes its size at 256, which lets sizeof give the real
    // capacity.
    static void SetFolder(char (&field)[256], const char* path);

    static CTrackMangSet* m_pInstance;

    // Init repeats these defaults, apart from the folders.
    EnumRecTrack m_eRecordMode = RecTrackAuto;
    int32_t m_iDisBrk = 3;
    int32_t m_iTimeBrk = 1;
    bool m_bOverWrite = true;
    uint32_t m_ulDefaultColor = 0xFF0000;
    char m_szSdExtTrackPath[256] = {};
    char m_szSdUserDataPath[256] = {};
    char m_szSdTmpTrackPath[256] = {};
    char m_szNdExtTrackPath[256] = {};
    char m_szNdUserDataPath[256] = {};
    char m_szNdTmpTrackPath[256] = {};
    bool m_bRecordState = true;
    bool m_bSaveInFull = false;
    int32_t m_iTmpTkStartPos = 0;
    bool m_bHasSdCard = false;
    EnumStoreTrack m_eStorePlace = StoreTrackCardWhenRoom;
};
