/*
 * Joins the map view to the GPS, the recorders and a tool bar that hides after a while.
 * slotBeforeShow connects the outside signals and slotBeforeHide cuts them. A fix goes through
 * OnGpsUpdated to the map and both info panels; a recorder's signal goes to updateCollectButtons,
 * which works the buttons out anew from CPGisRecorder::threadBelong and the recording flags. A tap
 * on the map fills m_hits, and a press in the bubble later picks from that list by its number. The
 * view's position and the panels' choices are kept in the document's settings.
 */
#include "app/shell/CPMapPage.h"

#include "app/collect/CPRecorderPage.h"
#include "app/collect/PageHandOver.h"
#include "app/projects/CPPointDataFrm.h"
#include "app/projects/CPShapeDataFrm.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/mapview/CPMapView.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/mapview/record/CPTrackRecorder.h"
#include "framework/widgets/CPFrmMapDataToolbar.h"
#include "framework/widgets/CPMapControlsPanel.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "framework/widgets/CPPixmapWidget.h"
#include "mapengine/DispEnv.h"
#include "mapengine/DispTools.h"
#include "mapengine/Gcj02.h"

#include <QLabel>
#include <QPushButton>
#include <QtDebug>

#include <cmath>

namespace {

constexpr int kMapLayersPage = 260;
// This array and the next are read with kind - 1, so their entries must follow the numbering of
// the kinds: point, line, polygon.
constexpr int kRecordingPages[] = {103, 104, 105};
constexpr int kDataPages[] = {190, 191, 192};
constexpr int kInfoPanelKind = InfoCtrlMap2;

int scaled(float factor, int designed)
{
    // Cuts off the fraction: 41 units at a factor of 1.5 are 61.5 and become 61.
    return static_cast<int>(factor * static_cast<float>(designed));
}

CPGisRecordCtrl* recordCtrl()
{
    // Null without a main frame, a document or a record control. Callers test for it each time,
    // which lets the page be built and shown without them.
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    return doc ? doc->GetRecordCtrl() : nullptr;
}

CPGisRecorder* recorderOf(CPGisRecordCtrl& ctrl, int kind)
{
    switch (kind) {
    case CPGisRecorder::kPoint:
        return ctrl.GetPointRecorder();
    case CPGisRecorder::kLine:
        return ctrl.GetLineRecorder();
    case CPGisRecorder::kPolygon:
        return ctrl.GetPolygonRecorder();
    default:
        return nullptr;
    }
}

std::array<bool, 3> recordingOf(CPGisRecordCtrl& ctrl)
{
    // Point, line, polygon: CollectButtons::For takes index i as kind i + 1, so this order is
    // fixed.
    return {ctrl.GetPointRecorder()->IsRecording(), ctrl.GetLineRecorder()->IsRecording(),
            ctrl.GetPolygonRecorder()->IsRecording()};
}

// A recording page opened from the map offers no way back onto it.
void clearShowOnMapEntry(int pageId)
{
    // A null page, or one of another class, fails all three casts and is left alone.
    CPFormBase* page = g_MainFrm->getPageMgr().GetPageFromType(pageId);
    if (auto* recorderPage = qobject_cast<CPRecorderPage*>(page))
        recorderPage->SetShowOnMapEntry(false);
    else if (auto* pointPage = qobject_cast<CPPointDataFrm*>(page))
        pointPage->SetShowOnMapEntry(false);
    else if (auto* shapePage = qobject_cast<CPShapeDataFrm*>(page))
        shapePage->SetShowOnMapEntry(false);
}

} // namespace

