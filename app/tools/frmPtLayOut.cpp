/*
 * Steps through a list of target points and feeds the current one, along with GPS positions, to a
 * layout view. Targets arrive through SetLayOutPtList, and ResetLayOutPt then makes the first one
 * current; Next and Pre move from there by way of showTarget. The GPS manager's update signal
 * drives both the view and the Save button, but only between slotBeforeShow and slotBeforeHide.
 * Saving writes nothing here: the point is handed to the point data page, which is then opened.
 */
#include "app/tools/frmPtLayOut.h"

#include "app/collect/PageHandOver.h"
#include "app/projects/CPPointDataFrm.h"
#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPLayOutWidget.h"
#include "gnss/CGPSMan.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kDataListPage = 189;
constexpr int kPointDataPage = 190;

} // namespace

frmPtLayOut::frmPtLayOut(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmPtLyOutClass"));
    // The order is fixed: createActions puts its actions on the tool bar and asks the view about
    // its zoom limits, and both are made in buildLayout.
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/PtLayOut.qss"));
    createActions();
    connect(m_backBtn, &QPushButton::clicked, this, &frmPtLayOut::OnBackClicked);
}

frmPtLayOut::~frmPtLayOut() = default;

QString frmPtLayOut::GetTitleName()
{
    return QCoreApplication::translate("QObject", "Pt LayOut");
}

void frmPtLayOut::buildLayout()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(static_cast<int>(240 * rx), static_cast<int>(300 * ry));

    auto* layoutGroup = new QGroupBox(this);
    layoutGroup->setObjectName(QStringLiteral("groupBox_Layout"));
    m_layoutWidget = new CPLayOutWidget(layoutGroup);
    m_layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    auto* viewLayout = new QVBoxLayout(layoutGroup);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addWidget(m_layoutWidget);

    auto* toolGroup = new QGroupBox(this);
    toolGroup->setObjectName(QStringLiteral("groupBox_Tool"));
    toolGroup->setFixedHeight(static_cast<int>(37 * ry));
    m_toolBar = new QToolBar(toolGroup);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    // The actions are made with empty icons, so the buttons must show their text.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* toolLayout = new QHBoxLayout(toolGroup);
    toolLayout->setObjectName(QStringLiteral("horiLayout"));
    toolLayout->setSpacing(3);
    toolLayout->setContentsMargins(5, 0, 5, 0);
    toolLayout->addWidget(m_toolBar);

    auto* buttonFrame = new QFrame(this);
    buttonFrame->setObjectName(QStringLiteral("frame"));
    buttonFrame->setFixedHeight(static_cast<int>(41 * ry));
    m_backBtn = new QPushButton(buttonFrame);
    m_backBtn->setObjectName(QStringLiteral("backBtn"));
    m_backBtn->setFlat(true);
    m_backBtn->setFixedSize(static_cast<int>(41 * rx), static_cast<int>(41 * ry));
    auto* buttonRow = new QHBoxLayout(buttonFrame);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_backBtn);
    buttonRow->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Only the view has a stretch factor, so it takes all height the tool bar and button row
    // leave.
    page->addWidget(layoutGroup, 1);
    page->addWidget(toolGroup);
    page->addWidget(buttonFrame);
}

QAction* frmPtLayOut::addAction(const QString& text, const QString& tip,
                                void (frmPtLayOut::*slot)())
{
    // The page owns the action; the tool bar only displays it.
    auto* action = new QAction(QIcon(), text, this);
    action->setStatusTip(tip);
    connect(action, &QAction::triggered, this, slot);
    m_toolBar->addAction(action);
    return action;
}

void frmPtLayOut::createActions()
{
    m_nextAct = addAction(tr("&Next"), tr("Next pt to layout"), &frmPtLayOut::OnNextLyOut);
    m_preAct = addAction(tr("&Pre"), tr("Pre pt to layout"), &frmPtLayOut::OnPreLyOut);
    m_zoomInAct = addAction(tr("&ZmIn"), tr("Zoom In"), &frmPtLayOut::OnZoomIn);
    m_zoomOutAct = addAction(tr("&ZmOt"), tr("Zoom Out"), &frmPtLayOut::OnZoomOut);
    m_selAct = addAction(tr("&Sel"), tr("Select pt to layout"), &frmPtLayOut::OnSelPt);
    m_saveAct = addAction(tr("&Save"), tr("Save Layout Pt"), &frmPtLayOut::OnSaveLyPt);
    // With no targets yet there is nothing to step through or save. Select stays enabled, as it is
    // the way to get targets.
    m_nextAct->setEnabled(false);
    m_preAct->setEnabled(false);
    m_saveAct->setEnabled(false);
    updateZoomActions();
}

void frmPtLayOut::SetLayOutPtList(const QVector<CPGpsPoint>& points)
{
    m_targets = points;
    // The view and m_shownTarget hold copies, so the old list may go; only the index must stay
    // inside the new one.
    if (m_index >= targetCount())
        m_index = targetCount() - 1;
}

void frmPtLayOut::ResetLayOutPt()
{
    // An empty list only blocks stepping. The view keeps the last target, and m_hasTarget is never
    // set back, so that target can still be saved.
    if (m_targets.isEmpty()) {
        m_nextAct->setEnabled(false);
        m_preAct->setEnabled(false);
    } else {
        showTarget(0);
        m_hasTarget = true;
        m_preAct->setEnabled(false);
        // A single target leaves both stepping buttons disabled. Save is not touched here; it
        // waits for the next GPS update.
        m_nextAct->setEnabled(targetCount() > 1);
    }
    updateZoomActions();
}

