/*
 * Shows one point and lets the user rename, delete, insert, map or navigate to it. Before each
 * show the buttons are set from the list mode, the point is loaded into m_point and the fields are
 * filled from it. StoreOfPoint decides for loading, saving and deleting alike whether the project
 * or the stake-out store is meant. With m_bStakedPoint set, m_point is taken as already filled and
 * is not read. Results go back through m_bDataDeleted, m_bDataRenamed and m_strSelDataName, set
 * before the page is left.
 */
#include "app/projects/CPPointDataFrm.h"

#include "app/collect/CPFrmPhotoShow.h"
#include "app/projects/DataPageKit.h"
#include "app/projects/ProjectPageKit.h"
#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/NaviState.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CImgMan.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "gnss/CPGpsInfo.h"
#include "projectdb/CPLayOut.h"
#include "projectdb/CPProject.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <initializer_list>
#include <memory>

namespace {

QLabel* valueLabel(const QString& name, const QString& text, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

// Labels side by side; a null entry is a stretch that keeps at least a wide space between the
// texts either side of it.
QHBoxLayout* valueRow(std::initializer_list<QLabel*> labels)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (QLabel* label : labels) {
        if (label) {
            row->addWidget(label);
        } else {
            row->addSpacing(projects::scaledX(8));
            row->addStretch(1);
        }
    }
    return row;
}

// In these two modes the save button inserts the point into the line or area being recorded
// instead of storing edits.
bool isInsertMode(int mode)
{
    return mode == CPDataListWords::InsertIntoLine || mode == CPDataListWords::InsertIntoArea;
}

} // namespace

// ResizeForm and the connections use widgets that BuildLayout creates, so it has to run first.
CPPointDataFrm::CPPointDataFrm(QWidget* parent) : CPFormBase(parent)
{
    BuildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/PointData.qss"));
    ResizeForm();
    m_pPopMenu = new CPfrmPopupMenu(this);
    m_pPopMenu->hide();
    connect(m_returnpushBtn, &QPushButton::clicked, this, &CPPointDataFrm::GoBack);
    connect(m_photoBtn, &QPushButton::clicked, this, &CPPointDataFrm::ShowPhoto);
    connect(m_savepushBtn, &QPushButton::clicked, this, &CPPointDataFrm::ModifyPoint);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPPointDataFrm::ShowPopMenu);
    connect(m_pPopMenu, &CPfrmPopupMenu::MenuClicked, this, &CPPointDataFrm::PopMenuClicked);
}

CPPointDataFrm::~CPPointDataFrm() = default;

