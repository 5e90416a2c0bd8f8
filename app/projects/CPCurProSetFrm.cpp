/*
 * Shows the current project and lets the user rename it, switch its library, open its data, copy
 * or export it and import GPX waypoints. slotBeforeShow fetches the project afresh and fills the
 * fields; with no project it moves on to the new project page instead. m_project is a cached
 * pointer that the other methods reach through Project() or use directly once that has returned
 * non-null. The library combo and m_libList share their indexes, and the combo's change signal is
 * connected only after a fill and cut again on hiding or going back, so that only the user's
 * choices arrive through it. The menu actions run from PopMenuClicked, and a GPX import refreshes
 * the object count when it ends.
 */
#include "app/projects/CPCurProSetFrm.h"

#include "app/collect/PageHandOver.h"
#include "app/projects/CPSelectLibFrm.h"
#include "app/projects/CPWayPointImporter.h"
#include "app/projects/ProjectNames.h"
#include "app/projects/ProjectPageKit.h"
#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

constexpr int kNameLength = 31;
constexpr int kPageProjectList = 187;
constexpr int kPageNewProject = 188;
constexpr int kPageDataList = 189;
constexpr int kPageSelectLib = 262;

// The values are the positions of the labels in ShowPopMenu; a new or moved entry has to change in
// both places.
enum MenuEntry
{
    MenuProjectList = 0,
    MenuSaveAs = 1,
    MenuExportShp = 2,
    MenuImportGpx = 3
};

QLabel* fieldLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setMinimumSize(projects::scaledX(200), projects::scaledY(20));
    label->setMaximumSize(projects::scaledX(240), projects::scaledY(20));
    return label;
}

CPMyLineEdit* fieldEdit(const QString& name, QWidget* parent)
{
    auto* edit = new CPMyLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(kNameLength);
    projects::fixScaledHeight(edit, 24);
    return edit;
}

QVBoxLayout* fieldGroup(QLabel* label, QWidget* field)
{
    auto* group = new QVBoxLayout;
    group->setSpacing(1);
    group->addWidget(label);
    group->addWidget(field);
    return group;
}

} // namespace

CPCurProSetFrm::CPCurProSetFrm(QWidget* parent) : CPProgressListenerForm(parent)
{
    // Creates the widgets that the connections below need, so it has to run before them.
    BuildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/ProjectSetting.qss"));
    m_popMenu = new CPfrmPopupMenu(this);
    m_popMenu->hide();
    connect(m_returnpushBtn, &QPushButton::clicked, this, &CPCurProSetFrm::GoBack);
    connect(m_newBtn, &QPushButton::clicked, this, &CPCurProSetFrm::CreateProject);
    connect(m_numBtn, &QPushButton::clicked, this, &CPCurProSetFrm::ShowData);
    connect(m_inputLibBtn, &QPushButton::clicked, this, &CPCurProSetFrm::EditLib);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPCurProSetFrm::ShowPopMenu);
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &CPCurProSetFrm::PopMenuClicked);
    // CPMyLineEdit overloads ReceivedStr, so qOverload picks the form without arguments;
    // dealWithProName reads the text from the edit itself.
    connect(m_nameEdit, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
            &CPCurProSetFrm::dealWithProName);
}

CPCurProSetFrm::~CPCurProSetFrm() = default;

