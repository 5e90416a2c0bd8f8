/*
 * Keeps the current project, the recorders and the map layers in step. Signals from the recorders
 * arrive in slots that draw the object being collected on an activity layer; a save moves it to
 * the layer of its feature type. A change of project first writes out what the recorders hold,
 * then opens the new project, informs the recorders and rebuilds the layers before the stored data
 * is shown. The cached default feature ids belong to one project and are forgotten when the
 * project, its library or its types change.
 */
#include "framework/mapview/record/CPGisRecordCtrl.h"

#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/NaviState.h"
#include "framework/mapview/CPMapActivityLayer.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "mapengine/ActivityLine.h"
#include "mapengine/DispEnv.h"
#include "mapengine/Gcj02.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPGpsTrack.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/KZX2_Global.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QtDebug>

#include <cmath>
#include <new>

namespace {

// Handed to CPMapUserLayer as a plain function, so it finds the controller through g_MainFrm.
// GetCurrentProject may create a project, so asking here is not a pure query.
CPProject* controllerProject()
{
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    CPGisRecordCtrl* ctrl = doc ? doc->GetRecordCtrl() : nullptr;
    return ctrl ? ctrl->GetCurrentProject() : nullptr;
}

// The current project's name into app.ini, saved at once: a kill after a rename still finds it.
void saveCurProName(CPDocument* doc, const QString& name)
{
    if (!doc)
        return;
    doc->GetSettings().SetCurProName(name);
    doc->SaveConfig();
}

// The project whose folder bears the saved current name while its row still holds the name it
// had: a rename by the user was killed after app.ini and before the row. It takes the name.
CPProject* projectRenamedInto(CPProjectMgr& manager, const QString& name)
{
    // An empty name would match a project whose directory path is empty, since its last component
    // is empty as well.
    if (name.isEmpty())
        return nullptr;
    for (CPProject* project : manager.GetList()) {
        if (QFileInfo(project->GetDirPath()).fileName() != name)
            continue;
        // The project is returned even when it can't be loaded; it then keeps its old name, and
        // the caller's own Load decides whether it is usable.
        if (project->Load()) {
            qInfo().noquote() << "project" << project->GetName() << "takes the name" << name
                              << "of its folder, to which it was being renamed";
            // The name is set before UpdateProjectInfo so that the row is written with the new
            // one. Release then ends this temporary opening.
            project->SetName(name);
            project->UpdateProjectInfo();
            project->Release();
        }
        return project;
    }
    return nullptr;
}

// Degrees to map units (2^23 per degree), truncated toward zero, after the display offset.
MAP_POINT toMapPoint(double lat, double lon)
{
    // The conversion overwrites the local copies of the arguments, so the caller's coordinates
    // stay unshifted.
    if (CDispEnv::UsedOffset == 1)
        ConvertWgs84ToGcj02(&lat, &lon, &lat, &lon);
    // 1.5 degrees gives 12582912. The largest longitude, 180 degrees, gives 1509949440 and still
    // fits into 32 bits.
    return MAP_POINT{static_cast<int32_t>(std::trunc(lon * 8388608.0)),
                     static_cast<int32_t>(std::trunc(lat * 8388608.0))};
}

} // namespace

// The document pointer is fetched once, here, so a controller built before the main frame has its
// document works without one for good. The navigation line gets its fixed id and style now; its
// positions come later from OnNavLineUpdate.
CPGisRecordCtrl::CPGisRecordCtrl(QObject* parent)
    : QObject(parent), m_userDataMgr(nullptr), m_doc(g_MainFrm ? g_MainFrm->GetDoc() : nullptr)
{
    m_activityLayer = m_userDataMgr.GetActivityLayer(kActivityLayerKey);
    m_naviLine.m_id = kNaviLineId;
    m_naviLine.m_name = tr("Navi direct way");
    m_naviLine.m_color = 192;
    m_naviLine.m_lineWidth = 3;
    CPMapUserLayer::SetCurrentProjectCallFun(controllerProject);
}

// The recorders are deleted while the project manager is still held, and the project pointer is
// only dropped, not deleted.
CPGisRecordCtrl::~CPGisRecordCtrl()
{
    delete m_pointRecorder;
    m_pointRecorder = nullptr;
    DeleteKindRecorders();
    m_currentProject = nullptr;
    // The manager is released only if Init or CreateProject obtained it.
    if (m_projectMgr)
        CPProjectMgr::Release();
    m_projectMgr = nullptr;
    KZX2_Global::ClearPosLst(m_naviLine.m_posList);
    // The layer manager is a member and is destroyed after this body, so the callback is withdrawn
    // before its layers go.
    CPMapUserLayer::SetCurrentProjectCallFun(nullptr);
}

