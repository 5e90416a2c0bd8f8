/*
 * Shows the figures of one track and lets the user rename, recolour, show, delete, copy or export
 * it. Before each showing, LoadTrackData reads the selected number and name and settles
 * m_bTmpTrack, on which the actions then branch. For the temporary track, which is made of slices,
 * colour and visibility take effect at once, and saving makes stored copies of it. For a stored
 * track, edits of name, colour and check box wait in the widgets and m_curColor until
 * ModifyStoredTrack compares them with the track and saves them.
 */
#include "app/tools/CPTrackDataFrm.h"

#include "app/projects/DataPageKit.h"
#include "app/shell/CPMapPage.h"

#include "app/tools/TrackFiles.h"
#include "common/CPSound.h"
#include "common/Globe.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/ConstTables.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/mapview/CPMapUserLayer.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPTrackRecorder.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/ShownPaths.h"
#include "platform/Text.h"
#include "projectdb/KZX2_Global.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// The line edit counts UTF-16 units, not encoded bytes: 32 common Chinese characters become 64
// bytes in the GB form the track keeps.
constexpr int kMaxNameLength = 32;

// Gives null while there is no main frame or no document. The two lookups below pass that null on,
// so their callers test the pointer before each use and simply leave out the map side of the
// action.
CPGisRecordCtrl* recordCtrl()
{
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    return doc ? doc->GetRecordCtrl() : nullptr;
}

CPMapUserLayer* trackLayer()
{
    CPGisRecordCtrl* ctrl = recordCtrl();
    return ctrl ? ctrl->GetMapUserDatMgr()->GetDefaultTrackLayer() : nullptr;
}

CPTrackRecorder* trackRecorder()
{
    CPGisRecordCtrl* ctrl = recordCtrl();
    return ctrl ? ctrl->GetTrackRecorder() : nullptr;
}

// A position with every field zeroed but the two a track point gives.
PositionInfo* newPosition(double lon, double lat)
{
    // The record belongs to the caller, who puts it in a list that ClearPosLst later empties. When
    // allocation fails the result is null, and the callers skip that point rather than store a
    // null pointer.
    PositionInfo* position = PositionInfo::AllocPosInfo();
    if (!position)
        return nullptr;
    *position = PositionInfo();
    position->dLon = lon;
    position->dLat = lat;
    return position;
}

// Takes seconds since 1970 in UTC and shows them in the device's time zone on a 24-hour clock: 0
// reads 01.01.1970 08:00:00 in a zone eight hours ahead.
QString timeText(int32_t utcSeconds)
{
    return QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC)
        .toLocalTime()
        .toString(QStringLiteral("MM.dd.yyyy hh:mm:ss"));
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* created = new QLabel(parent);
    created->setObjectName(QLatin1String(name));
    return created;
}

QPushButton* flatButton(QWidget* parent, const char* name, int width, int height)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFixedSize(width, height);
    return button;
}

} // namespace

CPTrackDataFrm::CPTrackDataFrm(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmTrackData"));
    // The widgets must exist before the lines below limit, connect and label them, so the layout
    // is built first and retranslateUi runs last.
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/TrackData.qss"));
    m_popMenu = new CPfrmPopupMenu(this);
    m_popMenu->hide();
    m_colorBox->setMaxVisibleItems(8);
    m_nameEdit->setMaxLength(kMaxNameLength);

    connect(m_returnBtn, &QPushButton::clicked, this, &CPTrackDataFrm::GoBack);
    connect(m_saveBtn, &QPushButton::clicked, this, &CPTrackDataFrm::ModifyTrack);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPTrackDataFrm::ShowPopMenu);
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &CPTrackDataFrm::PopMenuClicked);
    // The box is tied to clicked, which only the user's tap emits. The setChecked calls in
    // LoadTrackData and in the handler itself therefore do not come back here as if the user had
    // chosen.
    connect(m_showBox, &QCheckBox::clicked, this, &CPTrackDataFrm::OnShowCheckBoxClicked);
    retranslateUi();
}

CPTrackDataFrm::~CPTrackDataFrm()
{
    clearPositions();
}

