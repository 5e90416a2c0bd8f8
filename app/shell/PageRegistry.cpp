/*
 * Ties each page id to the function that makes its page, and lets code outside the pages reach
 * them by id. RegisterForms hands the table to the page manager of the main frame. What is
 * recording is asked through a replaceable query: ConnectRecordController installs one that reads
 * the document's recorders, CurrentRecording runs it, and OnNoEnoughSpace picks the page to stop
 * from its answer. Pages are called by method name through Qt's meta-object system, so renaming
 * such a method breaks the call at run time, not at compile time.
 */
#include "app/shell/PageRegistry.h"

#include "app/collect/AddAveragePt.h"
#include "app/collect/CPFrmPhotoShow.h"
#include "app/collect/CPFrmPropertyMenu.h"
#include "app/collect/CPGisCollection.h"
#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/collect/CPfrmLineIcon.h"
#include "app/collect/CPfrmPointIcon.h"
#include "app/collect/CPfrmPolygonIcon.h"
#include "app/collect/CPfrmProperty.h"
#include "app/collect/frmInputPoint.h"
#include "app/coords/CPfrmAdjustPtAnalyse.h"
#include "app/coords/CPfrmAdjustPtRlt.h"
#include "app/coords/CPfrmSetCoord.h"
#include "app/coords/CPfrmSetProj.h"
#include "app/coords/CPfrmSetSevenParam.h"
#include "app/coords/FormCalibration.h"
#include "app/coords/FormCalibrationInput.h"
#include "app/libedit/CPLibListFrm.h"
#include "app/libedit/createLibFrm.h"
#include "app/libedit/featurePropertyListFrm.h"
#include "app/libedit/libInfoFrm.h"
#include "app/libedit/modifyFeatureFrm.h"
#include "app/libedit/modifyFeaturePropertyFrm.h"
#include "app/libedit/modifyLibFrm.h"
#include "app/libedit/modifyMenuPropertyFrm.h"
#include "app/projects/CPCreateProFrm.h"
#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPDataListFrm.h"
#include "app/projects/CPLineDataFrm.h"
#include "app/projects/CPPointDataFrm.h"
#include "app/projects/CPPolygonDataFrm.h"
#include "app/projects/CPProjectListFrm.h"
#include "app/projects/CPSelectLibFrm.h"
#include "app/shell/CPFrmAbout.h"
#include "app/shell/CPFrmMapLayer.h"
#include "app/shell/CPMainPage.h"
#include "app/shell/CPMapPage.h"
#include "app/shell/CPPlaceholderPage.h"
#include "app/shell/CPSondrixTool.h"
#include "app/shell/CPfrmNaviSet.h"
#include "app/shell/CPfrmRecordSet.h"
#include "app/shell/CPfrmSet.h"
#include "app/shell/CPfrmSetGpsCom.h"
#include "app/shell/CPfrmSetView.h"
#include "app/shell/CPfrmTrackSet.h"
#include "app/shell/FrmSetCalib.h"
#include "app/tools/CPTrackDataFrm.h"
#include "app/tools/CPTrackListFrm.h"
#include "app/tools/CPfrmCompass.h"
#include "app/tools/CPfrmPlanetView.h"
#include "app/tools/CStaticRecordFrm.h"
#include "app/tools/FrmCompassCalibrate.h"
#include "app/tools/FrmCompassSpeed.h"
#include "app/tools/frmAltimeter.h"
#include "app/tools/frmAltimeterJz.h"
#include "app/tools/frmPtLayOut.h"
#include "app/tools/frmTrackRecorder.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CPPageMgr.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPGisRecorder.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPInputDialog.h"

#include <QCoreApplication>
#include <QtDebug>

#include <new>