// False means that no project could be opened. None is created here; GetCurrentProject does that
// when one is first asked for.
bool CPGisRecordCtrl::Init()
{
    m_projectMgr = CPProjectMgr::Instance();
    if (m_doc) {
        const CPAppSettings& settings = m_doc->GetSettings();
        // The callback captures the document rather than this controller, so it stays independent
        // of the controller's lifetime.
        m_projectMgr->Init(platform::resolvePath(settings.GetPrjDbSdPath()),
                           platform::resolvePath(settings.GetPrjDbNdPath()),
                           // The current project stays current under the name the start
                           // gives it; app.ini has it before the project's row does.
                           [doc = m_doc](const QString& oldName, const QString& newName) {
                               if (doc->GetSettings().GetCurProName() == oldName)
                                   saveCurProName(doc, newName);
                           });
    }
    if (!GetAnExistProject())
        return false;
    m_currentProject->SetCurLibID(m_currentProject->GetCurLibID(), false);
    UpdateMapLayersWithCurPro();
    ShowCurProjectDataInMap();
    return true;
}

// Looks for the project by its saved name, then by a folder of that name, and last takes the first
// in the list. A false result doesn't imply a null m_currentProject: a project that was found but
// failed to load stays set.
bool CPGisRecordCtrl::GetAnExistProject()
{
    if (!m_projectMgr)
        return false;
    ForgetDefaultFeatureIds();
    const QString wanted = m_doc ? m_doc->GetSettings().GetCurProName() : QString();
    CPProject* project = m_projectMgr->GetSinglePro(wanted);
    if (!project)
        project = projectRenamedInto(*m_projectMgr, wanted);
    if (!project && m_projectMgr->GetProjectCount() > 0)
        project = m_projectMgr->GetSinglePro(0);
    m_currentProject = project;
    if (!project)
        return false;
    return project->Load() && project->GetProjectInfo();
}

// Creates a default project on first need. CreateProject sets m_currentProject through
// SetCurrentProject, so the result is still null if creation fails.
CPProject* CPGisRecordCtrl::GetCurrentProject()
{
    if (!m_currentProject)
        CreateProject(QStringLiteral("Default Project"), QString(), {}, false);
    return m_currentProject;
}

// Asking for the project that is already current succeeds without reloading it. After a failure
// the previous project is already released, and m_currentProject is null or the project that would
// not load.
bool CPGisRecordCtrl::SetCurrentProject(const QString& name)
{
    if (m_currentProject) {
        if (m_currentProject->GetName() == name)
            return true;
        // What the recorders hold unwritten belongs to the project being left.
        if (m_pointRecorder)
            m_pointRecorder->WriteMeanOfKeptRow();
        WriteKindRecordersPending();
        // Release comes after the pending writes because they still need the old project open.
        m_currentProject->Release();
    }
    ForgetDefaultFeatureIds();
    m_currentProject = m_projectMgr ? m_projectMgr->GetSinglePro(name) : nullptr;
    if (!m_currentProject || !m_currentProject->Load())
        return false;
    m_currentProject->GetProjectInfo();
    m_currentProject->SetCurLibID(m_currentProject->GetCurLibID(), false);
    // The getter creates the point recorder if there is none yet, so it exists before it is told
    // of the project.
    GetPointRecorder()->OnCurPrjChaged();
    GetLineRecorder();
    GetPolygonRecorder();
    KindRecordersProjectChanged();
    // The name is saved only after a successful load, so a failed switch leaves the earlier name
    // in the settings.
    saveCurProName(m_doc, name);
    // The layers are rebuilt before the data is shown; in the reverse order the clearing would
    // wipe what had just been drawn.
    UpdateMapLayersWithCurPro();
    ShowCurProjectDataInMap();
    return true;
}

// Returns the current project, not necessarily a new one: if creation fails, the caller gets the
// project that was current before, or null.
CPProject* CPGisRecordCtrl::CreateProject(QString name, QString remark,
                                          QVector<FeatureLibList> libs, bool onCard)
{
    if (!m_projectMgr)
        m_projectMgr = CPProjectMgr::Instance();
    CPProject* created = m_projectMgr->CreateProject(name, remark, onCard);
    if (created) {
        // The libraries are imported before the switch because the layer rebuild in
        // SetCurrentProject reads the project's feature types.
        created->ImportLib(libs);
        SetCurrentProject(created->GetName());
    }
    return m_currentProject;
}