void CPTrackDataFrm::buildLayout()
{
    // Sizes are those of a design 240 wide, multiplied by the screen's factors and cut to whole
    // pixels. With both factors at 2 the page is 480 x 600 and its text rows are 46 high.
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(static_cast<int>(240 * rx), static_cast<int>(300 * ry));
    const int rowHeight = static_cast<int>(23 * ry);

    auto* up = new QGroupBox(this);
    up->setObjectName(QStringLiteral("upgroupBox"));
    m_nameTitle = label(up, "nameLabel");
    m_nameEdit = new CPMyLineEdit(up);
    m_nameEdit->setObjectName(QStringLiteral("namelineEdit"));
    m_nameEdit->setFixedHeight(rowHeight);
    auto* separator = new QWidget(up);
    separator->setObjectName(QStringLiteral("upLinearWidget"));
    separator->setFixedHeight(1);
    m_colorTitle = label(up, "colorLabel");
    m_colorBox = new QComboBox(up);
    m_colorBox->setObjectName(QStringLiteral("colorComboBox"));
    m_colorBox->setFixedHeight(rowHeight);
    auto* upGrid = new QGridLayout(up);
    upGrid->setContentsMargins(3, 3, 3, 3);
    upGrid->addWidget(m_nameTitle, 0, 0);
    upGrid->addWidget(m_nameEdit, 0, 1);
    upGrid->addWidget(separator, 1, 0, 1, 2);
    upGrid->addWidget(m_colorTitle, 2, 0);
    upGrid->addWidget(m_colorBox, 2, 1);

    auto* center = new QGroupBox(this);
    center->setObjectName(QStringLiteral("centergroupBox"));
    m_ptTitle = label(center, "DLabel");
    m_ptCount = label(center, "PtCountLabel");
    m_lengthTitle = label(center, "lLabel");
    m_length = label(center, "lengthLabel");
    m_areaTitle = label(center, "aLabel");
    m_areaValue = label(center, "areaLabel");
    m_startTitle = label(center, "startLabel");
    m_startTime = label(center, "startTmLabel");
    m_endTitle = label(center, "endLabel");
    m_endTime = label(center, "endTmLabel");
    auto* grid = new QGridLayout(center);
    grid->setContentsMargins(3, 3, 3, 3);
    const QLabel* rows[][2] = {{m_ptTitle, m_ptCount},
                               {m_lengthTitle, m_length},
                               {m_areaTitle, m_areaValue},
                               {m_startTitle, m_startTime},
                               {m_endTitle, m_endTime}};
    int row = 0;
    for (const auto& pair : rows) {
        grid->addWidget(const_cast<QLabel*>(pair[0]), row, 0);
        grid->addWidget(const_cast<QLabel*>(pair[1]), row, 1);
        ++row;
    }

    auto* vis = new QGroupBox(this);
    vis->setObjectName(QStringLiteral("visGroupBox"));
    m_showBox = new QCheckBox(vis);
    m_showBox->setObjectName(QStringLiteral("shwckBox"));
    auto* visLayout = new QHBoxLayout(vis);
    visLayout->setContentsMargins(3, 3, 3, 3);
    visLayout->addWidget(m_showBox);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frame"));
    const int buttonWidth = static_cast<int>(70 * rx);
    const int buttonHeight = static_cast<int>(36 * ry);
    m_returnBtn = flatButton(frame, "returnpushBtn", buttonWidth, buttonHeight);
    m_menuBtn = flatButton(frame, "menuBtn", buttonWidth, buttonHeight);
    m_saveBtn = flatButton(frame, "savepushBtn", buttonWidth, buttonHeight);
    auto* buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_returnBtn);
    buttons->addWidget(m_menuBtn);
    buttons->addWidget(m_saveBtn);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(3, 3, 3, 3);
    page->setSpacing(2);
    page->addWidget(up);
    page->addWidget(center);
    page->addWidget(vis);
    // The stretch takes the height left over, which keeps the button row at the bottom edge of the
    // page.
    page->addStretch(1);
    page->addWidget(frame);
}

void CPTrackDataFrm::retranslateUi()
{
    m_nameTitle->setText(tr("名称:"));
    m_colorTitle->setText(tr("颜色:"));
    m_ptTitle->setText(tr("点数:"));
    m_lengthTitle->setText(tr("长度:"));
    // For the temporary track this label titles the slice count, a text LoadTrackData sets, so a
    // change of language must not put the area title over it.
    if (!m_bTmpTrack)
        m_areaTitle->setText(tr("面积:"));
    m_startTitle->setText(tr("起始时间:"));
    m_endTitle->setText(tr("结束时间:"));
    m_returnBtn->setText(tr("返 回"));
    m_saveBtn->setText(tr("保 存"));
    m_showBox->setText(tr("加载到地图"));
}

