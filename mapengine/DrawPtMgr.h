#pragma once

#include "mapengine/MapTypes.h"
#include "mapengine/RasterDraw.h"
#include "ostrel_export.h"

#include <cstddef>
#include <cstdint>

// The shared point buffers and edge table that drawing borrows instead of allocating per
// object. All state is static; the first instance allocates the buffers and the last frees
// them. Requests while no instance exists, or too large for the shared buffers, allocate.
class OSTREL_EXPORT CDrawPtMgr
{
public:
    static constexpr int kSharedPoints = 100000;
    static constexpr int kSharedEdges = 100000;

    CDrawPtMgr();
    virtual ~CDrawPtMgr();
    CDrawPtMgr(const CDrawPtMgr&) = delete;
    CDrawPtMgr& operator=(const CDrawPtMgr&) = delete;

    static void* AllocMem(std::size_t bytes);
    static void FreeMem(void* block);
    static MAP_POINT* GetPtsBuf(int n);
    static void ReleasePtsBuf(MAP_POINT* buf);
    static EdgeState* GetEdgTbl(int n);
    static void ReleaseEdgTbl(EdgeState* table);
    // A zero-filled buffer of at least n points: a free shared one when n fits, else a new block.
    static MAP_POINT* GetDrawPtBuf(int n);
    static void ReleaseDrawPtBuf(MAP_POINT* buf);

    static int iRef;
    static MAP_POINT* m_pDrawPtBuf1;
    static MAP_POINT* m_pDrawPtBuf2;
    static MAP_POINT* m_pDrawPtBuf3;
    static EdgeState* m_pEdgeTbl;
    static uint32_t m_Flag;
};

// A borrowed point buffer given back when it goes out of scope.
class OSTREL_EXPORT DrawPtBuf
{
public:
    explicit DrawPtBuf(int n) : m_buf(CDrawPtMgr::GetDrawPtBuf(n)) {}
    ~DrawPtBuf() { CDrawPtMgr::ReleaseDrawPtBuf(m_buf); }
    DrawPtBuf(const DrawPtBuf&) = delete;
    DrawPtBuf& operator=(const DrawPtBuf&) = delete;
    MAP_POINT* get() const { return m_buf; }

private:
    MAP_POINT* m_buf;
};

// A borrowed edge table given back when it goes out of scope.
class OSTREL_EXPORT EdgeTable
{
public:
    explicit EdgeTable(int n) : m_table(CDrawPtMgr::GetEdgTbl(n)) {}
    ~EdgeTable() { CDrawPtMgr::ReleaseEdgTbl(m_table); }
    EdgeTable(const EdgeTable&) = delete;
    EdgeTable& operator=(const EdgeTable&) = delete;
    EdgeState* get() const { return m_table; }

private:
    EdgeState* m_table;
};