void CPCurProSetFrm::BuildLayout()
{
    setObjectName(QStringLiteral("frmSetProjectClass"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* fields = new QVBoxLayout(group);
    fields->setSpacing(6);
    fields->setContentsMargins(3, 3, 3, 3);

    m_nameEdit = fieldEdit(QStringLiteral("nameEdit"), group);
    m_storeEdit = fieldEdit(QStringLiteral("storeEdit"), group);
    // The store is shown for information only; ShowProjectInfo fills it.
    m_storeEdit->setEnabled(false);
    m_libComb = new QComboBox(group);
    m_libComb->setObjectName(QStringLiteral("libComb"));
    m_libComb->setMaxVisibleItems(5);
    projects::fixScaledHeight(m_libComb, 24);
    m_inputLibBtn = new QPushButton(tr("编辑"), group);
    m_inputLibBtn->setObjectName(QStringLiteral("inputLibBtn"));
    projects::fixScaled(m_inputLibBtn, 50, 24);
    m_numBtn = new QPushButton(group);
    m_numBtn->setObjectName(QStringLiteral("numBtn"));
    projects::fixScaledHeight(m_numBtn, 30);

    auto* libRow = new QHBoxLayout;
    libRow->addWidget(m_libComb);
    libRow->addWidget(m_inputLibBtn);
    // fieldGroup takes a single widget, so the combo and its button are wrapped in one.
    auto* libField = new QWidget(group);
    libField->setLayout(libRow);
    libRow->setContentsMargins(0, 0, 0, 0);

    fields->addLayout(
        fieldGroup(fieldLabel(QStringLiteral("label"), tr("项目名称:"), group), m_nameEdit));
    fields->addLayout(
        fieldGroup(fieldLabel(QStringLiteral("label_2"), tr("存储:"), group), m_storeEdit));
    fields->addLayout(
        fieldGroup(fieldLabel(QStringLiteral("label_3"), tr("当前特征库:"), group), libField));
    auto* countLabel = fieldLabel(QStringLiteral("label_4"), tr("数据个数:"), group);
    countLabel->setMaximumWidth(projects::scaledX(220));
    fields->addLayout(fieldGroup(countLabel, m_numBtn));
    fields->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMinimumHeight(projects::scaledY(37));
    auto* buttons = new QGridLayout(frame);
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_returnpushBtn = projects::bottomButton(QStringLiteral("returnpushBtn"), tr("返 回"), frame);
    m_menuBtn = projects::bottomButton(QStringLiteral("menuBtn"), QString(), frame);
    m_newBtn = projects::bottomButton(QStringLiteral("newBtn"), tr("新 建"), frame);
    buttons->addWidget(m_returnpushBtn, 0, 0);
    buttons->addWidget(m_menuBtn, 0, 1);
    buttons->addWidget(m_newBtn, 0, 2);

    auto* page = new QVBoxLayout(this);
    page->setSpacing(3);
    page->setContentsMargins(3, 3, 3, 3);
    page->addWidget(group);
    page->addWidget(frame);
    projects::fixScaled(this, 240, 300);
}

QString CPCurProSetFrm::GetTitleName()
{
    return tr("Current Project");
}

// Asks for the current project only while the cached pointer is null, so a null result is tried
// again at the next call. A cached pointer is not checked again here; slotBeforeShow is what
// replaces it.
CPProject* CPCurProSetFrm::Project()
{
    if (!m_project)
        m_project = projects::currentProject();
    return m_project;
}

void CPCurProSetFrm::slotBeforeShow()
{
    // Assigned outright instead of going through Project(), which would keep the earlier pointer
    // after another project became current.
    m_project = projects::currentProject();
    ShowProjectInfo();
    UpdateTitleBarPageName();
}

// While the page is hidden, changes to the combo must not switch the project's library.
// UpdateLibCombo connects the slot again at the next show.
void CPCurProSetFrm::slotFinishHide()
{
    disconnect(m_libComb, &QComboBox::currentIndexChanged, this, &CPCurProSetFrm::LibComBoChanged);
}

// Without a project this leads straight to the new project page and leaves the fields untouched.
// UpdateLibCombo and UpdateDataCount use m_project without a check and rely on the test made here.
void CPCurProSetFrm::ShowProjectInfo()
{
    CPProject* project = Project();
    if (!project) {
        g_MainFrm->SwitchToView(kPageNewProject, CPPageMgr::SlideRight, false);
        return;
    }
    m_nameEdit->setText(project->GetName());
    m_storeEdit->setText(project->GetIsStoredInSd() ? tr("Sd Card") : tr("Machine"));
    UpdateLibCombo();
    UpdateDataCount();
}

void CPCurProSetFrm::UpdateLibCombo()
{
    // Has to come before the refill: the first addItem makes row 0 current and emits the signal,
    // so LibComBoChanged would switch the project to its first library, and the loop would then
    // read that id from GetCurLibID.
    disconnect(m_libComb, &QComboBox::currentIndexChanged, this, &CPCurProSetFrm::LibComBoChanged);
    m_libComb->clear();
    m_libList = m_project->GetLibMgr().GetAllFeatureLib();
    // Row 0 is the fallback when no library has the project's current id.
    int found = 0;
    for (int i = 0; i < m_libList.size(); ++i) {
        m_libComb->addItem(m_libList.at(i).name);
        if (m_libList.at(i).id == m_project->GetCurLibID())
            found = i;
    }
    // The index handed over after a creation counts once; later shows follow the project.
    const int shown = m_handedLibIndex < 0 ? found : qMin(found, m_handedLibIndex);
    m_handedLibIndex = -1;
    m_libComb->setCurrentIndex(shown);
    // Called by hand because the signal is still disconnected. It makes the shown row the
    // project's library when the two differ. With an empty list the combo's index is -1 and the
    // call does nothing.
    LibComBoChanged(shown);
    ReSetComboxItemHeight(projects::scaledY(23), m_libComb);
    connect(m_libComb, &QComboBox::currentIndexChanged, this, &CPCurProSetFrm::LibComBoChanged);
}

// Ignores the argument and reads the combo, so it works the same from the signal and from
// UpdateLibCombo. The bounds test covers the -1 of an empty combo, and a library that is already
// current is not set again.
void CPCurProSetFrm::LibComBoChanged(int)
{
    const int index = m_libComb->currentIndex();
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    if (!ctrl || !Project() || index < 0 || index >= m_libList.size())
        return;
    if (m_libList.at(index).id != m_project->GetCurLibID())
        ctrl->SetCurLibID(m_libList.at(index).id);
}

// Adds up the three kinds of object: 3 points, 2 lines and 1 polygon give 6. m_project must not be
// null.
int CPCurProSetFrm::GetDataCount()
{
    int count = 0;
    QList<GisDataBaseInfo> list;
    for (READ_FLAG flag : {READ_POINT, READ_LINE, READ_POLYGON}) {
        // Cleared for each kind, so that size() counts this kind alone even if GetNameList
        // appends.
        list.clear();
        m_project->GetNameList(flag, list);
        count += list.size();
    }
    return count;
}

void CPCurProSetFrm::UpdateDataCount()
{
    m_numBtn->setText(QString::number(GetDataCount()) + QLatin1Char(' '));
}

// Does more than check: when all the tests pass it also carries out the rename, so an empty result
// means the project already has the new name. Needs a non-null m_project and a trimmed name that
// differs from the present one.
QString CPCurProSetFrm::RenameProblem(const QString& name)
{
    switch (projects::checkProjectName(name)) {
    case projects::NameCheck::Empty:
        return tr("Project name can not be null!");
    case projects::NameCheck::NotAFileName:
        return tr("Project name can not be a path, \".\" or \"..\"!");
    case projects::NameCheck::Ok:
        break;
    }
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    CPProjectMgr* manager = ctrl->GetProjectManager();
    // The project's own index goes along with both manager checks, where the creation page passes
    // -1.
    const int index = manager ? manager->GetProIndex(m_project) : -1;
    if (manager && manager->CheckProjectExist(name, index, FIND_PRJ_BY_NAME))
        return tr("The same named project has already exists!");
    // The new folder is looked for beside the present one, so a rename stays in the same store:
    // for a project in root/Old the root is the parent of Old. This needs a path without a
    // trailing slash, for which absolutePath would return Old itself.
    const QString root = QFileInfo(m_project->GetDirPath()).absolutePath();
    const QString folder = projects::projectFolderFor(root, name);
    if ((manager && manager->CheckProjectExist(folder, index, FIND_PRJ_BY_PATH)) ||
        QFileInfo::exists(folder))
        return tr("The same named project dir has already exists!");
    // Last, because everything above only reads; a refusal up to here leaves the project as it
    // was.
    if (!ctrl->UpdateCurProName(name))
        return tr("Failed to rename project!");
    return QString();
}

void CPCurProSetFrm::dealWithProName()
{
    if (!Project())
        return;
    const QString name = m_nameEdit->text().trimmed();
    // An unchanged name has to stop here, since RenameProblem would find the project's own folder
    // on the disk and refuse it.
    if (name == m_project->GetName())
        return;
    const QString problem = RenameProblem(name);
    if (problem.isEmpty())
        return;
    projects::showMessage(problem, {tr("OK")});
    // After a refusal the edit goes back to the name the project really has.
    m_nameEdit->setText(m_project->GetName());
}

void CPCurProSetFrm::GoBack()
{
    CPSound::Beep();
    SaveFormImage();
    // Cut before the combo is emptied, so that clear() does not call LibComBoChanged. The next
    // show fills the combo and connects it again.
    disconnect(m_libComb, &QComboBox::currentIndexChanged, this, &CPCurProSetFrm::LibComBoChanged);
    m_libComb->clear();
    g_MainFrm->GoBack(true);
}

void CPCurProSetFrm::CreateProject()
{
    CPSound::Beep();
    SaveFormImage();
    g_MainFrm->SwitchToView(kPageNewProject, CPPageMgr::SlideRight, false);
}

void CPCurProSetFrm::ShowData()
{
    CPSound::Beep();
    SaveFormImage();
    // A shared setting, not a parameter of the switch, so it is set each time just before the data
    // list opens.
    CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
    g_MainFrm->SwitchToView(kPageDataList, CPPageMgr::SlideRight, false);
}

void CPCurProSetFrm::OpenProList()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(kPageProjectList, CPPageMgr::SlideRight, false);
}

void CPCurProSetFrm::EditLib()
{
    // The selection page also serves other modes, so it is told to work on the current project
    // before it is shown. If the page cannot be found, the switch is still requested.
    if (auto* select =
            qobject_cast<CPSelectLibFrm*>(g_MainFrm->getPageMgr().GetPageFromType(kPageSelectLib)))
        select->SetMode(CPSelectLibFrm::CurrentProject);
    g_MainFrm->SwitchToView(kPageSelectLib, CPPageMgr::SlideRight, false);
}

void CPCurProSetFrm::ShowPopMenu()
{
    // Keep the labels in the order of MenuEntry, as PopMenuClicked takes the clicked index for one
    // of its values.
    projects::openPopupMenu(*m_popMenu, {tr("View Project List"), tr("Save As"),
                                         tr("Export As SHP"), tr("Import .Gpx WayPt")});
}

void CPCurProSetFrm::PopMenuClicked(int index)
{
    // Hidden before the action starts, because the actions open dialogs and other pages.
    m_popMenu->setVisible(false);
    switch (index) {
    case MenuProjectList:
        OpenProList();
        break;
    case MenuSaveAs:
        SaveProjectAs();
        break;
    case MenuExportShp:
        ExportAsShp();
        break;
    case MenuImportGpx:
        ImportGpxWayPoints();
        break;
    default:
        break;
    }
}

// A key press closes the menu and goes no further: the base class handler is not called.
void CPCurProSetFrm::keyPressEvent(QKeyEvent*)
{
    if (m_popMenu)
        m_popMenu->setVisible(false);
}

// Copies the project into a folder the user picks. The target is settled first, then the space and
// an overwrite are confirmed, and only then does the copy start; leaving at an earlier step writes
// nothing.
void CPCurProSetFrm::SaveProjectAs()
{
    CPSound::Beep();
    if (!Project())
        return;
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Save);
    dialog.setFilter(CPProject::projectFileSuffix);
    if (g_MainFrm->ShowFileDialog(&dialog) == 0)
        return;
    const QString folder = dialog.getCurrentDir();
    const QString target = projects::exportTarget(folder, m_project->GetName());
    const QString root = projects::projectsRoot(m_project->GetIsStoredInSd());
    // The chosen folder may not lie in the projects root of either store: the first test takes the
    // root of the project's own store, the second negates the flag to get the other one. An empty
    // target is refused with the same message.
    if (target.isEmpty() || projects::isSameOrInside(folder, root) ||
        projects::isSameOrInside(folder, projects::projectsRoot(!m_project->GetIsStoredInSd()))) {
        projects::showMessage(tr("Project can not export to this directory?"), {tr("OK")});
        return;
    }
    if (!frameGlobal::checkSpace(true, true))
        return;
    // The question appears only if the target is already there; an answer other than 0, the OK
    // button, gives up the export.
    if (QFileInfo::exists(target) &&
        projects::showMessage(tr("Directory Exists, Cover it?"), {tr("OK"), tr("Cancel")}) != 0)
        return;
    g_MainFrm->ShowLaterLabel(tr("Export project,Waitting..."), -1);
    QString destination = target;
    QString failure;
    const bool copied = m_project->ExportProject(destination, &failure);
    // Taken down before the result is examined, so success and failure both show their message
    // without the waiting label.
    g_MainFrm->HideLaterLabel();
    if (copied)
        projects::showMessage(tr("Export Success!"), {tr("OK")});
    else if (failure.isEmpty())
        projects::showMessage(tr("Export Failed!"), {tr("OK")});
    else
        projects::showMessage(tr("Export Failed!") + QLatin1Char('\n') + failure, {tr("OK")});
}