QString CPTrackDataFrm::GetTitleName()
{
    return tr("Track Data");
}

// Runs ahead of each showing, so the page follows the current selection. The labels come first
// because LoadTrackData then replaces the area title by the one that suits the kind of track.
void CPTrackDataFrm::slotBeforeShow()
{
    retranslateUi();
    UpdateTitleBarPageName();
    LoadTrackData();
}

// A key press closes the open menu and ends here: an accepted event does not travel on to the
// parent widget.
void CPTrackDataFrm::keyPressEvent(QKeyEvent* event)
{
    if (m_popMenu)
        m_popMenu->hide();
    event->accept();
}

// Returns the message box's result, or -1 without a main frame to show it on. AskOk takes only 0,
// the first button, as consent, so a question that could not be shown counts as refused.
int CPTrackDataFrm::ShowMessage(const QString& text, const QStringList& buttons)
{
    if (!g_MainFrm)
        return -1;
    CPMsgDialog box(text);
    for (const QString& button : buttons)
        box.AddButton(button);
    g_MainFrm->ShowMessageBox(&box);
    return box.Result();
}

bool CPTrackDataFrm::AskOk(const QString& text)
{
    return ShowMessage(text, {tr("OK"), tr("Cancel")}) == 0;
}

// The list holds raw pointers made by newPosition. It must be emptied this way before it is
// refilled and when the page is destroyed, since the list itself would drop the pointers without
// releasing the records.
void CPTrackDataFrm::clearPositions()
{
    KZX2_Global::ClearPosLst(m_gpsTrack.m_posList);
}

void CPTrackDataFrm::fillColorBox()
{
    m_colorBox->clear();
    // A colour that is not in the table selects the first entry, while m_curColor keeps the loaded
    // colour until the user picks another entry.
    int selected = 0;
    for (int i = 0; i < kColourCount; ++i) {
        m_colorBox->addItem(QCoreApplication::translate("QObject", m_trackColor[i].name));
        if (m_trackColor[i].color.rgb() == m_curColor.rgb())
            selected = i;
    }
    ReSetComboxItemHeight(static_cast<int>(23 * GetResizeY()), m_colorBox);
    m_colorBox->setCurrentIndex(selected);
}