// owner is the kind that holds the recording, 0 for none. With owner 2 and only the line
// recording, the line is Running and enabled while point and polygon are Idle and disabled. A kind
// that records without being the owner shows as Stopped. With owner 0, or when forced, all three
// can be pressed, whatever their state.
CollectButtons CollectButtons::For(int owner, const std::array<bool, 3>& recording,
                                   bool forceEnabled)
{
    CollectButtons buttons;
    for (int i = 0; i < 3; ++i) {
        const int kind = i + 1;
        if (recording[i])
            buttons.state[i] =
                owner == kind ? CPFrmMapDataToolbar::Running : CPFrmMapDataToolbar::Stopped;
        else
            buttons.state[i] = CPFrmMapDataToolbar::Idle;
        buttons.enabled[i] = owner == 0 || forceEnabled || owner == kind;
    }
    return buttons;
}

CPMapPage::CPMapPage(QWidget* parent)
    : CPFormBase(parent), m_mapView(new CPMapView(this)),
      m_northArrow(new CPPixmapWidget(QPixmap(QStringLiteral(":/images/map/north.png")), this)),
      m_toolBar(nullptr), m_backButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("CPMapPage"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    // The view leaves 40 units free at the right for the tool bar, which layoutToolBar puts at
    // 200; relayoutMapView gives that strip to the map while the bar is hidden.
    m_mapView->setGeometry(0, 0, scaled(rx, 200), scaled(ry, 260));
    m_northArrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_northArrow->setGeometry(scaled(rx, 160), scaled(ry, 5), scaled(rx, 41), scaled(ry, 41));
    m_backButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_backButton->setGeometry(scaled(rx, 2), scaled(ry, 258), scaled(rx, 41), scaled(ry, 41));

    // Comes before the connection to OnMapViewChanged, so this first move is not written back to
    // the settings.
    zoomToSavedView();
    connect(m_mapView, &CPMapView::OnMapViewChanged, this, &CPMapPage::OnMapViewChanged);
    connect(m_mapView, &CPMapView::OnClicked, this, &CPMapPage::OnMapClicked);

    m_backButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-image: url(:/images/common/back.png);"
        "background-color: rgba(255, 255, 255, 0); border: none;}"
        "QPushButton:pressed{background-image: url(:/images/common/back_active.png);}"));
    connect(m_backButton, &QPushButton::clicked, this, &CPMapPage::OnBackClicked);

    const CPAppSettings* settings = GetDoc() ? &GetDoc()->GetSettings() : nullptr;
    // The rows chosen last time; without a document both panels start at row 0.
    const int savedRows[2] = {settings ? settings->GetMapInfoPanelFirstIndex() : 0,
                              settings ? settings->GetMapInfoPanelSecondIndex() : 0};
    const int panelX[2] = {46, 145};
    CPMapInfoWidget** panels[2] = {&m_firstPanel, &m_secondPanel};
    for (int i = 0; i < 2; ++i) {
        auto* panel = new CPMapInfoWidget(this, this);
        panel->setGeometry(scaled(rx, panelX[i]), scaled(ry, 260), scaled(rx, 95), scaled(ry, 40));
        panel->AddItems(static_cast<enumShowInfoCtrlType>(kInfoPanelKind));
        panel->InfoWidgetCreate();
        // The saved row is set before typeChanged is connected. The other way round, restoring it
        // could run OnInfoTypeChanged while m_firstPanel and m_secondPanel are not yet assigned,
        // and that slot tells the panels apart by these two.
        panel->setCurrentIndex(savedRows[i]);
        panel->SetValue(QStringLiteral("0"));
        connect(panel, &CPMapInfoWidget::typeChanged, this, &CPMapPage::OnInfoTypeChanged);
        *panels[i] = panel;
    }
    // Only the second panel needs this: it spans 145 to 240 units and so lies below the tool bar's
    // column, while the first ends at 141.
    connect(m_secondPanel, &CPMapInfoWidget::showListView, this, &CPMapPage::showInfoPanelList);
    connect(m_secondPanel, &CPMapInfoWidget::hideListView, this, &CPMapPage::hideInfoPanelList);

    m_toolBar = new CPFrmMapDataToolbar(this);
    layoutToolBar();
    connect(m_mapView, &CPMapView::smallInfoButtonClicked, this,
            &CPMapPage::SmallInfoButtonClicked);
    // A zoom is a touch on the map too: were the bar left to hide meanwhile, the next tap meant
    // for one of its buttons would only bring it back.
    if (CPMapControlsPanel* zoomPanel = m_mapView->controlPanel()) {
        for (QPushButton* zoom : {zoomPanel->GetZoomInButton(), zoomPanel->GetZoomOutButton()})
            connect(zoom, &QPushButton::clicked, this, &CPMapPage::keepToolBarShown);
    }

    // Runs once per start, and a start while it is running begins the interval anew, so each touch
    // on the map gives the bar its full time again.
    m_toolBarTimer.setInterval(kToolBarHideMs);
    m_toolBarTimer.setSingleShot(true);
    connect(&m_toolBarTimer, &QTimer::timeout, this, &CPMapPage::OnToolBarVisTimerOut);
    // Needs the tool bar and its buttons, hence at the end.
    updateCollectButtons(false);
}

