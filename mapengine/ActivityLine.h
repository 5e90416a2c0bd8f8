#pragma once

#include "mapengine/UserLine.h"

// The line being recorded: a ring of at most capacity points that grows its storage in steps
// of 1000 points and, once full, keeps the newest points.
class OSTREL_EXPORT CActivityLine : public CUserLine
{
public:
    explicit CActivityLine(int capacity);

    void Draw(CDispEnv& view, bool, bool) override;
    void SetPtCount(int n) override;
    bool SetPiont(int i, const MAP_POINT* pt) override;
    virtual void AddPt(const MAP_POINT& pt);

    void DelLastPt();
    int GetAbsPtCount() const { return m_added; }
    int GetRingPos() const { return m_ringPos; }
    int GetStorageSize() const { return m_storageSize; }
    static bool IsAddPt(const MAP_POINT& p, const MAP_POINT& q);

protected:
    virtual void ReSize(int n);
    bool KeepsPoint(const MAP_POINT& pt, const MAP_POINT& last) const;

    int32_t m_capacity;
    int32_t m_storageSize = 0;
    int32_t m_ringPos = 0;
    int32_t m_added = 0;
};

// The area being recorded: storage for its whole capacity at once, vertices at least a little
// apart.
class OSTREL_EXPORT CActivityArea : public CActivityLine
{
public:
    explicit CActivityArea(int capacity);

    void Draw(CDispEnv& view, bool, bool) override;
    CUserData* Find(CDispEnv& view, const MAP_POINT& pt) override;
    void SetPtCount(int) override {}
    bool SetPiont(int i, const MAP_POINT* pt) override;
    void AddPt(const MAP_POINT& pt) override;
    virtual void Draw(CSimpleDispEnv& view, bool, bool);

    uint16_t m_fillColor = 0;
    int32_t m_reserved = 0;

private:
    template <class View>
    void DrawInto(View& view);
};

// The track being recorded.
class OSTREL_EXPORT CActivityTrack : public CActivityLine
{
public:
    using CActivityLine::CActivityLine;
    // Drops the first stored point, moving the others one place toward the front.
    void DelFrontPt();
};