// Fills the page from the selection in g_selTrackNo and g_selTrackName. It can run repeatedly on
// one page: before each showing, and again from ReceivedStr once the temporary track has been
// saved as a stored one.
void CPTrackDataFrm::LoadTrackData()
{
    // Filling the box moves its current index, as the first item added to an empty box becomes
    // current. With the signal still connected, colorChanged would take that for a choice and give
    // the temporary track the first colour of the table. It is connected again once the right
    // entry is selected.
    disconnect(m_colorBox, &QComboBox::currentIndexChanged, this, &CPTrackDataFrm::colorChanged);
    m_colorBox->clear();
    clearPositions();
    CTrackMan* manager = CTrackMan::Instance();
    uint32_t colour = 0;
    bool visible = false;
    ITrack* track = nullptr;
    // The number alone tells the temporary track: a stored track may bear its name.
    m_bTmpTrack = g_selTrackNo == 0;
    if (m_bTmpTrack) {
        m_pTrackProxy = nullptr;
        m_pLogTrack = manager->GetLogTrack();
        manager->FlushOut();
        track = m_pLogTrack;
    } else {
        m_pTrackProxy = manager->GetTrack(platform::toGbString(g_selTrackName));
        if (!m_pTrackProxy) {
            // Shown while the frame switches here, when going back is refused: the page
            // leaves once the switch has ended.
            m_areaTitle->setText(tr("Area:"));
            m_areaValue->clear();
            datapages::leaveAfterSwitch(this, tr("Load TrackData Falied!"), {tr("OK")});
            return;
        }
        track = m_pTrackProxy;
    }
    colour = track->GetColor();
    visible = track->GetVisible();
    m_bShow = visible;
    m_gpsTrack.m_name = g_selTrackName;
    m_curColor = Globe::RGBToQColor(colour);
    fillColorBox();
    connect(m_colorBox, &QComboBox::currentIndexChanged, this, &CPTrackDataFrm::colorChanged);

    // Only a stored track has its points copied into m_gpsTrack, which ShowTrackOnMap hands to the
    // map. The temporary track's points are gathered from its slices when they are needed.
    if (m_bTmpTrack) {
        m_gpsTrack.m_id = static_cast<int>(kTempTrackId);
    } else {
        m_gpsTrack.m_id = static_cast<int>(m_pTrackProxy->GetID());
        TckPtList points;
        m_pTrackProxy->GetPtList(points);
        m_gpsTrack.m_posList.reserve(points.size());
        for (const TckPt& point : points) {
            if (PositionInfo* position = newPosition(point.dLon, point.dLat))
                m_gpsTrack.m_posList.push_back(position);
        }
    }
    m_gpsTrack.m_color = colour;
    m_gpsTrack.m_visible = visible;

    m_nameEdit->setText(g_selTrackName);
    m_ptCount->setText(QString::number(track->GetPtCount()));
    m_showBox->setChecked(m_bShow);
    m_startTime->setText(timeText(track->GetStartTime()));
    m_endTime->setText(timeText(track->GetEndTime()));
    m_length->setText(frameGlobal::GetStrForLength(track->GetLength()));
    if (m_bTmpTrack) {
        m_areaTitle->setText(tr("Slice Count:"));
        m_areaValue->setText(QString::number(m_pLogTrack->GetSliceNum()));
    } else {
        m_areaTitle->setText(tr("Area:"));
        m_areaValue->setText(frameGlobal::GetStrForArea(track->GetArea()));
    }
    // The temporary track cannot be renamed in place; it gets a name when it is saved, through
    // AskTempTrackName.
    m_nameEdit->setEnabled(!m_bTmpTrack);
}

void CPTrackDataFrm::LeavePage()
{
    // The flag is set only when the main frame accepts the going back, so further taps during the
    // departure do not go back a second time.
    if (m_bLeaving)
        return;
    m_areaTitle->setText(tr("Area:"));
    m_areaValue->clear();
    // A refused going back (a switch under way) leaves the back button working.
    m_bLeaving = g_MainFrm && g_MainFrm->GoBack(true);
}

void CPTrackDataFrm::GoBack()
{
    CPSound::Beep();
    LeavePage();
}

void CPTrackDataFrm::ShowPopMenu()
{
    CPSound::Beep();
    if (!m_popMenu) {
        m_popMenu = new CPfrmPopupMenu(this);
        connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &CPTrackDataFrm::PopMenuClicked);
    }
    // The menu is rebuilt at each opening because the page can turn from the temporary track to a
    // stored one while it stays open. The order of the entries is what PopMenuClicked switches on,
    // so the two must change together.
    m_popMenu->Clear();
    if (m_bTmpTrack) {
        m_popMenu->AddMenu(tr("Clean"));
        m_popMenu->AddMenu(tr("Show On Map"));
        m_popMenu->AddMenu(tr("Save As Slice"));
    } else {
        m_popMenu->AddMenu(tr("Delete"));
        m_popMenu->AddMenu(tr("Show On Map"));
        m_popMenu->AddMenu(tr("Save As"));
    }
    m_popMenu->ShowOverPage();
}

void CPTrackDataFrm::PopMenuClicked(int index)
{
    m_popMenu->hide();
    switch (index) {
    case 0:
        DeleteTrackData();
        break;
    case 1:
        ShowTrackOnMap();
        break;
    case 2:
        // The third entry differs in kind and not only in wording: slices are saved as separate
        // tracks, while a stored track is exported as a file.
        if (m_bTmpTrack)
            SaveTempTrackSlices();
        else
            ExportTrack();
        break;
    default:
        break;
    }
}

void CPTrackDataFrm::colorChanged(int index)
{
    // An emptied combo box reports index -1, which must not reach the colour table.
    if (index < 0 || index >= kColourCount)
        return;
    m_curColor = m_trackColor[index].color;
    // A stored track keeps its old colour for now; m_curColor holds the choice until
    // ModifyStoredTrack applies it. The temporary track and its drawing on the map change right
    // away.
    if (!m_bTmpTrack || !m_pLogTrack)
        return;
    const uint32_t bgr = Globe::QColorToRGB(m_curColor);
    m_pLogTrack->SetColor(bgr);
    if (CPTrackRecorder* recorder = trackRecorder())
        recorder->UpdateTempTrackColor(bgr);
}

