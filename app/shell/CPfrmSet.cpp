/*
 * Shows the settings menu as a list and opens the page behind a tapped row. The rows come from one
 * table that pairs a title with a page number, and that number also selects the description text.
 * Showing happens in two steps: slotBeforeShow refills the bare titles and connects the signals,
 * then slotFinishShow adds the descriptions and lays the list out again. While connected, receiver
 * updates refresh the GNSS row. The connections survive a visit to a sub-page and are dropped by
 * the back button.
 */
#include "app/shell/CPfrmSet.h"

#include "app/shell/CPSettingItemDelegate.h"
#include "app/shell/CPSettingListModel.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/FlickCharm.h"
#include "gnss/CGPSMan.h"
#include "projectdb/CPProject.h"

#include <QCoreApplication>
#include <QListView>

namespace {

// Numbers given to SwitchToView. Page 188 has no row of its own; OnViewItemActivated uses it in
// place of 186 when no project is open.
enum PageIds
{
    kProjectPage = 186,
    kNewProjectPage = 188,
    kGnssPage = 182,
    kCalibrationPage = 183,
    kAcquisitionPage = 212,
    kViewPage = 213,
    kTrackPage = 214,
    kCoordinatePage = 232,
    kLibraryPage = 193,
    kNaviPage = 184,
    kAboutPage = 261
};

// The title is the untranslated source text and is translated when FillRows puts it in the model.
struct RowDef
{
    const char* title;
    int pageId;
};

// The table order is the order on screen. QT_TRANSLATE_NOOP only marks the text for extraction,
// and its context must stay CPfrmSet so that tr() in FillRows finds the translation.
const RowDef kRows[] = {
    {QT_TRANSLATE_NOOP("CPfrmSet", "Project"), kProjectPage},
    {QT_TRANSLATE_NOOP("CPfrmSet", "GNSS"), kGnssPage},
    {QT_TRANSLATE_NOOP("CPfrmSet", "calibration"), kCalibrationPage},
    {QT_TRANSLATE_NOOP("CPfrmSet", "Acquisition"), kAcquisitionPage},
    {QT_TRANSLATE_NOOP("CPfrmSet", "View"), kViewPage},
    {QT_TRANSLATE_NOOP("CPfrmSet", "Track"), kTrackPage},
    {QT_TRANSLATE_NOOP("CPfrmSet", "Coordinate"), kCoordinatePage},
    {QT_TRANSLATE_NOOP("CPfrmSet", "Feature Libary"), kLibraryPage},
    {QT_TRANSLATE_NOOP("CPfrmSet", "Navi"), kNaviPage},
    {QT_TRANSLATE_NOOP("CPfrmSet", "About"), kAboutPage},
};

} // namespace

CPfrmSet::CPfrmSet(QWidget* parent)
    : CPFormBase(parent), m_listView(nullptr), m_flick(new FlickCharm(this))
{
    setObjectName(QStringLiteral("CPfrmSet"));
    const QSize size(static_cast<int>(GetResizeX() * 240), static_cast<int>(GetResizeY() * 300));
    resize(size);
    m_listView = new QListView(this);
    m_listView->resize(size);
    m_listView->setStyleSheet(QStringLiteral("QScrollBar:vertical {width: 20px;}"));

    m_backBtn = new CPImageItem(QPixmap(QStringLiteral(":/images/common/back.png")),
                                QPixmap(QStringLiteral(":/images/common/back_active.png")), this);
    const QSize back = m_backBtn->normalPixmap().size();
    // Places the button in the lower right corner, less the title bar's height. On a 240 by 320
    // screen with a 20 high title bar, a 40 by 40 button lands at 200, 260. Without a main frame
    // this step is skipped.
    if (g_MainFrm) {
        m_backBtn->setGeometry(g_MainFrm->GetScreenWidth() - back.width(),
                               g_MainFrm->GetScreenHeight() - back.height() -
                                   g_MainFrm->GetTitlebarHeight(),
                               back.width(), back.height());
    }
    connect(m_backBtn, &CPImageItem::btnClicked, this, &CPfrmSet::returnBtnClick);
    // The list ends above the back button, so the button covers no row's text.
    m_listView->resize(size.width(), size.height() - back.height());

    setFormStyleSheet(QStringLiteral(":/STYLE/Set.qss"));

    // Created without a parent, and a Qt view does not take ownership of its model or delegate, so
    // the destructor deletes both.
    m_model = new CPSettingListModel();
    m_delegate = new CPSettingItemDelegate();
    FillRows();
    m_listView->setModel(m_model);
    m_listView->setItemDelegate(m_delegate);
    m_listView->setAlternatingRowColors(true);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Stops the view from selecting rows on its own; OnViewPressed marks the pressed row through
    // the selection model instead.
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row heights follow the wrapped descriptions, which follow the view's width.
    m_listView->setResizeMode(QListView::Adjust);
    m_flick->activateOn(m_listView);
}

