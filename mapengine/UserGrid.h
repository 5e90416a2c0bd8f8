#pragma once

#include "mapengine/UserLine.h"
#include "mapengine/UserPt.h"

#include <memory>

// A grid of lines turned by an angle around its first grid point, with grid points on it.
class OSTREL_EXPORT CUserGrid : public CUserData
{
public:
    void Draw(CDispEnv& view, bool, bool) override;
    void DrawSim(CSimpleDispEnv&, bool, bool) override {}
    CUserData* Find(CDispEnv& view, const MAP_POINT& pt) override;
    void SetSelected() override;
    void SetUnSelected() override;
    void GetRect(MAP_RECT& rect) const override { rect = m_rect; }

    void SetGridInfo(int rows, int columns, double angle, double spacing);
    void SetPtCount(int n);
    void SetPtInfo(int i, const MAP_POINT& pt, int icon);
    // Lays out the lines from the first grid point and computes the bounding rectangle.
    void Prepare();

    int GetLineCount() const { return m_lineCount; }
    const CUserLine* GetLine(int i) const;

    int32_t m_columns = 0;
    int32_t m_rows = 0;
    double m_angle = 0.0;
    double m_spacing = 0.0;

private:
    std::unique_ptr<CUserLine[]> m_lines;
    int32_t m_lineCount = 0;
    std::unique_ptr<CUserPt[]> m_points;
    int32_t m_pointCount = 0;
    MAP_RECT m_rect = kEmptyRect;
};