void CPPointDataFrm::BuildLayout()
{
    setObjectName(QStringLiteral("frmDataPointClass"));
    m_colTypepushBtn = new QPushButton;
    m_colTypepushBtn->setObjectName(QStringLiteral("colTypepushBtn"));
    m_colTypepushBtn->setFlat(true);
    const datapages::TopBlock top = datapages::buildTopBlock(this, m_colTypepushBtn);
    m_colTypepushBtn->setIconSize(QSize(projects::scaledX(59), projects::scaledY(59)));
    m_namelineEdit = top.nameEdit;
    m_typeLineEdit = top.typeEdit;
    m_photoBtn = top.photoButton;

    auto* center = new QGroupBox(this);
    center->setObjectName(QStringLiteral("centergroupBox"));
    // The underscores are placeholders; ShowPointFields replaces both titles and values, since the
    // titles depend on how the coordinates are formatted.
    m_eNameLabel = valueLabel(QStringLiteral("eNameLabel"), QStringLiteral("E"), 16, center);
    m_eLabel = valueLabel(QStringLiteral("eLabel"), QStringLiteral("___°__′___\""), 18, center);
    m_wNameLabel = valueLabel(QStringLiteral("wNameLabel"), QStringLiteral("W"), 16, center);
    m_wLabel = valueLabel(QStringLiteral("wLabel"), QStringLiteral("___°__′___\""), 18, center);
    for (QLabel* label : {m_eNameLabel, m_eLabel, m_wLabel})
        label->setAlignment(Qt::AlignCenter);
    m_heightLabel = valueLabel(QStringLiteral("heightLabel"), tr("__米"), 11, center);
    m_precisionNameLabel =
        valueLabel(QStringLiteral("precisionNameLabel"), QStringLiteral("PDOP:"), 11, center);
    m_precisionLabel = valueLabel(QStringLiteral("precisionLabel"), tr("__米"), 11, center);
    m_creatTimeLabel = valueLabel(QStringLiteral("creatTimeLabel"), QString(), 12, center);
    m_observeTimeLabel = valueLabel(QStringLiteral("observeTimeLabel"), QString(), 12, center);
    m_creatTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_observeTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* position = new QGridLayout;
    position->setSpacing(2);
    position->addWidget(m_eNameLabel, 0, 0);
    position->addWidget(m_eLabel, 0, 1);
    position->addWidget(m_wNameLabel, 1, 0);
    position->addWidget(m_wLabel, 1, 1);
    position->setColumnStretch(1, 1);
    auto* divider = new QWidget(center);
    divider->setObjectName(QStringLiteral("centerLinearWidget"));
    divider->setFixedHeight(1);

    // Each row lays out on its own, so that no value shares a column with a wider one and every
    // value keeps the room its text needs, apart from the texts beside it.
    auto* values = new QVBoxLayout(center);
    values->setSpacing(2);
    values->setContentsMargins(5, 2, 5, 2);
    values->addLayout(position);
    values->addLayout(valueRow({valueLabel(QStringLiteral("hNameLabel"), tr("高度:"), 11, center),
                                m_heightLabel, nullptr, m_precisionNameLabel, m_precisionLabel}));
    values->addWidget(divider);
    values->addLayout(valueRow({valueLabel(QStringLiteral("label"), tr("创建时间:"), 11, center),
                                nullptr, m_creatTimeLabel}));
    values->addLayout(valueRow({valueLabel(QStringLiteral("label_2"), tr("持续时间:"), 11, center),
                                nullptr, m_observeTimeLabel}));

    const datapages::ButtonBar bar = datapages::buildButtonBar(this);
    m_returnpushBtn = bar.back;
    m_menuBtn = bar.menu;
    m_savepushBtn = bar.save;

    auto* page = new QVBoxLayout(this);
    page->setSpacing(2);
    page->setContentsMargins(2, 3, 2, 3);
    page->addWidget(top.box);
    page->addWidget(center, 1);
    page->addWidget(bar.frame);
}

void CPPointDataFrm::ResizeForm()
{
    projects::fixScaled(this, 240, 300);
    for (QLabel* label : {m_creatTimeLabel, m_observeTimeLabel})
        projects::fixScaledHeight(label, 20);
    m_precisionNameLabel->setMinimumWidth(projects::scaledY(40));
}

QString CPPointDataFrm::GetTitleName()
{
    return tr("Point Data");
}

// The button states come before the load because a failed load switches save and menu off. In the
// reverse order InitButtonStates could switch them on again for an empty point.
void CPPointDataFrm::slotBeforeShow()
{
    UpdateTitleBarPageName();
    InitButtonStates();
    if (!LoadPoint())
        return;
    ShowPointFields();
    datapages::updatePhotoButton(*m_photoBtn, projects::currentProject(), m_point.m_id);
}

// Derives what the user may do from the mode and m_bStakedPoint. A staked point can be renamed and
// saved, but its type, symbol button and menu are off. In the insert modes the fields are locked
// while the button stays on as Insert. In the two stake-out modes an ordinary point has its fields
// locked and save off. Otherwise everything is open for editing.
void CPPointDataFrm::InitButtonStates()
{
    const int mode = m_iListMode;
    const bool editable = m_bStakedPoint || (mode != StakeOutTargets && mode != ImportToStakeOut &&
                                             !isInsertMode(mode));
    m_savepushBtn->setEnabled(m_bStakedPoint ||
                              (mode != StakeOutTargets && mode != ImportToStakeOut));
    if (!m_bStakedPoint && isInsertMode(mode))
        m_savepushBtn->setText(tr("Insert"));
    else if (!m_bStakedPoint)
        m_savepushBtn->setText(tr("Save"));
    m_namelineEdit->setEnabled(editable);
    m_typeLineEdit->setEnabled(editable && !m_bStakedPoint);
    m_colTypepushBtn->setEnabled(editable && !m_bStakedPoint);
    m_photoBtn->setVisible(!m_bStakedPoint && mode != StakeOutTargets);
    m_menuBtn->setEnabled(!m_bStakedPoint);
}