void CPTrackDataFrm::OnShowCheckBoxClicked(bool checked)
{
    if (m_bTmpTrack) {
        m_bShow = checked;
        if (CPMapUserLayer* layer = trackLayer())
            layer->SetShowTempTrack(checked);
        if (m_pLogTrack)
            m_pLogTrack->SetVisible(checked);
        return;
    }
    // For a stored track nothing is shown or hidden yet: ModifyStoredTrack reads the box when
    // saving. The limit on visible tracks is checked here so that the user learns of it at the
    // tap, and the box is cleared again.
    if (checked && CTrackMan::Instance()->GetVisibleTrkCnt() >= kMaxVisibleTracks) {
        ShowMessage(tr("Track can only load\n") + QString::number(kMaxVisibleTracks) +
                        tr(" to map"),
                    {tr("OK")});
        m_showBox->setChecked(false);
    }
}

void CPTrackDataFrm::DeleteTrackData()
{
    CPSound::Beep();
    const QString question =
        m_bTmpTrack ? tr("Make sure Clean Track Points?") : tr("Make sure Delete Track Data?");
    // Declining leaves both the track and the page untouched. After consent the page is left in
    // either case, as the figures it shows no longer hold.
    if (!AskOk(question))
        return;
    CPMapUserLayer* layer = trackLayer();
    if (m_bTmpTrack) {
        // The temporary track itself stays and only its slices are emptied. The emptied state is
        // then saved, and the map layer drops its drawing.
        m_pLogTrack->ClearAllSliceTrace();
        m_pLogTrack->SaveSliceData();
        CTrackMangSet* settings = CTrackMangSet::Instance();
        if (settings->GetTmpTkIsSaveInFull())
            settings->ReSetTmpTkStartPos();
        if (layer)
            layer->ClearTempTrack();
    } else if (m_pTrackProxy) {
        // The id is read before the deletion, because the map layer still needs it afterwards,
        // when the proxy must no longer be used. Clearing the pointer makes the other actions
        // treat the track as gone.
        const unsigned id = m_pTrackProxy->GetID();
        CTrackMan::Instance()->DelTrack(m_pTrackProxy->GetName());
        m_pTrackProxy = nullptr;
        if (layer)
            layer->RemoveObject(id);
    }
    LeavePage();
}

// Appends a thinned copy of one slice to the given track. Simplifying works on the copy, so the
// recorded slice keeps its points. A slice without a trace adds nothing, and calling this for each
// index in turn joins the whole temporary track in order.
void CPTrackDataFrm::AppendSlice(CTrack& into, int slice)
{
    const CTrack* trace = CTrackMan::Instance()->GetLogTrack()->GetSliceTrace(slice);
    if (!trace)
        return;
    CTrack copy(*trace);
    copy.SimplifyPt();
    into.AppendPt(copy);
}

void CPTrackDataFrm::ShowTrackOnMap()
{
    CPSound::Beep();
    if (m_bTmpTrack) {
        const uint32_t bgr = Globe::QColorToRGB(m_curColor);
        if (CPTrackRecorder* recorder = trackRecorder())
            recorder->UpdateTempTrackColor(bgr);
        // The slices are joined only to find the rectangle around them. The rectangle goes into
        // the switch message before the map page is opened below. Without points the message is
        // left as it was.
        CTrack whole;
        for (int i = 0; i < m_pLogTrack->GetSliceNum(); ++i)
            AppendSlice(whole, i);
        const TckPtList& points = whole.GetPtList();
        if (!points.empty() && g_MainFrm) {
            PosList positions;
            positions.reserve(points.size());
            for (const TckPt& point : points) {
                if (PositionInfo* position = newPosition(point.dLon, point.dLat))
                    positions.push_back(position);
            }
            CPSwitchViewMsg& message = g_MainFrm->GetSwitchViewMsg();
            message.SetType(CPSwitchViewMsg::MapRect);
            KZX2_Global::CalBorderRect(positions, message.m_rect);
            // The records served only the rectangle and are released here, since the local list
            // would not do so itself.
            KZX2_Global::ClearPosLst(positions);
        }
        if (CPMapUserLayer* layer = trackLayer())
            layer->SetShowTempTrack(true);
    } else if (m_pTrackProxy) {
        // A track already marked visible is handed over with the points copied by LoadTrackData;
        // one that is not is first added to the map through its proxy.
        if (m_pTrackProxy->GetVisible()) {
            if (CPGisRecordCtrl* ctrl = recordCtrl())
                ctrl->ShowTrackInMap(m_gpsTrack);
        } else {
            CPTrackRecorder::AddTrackToMap(m_pTrackProxy);
        }
    }
    CPMapPage::SwitchToShownData();
}

