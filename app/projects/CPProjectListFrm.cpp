/*
 * Shows the stored projects as rows of a tree and lets the user open, delete or export the
 * selected one. Showing the page rebuilds the rows from the project manager, and the current row
 * then supplies what the actions need: its name finds the project to open or export, its hidden id
 * goes to the export, and its position goes to the delete call. Opening leaves the page, while
 * delete and export are reached through the popup menu. No project pointer is kept between
 * actions; the record controller is fetched afresh each time.
 */
#include "app/projects/CPProjectListFrm.h"

#include "app/projects/ProjectPageKit.h"
#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/FlickCharm.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtDebug>

namespace {

// Column numbers of the tree. The header labels in BuildLayout follow this order, and the column
// count of 3 set there has to change with it.
enum Column
{
    ColumnName = 0,
    ColumnCreated = 1,
    ColumnId = 2
};

// Indices that PopMenuClicked receives. They match the order of the texts in ShowPopMenu, so both
// must change together.
enum MenuEntry
{
    MenuDelete = 0,
    MenuExportShp = 1
};

} // namespace

CPProjectListFrm::CPProjectListFrm(QWidget* parent)
    : CPProgressListenerForm(parent), m_flick(new FlickCharm(this))
{
    SetProcessEventsOnStatus(false);
    // Has to come before the column widths and the connects below, because it creates the tree and
    // the buttons they use.
    BuildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/ProjectList.qss"));
    m_popMenu = new CPfrmPopupMenu(this);
    m_popMenu->hide();
    // The id stays in each row for ExportAsShp to read, although the user does not see it.
    m_tree->setColumnHidden(ColumnId, true);
    m_tree->setColumnWidth(ColumnName, projects::scaledX(150));
    m_tree->setColumnWidth(ColumnCreated, projects::scaledX(80));
    connect(m_returnpushBtn, &QPushButton::clicked, this, &CPProjectListFrm::GoBack);
    connect(m_openBtn, &QPushButton::clicked, this, &CPProjectListFrm::OpenProject);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPProjectListFrm::ShowPopMenu);
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &CPProjectListFrm::PopMenuClicked);
    m_flick->activateOn(m_tree);
}

CPProjectListFrm::~CPProjectListFrm()
{
    m_tree->clear();
}

