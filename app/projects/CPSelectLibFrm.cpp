/*
 * Lets the user tick feature libraries and then either hands them to the new-project page or
 * imports, deletes or updates them in the current project. The mode must be set before the page is
 * shown, since slotBeforeShow uses it to fill the three candidate lists and to lock or free the
 * action box. The action box selects which list the table shows, and table row i stands for entry
 * i of that list. Ok copies the ticked entries into m_chosenLibs, from which the import, delete
 * and update steps work, and then leaves the page whatever their result.
 */
#include "app/projects/CPSelectLibFrm.h"

#include "app/projects/CPCreateProFrm.h"
#include "app/projects/ProjectPageKit.h"
#include "featurelib/FeatureLib.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "projectdb/CPProject.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace {

// Page type under which Ok looks up the CPCreateProFrm that receives the chosen libraries.
constexpr int kPageNewProject = 188;
// The table is padded with blank rows up to this number, so a short list still shows a full grid.
constexpr int kMinRows = 6;
// Id of the library that is kept out of the lists on this page, and to which the project falls
// back when its current library is deleted.
constexpr int kDefaultLibrary = 1;

// Walks from the end so that a removal shifts only entries already checked. With ids 1, 5, 1 it
// removes index 2, keeps index 1, removes index 0 and leaves just 5.
void removeDefaultLib(QVector<FeatureLibList>& libs)
{
    for (int i = libs.size() - 1; i >= 0; --i) {
        if (libs.at(i).id == kDefaultLibrary)
            libs.removeAt(i);
    }
}

} // namespace

CPSelectLibFrm::CPSelectLibFrm(QWidget* parent) : CPFormBase(parent)
{
    BuildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/SelectLib.qss"));
    m_list->clearContents();
}

CPSelectLibFrm::~CPSelectLibFrm() = default;