// Turns a verdict of TrackFiles::CheckNewName, passed as an int, into the text for the user. An
// empty string means the name can be used, and both callers test for just that.
QString CPTrackDataFrm::NameMessage(int verdict) const
{
    switch (static_cast<TrackFiles::NameVerdict>(verdict)) {
    case TrackFiles::NameVerdict::Empty:
        return tr("Track name is null!");
    case TrackFiles::NameVerdict::Unsafe:
        return tr("Track name can not be a file name!");
    case TrackFiles::NameVerdict::SameName:
        return tr("Exist Same Name Track !");
    case TrackFiles::NameVerdict::SameFileName:
        return tr("Exist Same Track File Name!");
    case TrackFiles::NameVerdict::Ok:
        break;
    }
    return QString();
}

void CPTrackDataFrm::ModifyTrack()
{
    if (m_bTmpTrack)
        AskTempTrackName();
    else
        ModifyStoredTrack();
}

void CPTrackDataFrm::ModifyStoredTrack()
{
    CPSound::Beep();
    if (!m_pTrackProxy)
        return;
    const bool wantShown = m_showBox->isChecked();
    const QString wantName = m_nameEdit->text();
    const std::string wantBytes = platform::toGbString(wantName);
    const uint32_t bgr = Globe::QColorToRGB(m_curColor);
    // Names are compared in their encoded form, the one the track holds. An unchanged name must
    // skip the check below, which would otherwise find the track's own name already in use.
    const bool nameChanged = wantBytes != m_pTrackProxy->GetName();
    if (!nameChanged && m_pTrackProxy->GetColor() == bgr &&
        m_pTrackProxy->GetVisible() == wantShown) {
        ShowMessage(tr("No Changed!"), {tr("OK")});
        return;
    }
    if (nameChanged) {
        const QString message = NameMessage(
            static_cast<int>(TrackFiles::CheckNewName(*CTrackMan::Instance(), wantName)));
        if (!message.isEmpty()) {
            ShowMessage(message, {tr("OK")});
            return;
        }
        // The file is renamed first: a refused rename leaves the track as it was.
        if (!m_pTrackProxy->SetTrkFileName(wantBytes.c_str())) {
            ShowMessage(tr("Save Failed!"), {tr("OK")});
            return;
        }
        m_pTrackProxy->SetName(wantBytes.c_str());
        m_gpsTrack.m_name = wantName;
    }
    // The waiting label goes up only after the checks that can return early, so each path that
    // shows it also reaches HideLaterLabel before the result is reported.
    if (g_MainFrm)
        g_MainFrm->ShowLaterLabel(tr("Saving Track,Waitting..."), -1);
    if (m_pTrackProxy->GetColor() != bgr) {
        m_pTrackProxy->SetColor(bgr);
        m_gpsTrack.m_color = m_pTrackProxy->GetColor();
    }
    if (m_pTrackProxy->GetVisible() != wantShown) {
        m_pTrackProxy->SetVisible(wantShown);
        m_bShow = wantShown;
        // The map follows the new visibility at once: the object is removed by the track's id, or
        // added through the proxy.
        if (!wantShown) {
            if (CPMapUserLayer* layer = trackLayer())
                layer->RemoveObject(m_pTrackProxy->GetID());
        } else {
            CPTrackRecorder::AddTrackToMap(m_pTrackProxy);
        }
    }
    QString message;
    if (m_pTrackProxy->SaveTrackData()) {
        message = tr("Save Succeed!");
        // LoadTrackData finds a stored track by this name, so after a rename the selection has to
        // follow.
        g_selTrackName = platform::fromGb(m_pTrackProxy->GetName());
    } else {
        message = tr("Save Failed!");
    }
    if (g_MainFrm)
        g_MainFrm->HideLaterLabel();
    ShowMessage(message, {tr("OK")});
}