bool CPGisRecordCtrl::DelProject(int index)
{
    CPProject* project = m_projectMgr ? m_projectMgr->GetSinglePro(index) : nullptr;
    if (!project)
        return false;
    // Deleting a project that isn't current leaves the recorders, the cached ids and the map
    // alone.
    if (project != m_currentProject)
        return m_projectMgr->DelProject(index);
    if (m_pointRecorder)
        m_pointRecorder->SetProject(nullptr); // never left holding the deleted project
    const bool deleted = m_projectMgr->DelProject(index);
    m_currentProject = nullptr;
    ForgetDefaultFeatureIds();
    if (!deleted)
        return false;
    // GetAnExistProject picks a remaining project. Only if it leaves none set does
    // GetCurrentProject create the default one, so deleting the last project still ends with a
    // current project where creation works.
    if (!GetAnExistProject() && !GetCurrentProject())
        return deleted;
    // The recorders held the deleted project: they go on with the new current one.
    if (m_pointRecorder) {
        m_pointRecorder->SetProject(m_currentProject);
        m_pointRecorder->ResetStatus(true);
    }
    ResetKindRecorders();
    // The rebuild loads each stored object. The override cursor is a stack in Qt, so this call
    // needs the matching restore below, and no return may come between them.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_currentProject) {
        UpdateMapLayersWithCurPro();
        ShowCurProjectDataInMap();
    }
    QGuiApplication::restoreOverrideCursor();
    return deleted;
}

bool CPGisRecordCtrl::UpdateCurProName(const QString& name)
{
    if (!m_currentProject || m_currentProject->GetName() == name)
        return false;
    // A name borne by another project is refused before the folder, the settings or the row is
    // touched.
    if (m_projectMgr && m_projectMgr->GetSinglePro(name))
        return false;
    // Folder and file, then app.ini, then the row: a start after a kill between them finds the
    // project by the old name in its row, or by its folder under the saved name.
    const bool renamed = m_currentProject->ReNameProject(name, false);
    if (renamed)
        saveCurProName(m_doc, name);
    // Renamed or not, the current project stays open.
    const QSqlDatabase* db = m_currentProject->GetDabaBase();
    // Load runs only when the database handle is missing or closed, and it does so after a failed
    // rename too.
    const bool open = (db && db->isOpen()) || m_currentProject->Load();
    // The cache is keyed by the database path, which a rename changes.
    ForgetDefaultFeatureIds();
    // The conditions are tested from left to right, so the row is written only after a successful
    // rename and with the database open.
    return renamed && open && m_currentProject->UpdateProjectInfo();
}

// Without a project the answer is -1; unlike GetCurrentProject, this query creates none.
int CPGisRecordCtrl::GetCurLibID()
{
    return m_currentProject ? m_currentProject->GetCurLibID() : -1;
}

// Choosing the library already in use changes nothing and writes nothing. Otherwise the choice is
// stored first, then the recorders reread their types and the layers follow.
void CPGisRecordCtrl::SetCurLibID(int libId)
{
    if (!m_currentProject || m_currentProject->GetCurLibID() == libId)
        return;
    m_currentProject->SetCurLibID(libId, false);
    m_currentProject->UpdateProjectInfo();
    ForgetDefaultFeatureIds();
    if (m_pointRecorder)
        m_pointRecorder->UpdataFeatureTypeList();
    KindRecordersFeatureTypesChanged();
    // This update keeps existing layers together with their objects, where
    // UpdateMapLayersWithCurPro would empty them and require the data to be shown again.
    UpdateMapLayers();
}

void CPGisRecordCtrl::UpdateDefaultLibByLanguage(int language)
{
    if (m_currentProject) {
        m_currentProject->GetLibMgr().UpdateDefaultLibByLanguage(language);
        // Library 1 is the default library, as DefaultFeatureId also assumes. A project that uses
        // another library keeps its choice untouched.
        if (m_currentProject->GetCurLibID() == 1)
            m_currentProject->SetCurLibID(1, true);
    }
    ForgetDefaultFeatureIds();
    // The default types were renamed, not replaced: what the recorders collect stays as it is.
    if (m_pointRecorder)
        m_pointRecorder->RetitleFeatureTypes();
    KindRecordersRetitleFeatureTypes();
    UpdateMapLayers();
}

