#pragma once

#include "framework/mapview/CPMapUserDataMgr.h"
#include "gnss/CPGpsInfo.h"
#include "kelvane_export.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QObject>
#include <QString>
#include <QVector>

class CPDocument;
class CPGisRecorder;
class CPGpsPoint;
class CPGpsPolygon;
class CPGpsTrack;
class CPLineRecorder;
class CPMapActivityLayer;
class CPPointRecorder;
class CPPolygonRecorder;
class CPProject;
class CPProjectMgr;
class CPTrackRecorder;

// The one record controller: the current project and its library, the recorders (made on
// first request), the map's user data layers with the activity layer that shows the object
// being collected, and the navigation line. Turns the recorders' signals into layer changes.
// GUI thread only.
class KELVANE_EXPORT CPGisRecordCtrl : public QObject
{
    Q_OBJECT

public:
    // Object ids in the activity layer (per kind) and of the navigation line.
    static constexpr unsigned kActivityPointId = 10101;
    static constexpr unsigned kActivityLineId = 10102;
    static constexpr unsigned kActivityPolygonId = 10103;
    static constexpr unsigned kNaviLineId = 10008;
    static constexpr int kActivityLayerKey = 10;

    explicit CPGisRecordCtrl(QObject* parent);
    ~CPGisRecordCtrl() override;

    // Project handling.
    bool Init();
    CPProject* GetCurrentProject();
    bool SetCurrentProject(const QString& name);
    CPProject* CreateProject(QString name, QString remark, QVector<FeatureLibList> libs,
                             bool onCard);
    bool DelProject(int index);
    bool UpdateCurProName(const QString& name);
    int GetCurLibID();
    void SetCurLibID(int libId);
    void UpdateDefaultLibByLanguage(int language);
    void OnCurProjectCurLibChanged();
    void UpdataFeatureTypeList();

    // Accessors.
    CPPointRecorder* GetPointRecorder();
    CPLineRecorder* GetLineRecorder();
    CPPolygonRecorder* GetPolygonRecorder();
    CPTrackRecorder* GetTrackRecorder();
    // Whether the point, area or line recorder (asked in that order, each made on request)
    // is collecting.
    bool RecordersStarted();
    // Whether the point, line or area recorder holds a feature not yet saved: collecting,
    // paused, or taken up again from the project.
    bool RecordersHoldFeature();
    // The point, line and area in progress end unsaved (their library is gone): the recorders
    // start afresh and the map drops what it drew of them.
    void EndCollections();
    int GetDefIconID() const { return m_defIconId; }
    CPMapUserDataMgr* GetMapUserDatMgr() { return &m_userDataMgr; }
    CPMapActivityLayer* GetActivityLayer() const { return m_activityLayer; }
    CPProjectMgr* GetProjectManager() const { return m_projectMgr; }
    const CPGpsLine& GetNaviLine() const { return m_naviLine; }
    // Library 1's first feature type of the kind in the current project, or the kind number.
    int GetDefaultPointFeatureID();
    int GetDefaultLineFeatureID();
    int GetDefaultRegionFeatureID();

    // Map display.
    void ShowPointInMap(CPGpsPoint& point);
    void ShowLineInMap(CPGpsLine& line);
    void ShowPolygonInMap(CPGpsPolygon& polygon);
    void ShowTrackInMap(CPGpsTrack& track);
    bool DeleteGisdataInMap(int dataId, int featureTypeId);
    void ShowCurProjectDataInMap();
    void UpdateMapLayersWithCurPro();

signals:
    void MapNeedUpdate();

public slots:
    void OnRecorderStart(int kind);
    void OnRecorderStop(int kind);
    void OnRecorderSave(int kind);
    void OnRecorderUpdate(int kind);
    void OnRecorderStyleUpdate(int kind);
    void OnRecorderDeleted(int kind);
    void OnNavLineUpdate(CPGpsInfo gpsInfo);

protected:
    bool GetAnExistProject();
    void UpdateMapLayers();

private:
    void ConnectRecorder(CPGisRecorder* recorder);
    CPMapUserLayer* LayerOfFeatureType(int featureTypeId);
    int DefaultFeatureId(int kind);
    void ForgetDefaultFeatureIds();
    void SetRectToPoint(double lat, double lon);
    void AppendVertexToActivity(unsigned id, const PositionInfo& vertex);

    // The line, area and track recorders' parts (CPGisRecordCtrlKinds.cpp): made, deleted,
    // told of project and library changes, reset, and asked for the object being collected.
    // Null objects and no-ops while those recorders do not exist.
    CPGisRecorder* NewLineRecorder();
    CPGisRecorder* NewPolygonRecorder();
    CPTrackRecorder* NewTrackRecorder();
    void StartTrackRecorder();
    void DeleteKindRecorders();
    // Before the current project is released: the pending vertices of their kept rows go to it.
    void WriteKindRecordersPending();
    void KindRecordersProjectChanged();
    void KindRecordersFeatureTypesChanged();
    void KindRecordersRetitleFeatureTypes();
    // After the current project was deleted: point them at the new one, then reset.
    void ResetKindRecorders();
    CPGpsLine* CollectingLine() const;
    CPGpsPolygon* CollectingPolygon() const;

    CPMapUserDataMgr m_userDataMgr;
    CPMapActivityLayer* m_activityLayer = nullptr;
    CPDocument* m_doc = nullptr;
    CPGpsLine m_naviLine;
    CPProjectMgr* m_projectMgr = nullptr;
    CPProject* m_currentProject = nullptr;
    CPPointRecorder* m_pointRecorder = nullptr;
    CPGisRecorder* m_lineRecorder = nullptr;
    CPGisRecorder* m_polygonRecorder = nullptr;
    CPTrackRecorder* m_trackRecorder = nullptr;
    int m_defIconId = 103;
    // Default feature type ids by kind (1..3), valid for the project and library they were
    // computed from; 0 means not computed.
    int m_defaultFeatureIds[4] = {0, 0, 0, 0};
    QString m_defaultIdsProject;
};