CPfrmSet::~CPfrmSet()
{
    // The view goes with the page after this body: detach it from the model and delegate first.
    m_listView->setModel(nullptr);
    m_listView->setItemDelegate(nullptr);
    delete m_delegate;
    delete m_model;
}

QString CPfrmSet::GetTitleName()
{
    return tr("Setting");
}

// Clearing first lets this run again before a show without doubling the rows. Descriptions start
// empty, and the titles are translated anew on each run.
void CPfrmSet::FillRows()
{
    m_model->Clear();
    for (const RowDef& row : kRows)
        m_model->AppendRow(tr(row.title), QString(), row.pageId);
}

void CPfrmSet::slotBeforeShow()
{
    // Removes the mark that OnViewPressed left on the row tapped last time.
    if (QItemSelectionModel* selection = m_listView->selectionModel()) {
        selection->clearSelection();
        selection->clearCurrentIndex();
    }
    FillRows();
    m_model->RemoveDescriptions();
    UpdateTitleBarPageName();
    ConnectList();
}

void CPfrmSet::slotFinishShow()
{
    // Descriptions are read now, after slotBeforeShow has emptied them, so a value changed on a
    // sub-page shows on return.
    for (int row = 0; row < m_model->rowCount(); ++row)
        DescribeRow(row);
    // A wrapped description makes its row taller, and the model tells the view nothing.
    m_listView->doItemsLayout();
}

// Each handle is tested first because the page can be shown again while still connected, for
// instance after a sub-page. A second connection would run its slot twice per signal, and one tap
// would then switch pages twice.
void CPfrmSet::ConnectList()
{
    if (!m_pressedConnection)
        m_pressedConnection =
            connect(m_listView, &QListView::pressed, this, &CPfrmSet::OnViewPressed);
    if (!m_activatedConnection)
        m_activatedConnection =
            connect(m_listView, &QListView::activated, this, &CPfrmSet::OnViewItemActivated);
    // Without a document this connection is left out and tried again at the next show.
    if (!m_receiverConnection && GetDoc())
        m_receiverConnection = connect(GetDoc()->GetGpsMain(), &CGPSMan::GPSUpdated, this,
                                       &CPfrmSet::DescribeReceiver);
}

void CPfrmSet::DisconnectList()
{
    disconnect(m_pressedConnection);
    disconnect(m_activatedConnection);
    disconnect(m_receiverConnection);
    // Empty handles tell ConnectList to connect again at the next show.
    m_pressedConnection = {};
    m_activatedConnection = {};
    m_receiverConnection = {};
}

// Runs on each receiver update, so the new text is compared with the one held under UserRole and
// the row is touched only when they differ.
void CPfrmSet::DescribeReceiver()
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->PageId(row) != kGnssPage)
            continue;
        const QString now = DescriptionFor(kGnssPage);
        if (m_model->data(m_model->index(row, 0), Qt::UserRole).toString() != now)
            DescribeRow(row);
    }
}

void CPfrmSet::DescribeRow(int row)
{
    m_model->SetDescription(row, DescriptionFor(m_model->PageId(row)));
    update();
}