void frmPtLayOut::showTarget(int index)
{
    // The index must lie inside m_targets, since at() does not allow others; callers check for an
    // empty list and clamp first.
    m_index = index;
    m_shownTarget = m_targets.at(index);
    // The address passed is that of the member, not of the list element, which goes away when the
    // list is replaced.
    m_layoutWidget->SetLayOutPt(&m_shownTarget);
}

void frmPtLayOut::updateZoomActions()
{
    // The view alone knows its limits, so this has to follow each zoom step to grey out a button
    // at the end of the range.
    m_zoomInAct->setEnabled(m_layoutWidget->canMoreZoomIn());
    m_zoomOutAct->setEnabled(m_layoutWidget->canMoreZoomOut());
}

void frmPtLayOut::OnNextLyOut()
{
    if (m_targets.isEmpty())
        return;
    const int last = targetCount() - 1;
    // Clamped, not wrapped. With three targets, going on from index 1 gives 2, which disables Next
    // and enables Pre; a further call would show 2 again.
    const int index = qMin(m_index + 1, last);
    m_nextAct->setEnabled(index < last);
    m_preAct->setEnabled(index >= 1);
    showTarget(index);
}

void frmPtLayOut::OnPreLyOut()
{
    if (m_targets.isEmpty())
        return;
    const int last = targetCount() - 1;
    // From index 2 of three this gives 1 and both buttons are enabled; from 0 the lower bound
    // holds it at 0. The bound also covers an index of -1.
    const int index = qBound(0, m_index - 1, last);
    m_preAct->setEnabled(index >= 1);
    m_nextAct->setEnabled(index < last);
    showTarget(index);
}

void frmPtLayOut::OnZoomIn()
{
    m_layoutWidget->ZoomIn();
    updateZoomActions();
}

void frmPtLayOut::OnZoomOut()
{
    m_layoutWidget->ZoomOut();
    updateZoomActions();
}

void frmPtLayOut::OnSelPt()
{
    // Set before the switch, so the mode is already in place when the data list opens.
    CPDataListWords::m_iListMode = CPDataListWords::StakeOutTargets;
    if (g_MainFrm)
        g_MainFrm->SwitchToView(kDataListPage, CPPageMgr::SlideRight, false);
}

void frmPtLayOut::OnGpsUpdated()
{
    CPDocument* doc = GetDoc();
    // Evaluated on each update, so Save goes off again as soon as the fix is lost.
    m_saveAct->setEnabled(m_hasTarget && doc && doc->GetGpsMain()->IsValidGpsData());
}

void frmPtLayOut::OnSaveLyPt()
{
    CPDocument* doc = GetDoc();
    if (!doc || !g_MainFrm)
        return;
    CPGpsPoint point;
    // The position is fetched at the moment of the click, because the fix that enabled the button
    // may be gone by now.
    if (!doc->GetGpsMain()->GetGPSInfo(point.m_pos))
        return;
    // A target named "P1" gives "P1_S"; the style is taken over too, while the position is the
    // measured one.
    point.m_name = m_shownTarget.m_name + QStringLiteral("_S");
    point.m_style = m_shownTarget.m_style;
    // The cast gives null if the page is missing or of another class, and then the stake-out page
    // stays open.
    auto* pointPage =
        qobject_cast<CPPointDataFrm*>(g_MainFrm->getPageMgr().GetPageFromType(kPointDataPage));
    if (!pointPage)
        return;
    // Both members are filled before the switch, so the page has the point and its origin when it
    // is shown.
    pointPage->m_bStakedPoint = true;
    pointPage->m_point = point;
    g_MainFrm->SwitchToView(kPointDataPage, CPPageMgr::SlideRight, false);
}

void frmPtLayOut::OnBackClicked()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void frmPtLayOut::slotBeforeShow()
{
    CPDocument* doc = GetDoc();
    if (doc) {
        CGPSMan* gps = doc->GetGpsMain();
        // These are plain connections, so each show must be matched by a slotBeforeHide; two shows
        // in a row would run both slots twice per update.
        connect(gps, &CGPSMan::GPSUpdated, this, &frmPtLayOut::OnGpsUpdated);
        connect(gps, &CGPSMan::GPSUpdated, m_layoutWidget, &CPLayOutWidget::Gpsupdate);
        // Hands the view the present position straight away, so it need not wait for the next
        // signal.
        CPGpsInfo fix;
        if (gps->GetGPSInfo(fix))
            m_layoutWidget->Gpsupdate(fix);
    }
    UpdateTitleBarPageName();
}

void frmPtLayOut::slotBeforeHide()
{
    CPDocument* doc = GetDoc();
    if (!doc)
        return;
    CGPSMan* gps = doc->GetGpsMain();
    // Both connections must be undone, or the hidden page would go on handling updates and the
    // next show would double them.
    disconnect(gps, &CGPSMan::GPSUpdated, this, &frmPtLayOut::OnGpsUpdated);
    disconnect(gps, &CGPSMan::GPSUpdated, m_layoutWidget, &CPLayOutWidget::Gpsupdate);
}