CPMapPage::~CPMapPage() = default;

void CPMapPage::layoutToolBar()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    m_toolBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_toolBar->setGeometry(scaled(rx, 200), scaled(ry, 2), scaled(rx, 41), scaled(ry, 240));
    const QSize buttonSize(scaled(rx, 36), scaled(ry, 36));
    QPushButton* buttons[] = {m_toolBar->collectPointBtn(), m_toolBar->collectLineBtn(),
                              m_toolBar->collectPolygonBtn(), m_toolBar->layoutBtn(),
                              m_toolBar->dataBtn()};
    // Paired with buttons by index: a button added or moved above needs the same change here, and
    // the count in the loop must follow.
    void (CPMapPage::*handlers[])() = {&CPMapPage::OnCollectPointClicked,
                                       &CPMapPage::OnCollectLineClicked,
                                       &CPMapPage::OnCollectPolygonClicked,
                                       &CPMapPage::OnMapLayerClicked, &CPMapPage::OnDataClicked};
    for (int i = 0; i < 5; ++i) {
        QPushButton* button = buttons[i];
        button->setMinimumSize(buttonSize);
        button->setMaximumSize(buttonSize);
        // Scales the position the button already has, so a second call would scale it twice. The
        // constructor calls this once.
        button->move(static_cast<int>(std::lround(button->x() * rx)),
                     static_cast<int>(std::lround(button->y() * rx)));
        connect(button, &QPushButton::clicked, this, handlers[i]);
    }
}

void CPMapPage::zoomToSavedView()
{
    if (!GetDoc())
        return;
    const CPAppSettings& settings = GetDoc()->GetSettings();
    // X is the longitude and Y the latitude, as OnMapViewChanged stores them.
    m_mapView->ZoomTo(settings.GetMapCenterX(), settings.GetMapCenterY(), settings.GetMapZoom());
}

QString CPMapPage::GetTitleName()
{
    return tr("Map");
}

void CPMapPage::resizeEvent(QResizeEvent* event)
{
    CPFormBase::resizeEvent(event);
}

void CPMapPage::SetbShowData(bool show)
{
    m_mapView->SetbShowData(show);
}

void CPMapPage::SwitchToShownData()
{
    if (!g_MainFrm)
        return;
    // The flag is set before the switch, so the page comes up with the data shown; OnBackClicked
    // clears it again. If there is no map page yet, the cast gives null and only the switch is
    // made.
    if (auto* map =
            qobject_cast<CPMapPage*>(g_MainFrm->getPageMgr().GetPageFromType(CPPageMgr::kMapPage)))
        map->SetbShowData(true);
    g_MainFrm->SwitchToView(CPPageMgr::kMapPage, CPPageMgr::SlideRight, false);
}