// Both parts draw on the same time and distance settings; just the modes are separate. Lines by
// time at 5 and areas by distance at 10 read "Line By 5s,Area By 10M" untranslated. A mode that is
// neither adds nothing. The document must exist, which DescriptionFor has checked before calling.
QString CPfrmSet::AcquisitionDescription() const
{
    const CPAppSettings& settings = GetDoc()->GetSettings();
    QString line;
    if (settings.GetGisLineMode() == GisModeTime)
        line = tr("Line By %1s,").arg(settings.GetGisTimePara());
    else if (settings.GetGisLineMode() == GisModeDistance)
        line = tr("Line By %1M,").arg(QString::number(settings.GetGisDisPara(), 'g', 6));
    QString area;
    if (settings.GetGisPolyMode() == GisModeTime)
        area = tr("Area By %1s").arg(settings.GetGisTimePara());
    else if (settings.GetGisPolyMode() == GisModeDistance)
        area = tr("Area By %1M").arg(QString::number(settings.GetGisDisPara(), 'g', 6));
    return line + area;
}

QString CPfrmSet::DescriptionFor(int pageId) const
{
    // Without a document each row stays undescribed, and the cases below can use doc freely.
    CPDocument* doc = GetDoc();
    if (!doc)
        return QString();
    CPAppSettings& settings = doc->GetSettings();
    switch (pageId) {
    case kProjectPage: {
        CPGisRecordCtrl* records = doc->GetRecordCtrl();
        // A missing record controller and a missing project both read as "No Project".
        CPProject* project = records ? records->GetCurrentProject() : nullptr;
        return project ? project->GetName() : tr("No Project");
    }
    case kGnssPage:
        return (doc->GetGpsMain()->IsGPSNormal() ? tr("Has been positioning") : tr("Unplaced")) +
               QStringLiteral(", ") + settings.GetComName();
    case kAcquisitionPage:
        return AcquisitionDescription();
    case kViewPage:
        return settings.GetLanguage() != 0 ? tr("English") : tr("Simp. Chinese");
    case kTrackPage:
        return settings.GetIfTrackRecord() ? tr("Opened") : tr("Closed");
    case kCoordinatePage:
        // The stored number counts from 0 and the text from 1, so 0 reads "Datum 1".
        return tr("Datum %1").arg(settings.GetCoordParam()->GetDatumNo() + 1);
    case kNaviPage:
        return tr("Point Alarm Dis: %1M").arg(settings.GetPointNaviMinDis());
    case kAboutPage:
        // The trailing blanks grow with the horizontal scale: a factor of 1.5 adds int(4.5), that
        // is 4.
        return QStringLiteral(" V") + QCoreApplication::applicationVersion() +
               QString(static_cast<int>(GetResizeX() * 3), QLatin1Char(' '));
    // Calibration and the feature library end here and show a title alone.
    default:
        return QString();
    }
}

void CPfrmSet::OnViewPressed(const QModelIndex& index)
{
    m_listView->setCurrentIndex(index);
    // Goes to the selection model directly because the view's own setCurrentIndex selects nothing
    // under NoSelection. This is what marks the pressed row until slotBeforeShow clears it.
    m_listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::SelectCurrent);
    m_listView->update();
}

void CPfrmSet::OnViewItemActivated(const QModelIndex& index)
{
    m_listView->setCurrentIndex(index);
    m_listView->update();
    int pageId = m_model->PageId(index.row());
    // The project page needs a current project. With no document, controller or project, the row
    // leads to the page for a new one instead.
    if (pageId == kProjectPage) {
        CPGisRecordCtrl* records = GetDoc() ? GetDoc()->GetRecordCtrl() : nullptr;
        if (!records || !records->GetCurrentProject())
            pageId = kNewProjectPage;
    }
    g_MainFrm->SwitchToView(pageId, CPPageMgr::SlideRight, false);
}

void CPfrmSet::returnBtnClick()
{
    CPSound::Beep();
    // Disconnecting before leaving keeps receiver updates from rewriting rows of a page no longer
    // shown; slotBeforeShow connects them again.
    DisconnectList();
    g_MainFrm->GoBack(true);
}