namespace PageRegistry {

namespace {

// Each page class used in the table gets its own instance of this template, whose address fits the
// plain function pointer Factory. The class needs a constructor that can be called without
// arguments, and the page starts without a parent.
template <class Page>
CPFormBase* makePage()
{
    // When the memory for the page cannot be had, the result is null instead of an exception, so
    // whoever calls a factory must expect null. An exception thrown by the page's constructor
    // still passes through.
    return new (std::nothrow) Page();
}

// Titles are in the context "PageTitles" so that placeholders show them translated.

const Row kRows[] = {
    {100, QT_TRANSLATE_NOOP("PageTitles", "Map"), &makePage<CPMapPage>},
    {101, QT_TRANSLATE_NOOP("PageTitles", "Home"), &makePage<CPMainPage>},
    {102, QT_TRANSLATE_NOOP("PageTitles", "GIS Acquisition"), &makePage<CPGisCollection>},
    {500, QT_TRANSLATE_NOOP("PageTitles", "Static Record"), &makePage<CStaticRecordFrm>},
    {103, QT_TRANSLATE_NOOP("PageTitles", "Point Acquisition"), &makePage<CPPtRecorderFrm>},
    {106, QT_TRANSLATE_NOOP("PageTitles", "Point symbol selection"), &makePage<CPfrmPointIcon>},
    {107, QT_TRANSLATE_NOOP("PageTitles", "Line style selection"), &makePage<CPfrmLineIcon>},
    {108, QT_TRANSLATE_NOOP("PageTitles", "Area style selection"), &makePage<CPfrmPolygonIcon>},
    {109, QT_TRANSLATE_NOOP("PageTitles", "Insert Current Point"), &makePage<AddAveragePt>},
    {110, QT_TRANSLATE_NOOP("PageTitles", "Input Point"), &makePage<frmInputPoint>},
    {140, QT_TRANSLATE_NOOP("PageTitles", "Photo View"), &makePage<CPFrmPhotoShow>},
    {104, QT_TRANSLATE_NOOP("PageTitles", "Line Acquisition"), &makePage<CPLnRecorderFrm>},
    {105, QT_TRANSLATE_NOOP("PageTitles", "Area Acquisition"), &makePage<CPPgRecorderFrm>},
    {182, QT_TRANSLATE_NOOP("PageTitles", "GNSS Setting"), &makePage<CPfrmSetGpsCom>},
    {180, QT_TRANSLATE_NOOP("PageTitles", "Setting"), &makePage<CPfrmSet>},
    {183, QT_TRANSLATE_NOOP("PageTitles", "Calibration"), &makePage<FrmSetCalib>},
    {213, QT_TRANSLATE_NOOP("PageTitles", "View Setting"), &makePage<CPfrmSetView>},
    {214, QT_TRANSLATE_NOOP("PageTitles", "Track Setting"), &makePage<CPfrmTrackSet>},
    {212, QT_TRANSLATE_NOOP("PageTitles", "Acquisition Setting"), &makePage<CPfrmRecordSet>},
    {184, QT_TRANSLATE_NOOP("PageTitles", "Navi Setting"), &makePage<CPfrmNaviSet>},
    {230, QT_TRANSLATE_NOOP("PageTitles", "Set Transform"), &makePage<CPfrmSetSevenParam>},
    {231, QT_TRANSLATE_NOOP("PageTitles", "Set Projection"), &makePage<CPfrmSetProj>},
    {232, QT_TRANSLATE_NOOP("PageTitles", "Coord Setting"), &makePage<CPfrmSetCoord>},
    {186, QT_TRANSLATE_NOOP("PageTitles", "Current Project"), &makePage<CPCurProSetFrm>},
    {187, QT_TRANSLATE_NOOP("PageTitles", "Project List"), &makePage<CPProjectListFrm>},
    {188, QT_TRANSLATE_NOOP("PageTitles", "New Project"), &makePage<CPCreateProFrm>},
    {262, QT_TRANSLATE_NOOP("PageTitles", "Select Library"), &makePage<CPSelectLibFrm>},
    {193, QT_TRANSLATE_NOOP("PageTitles", "Features Library List"), &makePage<CPLibListFrm>},
    {194, QT_TRANSLATE_NOOP("PageTitles", "Creating Features Library"), &makePage<createLibFrm>},
    {195, QT_TRANSLATE_NOOP("PageTitles", "View Feature Library Information"),
     &makePage<libInfoFrm>},
    {196, QT_TRANSLATE_NOOP("PageTitles", "Feature List"), &makePage<modifyLibFrm>},
    {197, QT_TRANSLATE_NOOP("PageTitles", "Add/Modify Feature"), &makePage<modifyFeatureFrm>},
    {198, QT_TRANSLATE_NOOP("PageTitles", "Features Property List"),
     &makePage<featurePropertyListFrm>},
    {199, QT_TRANSLATE_NOOP("PageTitles", "Edit Feature Property"),
     &makePage<modifyFeaturePropertyFrm>},
    {200, QT_TRANSLATE_NOOP("PageTitles", "Modify Menu Property"),
     &makePage<modifyMenuPropertyFrm>},
    {189, QT_TRANSLATE_NOOP("PageTitles", "Data List"), &makePage<CPDataListFrm>},
    {190, QT_TRANSLATE_NOOP("PageTitles", "Point Data"), &makePage<CPPointDataFrm>},
    {191, QT_TRANSLATE_NOOP("PageTitles", "Line Data"), &makePage<CPLineDataFrm>},
    {192, QT_TRANSLATE_NOOP("PageTitles", "Area Data"), &makePage<CPPolygonDataFrm>},
    {240, QT_TRANSLATE_NOOP("PageTitles", "Tools"), &makePage<CPSondrixTool>},
    {216, QT_TRANSLATE_NOOP("PageTitles", "TrackRecorder"), &makePage<frmTrackRecorder>},
    {215, QT_TRANSLATE_NOOP("PageTitles", "Track Manager"), &makePage<CPTrackListFrm>},
    {217, QT_TRANSLATE_NOOP("PageTitles", "Track Data"), &makePage<CPTrackDataFrm>},
    {245, QT_TRANSLATE_NOOP("PageTitles", "Adjust Pt Result"), &makePage<CPfrmAdjustPtRlt>},
    {246, QT_TRANSLATE_NOOP("PageTitles", "Adjust Pt Anal"), &makePage<CPfrmAdjustPtAnalyse>},
    {249, QT_TRANSLATE_NOOP("PageTitles", "Pt LayOut"), &makePage<frmPtLayOut>},
    {241, QT_TRANSLATE_NOOP("PageTitles", "Compass"), &makePage<CPfrmCompass>},
    {248, QT_TRANSLATE_NOOP("PageTitles", "CompassSpeed"), &makePage<FrmCompassSpeed>},
    {247, QT_TRANSLATE_NOOP("PageTitles", "CompassCalibrate"), &makePage<FrmCompassCalibrate>},
    {242, QT_TRANSLATE_NOOP("PageTitles", "Ephemeris"), &makePage<CPfrmPlanetView>},
    {243, QT_TRANSLATE_NOOP("PageTitles", "Altimeter"), &makePage<frmAltimeter>},
    {244, QT_TRANSLATE_NOOP("PageTitles", "Alt Cal"), &makePage<frmAltimeterJz>},
    {255, QT_TRANSLATE_NOOP("PageTitles", "Property"), &makePage<CPfrmProperty>},
    {260, QT_TRANSLATE_NOOP("PageTitles", "Map Layers"), &makePage<CPFrmMapLayer>},
    {261, QT_TRANSLATE_NOOP("PageTitles", "About"), &makePage<CPFrmAbout>},
    {333, QT_TRANSLATE_NOOP("PageTitles", "Input"), &CPInputDialog::CreateObject},
    {256, QT_TRANSLATE_NOOP("PageTitles", "Menu Select"), &makePage<CPFrmPropertyMenu>},
    {400, QT_TRANSLATE_NOOP("PageTitles", "Calibration Point"), &makePage<FormCalibration>},
    {401, QT_TRANSLATE_NOOP("PageTitles", "Calibration Point Input"),
     &makePage<FormCalibrationInput>},
};

// Holds the one query of the process. It is built on first use, so it exists whenever it is first
// set or asked, and it is returned by reference so that SetRecordingQuery can assign to it.
RecordingQuery& recordingQuery()
{
    static RecordingQuery query;
    return query;
}

// Calls OnOrOff on the page with this id. As that is a start/stop button, call this only for a
// recording known to run. A page that is missing and a page without such an invokable method both
// end in the same warning, and the recording is then left as it was.
void stopThroughPage(int pageId)
{
    CPFormBase* page = g_MainFrm->getPageMgr().GetPageFromType(pageId);
    // The recording pages' start/stop button; called by name so the shell does not depend on
    // the collection pages' headers.
    if (!page || !QMetaObject::invokeMethod(page, "OnOrOff"))
        qWarning() << "OnNoEnoughSpace: page" << pageId << "cannot stop its recording";
}

// The controller makes a recorder on first request, as the document's watchdog asks them too.
RecordingState recordingOfController()
{
    // Null is passed down the chain: no frame gives no document, and no document gives no
    // controller, so the single check below covers all three cases and answers that nothing
    // records.
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    CPGisRecordCtrl* ctrl = doc ? doc->GetRecordCtrl() : nullptr;
    if (!ctrl)
        return {};
    RecordingState state;
    state.point = ctrl->GetPointRecorder()->isStart();
    state.line = ctrl->GetLineRecorder()->isStart();
    state.area = ctrl->GetPolygonRecorder()->isStart();
    // Asked separately from the three flags, because a paused feature may still be unsaved while
    // none of them is set.
    state.unsaved = ctrl->RecordersHoldFeature();
    return state;
}

} // namespace

// Writes the number of rows to count and returns the table itself, not a copy. The table is
// static, so the pointer stays valid for the whole run and the caller must not free it.
const Row* rows(int& count)
{
    count = static_cast<int>(std::size(kRows));
    return kRows;
}

// Does nothing without a main frame, as the page manager belongs to it. A row with a factory is
// registered with that function as it stands; a row without one gets a small function that makes a
// placeholder under the row's title.
void RegisterForms()
{
    if (!g_MainFrm)
        return;
    CPPageMgr& pages = g_MainFrm->getPageMgr();
    for (const Row& row : kRows) {
        if (row.factory) {
            pages.RegisterPage(row.id, row.factory);
            continue;
        }
        // The function below captures this pointer by value, not the loop's row. It points to a
        // string literal, so it stays valid however long the page manager keeps the function.
        const char* title = row.title;
        pages.RegisterPage(row.id, [title]() -> CPFormBase* {
            // The title is translated when the placeholder is made, not when it is registered, so
            // it follows the translation installed at that time.
            return new (std::nothrow)
                CPPlaceholderPage(QCoreApplication::translate("PageTitles", title));
        });
    }
}

// Replaces the earlier query. An empty function removes it, after which CurrentRecording reports
// that nothing records.
void SetRecordingQuery(RecordingQuery query)
{
    recordingQuery() = std::move(query);
}

RecordingState CurrentRecording()
{
    // The first pair of parentheses fetches the stored function and the second runs it. Nothing is
    // cached, so each call gives the state of that moment; an empty function is not called, and
    // all flags are then false.
    return recordingQuery() ? recordingQuery()() : RecordingState();
}

void OnNoEnoughSpace()
{
    if (!g_MainFrm)
        return;
    // Both states are read before anything is stopped, so stopping a feature recording cannot
    // alter the decision about the raw recorder.
    const RecordingState state = CurrentRecording();
    const bool rawRecording = g_MainFrm->getRawRecorderState();
    // At most one page is called in one run. With line and area both set, only the line page is
    // called. The unsaved flag plays no part: a feature that is merely unsaved leads to no call
    // here.
    if (state.point)
        stopThroughPage(CPPageMgr::kPointPage);
    else if (state.line)
        stopThroughPage(CPPageMgr::kLinePage);
    else if (state.area)
        stopThroughPage(CPPageMgr::kPolygonPage);
    // Stands apart from the chain above: the raw recorder is stopped whether or not a feature
    // recording was running.
    if (rawRecording)
        g_MainFrm->StopRawRecorder();
}

// Hands the photo data to the page but does not switch to it. The id 140 must match the photo
// page's row in the table.
void SendPicToShow(int dataId, const QString& name, double x, double y)
{
    if (!g_MainFrm)
        return;
    CPFormBase* page = g_MainFrm->getPageMgr().GetPageFromType(140);
    // The method is found by its name and argument types, so SetPhotoSource must be invokable with
    // int, QString, double and double in this order. Changing its parameters makes the call fail
    // with the warning below.
    if (!page ||
        !QMetaObject::invokeMethod(page, "SetPhotoSource", Q_ARG(int, dataId), Q_ARG(QString, name),
                                   Q_ARG(double, x), Q_ARG(double, y))) {
        qWarning() << "SendPicToShow: the photo page cannot take" << dataId;
    }
}

// Keeps no pointer to the frame, its document or the controller: the installed query looks them up
// from g_MainFrm on every call. It therefore still works when a controller appears later, and
// reports no recording once g_MainFrm is null.
void ConnectRecordController()
{
    SetRecordingQuery(&recordingOfController);
    // The photo callback is set on the recorder class, not on one recorder, so no recorder has to
    // be made here first.
    CPGisRecorder::SetSendPicToShowCallFun(&SendPicToShow);
}

} // namespace PageRegistry