// Takes the full route, clearing the layers and loading the project's objects again, while
// SetCurLibID only adjusts the layers in place.
void CPGisRecordCtrl::OnCurProjectCurLibChanged()
{
    if (!m_currentProject)
        return;
    ForgetDefaultFeatureIds();
    UpdateMapLayersWithCurPro();
    ShowCurProjectDataInMap();
}

// For changed types within the same library: cached ids go first, then the recorders reread the
// list, and last the layers are renamed, removed or added.
void CPGisRecordCtrl::UpdataFeatureTypeList()
{
    ForgetDefaultFeatureIds();
    if (m_pointRecorder)
        m_pointRecorder->UpdataFeatureTypeList();
    KindRecordersFeatureTypesChanged();
    UpdateMapLayers();
}

// Creates the recorder on first use and owns it until the destructor. It is connected after
// InitRecorder, so signals emitted during that call don't reach the slots here.
CPPointRecorder* CPGisRecordCtrl::GetPointRecorder()
{
    if (!m_pointRecorder) {
        m_pointRecorder = new CPPointRecorder(m_doc ? m_doc->GetGpsMain() : nullptr);
        m_pointRecorder->InitRecorder();
        ConnectRecorder(m_pointRecorder);
    }
    return m_pointRecorder;
}

// Recorders of different kinds share these slots, which tell them apart by the kind argument.
// Connect each recorder once: Qt keeps duplicate connections, and a second call would make each
// slot run twice per signal.
void CPGisRecordCtrl::ConnectRecorder(CPGisRecorder* recorder)
{
    if (!recorder)
        return;
    connect(recorder, &CPGisRecorder::HasStart, this, &CPGisRecordCtrl::OnRecorderStart);
    connect(recorder, &CPGisRecorder::HasStop, this, &CPGisRecordCtrl::OnRecorderStop);
    connect(recorder, &CPGisRecorder::HasSave, this, &CPGisRecordCtrl::OnRecorderSave);
    connect(recorder, &CPGisRecorder::DataUpdated, this, &CPGisRecordCtrl::OnRecorderUpdate);
    connect(recorder, &CPGisRecorder::StyleHasUpdate, this,
            &CPGisRecordCtrl::OnRecorderStyleUpdate);
    connect(recorder, &CPGisRecorder::DataDeleted, this, &CPGisRecordCtrl::OnRecorderDeleted);
}

CPTrackRecorder* CPGisRecordCtrl::GetTrackRecorder()
{
    if (!m_trackRecorder) {
        // The member is set before recording starts, so a nested call to this getter would find
        // the recorder instead of making a second one.
        m_trackRecorder = NewTrackRecorder();
        if (m_doc && m_doc->GetSettings().GetIfTrackRecord())
            StartTrackRecorder();
        // The navigation line is tied to the GPS signal here, on the first request for the track
        // recorder. The unique connection keeps a fix from being handled twice.
        if (m_doc)
            connect(m_doc->GetGpsMain(), &CGPSMan::GPSUpdated, this,
                    &CPGisRecordCtrl::OnNavLineUpdate, Qt::UniqueConnection);
    }
    return m_trackRecorder;
}

void CPGisRecordCtrl::ForgetDefaultFeatureIds()
{
    // Zero marks an id that hasn't been looked up yet; DefaultFeatureId fills it on demand.
    for (int& id : m_defaultFeatureIds)
        id = 0;
    m_defaultIdsProject.clear();
}

// Finds the first feature type of the given kind in library 1 and remembers it per kind. The kind
// indexes the cache unchecked, so callers pass only the recorder's point, line or polygon
// constant.
int CPGisRecordCtrl::DefaultFeatureId(int kind)
{
    // The project is fetched before its path is compared, since this call may create one and
    // thereby clear the cache.
    CPProject* project = GetCurrentProject();
    const QString owner = project ? project->GetDbFullPath() : QString();
    // Comparing paths also catches a change of project that didn't go through
    // ForgetDefaultFeatureIds.
    if (owner != m_defaultIdsProject) {
        ForgetDefaultFeatureIds();
        m_defaultIdsProject = owner;
    }
    int& cached = m_defaultFeatureIds[kind];
    if (cached == 0) {
        const QVector<int> ids =
            project ? project->GetLibMgr().GetFeaturesIdFromLibId(1, kind) : QVector<int>();
        // With no type of that kind in the library, the kind's own number serves as the id:
        // kPolygon yields kPolygon. It is cached like a real id until the next reset.
        cached = ids.isEmpty() ? kind : ids.first();
    }
    return cached;
}

