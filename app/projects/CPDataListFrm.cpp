/*
 * Fills a list with record names and icons, and opens, hands over, imports or deletes what the
 * user picks. RefreshFrm chooses the store from the list mode; a reload then runs GetDataList to
 * fill m_lstData, SetListData to build the rows, and PrepareDataPages. Row n of m_list and entry n
 * of m_lstData stand for the same record, and opening, renaming, deleting and ticking rows rely on
 * that. The search text is applied while records are read, so a change of text reads the store
 * again. A mode change must come before Reset, which ends in RefreshFrm.
 */
#include "app/projects/CPDataListFrm.h"

#include "app/libedit/PointIconCache.h"
#include "app/projects/DataListItem.h"
#include "app/projects/DataPageKit.h"
#include "app/projects/ProjectPageKit.h"
#include "app/tools/frmPtLayOut.h"
#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPRenderArea.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/FlickCharm.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPLayOut.h"
#include "projectdb/CPProject.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace {

constexpr int kSearchLength = 31;
constexpr int kRowHeight = 30;
constexpr int kIconSize = 16;

// The values are positions in the popup, so they must follow the order of the AddMenu calls in
// ShowPopMenu. The entry for ticked rows can be absent, and being last it leaves 0 and 1
// unchanged.
enum PopupEntry
{
    EntryImport = 0,
    EntryDeleteAll = 1,
    EntryDeleteSelect = 2
};

QPushButton* flatButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    return button;
}

QFrame* plainFrame(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

// Makes a widget that stays hidden and serves as a drawing surface: StyleIcon sets its style and
// renders it into a pixmap. The parent owns it.
CPRenderArea* hiddenSample(CPRenderArea::enumPaintType type, QWidget* parent)
{
    auto* sample = new CPRenderArea(parent);
    sample->setPaintType(type);
    projects::fixScaled(sample, kIconSize, kIconSize);
    sample->hide();
    return sample;
}

} // namespace

// BuildLayout comes first because the lines after it use the widgets it creates. A change of the
// search text and the refleshList signal both end in ShowDataList, which reads again from the
// store already chosen.
CPDataListFrm::CPDataListFrm(QWidget* parent) : CPFormBase(parent)
{
    BuildLayout();
    m_searchEdit->clear();
    setFormStyleSheet(QStringLiteral(":/STYLE/DataList.qss"));
    m_lineSample = hiddenSample(CPRenderArea::PaintLine, this);
    m_areaSample = hiddenSample(CPRenderArea::PaintArea, this);
    m_flick = new FlickCharm(this);
    m_flick->activateOn(m_list);
    m_popMenu = new CPfrmPopupMenu(this);
    m_popMenu->hide();

    connect(this, &CPDataListFrm::refleshList, this, &CPDataListFrm::ShowDataList);
    connect(m_rtnBtn, &QPushButton::clicked, this, &CPDataListFrm::GoBack);
    connect(m_list, &QListWidget::itemActivated, this, &CPDataListFrm::ShowSelectedData);
    connect(m_list, &QListWidget::pressed, this, &CPDataListFrm::OnPressData);
    connect(m_returnpushBtn, &QPushButton::clicked, this, &CPDataListFrm::OnBackBtnClicked);
    connect(m_okBtn, &QPushButton::clicked, this, &CPDataListFrm::OnOkBtnClicked);
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &CPDataListFrm::PopMenuClicked);
    connect(m_menupushBtn, &QPushButton::clicked, this, &CPDataListFrm::ShowPopMenu);
    connect(m_selAllBtn, &QPushButton::clicked, this, &CPDataListFrm::OnSelectAllBtnClicked);
    connect(m_selNoneBtn, &QPushButton::clicked, this, &CPDataListFrm::OnSelectNoneBtnClicked);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &CPDataListFrm::ShowDataList);
}

CPDataListFrm::~CPDataListFrm() = default;