// Old connections go first in either case, so two calls with true do not make a slot run twice for
// one signal. The handles in m_feeds limit this to the feeds: the connections made in the
// constructor stay.
void CPMapPage::connectFeeds(bool connectThem)
{
    for (const QMetaObject::Connection& connection : m_feeds)
        disconnect(connection);
    m_feeds.clear();
    CPDocument* doc = GetDoc();
    CPGisRecordCtrl* ctrl = recordCtrl();
    if (!connectThem || !doc || !ctrl)
        return;
    m_feeds << connect(doc->GetGpsMain(), &CGPSMan::GPSUpdated, this, &CPMapPage::OnGpsUpdated);
    for (int kind : {CPGisRecorder::kPoint, CPGisRecorder::kLine, CPGisRecorder::kPolygon}) {
        CPGisRecorder* recorder = recorderOf(*ctrl, kind);
        m_feeds << connect(recorder, &CPGisRecorder::HasStart, this, &CPMapPage::RecorderStart);
        m_feeds << connect(recorder, &CPGisRecorder::HasStop, this, &CPMapPage::RecorderStop);
        m_feeds << connect(recorder, &CPGisRecorder::DataUpdated, this, &CPMapPage::RecorderUpdate);
        m_feeds << connect(recorder, &CPGisRecorder::StyleHasUpdate, this,
                           &CPMapPage::RecorderUpdate);
        m_feeds << connect(recorder, &CPGisRecorder::HasSave, this, &CPMapPage::RecorderSave);
    }
    // The track recorder is followed for its data alone; its start and stop are no matter for the
    // three collect buttons.
    m_feeds << connect(ctrl->GetTrackRecorder(), &CPGisRecorder::DataUpdated, this,
                       &CPMapPage::RecorderUpdate);
}

void CPMapPage::slotBeforeShow()
{
    m_mapView->HideBubbleInfoPanel();
    connectFeeds(true);
    // The feeds were cut while the page was away, so a recording may have begun or ended
    // unnoticed: the buttons are read afresh. Connecting first leaves no gap between the two
    // steps.
    updateCollectButtons(false);
    for (CPMapInfoWidget* panel : {m_firstPanel, m_secondPanel}) {
        panel->Update(static_cast<enumShowInfoCtrlType>(kInfoPanelKind));
        panel->UpdateCoordText();
    }
}

void CPMapPage::slotFinishShow()
{
    CPDocument* doc = GetDoc();
    // Done at the first showing that finds the map not set up. The constructor applied the saved
    // view before that, so it is applied once more after InitMap.
    if (doc && !doc->HasInitedMap()) {
        if (!m_waitLabel) {
            m_waitLabel = new QLabel(tr("Initializing Map..."), this);
            QFont font(QStringLiteral("黑体"));
            font.setPointSize(12);
            m_waitLabel->setFont(font);
        }
        m_waitLabel->show();
        doc->InitMap();
        zoomToSavedView();
        m_waitLabel->hide();
    }
    // Comes after the saved view, so a rectangle handed over with the page switch wins over it.
    if (g_MainFrm && g_MainFrm->GetSwitchViewMsg().GetType() == CPSwitchViewMsg::MapRect) {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
        if (g_MainFrm->GetSwitchViewMsg().GetMapRect(left, top, right, bottom))
            m_mapView->GetMapEnv()->SetMapRect(left, top, right, bottom, false);
    }
    if (doc && doc->GetGpsMain()->GetGPSInfo(m_lastFix)) {
        // OnGpsUpdated takes a reference and assigns it to m_lastFix. The copy keeps it from being
        // handed the very member it writes.
        const CPGpsInfo fix = m_lastFix;
        OnGpsUpdated(fix);
    } else {
        InfoPanelUpdate(m_firstPanel);
        InfoPanelUpdate(m_secondPanel);
    }
    m_mapView->NeedRefreshMap(false, true);
    m_toolBarTimer.start();
}

