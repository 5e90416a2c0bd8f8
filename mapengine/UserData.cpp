/*
 * Gives each overlay object the next number from a shared counter and manages its name as a
 * private copy from CDrawPtMgr's allocator.
 */
#include "mapengine/UserData.h"

#include "mapengine/DispEnv.h"
#include "mapengine/DrawPtMgr.h"

#include <cstring>

uint32_t CUserData::uiDataID = 0;

CUserData::CUserData() : m_id(uiDataID++) {}

CUserData::~CUserData()
{
    CDrawPtMgr::FreeMem(m_name);
}

void CUserData::SetName(const char* text)
{
    // Equal text returns before the free, so passing back the pointer from GetName keeps its
    // buffer alive.
    if (m_name && text && std::strcmp(m_name, text) == 0)
        return;
    CDrawPtMgr::FreeMem(m_name);
    m_name = nullptr;
    if (!text || !*text)
        return;
    const size_t length = std::strlen(text) + 1;
    m_name = static_cast<char*>(CDrawPtMgr::AllocMem(length));
    if (m_name)
        std::memcpy(m_name, text, length);
}

int64_t CUserData::Tolerance(const CDispEnv& view)
{
    return 16 * static_cast<int64_t>(view.GetMinInterval());
}