// One of the two checks passing is enough, and the second is made only when the first fails.
bool CPTrackDataFrm::HasRoom()
{
    return frameGlobal::checkSpace(true, false) || frameGlobal::checkSpace(false, false);
}

// Guards both ways of saving the temporary track and tells the user what is missing. A true result
// also means that m_pLogTrack is not null, which the loops over its slices rely on.
bool CPTrackDataFrm::CheckPointsAndSpace()
{
    if (!m_pLogTrack || m_pLogTrack->GetPtCount() < 2) {
        ShowMessage(tr("Can't Less than 2 Points! Failed!"), {tr("OK")});
        return false;
    }
    if (!HasRoom()) {
        ShowMessage(tr("No enough space!"), {tr("OK")});
        return false;
    }
    return true;
}

// Only opens the keyboard with an unused name as the proposal and returns at once. The saving is
// done in ReceivedStr, which takes the entered text.
void CPTrackDataFrm::AskTempTrackName()
{
    CPSound::Beep();
    if (!CheckPointsAndSpace() || !g_MainFrm)
        return;
    QString proposed = platform::fromGb(CTrackMan::Instance()->GetUnusedName());
    CPInputDialog* keyboard = g_MainFrm->GetMyKeyBoard();
    if (!keyboard)
        return;
    const bool english = GetDoc() && GetDoc()->GetSettings().GetLanguage() != 0;
    keyboard->SetInpuType(english ? 0xF0000 : 0x3F0000);
    // This runs at each request for a name, and the unique connection keeps one link however often
    // that is. With plain connections the second request would deliver the proposal twice.
    connect(
        this,
        qOverload<QWidget*, QString&, const QValidator*>(&CPTrackDataFrm::SendWidgetToInputPage),
        keyboard,
        qOverload<QWidget*, const QString&, const QValidator*>(&CPInputDialog::ReceviedEditWidget),
        Qt::UniqueConnection);
    // The proposal is sent before the keyboard is shown, so that it opens with the name in place.
    emit SendWidgetToInputPage(this, proposed, nullptr);
    g_MainFrm->ShowMyKeyboard();
}

// Saves the temporary track as one stored track under the given name, with its slices joined.
// Blanks around the name are cut before it is checked, and a refused name ends the attempt with
// nothing stored. The slices are copied, so the temporary track keeps its points.
void CPTrackDataFrm::ReceivedStr(QString& text)
{
    const QString name = text.trimmed();
    const QString problem =
        NameMessage(static_cast<int>(TrackFiles::CheckNewName(*CTrackMan::Instance(), name)));
    if (!problem.isEmpty()) {
        ShowMessage(problem, {tr("OK")});
        return;
    }
    if (g_MainFrm)
        g_MainFrm->ShowLaterLabel(tr("Saving Temp Track,Waitting..."), -1);
    CTrackMan* manager = CTrackMan::Instance();
    const std::string bytes = platform::toGbString(name);
    CTrack track;
    track.SetName(bytes.c_str());
    track.SetColor(CTrackMangSet::Instance()->GetTrackDefaultColor());
    for (int i = 0; i < m_pLogTrack->GetSliceNum(); ++i)
        AppendSlice(track, i);
    // When the limit of visible tracks is reached, the copy is stored hidden instead of being
    // refused.
    track.SetVisible(manager->GetVisibleTrkCnt() < kMaxVisibleTracks);
    manager->AddTrack(track);
    QString message;
    // Success is judged by finding the track under its new name. The proxy found is also what the
    // map needs.
    CTrackProxy* saved = manager->GetTrack(bytes);
    if (saved) {
        if (track.GetVisible())
            CPTrackRecorder::AddTrackToMap(saved);
        // The selection now points at the stored copy, and any number other than 0 makes
        // LoadTrackData look a track up by name. The reload at the end thus turns the page from
        // the temporary track to the copy.
        g_selTrackName = name;
        g_selTrackNo = 2011;
        message = tr("Temp Track Save As:\n") + name + tr(".gpx");
    } else {
        message = tr("Save Temp Track Failed!");
    }
    if (g_MainFrm)
        g_MainFrm->HideLaterLabel();
    ShowMessage(message, {tr("OK")});
    UpdateTitleBarPageName();
    if (saved)
        LoadTrackData();
}