void CPMapPage::slotBeforeHide()
{
    m_mapView->HideBubbleInfoPanel();
    connectFeeds(false);
    // Otherwise the timeout would still hide the bar and lay the map out anew after the page was
    // left.
    m_toolBarTimer.stop();
}

void CPMapPage::OnGpsUpdated(const CPGpsInfo& gpsInfo)
{
    m_lastFix = gpsInfo;
    // The braces zero the fields not set below. The casts narrow the coordinates to float: near
    // longitude 116 the steps are about 0.0000076 degrees, less than a metre. m_lastFix keeps the
    // fix as it came.
    tagGPSInfo position{};
    position.byFixMode = static_cast<uint8_t>(gpsInfo.nFixMode);
    position.byReserved = 0;
    position.fCourse = static_cast<float>(gpsInfo.dCourse);
    position.fLatitude = static_cast<float>(gpsInfo.dLat);
    position.fLongitude = static_cast<float>(gpsInfo.dLon);
    position.fHeight = static_cast<float>(gpsInfo.dHeight);
    CDispTools::SetCurPointGPS(position);
    m_mapView->NeedRefreshMap(false, true);
    InfoPanelUpdate(m_firstPanel);
    InfoPanelUpdate(m_secondPanel);
}

void CPMapPage::InfoPanelUpdate(CPMapInfoWidget* panel)
{
    if (!panel)
        return;
    // The title and value both follow the type the panel shows now, so this serves a new fix as
    // well as a new choice. Without a document the value is empty.
    panel->SetTitle(panel->GetCurrentDataString(), true);
    const QString value =
        GetDoc() ? GetDoc()->GetInfo(static_cast<CPInfoType>(panel->GetCurrentType())) : QString();
    panel->SetValue(value, true);
}

void CPMapPage::OnInfoTypeChanged(CPMapInfoWidget* panel)
{
    InfoPanelUpdate(panel);
    panel->repaint();
    if (!GetDoc())
        return;
    CPAppSettings& settings = GetDoc()->GetSettings();
    // The panel is known by its pointer, and each has its own setting, which the constructor reads
    // back as its starting row.
    if (panel == m_firstPanel)
        settings.SetMapInfoPanelFirstIndex(panel->GetCurrentIndex());
    else if (panel == m_secondPanel)
        settings.SetMapInfoPanelSecondIndex(panel->GetCurrentIndex());
}

void CPMapPage::showInfoPanelList()
{
    // Hiding the bar alone would not do: the timeout also lays the map out anew, which would widen
    // it under the open list.
    m_toolBarTimer.stop();
    m_toolBar->hide();
}

void CPMapPage::hideInfoPanelList()
{
    m_toolBarTimer.start();
    m_toolBar->show();
}

void CPMapPage::showToolbar(bool show, bool resetMapRect)
{
    m_toolBar->setVisible(show);
    if (resetMapRect)
        relayoutMapView();
}

void CPMapPage::relayoutMapView()
{
    // isHidden tells whether the bar itself was hidden, not whether it can be seen, so the answer
    // also holds while the page is off screen. At a factor of 2 the map is 480 wide without the
    // bar and 400 with it.
    const int width = m_toolBar->isHidden() ? 240 : 200;
    m_mapView->setGeometry(0, 0, scaled(GetResizeX(), width), scaled(GetResizeY(), 260));
}

void CPMapPage::keepToolBarShown()
{
    // The bar is shown before the map is laid out, since relayoutMapView asks for its state.
    showToolbar(true, true);
    m_toolBarTimer.start();
}

void CPMapPage::OnToolBarVisTimerOut()
{
    // Hidden first, so that relayoutMapView finds it gone and gives the map the full 240 units.
    m_toolBar->hide();
    relayoutMapView();
}

void CPMapPage::OnMapViewChanged()
{
    if (!GetDoc())
        return;
    double longitude = 0;
    double latitude = 0;
    m_mapView->GetCenter(longitude, latitude);
    // Stored at each change of the view, not when the page is left, so zoomToSavedView finds the
    // last position however the page ends.
    CPAppSettings& settings = GetDoc()->GetSettings();
    settings.SetMapCenterX(longitude);
    settings.SetMapCenterY(latitude);
    settings.SetMapZoom(m_mapView->GetScale());
}

