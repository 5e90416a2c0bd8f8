#pragma once

#include "mapengine/MapTree.h"
#include "mapengine/MapTypes.h"
#include "mapengine/UserMap.h"
#include "ostrel_export.h"

#include <cstdint>
#include <map>
#include <memory>

class CDispEnv;
class CVectorMap;

// The open map images of the views, kept in a containment tree of rectangles, with the user map.
// Reached as a reference-counted singleton.
class OSTREL_EXPORT CMapMgr
{
public:
    enum MAPMGRSTATE
    {
        kDrawState = 0,
        kFindState = 1,
    };

    CMapMgr();
    virtual ~CMapMgr();
    CMapMgr(const CMapMgr&) = delete;
    CMapMgr& operator=(const CMapMgr&) = delete;

    static CMapMgr* GetMapMgr();
    static void RelRef();
    static CMapMgr* GetCalMgr();
    static void RelCalRef();

    // The new map's id, or -1 when the file is no map image or a map of that id is loaded.
    int AddMap(const char* path);
    long ReleaseMap(const char* path);
    long ReleaseMap(std::uint32_t id);
    void Close();
    int Count() const { return m_count; }

    void SetVisibled(std::uint32_t id) { m_hidden[id] = 0; }
    void SetInvisible(std::uint32_t id) { m_hidden[id] = 1; }
    bool IsVisibled(std::uint32_t id) const;

    void OnChangeScale(const double& scale);
    void Draw(CDispEnv& env, MAP_RECT* r);
    void Find(MAP_RECT* r);
    static void OnFind(CMapMgr* mgr, CMapTree* node);
    // Extent of all maps and user data in degrees; always true.
    bool GetMapDbRect(MAP_DBRect* d) const;

    CUserMap* GetUserMap() { return m_userMap.get(); }
    MAPMGRSTATE GetState() const { return m_state; }
    void SetState(MAPMGRSTATE state) { m_state = state; }
    const CMapTree* Root() const { return m_root.get(); }

    static int MaxMapVersion;
    static MAP_RECT m_rectCurMap;

private:
    void Walk(CMapTree* node, const MAP_RECT& r);
    CMapTree* FindNode(CMapTree* node, std::uint32_t id) const;

    std::unique_ptr<CMapTree> m_root;
    MAPMGRSTATE m_state = kDrawState;
    CDispEnv* m_env = nullptr;
    MAP_RECT* m_rect = nullptr;
    std::unique_ptr<CUserMap> m_userMap;
    std::map<std::uint32_t, int> m_hidden;
    int m_count = 0;

    static CMapMgr* m_pInstance;
    static int m_iRef;
    static CMapMgr* m_pCalInstance;
    static int m_iCalRef;
};