// Creates the widgets once; RefreshFrm decides later which of them show. Qt style sheets can
// select by object name, so a renamed object loses any rule written for its present spelling.
void CPDataListFrm::BuildLayout()
{
    setObjectName(QStringLiteral("frmDataListClass"));
    QFont pageFont = font();
    pageFont.setPointSize(11);
    pageFont.setBold(false);
    setFont(pageFont);

    m_searchLabel = new QLabel(QCoreApplication::translate("frmDataListClass", " 查找:"), this);
    m_searchLabel->setObjectName(QStringLiteral("SerachBtn"));
    projects::fixScaledHeight(m_searchLabel, 21);
    m_selAllBtn = flatButton(QStringLiteral("SelAllBtn"), tr("Select All"), this);
    projects::fixScaled(m_selAllBtn, 86, 21);
    m_selNoneBtn = flatButton(QStringLiteral("SelNoneBtn"), tr("SelectNone"), this);
    projects::fixScaled(m_selNoneBtn, 94, 21);
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(m_searchLabel);
    firstRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    firstRow->addWidget(m_selAllBtn);
    firstRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    firstRow->addWidget(m_selNoneBtn);

    m_searchEdit = new CPMyLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("SerachEdit"));
    m_searchEdit->setMaxLength(kSearchLength);
    projects::fixScaledHeight(m_searchEdit, 21);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("dataListTreeW"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAlternatingRowColors(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setIconSize(QSize(kIconSize, kIconSize));
    m_list->setFont(pageFont);

    // Both button frames share one row, and RefreshFrm shows one and hides the other: the plain
    // back button for ordinary lists, the group of three for the stake-out modes.
    auto* bottom = plainFrame(QStringLiteral("frame"), this);
    m_frameBack = plainFrame(QStringLiteral("frame_Back"), bottom);
    m_rtnBtn = flatButton(QStringLiteral("rtnBtn"), QString(), m_frameBack);
    m_rtnBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    projects::fixScaled(m_rtnBtn, 41, 41);
    m_rtnBtn->setIconSize(QSize(projects::scaledX(81), projects::scaledY(37)));
    auto* backRow = new QHBoxLayout(m_frameBack);
    backRow->setSpacing(0);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->addWidget(m_rtnBtn);
    backRow->addItem(new QSpacerItem(13, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_frameImport = plainFrame(QStringLiteral("frame_import"), bottom);
    m_returnpushBtn =
        projects::bottomButton(QStringLiteral("returnpushBtn"), tr("返 回"), m_frameImport);
    m_menupushBtn = projects::bottomButton(QStringLiteral("menupushBtn"), QString(), m_frameImport);
    m_okBtn = projects::bottomButton(QStringLiteral("OkBtn"), tr("确 定"), m_frameImport);
    auto* importRow = new QHBoxLayout(m_frameImport);
    importRow->setSpacing(3);
    importRow->setContentsMargins(0, 0, 0, 0);
    importRow->addWidget(m_returnpushBtn);
    importRow->addWidget(m_menupushBtn);
    importRow->addWidget(m_okBtn);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setSpacing(0);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->addWidget(m_frameBack);
    bottomRow->addWidget(m_frameImport);

    auto* page = new QVBoxLayout(this);
    page->setSpacing(3);
    page->setContentsMargins(3, 3, 3, 3);
    page->addLayout(firstRow);
    page->addWidget(m_searchEdit);
    page->addWidget(m_list, 1);
    page->addWidget(bottom);
    projects::fixScaled(this, 240, 300);
}

int CPDataListFrm::styleIconCount() const
{
    return static_cast<int>(m_styleIcons[0].size() + m_styleIcons[1].size());
}

QString CPDataListFrm::GetTitleName()
{
    switch (m_iListMode) {
    case InsertIntoLine:
    case InsertIntoArea:
    case ImportToStakeOut:
        return tr("Current Project Point Data");
    case StakeOutTargets:
        return tr("LayOut Point Data");
    case LibraryObjects:
        return tr("Features Library data");
    case ProjectObjects:
        return tr("Current Project Data");
    default:
        return tr("Data List");
    }
}

void CPDataListFrm::slotBeforeShow()
{
    RefreshFrm();
}

// ImportToStakeOut counts here although its rows come from the project: the two modes share
// tickable rows and the OK button, not the store.
bool CPDataListFrm::IsStakeOutMode() const
{
    return m_iListMode == StakeOutTargets || m_iListMode == ImportToStakeOut;
}

// Runs on each show and at the end of Reset. The store is chosen first because the reload reads
// from it. Pending deletes and renames are applied to the present rows through m_iCurRow, and a
// reload then replaces those rows. With no flag set the rows stay as they were, so returning from
// a data page costs no read.
void CPDataListFrm::RefreshFrm()
{
    UpdateTitleBarPageName();
    CPDocument* doc = GetDoc();
    // StakeOutTargets alone reads the stake-out store; ImportToStakeOut lists project points,
    // since those are what gets copied. The pointer is null without a document or project, and the
    // methods that read through it test for that.
    if (m_iListMode == StakeOutTargets)
        m_pDbMgr = doc ? &doc->GetLayOutDbMgr() : nullptr;
    else
        m_pDbMgr = projects::currentProject();

    const bool stakeOut = IsStakeOutMode();
    m_frameBack->setVisible(!stakeOut);
    m_frameImport->setVisible(stakeOut);
    m_selAllBtn->setVisible(stakeOut);
    m_selNoneBtn->setVisible(stakeOut);
    m_menupushBtn->setEnabled(m_iListMode != ImportToStakeOut);

    if (m_bNeedReload && g_MainFrm)
        g_MainFrm->ShowLaterLabel(tr("Reading Data,Waitting..."), -1);
    if (m_bDataDeleted) {
        signalDataDeleted();
        m_bDataDeleted = false;
    }
    if (m_bDataRenamed) {
        signalDataNameChanged();
        m_bDataRenamed = false;
    }
    if (m_bNeedReload) {
        m_lstData.clear();
        GetDataList();
        SetListData();
        PrepareDataPages();
        if (g_MainFrm)
            g_MainFrm->HideLaterLabel();
        m_bNeedReload = false;
    }
}

// Takes out the row last opened without reading the store again. The range test covers -1, when no
// row has been opened, and an m_iCurRow that no longer fits one of the lists.
void CPDataListFrm::signalDataDeleted()
{
    if (m_iCurRow < 0 || m_iCurRow >= m_lstData.size() || m_iCurRow >= m_list->count())
        return;
    // takeItem hands the item to the caller, so it has to be deleted here. The record must go at
    // the same index, or the rows after it would open the wrong objects.
    delete m_list->takeItem(m_iCurRow);
    m_lstData.removeAt(m_iCurRow);
    // The section ends move with the rows after the one taken out.
    for (int* end : {&m_iPointEnd, &m_iLineEnd, &m_iAreaEnd}) {
        // With three points, two lines and no areas the ends are 2, 4 and 4. Taking out row 1
        // gives 1, 3 and 3; taking out row 3 instead gives 2, 3 and 3. An end of -1 lies below
        // every valid row and stays.
        if (*end >= m_iCurRow)
            --*end;
    }
}

// The new text comes from m_strSelDataName, which must be filled before the rename flag is seen in
// RefreshFrm. Both item and record change, because ShowSelectedData takes the name from the
// record.
void CPDataListFrm::signalDataNameChanged()
{
    if (m_iCurRow < 0 || m_iCurRow >= m_lstData.size() || m_iCurRow >= m_list->count())
        return;
    m_list->item(m_iCurRow)->setText(m_strSelDataName);
    m_lstData[m_iCurRow].name = m_strSelDataName;
}

// Forces a full read in the current mode. Pending delete and rename flags are dropped because the
// fresh rows already reflect the store, and applying them afterwards would hit a wrong row.
void CPDataListFrm::Reset()
{
    m_lstData.clear();
    m_styleIcons[0].clear();
    m_styleIcons[1].clear();
    m_bNeedReload = true;
    m_iLibId = 0;
    m_bDataDeleted = false;
    m_bDataRenamed = false;
    RefreshFrm();
}

// sectionEnd receives the index of the last row read so far, not a count. Three points, then two
// lines, give 2 and 4. A kind without rows repeats the end before it, and an empty list gives -1.
void CPDataListFrm::AppendKind(int kind, int& sectionEnd)
{
    if (m_pDbMgr)
        m_pDbMgr->GetNameList(static_cast<READ_FLAG>(kind), m_lstData, m_searchEdit->text());
    sectionEnd = static_cast<int>(m_lstData.size()) - 1;
}

// Lists the objects of the features that belong to library m_iLibId. The features are walked once
// per kind, 1 to 3, so the rows come out grouped as points, lines and areas whatever order the
// features have, and the ends mean the same as in AppendKind.
void CPDataListFrm::AppendLibraryObjects()
{
    // Without a project store this is null. The feature list is then empty too, so the loop below
    // does not reach the call through project.
    auto* project = dynamic_cast<CPProject*>(m_pDbMgr);
    const QString filter = m_searchEdit->text();
    QVector<int> kinds;
    const QVector<int> features =
        project ? project->GetLibMgr().getFeaturesIdFromLibId(m_iLibId, &kinds) : QVector<int>();
    int* ends[] = {&m_iPointEnd, &m_iLineEnd, &m_iAreaEnd};
    for (int kind = 1; kind <= 3; ++kind) {
        for (int i = 0; i < features.size() && i < kinds.size(); ++i) {
            if (kinds.at(i) == kind)
                project->GetNameList(features.at(i), m_lstData, filter);
        }
        *ends[kind - 1] = static_cast<int>(m_lstData.size()) - 1;
    }
}

// Appends to m_lstData without clearing it; callers clear it first, otherwise rows would be
// doubled. The ends restart at -1 so that kinds not read in this mode count as absent in
// PrepareDataPages.
void CPDataListFrm::GetDataList()
{
    m_iPointEnd = m_iLineEnd = m_iAreaEnd = -1;
    if (m_iListMode == LibraryObjects) {
        AppendLibraryObjects();
        return;
    }
    AppendKind(GIS_POINT, m_iPointEnd);
    if (m_iListMode == ProjectObjects) {
        AppendKind(GIS_LINE, m_iLineEnd);
        AppendKind(GIS_POLYGON, m_iAreaEnd);
    }
}

void CPDataListFrm::ShowDataList()
{
    m_lstData.clear();
    GetDataList();
    SetListData();
    PrepareDataPages();
    if (g_MainFrm)
        g_MainFrm->HideLaterLabel();
}

void CPDataListFrm::SetListData()
{
    m_list->clear();
    m_list->setFont(font());
    // Every row the same height; a width of 0 lets the list give the row its own width.
    const QSize rowSize(0, projects::scaledY(kRowHeight));
    const bool checkable = IsStakeOutMode();
    for (const GisDataBaseInfo& record : std::as_const(m_lstData)) {
        const QIcon icon = m_pDbMgr ? RowIcon(record) : QIcon();
        m_list->addItem(new DataListItem(record.name, icon, rowSize, checkable));
    }
}

// Draws each distinct style text once and reuses the picture for later records. Lines and areas
// have separate caches because the same text is parsed differently for each. A style that cannot
// be parsed is cached as a null icon, so the next row with it does not parse it again.
QIcon CPDataListFrm::StyleIcon(const GisDataBaseInfo& record)
{
    const bool line = record.type == GIS_LINE;
    QHash<QString, QIcon>& cache = m_styleIcons[line ? 0 : 1];
    const auto found = cache.constFind(record.styles);
    if (found != cache.constEnd())
        return found.value();
    QIcon icon;
    datapages::AreaStyle style;
    CPRenderArea* sample = line ? m_lineSample : m_areaSample;
    const bool parsed = line ? datapages::parseLineStyle(record.styles, style.outline)
                             : datapages::parseAreaStyle(record.styles, style);
    if (parsed) {
        if (line)
            datapages::applyLineStyle(*sample, style.outline);
        else
            datapages::applyAreaStyle(*sample, style);
        // The hidden sample is rendered into a pixmap of its own size. A new QPixmap holds
        // undefined pixels, so it is made transparent before anything is drawn.
        QPixmap pixmap(sample->size());
        pixmap.fill(Qt::transparent);
        sample->render(&pixmap, QPoint(), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        // Nearest pixels keep the pen and fill colours exact on the larger screen.
        icon = QIcon(
            pixmap.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    cache.insert(record.styles, icon);
    return icon;
}

// Point pictures come from PointIconCache and are therefore not part of styleIconCount. An unknown
// type or an unreadable point style gives a null icon, and the row still appears with its name.
QIcon CPDataListFrm::RowIcon(const GisDataBaseInfo& record)
{
    switch (record.type) {
    case GIS_POINT: {
        int symbol = 0;
        if (!datapages::parsePointSymbol(record.styles, symbol))
            return QIcon();
        return PointIconCache::instance().icon(symbol, QSize(kIconSize, kIconSize));
    }
    case GIS_LINE:
    case GIS_POLYGON:
        return StyleIcon(record);
    default:
        return QIcon();
    }
}

// Asks the page manager for the data page of each kind that has rows; the returned pages are not
// used here. A kind has rows when its end differs from the one before it: ends of 2, 2 and 4 mean
// three points, no lines and two areas, so the line page is skipped.
void CPDataListFrm::PrepareDataPages()
{
    if (!g_MainFrm)
        return;
    CPPageMgr& pages = g_MainFrm->getPageMgr();
    if (m_iPointEnd != -1)
        pages.GetPageFromType(datapages::PointDataPage);
    if (m_iLineEnd != -1 && m_iLineEnd != m_iPointEnd)
        pages.GetPageFromType(datapages::LineDataPage);
    if (m_iAreaEnd != -1 && m_iAreaEnd != m_iLineEnd)
        pages.GetPageFromType(datapages::AreaDataPage);
}

// Opens the data page that fits the row's type. m_iCurRow is kept for the return, when RefreshFrm
// may remove or rename that row. The id and name are set before SwitchToView, so they are in place
// when the page comes up. An unknown type switches nowhere.
void CPDataListFrm::ShowSelectedData(QListWidgetItem* item)
{
    if (!item)
        return;
    m_list->setCurrentItem(item);
    m_list->repaint();
    m_iCurRow = m_list->currentRow();
    if (m_iCurRow < 0 || m_iCurRow >= m_lstData.size())
        return;
    const GisDataBaseInfo& record = m_lstData.at(m_iCurRow);
    m_iSelDataId = record.id;
    m_strSelDataName = record.name;
    int page = 0;
    switch (record.type) {
    case GIS_POINT:
        page = datapages::PointDataPage;
        break;
    case GIS_LINE:
        page = datapages::LineDataPage;
        break;
    case GIS_POLYGON:
        page = datapages::AreaDataPage;
        break;
    default:
        return;
    }
    if (g_MainFrm)
        g_MainFrm->SwitchToView(page, CPPageMgr::SlideRight, false);
}

// Makes the pressed row the single selected one and repaints at once, without waiting for the
// event loop.
void CPDataListFrm::OnPressData(const QModelIndex& index)
{
    m_list->setCurrentIndex(index);
    m_list->selectionModel()->select(index, QItemSelectionModel::SelectCurrent);
    m_list->repaint();
}

void CPDataListFrm::GoBack()
{
    m_iListMode = ProjectObjects;
    CPSound::Beep();
    disconnect(m_list, &QListWidget::itemActivated, this, &CPDataListFrm::ShowSelectedData);
    disconnect(m_list, &QListWidget::pressed, this, &CPDataListFrm::OnPressData);
    {
        // Clearing the text would otherwise emit textChanged and run ShowDataList for a page that
        // is being left.
        const QSignalBlocker quiet(m_searchEdit);
        m_searchEdit->clear();
    }
    m_lstData.clear();
    m_bNeedReload = true;
    m_bDataDeleted = false;
    m_bDataRenamed = false;
    m_iLibId = 0;
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

// In import mode, back means the target list on this same page; in the other modes it leaves the
// page.
void CPDataListFrm::OnBackBtnClicked()
{
    if (m_iListMode == ImportToStakeOut) {
        m_iListMode = StakeOutTargets;
        Reset();
        return;
    }
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPDataListFrm::OnImport()
{
    if (m_iListMode != StakeOutTargets)
        return;
    m_iListMode = ImportToStakeOut;
    {
        // m_pDbMgr still points to the stake-out store here. Without the blocker, clearing a
        // non-empty text would read that store's points once more under the import mode, just
        // before Reset reads the project.
        const QSignalBlocker quiet(m_searchEdit);
        m_searchEdit->clear();
    }
    Reset();
}

// The import branch returns to the target list even when no row was ticked or a point failed, and
// Reset then shows what the store holds.
void CPDataListFrm::OnOkBtnClicked()
{
    if (m_iListMode == StakeOutTargets) {
        HandToLayOut();
    } else if (m_iListMode == ImportToStakeOut) {
        ImportToLayOut();
        m_iListMode = StakeOutTargets;
        Reset();
    }
}

// Reads each ticked target in full and passes the collection to the stake-out page. With nothing
// ticked this page stays open. A target that cannot be read is left out and the rest still go.
void CPDataListFrm::HandToLayOut()
{
    const QVector<int> ids = GetCheckedIds();
    if (ids.isEmpty() || !m_pDbMgr)
        return;
    QVector<CPGpsPoint> targets;
    for (int id : ids) {
        CPGpsPoint point;
        if (m_pDbMgr->GetPoint(point, id, true))
            targets.append(point);
    }
    if (!g_MainFrm)
        return;
    auto* stakeOut = qobject_cast<frmPtLayOut*>(
        g_MainFrm->getPageMgr().GetPageFromType(datapages::StakeOutPage));
    if (stakeOut) {
        stakeOut->SetLayOutPtList(targets);
        stakeOut->ResetLayOutPt();
    }
    g_MainFrm->GoBack(true);
}

// Tells whether a point may be inserted under this name. A negative id means the name is free.
// Otherwise the user is asked, and an answer other than button 0, OK, keeps the existing target. A
// failed delete also gives false, so no second target of that name is inserted.
bool CPDataListFrm::MakeRoomForTarget(CPDbMgr& store, const QString& name)
{
    const int existing = store.GetGisObjectIdFromName(name, GIS_POINT);
    if (existing < 0)
        return true;
    const QString text = QStringLiteral("The same named data \n") + name +
                         QStringLiteral("\n has already exists!") +
                         QStringLiteral("\nCover the data or cancel import ?");
    if (projects::showMessage(text, {tr("OK"), tr("Cancel")}) != 0)
        return false;
    return store.DelGisData(existing);
}

// Copies ticked project points into the stake-out store one at a time. An unreadable point, a
// refused overwrite or a failed insert concerns that point alone, and the loop goes on.
void CPDataListFrm::ImportToLayOut()
{
    CPProject* project = projects::currentProject();
    CPDocument* doc = GetDoc();
    if (!project || !doc)
        return;
    CPLayOut& store = doc->GetLayOutDbMgr();
    const int rows = std::min(static_cast<int>(m_lstData.size()), m_list->count());
    for (int row = 0; row < rows; ++row) {
        if (m_list->item(row)->checkState() != Qt::Checked)
            continue;
        CPGpsPoint point;
        if (!project->GetPoint(point, m_lstData.at(row).id, true)) {
            qDebug().noquote() << "Get Point Data " + m_lstData.at(row).name + " error!";
            continue;
        }
        if (!MakeRoomForTarget(store, point.m_name))
            continue;
        if (!store.InsertPoint(point, true))
            qDebug().noquote() << "insert point " + point.m_name + " error!";
    }
}

void CPDataListFrm::ShowPopMenu()
{
    CPSound::Beep();
    datapages::preparePopup(*m_popMenu, *this);
    if (m_iListMode == StakeOutTargets) {
        m_popMenu->AddMenu(tr("Import"));
        m_popMenu->AddMenu(tr("Delete All"));
        if (HasCheckedItem())
            m_popMenu->AddMenu(tr("Delete Select"));
    }
    datapages::showPopup(*m_popMenu);
}

void CPDataListFrm::PopMenuClicked(int index)
{
    m_popMenu->hide();
    if (m_iListMode != StakeOutTargets)
        return;
    switch (index) {
    case EntryImport:
        OnImport();
        break;
    case EntryDeleteAll:
        DeleteAllLayOutData();
        break;
    case EntryDeleteSelect:
        DeleteSelectLayOutData();
        break;
    default:
        break;
    }
}

void CPDataListFrm::DeleteAllLayOutData()
{
    // DelAllGisData is reached only when the store is a CPLayOut; a null pointer or another class
    // counts as a failure. The list is read again before the message, so it shows the real content
    // behind it.
    auto* store = dynamic_cast<CPLayOut*>(m_pDbMgr);
    const bool deleted = store && store->DelAllGisData();
    Reset();
    if (!deleted)
        projects::showMessage(tr("Delete LayOut Data Failed!"));
}

// The ids are collected before the first delete and the rows stay untouched until Reset, so rows
// and records do not drift apart midway. A failed delete does not stop the others; one message at
// the end reports it.
void CPDataListFrm::DeleteSelectLayOutData()
{
    bool failed = false;
    const QVector<int> ids = GetCheckedIds();
    for (int id : ids) {
        if (!m_pDbMgr || !m_pDbMgr->DelGisData(id))
            failed = true;
    }
    Reset();
    if (failed)
        projects::showMessage(tr("Delete LayOut Data Failed!"));
}

void CPDataListFrm::SetAllCheckState(Qt::CheckState state)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(state);
}

bool CPDataListFrm::HasCheckedItem() const
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            return true;
    }
    return false;
}

// Turns ticks into ids by pairing row i with record i. The smaller count bounds the loop, so
// neither list is indexed past its end. The ids keep row order, which becomes the order of the
// targets in HandToLayOut.
QVector<int> CPDataListFrm::GetCheckedIds() const
{
    QVector<int> ids;
    const int rows = std::min(static_cast<int>(m_lstData.size()), m_list->count());
    for (int i = 0; i < rows; ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            ids.append(m_lstData.at(i).id);
    }
    return ids;
}

// The mode test matters because giving a QListWidgetItem a check state makes a check box appear,
// even on a row created without one.
void CPDataListFrm::OnSelectAllBtnClicked()
{
    if (IsStakeOutMode())
        SetAllCheckState(Qt::Checked);
}

void CPDataListFrm::OnSelectNoneBtnClicked()
{
    if (IsStakeOutMode())
        SetAllCheckState(Qt::Unchecked);
}