void CPMapPage::OnBackClicked()
{
    CPSound::Beep();
    // Undoes what SwitchToShownData turned on, so the next ordinary visit does not show that data.
    m_mapView->SetbShowData(false);
    if (CPGisRecordCtrl* ctrl = recordCtrl())
        ctrl->GetTrackRecorder()->ReSetMapTrackLine();
    if (g_MainFrm)
        g_MainFrm->GoBack(false);
}

void CPMapPage::updateCollectButtons(bool forceEnabled)
{
    CPGisRecordCtrl* ctrl = recordCtrl();
    const std::array<bool, 3> recording =
        ctrl ? recordingOf(*ctrl) : std::array<bool, 3>{false, false, false};
    // threadBelong is shared by all recorders and names the one kind that may be busy.
    // forceEnabled opens all three buttons even if it still names a kind.
    m_collectButtons = CollectButtons::For(CPGisRecorder::threadBelong, recording, forceEnabled);
    m_toolBar->SetCollectPtBtnSatus(
        static_cast<CPFrmMapDataToolbar::BtnSatus>(m_collectButtons.state[0]));
    m_toolBar->SetCollectLnBtnSatus(
        static_cast<CPFrmMapDataToolbar::BtnSatus>(m_collectButtons.state[1]));
    m_toolBar->SetCollectPolyBtnSatus(
        static_cast<CPFrmMapDataToolbar::BtnSatus>(m_collectButtons.state[2]));
    m_toolBar->collectPointBtn()->setEnabled(m_collectButtons.enabled[0]);
    m_toolBar->collectLineBtn()->setEnabled(m_collectButtons.enabled[1]);
    m_toolBar->collectPolygonBtn()->setEnabled(m_collectButtons.enabled[2]);
}

void CPMapPage::collectClicked(int kind)
{
    CPSound::Beep();
    CPGisRecordCtrl* ctrl = recordCtrl();
    if (!ctrl)
        return;
    CPGisRecorder* recorder = recorderOf(*ctrl, kind);
    const int owner = CPGisRecorder::threadBelong;
    // The same button starts and ends: a press on the kind that owns the recording saves it, a
    // press with no owner starts one. While another kind owns it, only the beep is heard. kind is
    // one of the three constants, so recorderOf does not return null here.
    if (owner == kind) {
        recorder->Save(true);
        updateCollectButtons(true);
        m_mapView->NeedRefreshMap(false, false);
    } else if (owner == ThreadBelongNone) {
        // A refused start is reported by the recorder; the buttons follow its signals.
        recorder->Start();
        m_mapView->NeedRefreshMap(false, false);
    }
}

void CPMapPage::OnCollectPointClicked()
{
    collectClicked(CPGisRecorder::kPoint);
}

void CPMapPage::OnCollectLineClicked()
{
    collectClicked(CPGisRecorder::kLine);
}

void CPMapPage::OnCollectPolygonClicked()
{
    collectClicked(CPGisRecorder::kPolygon);
}

void CPMapPage::RecorderStart(int)
{
    updateCollectButtons(false);
    m_mapView->NeedRefreshMap(true, false);
}

void CPMapPage::RecorderStop(int)
{
    // Forced, as in RecorderSave: once a recording has ended, the user can choose any kind,
    // whatever threadBelong says at that moment.
    updateCollectButtons(true);
    m_mapView->NeedRefreshMap(true, false);
}

void CPMapPage::RecorderUpdate(int)
{
    // Not forced: data arrives in the middle of a recording, when the other kinds have to stay
    // disabled.
    updateCollectButtons(false);
    m_mapView->NeedRefreshMap(false, false);
}