// ImportToStakeOut falls through to the project, because its rows are project points not yet
// copied. The result is null without a document or project, so callers test it.
CPDbMgr* CPPointDataFrm::StoreOfPoint() const
{
    if (m_bStakedPoint || m_iListMode == StakeOutTargets) {
        CPDocument* doc = GetDoc();
        return doc ? &doc->GetLayOutDbMgr() : nullptr;
    }
    return projects::currentProject();
}

// Reads the selected point and tells whether there is one to show. On failure the page shows an
// empty point with save and menu off, so no action can run on it from there, and leaveAfterSwitch
// gets the message.
bool CPPointDataFrm::LoadPoint()
{
    if (m_bStakedPoint)
        return true;
    // A page reopened for another object must not keep the previous one's id.
    m_point = CPGpsPoint();
    CPDbMgr* store = StoreOfPoint();
    if (m_iSelDataId > 0 && store && store->GetPoint(m_point, m_iSelDataId, true))
        return true;
    // Drops whatever a failed read may have left in m_point, so the fields shown next are those of
    // an empty point.
    m_point = CPGpsPoint();
    qWarning() << "point" << m_iSelDataId << "could not be read";
    ShowPointFields();
    m_savepushBtn->setEnabled(false);
    m_menuBtn->setEnabled(false);
    datapages::leaveAfterSwitch(this, tr("The data can not be read, it may have been deleted!"));
    return false;
}

void CPPointDataFrm::ShowPointFields()
{
    // The symbol number sits in the low 16 bits of the style: 0x00020005 gives 5. Going through an
    // unsigned type first keeps the masking well defined for a negative style.
    const auto symbol = static_cast<uint16_t>(static_cast<uint32_t>(m_point.m_style) & 0xFFFFu);
    // The converted image is owned here and freed on return; the icon gets its own pixmap made
    // from it.
    const std::unique_ptr<QImage> image(MAP_BITMAP2QImage(g_ImgMan.GetGUIBitmap(symbol)));
    if (image && !image->isNull())
        m_colTypepushBtn->setIcon(QIcon(QPixmap::fromImage(*image)));
    m_namelineEdit->setText(m_point.m_name);
    m_typeLineEdit->setText(
        datapages::featureTypeName(projects::currentProject(), m_point.m_featureTypeId));

    // GetStrForCoord takes a CPGpsInfo, so the stored position is copied into a temporary one.
    // This gives the point the same coordinate formatting as other callers of that function,
    // titles included.
    CPGpsInfo fix;
    fix.nFixMode = 3;
    fix.dLat = m_point.m_pos.dLat;
    fix.dLon = m_point.m_pos.dLon;
    fix.dHeight = m_point.m_pos.dHeight;
    QString firstTitle, firstValue, secondTitle, secondValue, height;
    frameGlobal::GetStrForCoord(fix, firstTitle, firstValue, secondTitle, secondValue, height);
    m_eNameLabel->setText(firstTitle);
    m_eLabel->setText(firstValue);
    m_wNameLabel->setText(secondTitle);
    m_wLabel->setText(secondValue);
    m_heightLabel->setText(height);
    // One decimal is shown, so 1.26 appears as 1.3; the stored value is not changed.
    m_precisionLabel->setText(QString::asprintf("%.1f", m_point.m_pos.dPdop));
    m_creatTimeLabel->setText(datapages::createTimeText(m_point.m_createTime));
    m_observeTimeLabel->setText(datapages::durationText(m_point.m_observeTime));
}

// Adds text and action together, so that position n in the popup and entry n of m_menuActions
// belong to each other. An entry added to the popup alone would shift the actions after it.
void CPPointDataFrm::AddMenuEntry(const QString& text, MenuAction action)
{
    m_pPopMenu->AddMenu(text);
    m_menuActions.append(action);
}

