#pragma once

#include "kelvane_export.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One user waypoint: 448 bytes kept byte for byte. The store owns the id and compares the name;
// every other byte is the caller's and is written back unchanged.
struct KELVANE_EXPORT StUserWayPoint
{
    static constexpr int kNameSize = 64;

    uint32_t id = 0;           // offset 0: assigned by the store on add and on read
    uint8_t before[58] = {};   // offset 4
    char name[kNameSize] = {}; // offset 62: 8-bit text, zero-ended unless it fills the field
    uint8_t after[322] = {};   // offset 126
};
static_assert(sizeof(StUserWayPoint) == 448, "waypoint record of 448 bytes");

// Head of "waypoints.dat", 256 bytes, little-endian:
// 0 date u32 (year << 16 | month << 8 | day, local), 4 file size u32, 8 record size u16 (448),
// 10 count u16, 12 header size u16 (256), 14 zeros up to 256.
struct KELVANE_EXPORT StWayPointFileHeader
{
    static constexpr int kSize = 256;

    uint32_t date = 0;
    uint32_t fileSize = 0;
    uint16_t recordSize = 0;
    uint16_t count = 0;
    uint16_t headerSize = 0;
};

// The process-wide store of user waypoints, mirrored in "<folder>/waypoints.dat". Every change
// rewrites the whole file through a temporary file and a rename, so a failed write leaves the
// previous file as it was.
class KELVANE_EXPORT CUserWayPointManager
{
public:
    static constexpr int kMaxCount = 2000;
    static constexpr int kBufferRecords = 150;
    static constexpr int kBufferThreshold = 500;
    static constexpr const char* kFileName = "waypoints.dat";

    static CUserWayPointManager* GetInstance();
    static void ReleaseInstance();

    CUserWayPointManager(const CUserWayPointManager&) = delete;
    CUserWayPointManager& operator=(const CUserWayPointManager&) = delete;

    bool Init(const QString& folder);
    int GetCount() const;
    std::vector<StUserWayPoint*>* GetList();

    bool Add(const StUserWayPoint& point);
    bool Delete(const StUserWayPoint* point);
    bool Delete(int id);
    bool Delete(const char* name);
    bool Update(const StUserWayPoint* point, const StUserWayPoint& value);
    bool DeleteAll();
    bool IsExists(const char* name) const;
    bool IsExists(const QString& name) const;

private:
    CUserWayPointManager() = default;
    ~CUserWayPointManager();

    QString filePath() const;
    bool ReadFile();
    bool WriteFile();
    bool ClearVec();
    bool AllocBuffer();
    bool RemoveAt(std::size_t index);
    void AddPoi() {}
    void DelPoi() {}
    void ClearAllPoi() {}

    std::vector<StUserWayPoint*> m_list;
    QString m_folder;
    const int m_bufferSize = kBufferRecords * static_cast<int>(sizeof(StUserWayPoint));
    std::unique_ptr<char[]> m_buffer;
    uint32_t m_nextId = 0;

    static CUserWayPointManager* m_pInstance;
};