void CPProjectListFrm::BuildLayout()
{
    setObjectName(QStringLiteral("frmProjectListClass"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* inner = new QGridLayout(group);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setVerticalSpacing(0);
    auto* label = new QLabel(tr("项目列表"), group);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(projects::scaledY(37));
    QFont big = label->font();
    big.setPointSize(20);
    label->setFont(big);
    m_tree = new QTreeWidget(group);
    m_tree->setObjectName(QStringLiteral("protreeWidget"));
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({tr("名称"), tr("创建时间"), tr("项目ID")});
    m_tree->header()->setDefaultAlignment(Qt::AlignCenter);
    m_tree->setRootIsDecorated(false);
    inner->addWidget(label, 0, 0);
    inner->addWidget(m_tree, 1, 0);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setMinimumHeight(projects::scaledY(37));
    auto* buttons = new QGridLayout(frame);
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_returnpushBtn = projects::bottomButton(QStringLiteral("returnpushBtn"), tr("返 回"), frame);
    m_menuBtn = projects::bottomButton(QStringLiteral("menuBtn"), QString(), frame);
    m_openBtn = projects::bottomButton(QStringLiteral("openBtn"), tr("打 开"), frame);
    buttons->addWidget(m_returnpushBtn, 0, 0);
    buttons->addWidget(m_menuBtn, 0, 1);
    buttons->addWidget(m_openBtn, 0, 2);

    auto* page = new QGridLayout(this);
    page->setContentsMargins(3, 3, 3, 3);
    page->setVerticalSpacing(3);
    page->addWidget(group, 0, 0);
    page->addWidget(frame, 1, 0);
    projects::fixScaled(this, 240, 300);
}

QString CPProjectListFrm::GetTitleName()
{
    return tr("Project List");
}

void CPProjectListFrm::slotBeforeShow()
{
    m_tree->clear();
    UpdateProjectList();
    UpdateTitleBarPageName();
}

// Rebuilds the rows in the order of the manager's list, which DeleteProject relies on. Without a
// controller, a manager or a project, the tree stays empty and the menu and open buttons are
// disabled.
void CPProjectListFrm::UpdateProjectList()
{
    m_tree->clear();
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    CPProjectMgr* manager = ctrl ? ctrl->GetProjectManager() : nullptr;
    const QVector<CPProject*> list = manager ? manager->GetList() : QVector<CPProject*>();
    const bool any = !list.isEmpty();
    m_menuBtn->setEnabled(any);
    m_openBtn->setEnabled(any);
    if (!any)
        return;
    // The controller can't be null here: a non-empty list only comes from its manager.
    const CPProject* current = ctrl->GetCurrentProject();
    QList<QTreeWidgetItem*> rows;
    QTreeWidgetItem* selected = nullptr;
    for (const CPProject* project : list) {
        auto* row = new QTreeWidgetItem;
        row->setText(ColumnName, project->GetName());
        // The conversion to local time comes before the date is taken, so the day is the user's
        // own: a time held as 23:30 UTC shows the next day's date in a UTC+8 zone.
        row->setText(ColumnCreated, project->GetCreateTime().toLocalTime().date().toString(
                                        QStringLiteral("MM.dd.yyyy")));
        row->setText(ColumnId, QString::number(project->GetID()));
        if (current && current->GetName() == project->GetName())
            selected = row;
        rows.append(row);
    }
    m_tree->insertTopLevelItems(0, rows);
    // An item can become current only once it is in the tree, so this follows the insert. Without
    // a current project no row is picked here, and the actions then ask for a selection.
    if (selected)
        m_tree->setCurrentItem(selected);
}

void CPProjectListFrm::GoBack()
{
    CPSound::Beep();
    SaveFormImage();
    g_MainFrm->GoBack(true);
}

void CPProjectListFrm::SwitchProject(const QString& name)
{
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    const CPProject* before = ctrl->GetCurrentProject();
    // The name is copied before the switch, because the fallback below reopens the old project by
    // name and not through the earlier pointer. An empty name means there is nothing to reopen.
    const QString previous = before ? before->GetName() : QString();
    if (ctrl->SetCurrentProject(name))
        return;
    qWarning() << "CPProjectListFrm: cannot open project" << name;
    if (!previous.isEmpty() && !ctrl->SetCurrentProject(previous))
        qWarning() << "CPProjectListFrm: cannot reopen project" << previous;
    projects::showMessage(tr("Failed to open project!"), {tr("OK")});
}

// Opening the project that is already current skips the switch and just leaves the page. For
// another project, a running collection is confirmed first; answering Cancel keeps the current
// project but still goes back.
void CPProjectListFrm::OpenProject()
{
    CPSound::Beep();
    const QTreeWidgetItem* row = m_tree->currentItem();
    if (!row) {
        projects::showMessage(tr("Please select Project!"));
        return;
    }
    const QString name = row->text(ColumnName);
    const CPProject* current = projects::currentProject();
    if (!current || current->GetName() != name) {
        const QString kept = projects::collectionOnLeaving();
        // An empty text means nothing has to be confirmed, so the short circuit skips the
        // question. Otherwise the result 0 is the first button, OK.
        if (kept.isEmpty() ||
            projects::showMessage(kept + QStringLiteral("\n\n") + tr("Change project?"),
                                  {tr("OK"), tr("Cancel")}) == 0) {
            projects::stopCollection();
            SwitchProject(name);
            SaveFormImage();
        }
    }
    g_MainFrm->GoBack(true);
}

void CPProjectListFrm::ShowPopMenu()
{
    projects::openPopupMenu(*m_popMenu, {tr("Delete Selected Project"), tr("Export As SHP")});
}

void CPProjectListFrm::PopMenuClicked(int index)
{
    m_popMenu->setVisible(false);
    if (index == MenuDelete) {
        DeleteProject();
        // Runs even if the deletion was cancelled or failed; the rebuild then moves the selection
        // back to the current project.
        UpdateProjectList();
    } else if (index == MenuExportShp) {
        ExportAsShp();
    }
}

void CPProjectListFrm::keyPressEvent(QKeyEvent*)
{
    if (m_popMenu)
        m_popMenu->setVisible(false);
}

void CPProjectListFrm::DeleteProject()
{
    CPSound::Beep();
    const QTreeWidgetItem* row = m_tree->currentItem();
    if (!row) {
        projects::showMessage(tr("Please Select Project"));
        return;
    }
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    CPProject* current = ctrl->GetCurrentProject();
    // Only the current project needs this extra question. Once confirmed, its point, line and
    // polygon collection and the raw recorder are stopped before the project is deleted.
    if (current && current->GetName() == row->text(ColumnName)) {
        if (projects::showMessage(
                tr("Deleting project on use currently will cancel all collectting!"),
                {tr("OK"), tr("Cancel")}) != 0)
            return;
        current->CancelCollectPt();
        current->CancelCollectLine();
        current->CancelCollectPolygon();
        if (g_MainFrm->getRawRecorderState())
            g_MainFrm->StopRawRecorder();
    }
    // DelProject gets the row's position, not a name or id. The rows must therefore keep the order
    // in which UpdateProjectList inserted them; sorting the tree would make the index point to
    // another project.
    const int index = m_tree->indexOfTopLevelItem(m_tree->currentItem());
    if (!ctrl->DelProject(index))
        projects::showMessage(tr("Delete Project Failed!"));
}

void CPProjectListFrm::ExportAsShp()
{
    CPSound::Beep();
    const QTreeWidgetItem* row = m_tree->currentItem();
    if (!row) {
        projects::showMessage(tr("Please select Project!"));
        return;
    }
    const int id = row->text(ColumnId).toInt();
    const QString name = row->text(ColumnName);
    bool existed = false;
    const QString target = ChooseShpTarget(name, existed);
    // An empty target ends the export before any project is looked up or loaded.
    if (target.isEmpty())
        return;
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    CPProject* project = ctrl->GetProjectManager()->GetSinglePro(name);
    if (!project)
        return;
    // The current project is already open, so it is neither loaded nor released here. Another one
    // is loaded just for the export and released afterwards; releasing the current one would close
    // it under the rest of the program.
    const bool isCurrent = project == ctrl->GetCurrentProject();
    // Opening a database whose file is gone would make an empty one: the export then fails.
    const QString file = project->GetDirPath() + QLatin1Char('/') + project->GetFileName();
    if (!isCurrent && (!QFileInfo::exists(file) || !project->Load()))
        qWarning() << "CPProjectListFrm: cannot open project" << name << "for the export";
    RunShpExport(project, id, target, existed);
    if (!isCurrent)
        project->Release();
}
