/*
 * Lends out three large point buffers and one edge table so that drawing code need not allocate
 * for each object. An instance must exist for the shared memory to be there; the static request
 * methods otherwise fall back to private blocks. Release methods tell the two kinds apart by
 * address, so a buffer must go back through the method that matches its request.
 */
#include "mapengine/DrawPtMgr.h"

#include "platform/JeMalloc.h"

#include <algorithm>
#include <cstring>
#include <new>

int CDrawPtMgr::iRef = 0;
MAP_POINT* CDrawPtMgr::m_pDrawPtBuf1 = nullptr;
MAP_POINT* CDrawPtMgr::m_pDrawPtBuf2 = nullptr;
MAP_POINT* CDrawPtMgr::m_pDrawPtBuf3 = nullptr;
EdgeState* CDrawPtMgr::m_pEdgeTbl = nullptr;
uint32_t CDrawPtMgr::m_Flag = 0xFFF;

namespace {

// One group of four bits per buffer, set while it is free. Lending the first buffer turns 0xFFF
// into 0x0FF.
constexpr uint32_t kMarks[3] = {0xF00, 0xF0, 0xF};

MAP_POINT** SharedBuffer(int i)
{
    switch (i) {
    case 0:
        return &CDrawPtMgr::m_pDrawPtBuf1;
    case 1:
        return &CDrawPtMgr::m_pDrawPtBuf2;
    default:
        return &CDrawPtMgr::m_pDrawPtBuf3;
    }
}

template <class T>
T* AllocArray(int64_t count)
{
    void* block =
        CDrawPtMgr::AllocMem(static_cast<std::size_t>(std::max<int64_t>(count, 1)) * sizeof(T));
    if (!block)
        throw std::bad_alloc();
    return static_cast<T*>(block);
}

} // namespace

CDrawPtMgr::CDrawPtMgr()
{
    if (iRef++ > 0)
        return;
    for (int i = 0; i < 3; ++i)
        *SharedBuffer(i) = AllocArray<MAP_POINT>(kSharedPoints + 1);
    m_pEdgeTbl = AllocArray<EdgeState>(kSharedEdges);
    m_Flag = 0xFFF;
}

CDrawPtMgr::~CDrawPtMgr()
{
    if (--iRef > 0)
        return;
    for (int i = 0; i < 3; ++i) {
        FreeMem(*SharedBuffer(i));
        *SharedBuffer(i) = nullptr;
    }
    FreeMem(m_pEdgeTbl);
    m_pEdgeTbl = nullptr;
    m_Flag = 0xFFF;
}

void* CDrawPtMgr::AllocMem(std::size_t bytes)
{
    return platform::jeMalloc(bytes);
}

void CDrawPtMgr::FreeMem(void* block)
{
    platform::jeFree(block);
}

MAP_POINT* CDrawPtMgr::GetPtsBuf(int n)
{
    return AllocArray<MAP_POINT>(static_cast<int64_t>(n) + 1);
}

void CDrawPtMgr::ReleasePtsBuf(MAP_POINT* buf)
{
    FreeMem(buf);
}

EdgeState* CDrawPtMgr::GetEdgTbl(int n)
{
    // Unlike the point buffers, the table has no in-use mark, so requests that fit all receive the
    // same memory.
    if (n <= kSharedEdges && m_pEdgeTbl)
        return m_pEdgeTbl;
    return AllocArray<EdgeState>(static_cast<int64_t>(n) + 1);
}

void CDrawPtMgr::ReleaseEdgTbl(EdgeState* table)
{
    // The shared table stays allocated until the last instance goes; only private blocks are freed
    // here.
    if (table && table != m_pEdgeTbl)
        FreeMem(table);
}

MAP_POINT* CDrawPtMgr::GetDrawPtBuf(int n)
{
    if (n <= kSharedPoints) {
        for (int i = 0; i < 3; ++i) {
            MAP_POINT* shared = *SharedBuffer(i);
            if (shared && (m_Flag & kMarks[i])) {
                m_Flag &= ~kMarks[i];
                // Only the n requested points are cleared; entries beyond them may still hold an
                // earlier borrower's data.
                std::memset(shared, 0,
                            sizeof(MAP_POINT) * static_cast<std::size_t>(std::max(n, 0)));
                return shared;
            }
        }
    }
    return AllocArray<MAP_POINT>(static_cast<int64_t>(n) + 1);
}

void CDrawPtMgr::ReleaseDrawPtBuf(MAP_POINT* buf)
{
    if (!buf)
        return;
    for (int i = 0; i < 3; ++i) {
        if (buf == *SharedBuffer(i)) {
            // Setting the mark again is all it takes to return a shared buffer.
            m_Flag |= kMarks[i];
            return;
        }
    }
    FreeMem(buf);
}