void CPTrackDataFrm::SaveTempTrackSlices()
{
    if (!CheckPointsAndSpace())
        return;
    if (g_MainFrm)
        g_MainFrm->ShowLaterLabel(tr("Saving Temp Track,Waitting..."), -1);
    CTrackMan* manager = CTrackMan::Instance();
    const QString base = platform::fromGb(manager->GetUnusedName());
    const uint32_t colour = CTrackMangSet::Instance()->GetTrackDefaultColor();
    QStringList notSaved;
    for (int i = 0; i < m_pLogTrack->GetSliceNum(); ++i) {
        // With a base name of A, three slices become A-1, A-2 and A-3. The base being unused does
        // not rule out that A-2 exists; that slice is then listed as not saved, and the loop goes
        // on with A-3.
        const QString name = base + QLatin1Char('-') + QString::number(i + 1);
        const std::string bytes = platform::toGbString(name);
        // A name that is taken is reported, never saved under another name.
        if (TrackFiles::CheckNewName(*manager, name) != TrackFiles::NameVerdict::Ok) {
            notSaved << name;
            continue;
        }
        CTrack track;
        AppendSlice(track, i);
        track.SetName(bytes.c_str());
        track.SetColor(colour);
        // The count is read anew for each slice, so that slices added as visible in earlier rounds
        // are taken into account.
        track.SetVisible(manager->GetVisibleTrkCnt() < kMaxVisibleTracks);
        if (!manager->AddTrack(track)) {
            notSaved << name;
            continue;
        }
        if (track.GetVisible())
            CPTrackRecorder::AddTrackToMap(manager->GetTrack(bytes));
    }
    if (g_MainFrm)
        g_MainFrm->HideLaterLabel();
    QString message = tr("Temp Track Save As:\n\t") + base + QStringLiteral("-*");
    if (!notSaved.isEmpty())
        message += QLatin1Char('\n') + tr("Not saved:") + QLatin1Char(' ') +
                   notSaved.join(QStringLiteral(", "));
    ShowMessage(message, {tr("OK")});
    GoBack();
}

// Exports the track's file as it is stored, under its stored name. Edits still waiting in the
// widgets are not part of it until ModifyStoredTrack has saved them.
void CPTrackDataFrm::ExportTrack()
{
    if (!m_pTrackProxy || !g_MainFrm)
        return;
    if (!HasRoom()) {
        ShowMessage(tr("No enough space!"), {tr("OK")});
        return;
    }
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::TrackExport);
    if (!g_MainFrm->ShowFileDialog(&dialog))
        return;
    CTrackMangSet* settings = CTrackMangSet::Instance();
    TrackFiles::ExportRequest request;
    request.sourceFile = HarnexNativePath(m_pTrackProxy->GetTrackPath());
    request.targetDir = dialog.getCurrentDir();
    request.trackName = platform::fromGb(m_pTrackProxy->GetName());
    // Both of the program's own track folders are barred as targets. A path that is null or empty
    // is left out, so it cannot enter the list as a folder.
    for (const bool card : {true, false}) {
        const char* folder = settings->GetExtTrackPath(card);
        if (folder && *folder)
            request.forbiddenDirs << HarnexNativePath(std::string(folder));
    }
    // Export calls this back while it runs, so the question appears in the middle of the call and
    // the answer decides whether an existing file is replaced.
    request.confirmReplace = [this] { return AskOk(tr("File Exists, Cover it?")); };
    QString target;
    QString reason;
    switch (TrackFiles::Export(request, &target, &reason)) {
    case TrackFiles::ExportResult::Exported:
        ShowMessage(tr("Track export to\n") + platform::shownPath(target), {tr("OK")});
        break;
    case TrackFiles::ExportResult::ForbiddenFolder:
        ShowMessage(tr("Can not save to this directory!"), {tr("OK")});
        break;
    case TrackFiles::ExportResult::Cancelled:
        break;
    case TrackFiles::ExportResult::BadName:
        ShowMessage(tr("Track export failed!"), {tr("OK")});
        break;
    case TrackFiles::ExportResult::Failed:
        ShowMessage(tr("Track export failed!") + QLatin1Char('\n') + reason, {tr("OK")});
        break;
    }
}