// Builds the menu anew each time, because the entries depend on the mode. Position 0 is Delete for
// a project point but Property in ImportToStakeOut, and StakeOutTargets offers Delete alone. That
// is why clicks are resolved through m_menuActions and not by fixed numbers.
void CPPointDataFrm::ShowPopMenu()
{
    CPSound::Beep();
    m_menuActions.clear();
    m_pPopMenu->Clear();
    const int mode = m_iListMode;
    if (!m_bStakedPoint) {
        if (mode != ImportToStakeOut)
            AddMenuEntry(tr("Delete"), ActionDelete);
        if (mode != StakeOutTargets)
            AddMenuEntry(tr("Property"), ActionProperty);
        if (m_bShowOnMapEntry && mode != StakeOutTargets)
            AddMenuEntry(tr("Show On Map"), ActionShowOnMap);
        if (mode != StakeOutTargets && mode != ImportToStakeOut)
            AddMenuEntry(tr("Navigate"), ActionNavigate);
    }
    m_pPopMenu->ShowOverPage();
}

void CPPointDataFrm::PopMenuClicked(int iIndex)
{
    m_pPopMenu->hide();
    if (iIndex < 0 || iIndex >= m_menuActions.size())
        return;
    switch (m_menuActions.at(iIndex)) {
    case ActionDelete:
        DeletePoint();
        break;
    case ActionProperty:
        ShowProperty();
        break;
    case ActionShowOnMap:
        ShowOnMap();
        break;
    case ActionNavigate:
        Navigate();
        break;
    default:
        break;
    }
}

// The store comes first and the map only after it succeeded, so a failed delete leaves the point
// drawn and the page open.
void CPPointDataFrm::DeletePoint()
{
    CPSound::Beep();
    if (projects::showMessage(tr("Make sure delete Data?"), {tr("OK"), tr("Cancel")}) != 0)
        return;
    const bool stakeOut = m_iListMode == StakeOutTargets;
    CPDbMgr* store = StoreOfPoint();
    if (!store || !store->DelGisData(m_point.m_id)) {
        projects::showMessage(tr("Delete Point Data!"));
        return;
    }
    // A stake-out target shares ids with project objects but is never on the map.
    if (!stakeOut) {
        if (CPGisRecordCtrl* ctrl = projects::recordCtrl())
            ctrl->DeleteGisdataInMap(m_point.m_id, m_point.m_featureTypeId);
    }
    // Set before leaving, so that the list can take out the row when it is shown again instead of
    // reading everything.
    m_bDataDeleted = true;
    g_MainFrm->GoBack(true);
}

// The property page is told which object it serves before the switch, so the source is in place
// when it comes up.
void CPPointDataFrm::ShowProperty()
{
    CPfrmPropertyWords::SetPropertySource(CPfrmPropertyWords::FromPointData, m_point.m_id,
                                          m_point.m_featureTypeId);
    g_MainFrm->SwitchToView(datapages::AttributePage, CPPageMgr::SlideRight, false);
}

void CPPointDataFrm::ShowOnMap()
{
    CPSound::Beep();
    if (CPGisRecordCtrl* ctrl = projects::recordCtrl())
        ctrl->ShowPointInMap(m_point);
    const MyRect rect = m_point.GetShowRect();
    datapages::switchToMapAt(rect.Left(), rect.Right(), rect.Top(), rect.Bottom());
}

// The target must be set before StartNavi. SetNavPt takes longitude first and latitude second, the
// reverse of SetPhotoSource below, so the arguments cannot be copied from one call to the other.
void CPPointDataFrm::Navigate()
{
    CPSound::Beep();
    if (CPGisRecordCtrl* ctrl = projects::recordCtrl())
        ctrl->ShowPointInMap(m_point);
    NaviState::Inst()->SetNavPt(m_point.m_pos.dLon, m_point.m_pos.dLat, m_point.m_name);
    NaviState::Inst()->StartNavi();
    g_MainFrm->SwitchToView(datapages::CompassPage, CPPageMgr::SlideRight, false);
}

// Takes over the name as typed, even if it has not been saved, so the photo page gets the text now
// on screen. The store is not written here.
void CPPointDataFrm::ShowPhoto()
{
    m_point.m_name = m_namelineEdit->text();
    CPFrmPhotoShow::SetPhotoSource(m_point.m_id, m_point.m_name, m_point.m_pos.dLat,
                                   m_point.m_pos.dLon);
    g_MainFrm->SwitchToView(datapages::PhotoPage, CPPageMgr::SlideRight, false);
}