int CPGisRecordCtrl::GetDefaultPointFeatureID()
{
    return DefaultFeatureId(CPGisRecorder::kPoint);
}

int CPGisRecordCtrl::GetDefaultLineFeatureID()
{
    return DefaultFeatureId(CPGisRecorder::kLine);
}

int CPGisRecordCtrl::GetDefaultRegionFeatureID()
{
    return DefaultFeatureId(CPGisRecorder::kPolygon);
}

// Finds the layer of a feature type or creates and names it. Null comes back when the project
// doesn't know the type or the layer can't be added, so callers must test the result.
CPMapUserLayer* CPGisRecordCtrl::LayerOfFeatureType(int featureTypeId)
{
    if (CPMapUserLayer* layer = m_userDataMgr.GetLayerFromID(featureTypeId))
        return layer;
    QString name;
    if (!m_currentProject || !m_currentProject->GetLibMgr().GetFeatureNameById(featureTypeId, name))
        return nullptr;
    CPMapUserLayer* layer = m_userDataMgr.AddLayer(featureTypeId);
    if (layer)
        layer->SetName(name);
    return layer;
}

void CPGisRecordCtrl::SetRectToPoint(double lat, double lon)
{
    if (!g_MainFrm)
        return;
    if (CDispEnv::UsedOffset == 1)
        ConvertWgs84ToGcj02(&lat, &lon, &lat, &lon);
    CPSwitchViewMsg& message = g_MainFrm->GetSwitchViewMsg();
    message.SetType(CPSwitchViewMsg::MapRect);
    // The rectangle has no extent: both latitudes and both longitudes are equal. The message is
    // shared, so when several points are shown in a row, the last one's rectangle remains.
    message.m_rect = MyRect(lat, lat, lon, lon);
}

// An object already on the layer is updated under its id instead of added, so showing a point
// twice doesn't duplicate it.
void CPGisRecordCtrl::ShowPointInMap(CPGpsPoint& point)
{
    CPMapUserLayer* layer = LayerOfFeatureType(point.m_featureTypeId);
    if (!layer)
        return;
    if (layer->DataExist(point.m_id))
        layer->UpdatePoint(&point, point.m_id);
    else
        layer->AddPoint(&point, point.m_id);
    SetRectToPoint(point.m_pos.dLat, point.m_pos.dLon);
    emit MapNeedUpdate();
}

void CPGisRecordCtrl::ShowLineInMap(CPGpsLine& line)
{
    CPMapUserLayer* layer = LayerOfFeatureType(line.m_featureTypeId);
    if (!layer)
        return;
    if (layer->DataExist(line.m_id))
        layer->UpdateLineStyles(&line, line.m_id);
    else
        layer->AddLine(&line, line.m_id, false);
    // Only the message type is set here; unlike ShowPointInMap and ShowTrackInMap, this method
    // computes no rectangle.
    if (g_MainFrm)
        g_MainFrm->GetSwitchViewMsg().SetType(CPSwitchViewMsg::MapRect);
    emit MapNeedUpdate();
}

// Follows ShowLineInMap: a known polygon has just its style renewed, a new one is added whole.
void CPGisRecordCtrl::ShowPolygonInMap(CPGpsPolygon& polygon)
{
    CPMapUserLayer* layer = LayerOfFeatureType(polygon.m_featureTypeId);
    if (!layer)
        return;
    if (layer->DataExist(polygon.m_id))
        layer->UpdatePolygonStyles(&polygon, polygon.m_id);
    else
        layer->AddPolygon(&polygon, polygon.m_id);
    if (g_MainFrm)
        g_MainFrm->GetSwitchViewMsg().SetType(CPSwitchViewMsg::MapRect);
    emit MapNeedUpdate();
}

void CPGisRecordCtrl::ShowTrackInMap(CPGpsTrack& track)
{
    // Tracks have no feature type, so they share one default layer and skip the lookup by type.
    CPMapUserLayer* layer = m_userDataMgr.GetDefaultTrackLayer();
    if (layer->DataExist(track.m_id))
        layer->UpdateTrackStyles(&track, track.m_id);
    else
        layer->AddTrack(&track, track.m_id);
    if (g_MainFrm) {
        CPSwitchViewMsg& message = g_MainFrm->GetSwitchViewMsg();
        message.SetType(CPSwitchViewMsg::MapRect);
        // The view rectangle is computed from the track's own positions, so they must be loaded
        // before the call.
        KZX2_Global::CalBorderRect(track.m_posList, message.m_rect);
    }
    emit MapNeedUpdate();
}