void CPMapPage::RecorderSave(int)
{
    updateCollectButtons(true);
    m_mapView->NeedRefreshMap(false, false);
}

void CPMapPage::OnMapLayerClicked()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->SwitchToView(kMapLayersPage, CPPageMgr::Fade, false);
}

void CPMapPage::OnDataClicked()
{
    CPDocument* doc = GetDoc();
    // Fetches the newest fix into m_lastFix and centres the map on it. Without a document or a fix
    // the map stays where it is.
    if (!doc || !doc->GetGpsMain()->GetGPSInfo(m_lastFix))
        return;
    double latitude = m_lastFix.dLat;
    double longitude = m_lastFix.dLon;
    // The fix is in WGS-84. With the offset in use the map is in GCJ-02, and within China an
    // unconverted centre would lie some hundreds of metres off. Note the order: latitude first
    // here, longitude first in MoveTo.
    if (CDispEnv::UsedOffset == 1)
        ConvertWgs84ToGcj02(&latitude, &longitude, &latitude, &longitude);
    m_mapView->MoveTo(longitude, latitude);
    m_mapView->NeedRefreshMap(false, false);
}

void CPMapPage::OnMapClicked(QPointF position)
{
    keepToolBarShown();

    int mapX = 0;
    int mapY = 0;
    m_mapView->WinToMap(static_cast<int>(position.x()), static_cast<int>(position.y()), mapX, mapY);
    // Emptied at each tap, so the numbers sent by the bubble refer to the hits of the latest one.
    m_hits.clear();
    if (CPGisRecordCtrl* ctrl = recordCtrl()) {
        CPMapUserDataMgr* manager = ctrl->GetMapUserDatMgr();
        CDispEnv& env = *m_mapView->GetMapEnv();
        const MAP_POINT point{mapX, mapY};
        // The search for the feature being recorded runs first, into an empty list, so its hit
        // stands at the front and can be marked there. After FindFromLayers the first entry could
        // be a saved object.
        if (manager->FindFromActivityLayers(env, point, m_hits))
            m_hits.first().isActivity = true;
        manager->FindFromLayers(env, point, m_hits);
    }
    // A tap beside everything closes the bubble of an earlier tap.
    if (m_hits.isEmpty()) {
        m_mapView->HideBubbleInfoPanel();
        return;
    }
    m_mapView->ShowBubbleInfoPanel(m_hits, MAP_POINT{mapX, mapY});
}

void CPMapPage::SmallInfoButtonClicked(int id)
{
    // The number comes from the bubble and is checked, since m_hits may have changed since it was
    // drawn.
    if (id < 0 || id >= m_hits.size())
        return;
    const CPMapUserLayer::FindResult& hit = m_hits.at(id);
    // 0 stands for the feature being recorded, which has no saved object to select. The call at
    // the end of this method turns that 0 into recording = true.
    m_selectedDataId = hit.isActivity ? 0 : hit.id;
    m_selectedDataKind = hit.type;
    // Set for every hit, also a track or waypoint, which has no page to open.
    CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
    // The page arrays have three entries, so a kind of 0 or 4 must not reach openObjectPage.
    if (m_selectedDataKind < 1 || m_selectedDataKind > 3 || !g_MainFrm)
        return;
    openObjectPage(m_selectedDataKind, m_selectedDataId == 0);
}

void CPMapPage::openObjectPage(int kind, bool recording)
{
    // A line being recorded (kind 2) opens page 104, a saved one page 191.
    const int pageId = recording ? kRecordingPages[kind - 1] : kDataPages[kind - 1];
    clearShowOnMapEntry(pageId);
    if (!recording) {
        CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
        // The list mode and the object's number are set before the switch, so they are in place
        // when the data page comes up. A recording page is opened without them.
        CPDataListWords::m_iSelDataId = m_selectedDataId;
    }
    g_MainFrm->SwitchToView(pageId, CPPageMgr::SlideRight, false);
}