void CPSelectLibFrm::BuildLayout()
{
    setObjectName(QStringLiteral("formSelectLib"));
    m_actionLabel = new QLabel(this);
    m_actionLabel->setObjectName(QStringLiteral("label"));
    m_actionLabel->setAlignment(Qt::AlignCenter);
    m_actionLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_cbType = new QComboBox(this);
    m_cbType->setObjectName(QStringLiteral("cb_cbType"));

    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setColumnCount(2);
    // The empty labels create the two header items. SetLayoutTexts fetches those items and sets
    // their text without a null check, so this call has to stay ahead of it.
    m_list->setHorizontalHeaderLabels({QString(), QString()});
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_list->setAutoScroll(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false);
    m_list->setDropIndicatorShown(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setGridStyle(Qt::SolidLine);
    m_list->setCornerButtonEnabled(false);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->setVisible(false);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    frame->setMinimumHeight(projects::scaledY(37));
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttons = new QGridLayout(frame);
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_returnpushBtn = projects::bottomButton(QStringLiteral("returnpushBtn"), QString(), frame);
    m_menuBtn = projects::bottomButton(QStringLiteral("menuBtn"), QString(), frame);
    m_OkBtn = projects::bottomButton(QStringLiteral("OkBtn"), QString(), frame);
    buttons->addWidget(m_returnpushBtn, 0, 0);
    buttons->addWidget(m_menuBtn, 0, 1);
    buttons->addWidget(m_OkBtn, 0, 2);

    auto* page = new QGridLayout(this);
    page->setSpacing(3);
    page->setContentsMargins(3, 3, 3, 3);
    page->addWidget(m_actionLabel, 0, 0);
    page->addWidget(m_cbType, 0, 1);
    page->addWidget(m_list, 1, 0, 1, 2);
    page->addWidget(frame, 2, 0, 1, 2);
    projects::fixScaled(this, 240, 300);
    SetLayoutTexts();
}

void CPSelectLibFrm::SetLayoutTexts()
{
    m_actionLabel->setText(QCoreApplication::translate("formSelectLib", "Action"));
    m_list->horizontalHeaderItem(0)->setText(QCoreApplication::translate("formSelectLib", "Sel"));
    m_list->horizontalHeaderItem(1)->setText(QCoreApplication::translate("formSelectLib", "Lib"));
    m_returnpushBtn->setText(QCoreApplication::translate("formSelectLib", "Cancel"));
    m_OkBtn->setText(QCoreApplication::translate("formSelectLib", "Ok"));
}

QString CPSelectLibFrm::GetTitleName()
{
    return tr("Select Library");
}

// The order matters: the action box is reset to its first entry and the lists are filled before
// the signals are connected. No change signal reaches the page during that, so the table is filled
// by the direct call to OnActionChanged.
void CPSelectLibFrm::slotBeforeShow()
{
    SetLayoutTexts();
    InitActionCombo();
    InitLibLists();
    ConnectSignals(true);
    OnActionChanged(0);
    UpdateTitleBarPageName();
}

void CPSelectLibFrm::slotFinishHide()
{
    ConnectSignals(false);
}

// Signals are connected on show and dropped on hide. Passing null for signal and slot removes
// whatever connections lead from that widget to this page, and the unique flag keeps a second show
// without a hide from running a slot twice per click.
void CPSelectLibFrm::ConnectSignals(bool on)
{
    if (!on) {
        disconnect(m_returnpushBtn, nullptr, this, nullptr);
        disconnect(m_OkBtn, nullptr, this, nullptr);
        disconnect(m_cbType, nullptr, this, nullptr);
        disconnect(m_list, nullptr, this, nullptr);
        return;
    }
    connect(m_returnpushBtn, &QPushButton::clicked, this, &CPSelectLibFrm::GoBack,
            Qt::UniqueConnection);
    connect(m_OkBtn, &QPushButton::clicked, this, &CPSelectLibFrm::Ok, Qt::UniqueConnection);
    connect(m_cbType, &QComboBox::currentIndexChanged, this, &CPSelectLibFrm::OnActionChanged,
            Qt::UniqueConnection);
    connect(m_list, &QTableWidget::clicked, this, &CPSelectLibFrm::OnListItemClicked,
            Qt::UniqueConnection);
}

void CPSelectLibFrm::InitActionCombo()
{
    // Clearing and refilling the box would otherwise emit index changes while the lists still hold
    // the previous show's data.
    const QSignalBlocker blocker(m_cbType);
    m_cbType->clear();
    // The entries are added in the order of the Action values, because ShownList and Ok compare
    // the box's index with them.
    m_cbType->addItem(tr("Import"));
    m_cbType->addItem(tr("Delete"));
    m_cbType->addItem(tr("Update"));
    ReSetComboxItemHeight(projects::scaledY(23), m_cbType);
    m_cbType->setCurrentIndex(0);
    // A new project can only take libraries in, so the box stays locked on Import.
    m_cbType->setEnabled(m_iMode != NewProject);
}

void CPSelectLibFrm::InitLibLists()
{
    // Emptied first, so that a missing document or project leaves blank lists and not those of an
    // earlier show.
    m_importLibs.clear();
    m_deleteLibs.clear();
    m_updateLibs.clear();
    CPDocument* doc = GetDoc();
    if (!doc)
        return;
    if (m_iMode == NewProject) {
        m_importLibs = doc->GetFeatureLibMgr().GetAllFeatureLib();
        removeDefaultLib(m_importLibs);
        return;
    }
    CompareLibLists();
}

// Sorts the libraries by name into the three lists. If the project holds A and B and the database
// holds B and C, then B can be updated, A and B can be deleted and C can be imported. Entries to
// update or delete come from the project and carry its ids, while entries to import come from the
// database.
void CPSelectLibFrm::CompareLibLists()
{
    CPProject* project = projects::currentProject();
    if (!project)
        return;
    QVector<FeatureLibList> projectLibs = project->GetLibMgr().GetAllFeatureLib();
    QVector<FeatureLibList> databaseLibs = GetDoc()->GetFeatureLibMgr().GetAllFeatureLib();
    removeDefaultLib(projectLibs);
    removeDefaultLib(databaseLibs);
    const auto holds = [](const QVector<FeatureLibList>& libs, const QString& name) {
        return std::any_of(libs.begin(), libs.end(),
                           [&](const FeatureLibList& lib) { return lib.name == name; });
    };
    for (const FeatureLibList& lib : std::as_const(projectLibs)) {
        if (holds(databaseLibs, lib.name))
            m_updateLibs.append(lib);
        m_deleteLibs.append(lib);
    }
    for (const FeatureLibList& lib : std::as_const(databaseLibs)) {
        if (!holds(projectLibs, lib.name))
            m_importLibs.append(lib);
    }
}

const QVector<FeatureLibList>& CPSelectLibFrm::ShownList() const
{
    if (m_iMode == NewProject)
        return m_importLibs;
    switch (m_cbType->currentIndex()) {
    case ActionDelete:
        return m_deleteLibs;
    case ActionUpdate:
        return m_updateLibs;
    default:
        return m_importLibs;
    }
}

// Refills the table for the chosen action. The argument is ignored, as ShownList reads the action
// box itself.
void CPSelectLibFrm::OnActionChanged(int)
{
    const QVector<FeatureLibList>& libs = ShownList();
    // Dropping to zero rows deletes the old items, so ticks made under one action don't carry over
    // to the next.
    m_list->setRowCount(0);
    // Two libraries give six rows, four of them blank; nine libraries give nine rows. Blank rows
    // hold no items, so code that reads the table has to expect null.
    m_list->setRowCount(qMax(static_cast<int>(libs.size()), kMinRows));
    for (int row = 0; row < m_list->rowCount(); ++row) {
        m_list->setRowHeight(row, projects::scaledY(30));
        if (row >= libs.size())
            continue;
        auto* check = new QTableWidgetItem;
        check->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(Qt::Unchecked);
        m_list->setItem(row, 0, check);
        m_list->setItem(row, 1, new QTableWidgetItem(libs.at(row).name));
    }
    m_list->resizeColumnToContents(0);
    m_list->setColumnWidth(1, m_list->width() - m_list->columnWidth(0));
}

// Checks a library at the moment it is ticked for update and removes the tick again if both
// versions hold a feature of the same name but a different type. Clicks on the name column, on
// blank rows or that remove a tick are ignored.
void CPSelectLibFrm::OnListItemClicked(const QModelIndex& index)
{
    if (m_iMode != CurrentProject || m_cbType->currentIndex() != ActionUpdate ||
        index.column() != 0 || index.row() >= m_updateLibs.size())
        return;
    QTableWidgetItem* check = m_list->item(index.row(), 0);
    CPProject* project = projects::currentProject();
    if (!check || check->checkState() != Qt::Checked || !project)
        return;
    const FeatureLibList& entry = m_updateLibs.at(index.row());
    // The entry comes from the project's list, so its id is valid only there; the database's
    // version is looked up by name. Both results are owned here and freed on return.
    const std::unique_ptr<FeatureLib> mine(project->GetLibMgr().GetLib(entry.id));
    const std::unique_ptr<FeatureLib> theirs(GetDoc()->GetFeatureLibMgr().GetLib(entry.name));
    if (mine && theirs && mine->isExistSameNameAndDiffTypeFea(*theirs)) {
        projects::showMessage(QStringLiteral("there's exist same name but different type feature "
                                             ",can not update this lib!"),
                              {tr("OK")});
        check->setCheckState(Qt::Unchecked);
    }
}

// Relies on the table still showing ShownList in the same order, since ticks are matched to
// libraries by row number alone.
void CPSelectLibFrm::CollectChecked()
{
    m_chosenLibs.clear();
    const QVector<FeatureLibList>& libs = ShownList();
    for (int i = 0; i < libs.size(); ++i) {
        const QTableWidgetItem* check = m_list->item(i, 0);
        if (check && check->checkState() == Qt::Checked)
            m_chosenLibs.append(libs.at(i));
    }
}

void CPSelectLibFrm::GoBack()
{
    g_MainFrm->GoBack(true);
}

void CPSelectLibFrm::Ok()
{
    CollectChecked();
    if (m_iMode == CurrentProject) {
        switch (m_cbType->currentIndex()) {
        case ActionImport:
            ImportChosen();
            break;
        case ActionDelete:
            DeleteChosen();
            break;
        case ActionUpdate:
            UpdateChosen();
            break;
        default:
            break;
        }
    } else if (auto* create = qobject_cast<CPCreateProFrm*>(
                   g_MainFrm->getPageMgr().GetPageFromType(kPageNewProject))) {
        // An empty selection is handed over as well, so the page also learns that nothing was
        // ticked.
        create->SetLibList(m_chosenLibs);
    }
    g_MainFrm->GoBack(true);
}

void CPSelectLibFrm::ImportChosen()
{
    CPProject* project = projects::currentProject();
    if (!project || m_chosenLibs.isEmpty())
        return;
    // Checked before the import starts, for the storage on which this project lies.
    if (!frameGlobal::checkSpace(project->GetIsStoredInSd(), true))
        return;
    g_MainFrm->ShowLaterLabel(tr("Processing Library,Waitting..."), -1);
    const bool imported = project->ImportLib(m_chosenLibs);
    g_MainFrm->HideLaterLabel();
    projects::showMessage(imported ? tr("Import Success!") : tr("Import Failed!"), {tr("OK")});
}

void CPSelectLibFrm::DeleteChosen()
{
    if (m_chosenLibs.isEmpty())
        return;
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    // Deletion is refused while a recorder holds a feature, before the user is asked anything.
    if (ctrl && ctrl->RecordersHoldFeature()) {
        projects::showMessage(tr("Recording,Can not delete lib!"));
        return;
    }
    CPProject* project = projects::currentProject();
    if (!project)
        return;
    if (projects::showMessage(tr("Delete feature library will delete the associated data "
                                 "acquisition, are you sure you want to delete?"),
                              {tr("OK"), tr("Cancel")}) != 0)
        return;
    g_MainFrm->ShowLaterLabel(tr("Processing Library,Waitting..."), -1);
    project->DelLib(m_chosenLibs);
    const int current = project->GetCurLibID();
    // If the project's current library was among those deleted, the current one becomes the
    // default library. That one was filtered out of the lists, so it can't have been chosen for
    // deletion here.
    for (const FeatureLibList& lib : std::as_const(m_chosenLibs)) {
        if (lib.id == current)
            ctrl->SetCurLibID(kDefaultLibrary);
    }
    g_MainFrm->HideLaterLabel();
}

void CPSelectLibFrm::UpdateChosen()
{
    if (m_chosenLibs.isEmpty())
        return;
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    if (ctrl && ctrl->RecordersHoldFeature()) {
        projects::showMessage(tr("Recording,Can not update lib!"));
        return;
    }
    CPProject* project = projects::currentProject();
    if (!project || !frameGlobal::checkSpace(project->GetIsStoredInSd(), true))
        return;
    if (projects::showMessage(tr("update feature library may delete the associated data "
                                 "acquisition, are you sure you want to update?"),
                              {tr("OK"), tr("Cancel")}) != 0)
        return;
    g_MainFrm->ShowLaterLabel(tr("Processing Library,Waitting..."), -1);
    QString failed;
    // A failed library does not stop the others. The failed names are collected with a line break
    // before each, so A and B give "\nA\nB", and an empty string means that all succeeded.
    for (FeatureLibList& lib : m_chosenLibs) {
        if (!project->UpdateLib(lib))
            failed += QLatin1Char('\n') + lib.name;
        QString currentName;
        // The current library's name is looked up anew after each update and compared by name, so
        // the controller is told when the library in use was the one just processed.
        if (project->GetLibMgr().GetLibNameByLibID(project->GetCurLibID(), currentName) &&
            currentName == lib.name)
            ctrl->OnCurProjectCurLibChanged();
    }
    g_MainFrm->HideLaterLabel();
    projects::showMessage(failed.isEmpty() ? tr("Update Success!")
                                           : tr("lib") + failed + tr("Update Failed!"),
                          {tr("OK")});
}