bool CPGisRecordCtrl::DeleteGisdataInMap(int dataId, int featureTypeId)
{
    // This lookup doesn't create a layer, unlike LayerOfFeatureType: a missing layer simply means
    // there is nothing to delete, and no redraw is requested.
    CPMapUserLayer* layer = m_userDataMgr.GetLayerFromID(featureTypeId);
    if (!layer || !layer->DataExist(dataId))
        return false;
    layer->RemoveObject(dataId);
    emit MapNeedUpdate();
    return true;
}

void CPGisRecordCtrl::ShowCurProjectDataInMap()
{
    // A project with an id below 1 is treated like no project at all.
    if (!m_currentProject || m_currentProject->GetID() < 1)
        return;
    QList<GisDataBaseInfo> entries;
    m_currentProject->GetNameList(READ_FLAG(0), entries);
    for (const GisDataBaseInfo& entry : entries) {
        switch (entry.type) {
        case CPGisRecorder::kPoint: {
            // The object is a local that ends with its case, so the layer must take what it needs
            // during the call and not keep the address. The same holds for lines and polygons
            // below.
            CPGpsPoint point;
            if (m_currentProject->GetPoint(point, entry.id, true))
                ShowPointInMap(point);
            else
                qDebug() << "Load GIS Point failed: " << entry.id;
            break;
        }
        case CPGisRecorder::kLine: {
            CPGpsLine line;
            if (m_currentProject->GetLine(line, entry.id, false))
                ShowLineInMap(line);
            else
                qDebug() << "Load GIS Line failed: " << entry.id;
            break;
        }
        case CPGisRecorder::kPolygon: {
            CPGpsPolygon polygon;
            if (m_currentProject->GetPolygon(polygon, entry.id, false))
                ShowPolygonInMap(polygon);
            else
                qDebug() << "Load GIS Polygon failed: " << entry.id;
            break;
        }
        // Entries of other types are passed over, and an object that fails to load is only logged,
        // so one bad entry doesn't stop the rest.
        default:
            break;
        }
    }
}

// Empties the layers before looking at the project, so without a current project the map is left
// bare. The objects must then be shown anew, and an object still being collected loses its drawing
// too.
void CPGisRecordCtrl::UpdateMapLayersWithCurPro()
{
    m_userDataMgr.ClearLayers(false);
    m_activityLayer->Clear();
    if (!m_currentProject)
        return;
    cpFeatureLibMgr& libMgr = m_currentProject->GetLibMgr();
    for (int id : libMgr.getFeaturesIdFromLibId(m_currentProject->GetCurLibID(), nullptr)) {
        QString name;
        if (!libMgr.GetFeatureNameById(id, name))
            continue;
        if (CPMapUserLayer* layer = m_userDataMgr.AddLayer(id))
            layer->SetName(name);
    }
}

// Adjusts the layers in two passes without reloading objects: the first drops layers whose type is
// gone and renames the others, the second adds layers for types of the current library that have
// none.
void CPGisRecordCtrl::UpdateMapLayers()
{
    if (!m_currentProject)
        return;
    cpFeatureLibMgr& libMgr = m_currentProject->GetLibMgr();
    CPMapUserLayer* trackLayer = m_userDataMgr.GetDefaultTrackLayer();
    for (int index = 0; index < m_userDataMgr.GetLayerCount();) {
        CPMapUserLayer* layer = m_userDataMgr.GetLayerFromIndex(index);
        // The track layer belongs to no feature type, so the name lookup below would wrongly
        // remove it.
        if (layer == trackLayer) {
            ++index;
            continue;
        }
        const int id = layer->GetUserLayer() ? layer->GetUserLayer()->GetID() : 0;
        QString name;
        // The lookup goes by id alone, not by the current library, so layers for types the project
        // still knows under another library survive.
        if (!libMgr.GetFeatureNameById(id, name)) {
            // The index stays put after a removal because the next layer moves into its place:
            // with types 5, 6 and 7 and 6 gone, 7 is examined next at index 1.
            m_userDataMgr.RemoveLayerFromID(id);
            continue;
        }
        layer->SetName(name);
        ++index;
    }
    for (int id : libMgr.getFeaturesIdFromLibId(m_currentProject->GetCurLibID(), nullptr)) {
        if (m_userDataMgr.GetLayerFromID(id))
            continue;
        QString name;
        if (!libMgr.GetFeatureNameById(id, name))
            continue;
        if (CPMapUserLayer* layer = m_userDataMgr.AddLayer(id))
            layer->SetName(name);
    }
}

