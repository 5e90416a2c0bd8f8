#pragma once

#include "kelvane_export.h"

#include "mapengine/MapTypes.h"
#include "mapengine/UserLayer.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

class CActivityTrack;
class CDispEnv;
class CMapMgr;
class CPGpsLine;
class CPGpsPoint;
class CPGpsPolygon;
class CPGpsTrack;
class CPProject;
class CPWayPoint;
class CUserLine;
class CUserPt;
class CUserMap;

// The kinds AddDataToMapStepByPaging fills besides the engine's own DataType values: the objects
// of the activity layer, which that layer makes itself.
constexpr DataType DataActivityLine = static_cast<DataType>(4);
constexpr DataType DataActivityArea = static_cast<DataType>(5);

// One map layer of collected objects: a wrapper around an engine layer with a name and a
// selectable flag. Object names travel to and from the engine as GB2312 bytes.
class KELVANE_EXPORT CPMapUserLayer : public QObject
{
    Q_OBJECT

public:
    struct FindResult
    {
        int32_t type = 0; // 1 point, 2 line, 3 area, 4 track, 5 waypoint
        QString name;
        int32_t id = 0;
        bool isActivity = false;
    };

    // Where AddLine (from the database) and AddPolygon find the current project; the record
    // controller registers it.
    using CurrentProjectFun = CPProject* (*)();
    static void SetCurrentProjectCallFun(CurrentProjectFun fun);

    CPMapUserLayer(CUserLayer* layer, QObject* parent);
    ~CPMapUserLayer() override;

    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    CUserLayer* GetUserLayer() const { return m_layer; }
    void SetSelectable(bool selectable) { m_selectable = selectable; }
    bool IsSelectable() const { return m_selectable; }
    void SetVisible(bool visible);
    bool IsVisible() const;

    void Clear();
    void RemoveObject(unsigned id);
    void DeleteNaviLine(unsigned id) { RemoveObject(id); }
    bool DataExist(unsigned id) const;

    int AddPoint(CPGpsPoint* point, unsigned id);
    int UpdatePoint(CPGpsPoint* point, unsigned id);
    int AddWayPoint(CPWayPoint* point, unsigned id);
    int AddLine(CPGpsLine* line, unsigned id, bool ownPoints);
    int AddNaviLine(CPGpsLine* line, unsigned id) { return AddLine(line, id, true); }
    int UpdateNaviLine(CPGpsLine* line, unsigned id);
    int UpdateLineStyles(CPGpsLine* line, unsigned id);
    int AddPolygon(CPGpsPolygon* area, unsigned id);
    int UpdatePolygonStyles(CPGpsPolygon* area, unsigned id);
    int AddTrack(CPGpsTrack* track, unsigned id);
    int UpdateTrackStyles(CPGpsTrack* track, unsigned id);

    int AddTempTrackSlice(CPGpsTrack* track, unsigned id);
    CActivityTrack* GetTempTrackSlice(unsigned id) const;
    int GetTempTrackSliceCount() const { return static_cast<int>(m_slices.size()); }
    int GetTempTrackSliceIDByindex(unsigned index) const;
    int GetTempTrackSliceIDByFront() const;
    int GetTempTrackSliceIDByEnd() const;
    void DeleteTempTrackSliceByFront();
    void ClearTempTrack();
    void SetShowTempTrack(bool show);

    bool Find(CDispEnv& view, const MAP_POINT& pt, FindResult& result);
    int Find(CDispEnv& view, const MAP_POINT& pt, QList<FindResult>& results, int max);

    // Fills a line-like engine object with the stored vertices of a recorded object: objects of
    // 80 or more positions are read 20 rows at a time and thinned page by page.
    int AddDataToMapStepByPaging(CPProject* project, CUserData* object, DataType kind, unsigned id);

    // Engine conversions shared with the activity layer and the view.
    static uint16_t ToRgb565(uint32_t bgr);
    static MAP_POINT ToMapPoint(double lon, double lat);

protected:
    static int lineTypeToMapLineStyle(int type);
    static void SetObjectName(CUserData* object, const QString& name);
    static void SetLineStyle(CUserLine* object, uint16_t width, uint16_t type, uint32_t colour);
    static CPProject* CurrentProject();

    CUserLayer* m_layer;

private:
    int AddThinnedTrack(CPGpsTrack* track, unsigned id, DataType kind);
    // Position, icon, id and name of a point object from the point.
    static void SetPoint(CUserPt* object, const CPGpsPoint& point, unsigned id);

    QString m_name;
    bool m_selectable = true;
    CMapMgr* m_mapMgr;
    CUserMap* m_userMap;
    std::vector<uint32_t> m_slices;

    static CurrentProjectFun m_pCurrentProjectFun;
};