// ChooseShpTarget returns the target and reports through existed whether it was there before;
// RunShpExport needs both. An empty target ends the export without a message.
void CPCurProSetFrm::ExportAsShp()
{
    CPSound::Beep();
    CPProject* project = Project();
    if (!project)
        return;
    bool existed = false;
    const QString target = ChooseShpTarget(project->GetName(), existed);
    if (target.isEmpty() || !frameGlobal::checkSpace(true, true))
        return;
    RunShpExport(project, project->GetID(), target, existed);
}

// Reads the whole file first and then stores the waypoints one by one in the current project.
// Waypoints with unusable coordinates are counted as refused and do not make the import fail; an
// error while storing does.
void CPCurProSetFrm::ImportGpxWayPoints()
{
    CPProject* project = Project();
    if (!project) {
        projects::showMessage(tr("Failed Create New Project！"));
        return;
    }
    // The space is checked on the store that holds the project, since the waypoints are written
    // there.
    if (!frameGlobal::checkSpace(project->GetIsStoredInSd(), true))
        return;
    QString path;
    {
        // The inner block destroys the dialog before loading begins; only the path is kept.
        CPFileDialog dialog;
        dialog.setAcceptMode(CPFileDialog::ImportWayPoint);
        dialog.setFilter(QStringLiteral(".gpx"));
        if (g_MainFrm->ShowFileDialog(&dialog) == 0)
            return;
        path = dialog.getSelectedFile();
    }
    g_MainFrm->ShowLaterLabel(tr("Loading Data,Waitting..."), -1);
    GpxRecords records;
    FILETYPE encoding = FILETYPE_LOCAL8BIT;
    // encoding is filled in by read and used twice: on failure it selects the message for UTF-16
    // files, on success it tells Store how the texts are encoded.
    if (!records.read(path, encoding)) {
        g_MainFrm->HideLaterLabel();
        projects::showMessage(encoding == FILETYPE_UTF16 ? tr("Not Support Unicode GPX!")
                                                         : tr("Import WayPoint Failed!"),
                              {tr("OK")});
        return;
    }
    // Both counts have to be zero. A file whose waypoints were all refused goes on to the summary,
    // which then reports 0 imported and the number refused.
    if (records.list().isEmpty() && records.refused() == 0) {
        g_MainFrm->HideLaterLabel();
        projects::showMessage(tr("Has No WayPoint in File!"), {tr("OK")});
        return;
    }
    CPWayPointImporter importer(*project, tr("WayPt"));
    int stored = 0;
    // Nothing to store (every waypoint refused) makes no library or type.
    bool failed = !records.list().isEmpty() &&
                  !importer.Prepare(GetDoc() ? GetDoc()->GetCurrentTime() : QDateTime());
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    // Stops at the first waypoint that cannot be stored, and those before it remain in the
    // project: if the third of five fails, stored is 2 and the message reports the failure
    // together with 2 imported. A failed Prepare skips the loop entirely.
    for (int i = 0; !failed && i < records.list().size(); ++i) {
        auto* record = static_cast<StGpxWayPoint*>(records.list().at(i));
        failed = !importer.Store(*record, encoding);
        if (!failed)
            ++stored;
    }
    // Only after the loop, which works on pointers taken from this list. The refused and elevation
    // counts are still read below.
    records.clear();
    // Waypoints stored before a failure are shown on the map as well; with none stored there is
    // nothing new to draw.
    if (stored > 0 && ctrl)
        ctrl->ShowCurProjectDataInMap();
    g_MainFrm->HideLaterLabel();
    UpdateDataCount();
    // The number passed to tr replaces %n and also selects the plural form in a translation.
    QString count = tr("%n WayPoint(s) imported.", nullptr, stored);
    if (records.refused() > 0)
        count +=
            QLatin1Char('\n') + tr("%n WayPoint(s) refused: no possible latitude and longitude.",
                                   nullptr, records.refused());
    if (records.droppedElevations() > 0)
        count += QLatin1Char('\n') +
                 tr("%n elevation(s) left out: not a number or beyond what can be stored.", nullptr,
                    records.droppedElevations());
    projects::showMessage(
        failed ? tr("Import WayPoint Failed!") + QLatin1Char('\n') + count : count, {tr("OK")});
}