// Serves lines and polygons alike, according to the id; if no such object is on the activity
// layer, the vertex is dropped.
void CPGisRecordCtrl::AppendVertexToActivity(unsigned id, const PositionInfo& vertex)
{
    if (CActivityLine* object = m_activityLayer->GetActivityLine(id))
        object->AddPt(toMapPoint(vertex.dLat, vertex.dLon));
}

void CPGisRecordCtrl::OnRecorderStart(int kind)
{
    switch (kind) {
    case CPGisRecorder::kPoint:
        // An object still on the layer is kept, so starting again after a stop goes on with the
        // same drawing.
        if (!m_activityLayer->DataExist(kActivityPointId))
            m_activityLayer->AddPoint(&GetPointRecorder()->GetPoint(), kActivityPointId);
        break;
    case CPGisRecorder::kLine:
        if (!m_activityLayer->GetActivityLine(kActivityLineId) && CollectingLine())
            m_activityLayer->AddActivityLine(CollectingLine(), kActivityLineId);
        break;
    case CPGisRecorder::kPolygon:
        if (!m_activityLayer->GetActivityPolygon(kActivityPolygonId) && CollectingPolygon())
            m_activityLayer->AddActivityPolygon(CollectingPolygon(), kActivityPolygonId);
        break;
    default:
        return;
    }
    // The receiver's power is requested at each start and given up in OnRecorderStop or
    // OnRecorderSave once no recorder is active.
    if (m_doc)
        m_doc->GetPowerManager()->NeedPower(m_doc->GetSettings().GetComName());
    emit MapNeedUpdate();
}

void CPGisRecordCtrl::OnRecorderUpdate(int kind)
{
    switch (kind) {
    case CPGisRecorder::kPoint:
        m_activityLayer->UpdatePoint(&GetPointRecorder()->GetPoint(), kActivityPointId);
        break;
    case CPGisRecorder::kLine: {
        const CPGpsLine* line = CollectingLine();
        // With a count below 1 the line has no last vertex yet, so there is nothing to append.
        if (!line || !m_activityLayer->GetActivityLine(kActivityLineId) || line->m_count < 1)
            return;
        // Only the newest vertex is passed on, so the recorder has to signal once for each vertex;
        // two vertices per signal would leave the first out of the drawing.
        AppendVertexToActivity(kActivityLineId, line->m_last);
        break;
    }
    case CPGisRecorder::kPolygon: {
        const CPGpsPolygon* area = CollectingPolygon();
        if (!area || !m_activityLayer->GetActivityPolygon(kActivityPolygonId))
            return;
        AppendVertexToActivity(kActivityPolygonId, area->m_last);
        break;
    }
    default:
        return;
    }
    // The early returns above skip the sound, so a line or area update that drew nothing stays
    // silent.
    CPSound::PlayCollectionSound();
    emit MapNeedUpdate();
}

// Renews only the look of the object being collected; its vertices stay as they are and no sound
// is played.
void CPGisRecordCtrl::OnRecorderStyleUpdate(int kind)
{
    switch (kind) {
    case CPGisRecorder::kPoint:
        m_activityLayer->UpdatePoint(&GetPointRecorder()->GetPoint(), kActivityPointId);
        break;
    case CPGisRecorder::kLine:
        if (CollectingLine())
            m_activityLayer->UpdateLineStyles(CollectingLine(), kActivityLineId);
        break;
    case CPGisRecorder::kPolygon:
        if (CollectingPolygon())
            m_activityLayer->UpdatePolygonStyles(CollectingPolygon(), kActivityPolygonId);
        break;
    default:
        return;
    }
    emit MapNeedUpdate();
}