void CPPointDataFrm::ModifyPoint()
{
    CPSound::Beep();
    if (!m_bStakedPoint && isInsertMode(m_iListMode))
        InsertIntoRecording();
    else
        SavePoint();
}

// Inserts the selected point by its id into the line or area being recorded, then tells the
// recorder that data was added. On failure the page stays open and no signal is sent.
void CPPointDataFrm::InsertIntoRecording()
{
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    if (!ctrl)
        return;
    const bool intoLine = m_iListMode == InsertIntoLine;
    // The casts give both branches the common base type, which the connection below needs.
    CPGisRecorder* recorder = intoLine ? static_cast<CPGisRecorder*>(ctrl->GetLineRecorder())
                                       : static_cast<CPGisRecorder*>(ctrl->GetPolygonRecorder());
    const bool inserted = intoLine
                              ? ctrl->GetLineRecorder()->insertSqlPtDataToLine(m_iSelDataId)
                              : ctrl->GetPolygonRecorder()->insertSqlPtDataToPolygon(m_iSelDataId);
    if (!inserted) {
        projects::showMessage(intoLine ? tr("The point could not be inserted into the line!")
                                       : tr("The point could not be inserted into the area!"));
        return;
    }
    // The connection lasts for this one signal. If it stayed, a later insert would also notify
    // recorders linked earlier, or the same one twice. A recorder in this thread has run its slot
    // by the time emit returns, so disconnecting right after loses nothing.
    const QMetaObject::Connection added = connect(this, &CPPointDataFrm::sendInsertPtData, recorder,
                                                  &CPGisRecorder::RecorderDataAdded);
    emit sendInsertPtData();
    disconnect(added);
    g_MainFrm->GoBack(true);
}

// Checks run from cheap to final: a name must remain after trimming, no other point may bear it,
// and the point must still exist. Each failure shows a message and leaves the page open for
// another try, except a missing store, which returns silently. A name of blanks only is trimmed to
// nothing and refused.
void CPPointDataFrm::SavePoint()
{
    m_point.m_name = m_namelineEdit->text().trimmed();
    if (m_point.m_name.isEmpty()) {
        projects::showMessage(tr("Data name can not be null!"), {tr("OK")});
        return;
    }
    CPDbMgr* store = StoreOfPoint();
    if (!store)
        return;
    // The point's own id is passed with the name, so that it can be told apart from a different
    // point of that name.
    if (store->CheckSameNamedPtExist(m_point.m_name, m_point.m_id)) {
        projects::showMessage(tr("The same named data has already exists!"));
        return;
    }
    // A stored point that has gone meanwhile is not brought back as a new one.
    if (!m_bStakedPoint && !store->IsExistGisObject(m_point.m_id, GIS_POINT)) {
        projects::showMessage(tr("The data was not saved!"));
        return;
    }
    if (!store->ModifyPoint(m_point)) {
        projects::showMessage(tr("The data was not saved!"));
        return;
    }
    // A project point is redrawn on the map, and its new name is handed to the list, which renames
    // the row in place. Staked points and stake-out targets skip both.
    if (!m_bStakedPoint && m_iListMode != StakeOutTargets) {
        if (CPGisRecordCtrl* ctrl = projects::recordCtrl())
            ctrl->ShowPointInMap(m_point);
        m_bDataRenamed = true;
        m_strSelDataName = m_point.m_name;
    }
    g_MainFrm->GoBack(true);
}

// Clearing m_bStakedPoint makes the next opening load from the store again; left set, LoadPoint
// would keep showing the old m_point.
void CPPointDataFrm::GoBack()
{
    CPSound::Beep();
    SaveFormImage();
    m_bStakedPoint = false;
    g_MainFrm->GoBack(true);
}

// A key press that reaches the page closes the popup and is accepted, so it does not travel on to
// the parent widget.
void CPPointDataFrm::keyPressEvent(QKeyEvent* event)
{
    if (m_pPopMenu)
        m_pPopMenu->hide();
    event->accept();
}