void CPGisRecordCtrl::OnRecorderStop(int kind)
{
    if (kind < CPGisRecorder::kPoint || kind > CPGisRecorder::kPolygon)
        return;
    // Stopping leaves the object on the activity layer; it is taken off only when it is saved or
    // deleted.
    if (kind == CPGisRecorder::kPoint)
        m_activityLayer->UpdatePoint(&GetPointRecorder()->GetPoint(), kActivityPointId);
    // The status is static, shared by the recorders, so stopping one doesn't cut the power while
    // another is collecting.
    if (CPGisRecorder::GetRecorderStatus() == ThreadBelongNone && m_doc)
        m_doc->GetPowerManager()->ClearNeedPower();
    emit MapNeedUpdate();
}

void CPGisRecordCtrl::OnRecorderSave(int kind)
{
    // Indexed by kind. The zero in front only fills the slot below kPoint, which the range check
    // keeps from being used.
    static const unsigned kActivityIds[] = {0, kActivityPointId, kActivityLineId,
                                            kActivityPolygonId};
    if (kind < CPGisRecorder::kPoint || kind > CPGisRecorder::kPolygon)
        return;
    // The temporary drawing goes before the saved object is added to its own layer, so the two
    // aren't shown together.
    m_activityLayer->RemoveObject(kActivityIds[kind]);
    switch (kind) {
    case CPGisRecorder::kPoint: {
        CPGpsPoint& point = GetPointRecorder()->GetPoint();
        if (CPMapUserLayer* layer = LayerOfFeatureType(point.m_featureTypeId))
            layer->AddPoint(&point, point.m_id);
        break;
    }
    case CPGisRecorder::kLine:
        if (CPGpsLine* line = CollectingLine()) {
            if (CPMapUserLayer* layer = LayerOfFeatureType(line->m_featureTypeId))
                layer->AddLine(line, line->m_id, false);
            // The positions are cleared only after the layer has received the line, and also when
            // no layer was found, so the next collection starts with an empty list.
            KZX2_Global::ClearPosLst(line->m_posList);
        }
        break;
    case CPGisRecorder::kPolygon:
        if (CPGpsPolygon* area = CollectingPolygon()) {
            if (CPMapUserLayer* layer = LayerOfFeatureType(area->m_featureTypeId))
                layer->AddPolygon(area, area->m_id);
            KZX2_Global::ClearPosLst(area->m_posList);
        }
        break;
    default:
        break;
    }
    if (CPGisRecorder::GetRecorderStatus() == ThreadBelongNone && m_doc)
        m_doc->GetPowerManager()->ClearNeedPower();
    emit MapNeedUpdate();
}

// Removes the temporary drawing only: nothing goes to a feature type's layer, and the collected
// positions are not touched here.
void CPGisRecordCtrl::OnRecorderDeleted(int kind)
{
    static const unsigned kActivityIds[] = {0, kActivityPointId, kActivityLineId,
                                            kActivityPolygonId};
    if (kind < CPGisRecorder::kPoint || kind > CPGisRecorder::kPolygon)
        return;
    m_activityLayer->RemoveObject(kActivityIds[kind]);
    emit MapNeedUpdate();
}

// Keeps a line of two positions, the target first and the current fix second. Fixes that arrive
// without active navigation or without valid data are ignored, so the last line drawn stays.
void CPGisRecordCtrl::OnNavLineUpdate(CPGpsInfo gpsInfo)
{
    NaviState* navi = NaviState::Inst();
    if (!navi || !navi->IsNavi() || !gpsInfo.IsValidGpsData())
        return;
    CPMapUserLayer* layer = m_userDataMgr.GetDefaultNaviLayer();
    if (!layer)
        return;
    const TARGRT_POS target = navi->GetNavPt();
    PosList& positions = m_naviLine.m_posList;
    // Allocates a position on first use and overwrites it afterwards. An append adds just one
    // entry, so the indices must be filled in order: index 1 on an empty list would land at 0 and
    // then be read past the end.
    const auto place = [&positions](std::size_t index, double lat, double lon) {
        if (positions.size() <= index) {
            PositionInfo* added = PositionInfo::AllocPosInfo();
            if (!added)
                return false;
            // The constructor is run explicitly on the allocated storage before its fields are
            // used.
            new (added) PositionInfo();
            positions.push_back(added);
        }
        positions[index]->dLat = lat;
        positions[index]->dLon = lon;
        return true;
    };
    // In the target y is the latitude and x the longitude. If either position can't be allocated,
    // the layer is not updated with an incomplete line.
    if (!place(0, target.y, target.x) || !place(1, gpsInfo.dLat, gpsInfo.dLon))
        return;
    layer->UpdateNaviLine(&m_naviLine, kNaviLineId);
}
