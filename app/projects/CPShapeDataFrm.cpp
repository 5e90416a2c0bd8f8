/*
 * Runs the common life of a page for one stored object: load it, show it, then save, delete or
 * pass it on to the property, photo or map page. The subclass supplies the object and the steps
 * that depend on its kind through virtual methods, and it must call BuildPage before the page is
 * first shown. Each show reloads the object by the selected id, and an id below 1 in the object
 * marks it as not loaded. Saving and deleting leave their outcome in shared hand-over fields
 * before going back.
 */
#include "app/projects/CPShapeDataFrm.h"

#include "app/collect/CPFrmPhotoShow.h"
#include "app/projects/DataPageKit.h"
#include "app/projects/ProjectPageKit.h"
#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPRenderArea.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPProject.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

CPShapeDataFrm::CPShapeDataFrm(CPRenderArea* sample, QWidget* parent)
    : CPFormBase(parent), m_pStyleSample(sample)
{}

CPShapeDataFrm::~CPShapeDataFrm() = default;

// Takes over the style sample and the value block by giving them parents within this page. The
// widget pointers stay null until this has run, and LoadShape uses them unchecked.
void CPShapeDataFrm::BuildPage(const QString& formName, QWidget* values, int sampleMargin)
{
    setObjectName(formName);
    auto* styleFrame = new QFrame;
    styleFrame->setObjectName(QStringLiteral("colTypeFrame"));
    styleFrame->setFrameShape(QFrame::StyledPanel);
    styleFrame->setFrameShadow(QFrame::Raised);
    const datapages::TopBlock top = datapages::buildTopBlock(this, styleFrame);
    m_pStyleSample->setParent(styleFrame);
    auto* sampleGrid = new QGridLayout(styleFrame);
    sampleGrid->setContentsMargins(sampleMargin, sampleMargin, sampleMargin, sampleMargin);
    sampleGrid->addWidget(m_pStyleSample, 0, 0);
    m_namelineEdit = top.nameEdit;
    m_typeLineEdit = top.typeEdit;
    m_photoBtn = top.photoButton;

    const datapages::ButtonBar bar = datapages::buildButtonBar(this);
    m_returnpushBtn = bar.back;
    m_menuBtn = bar.menu;
    m_savepushBtn = bar.save;

    values->setParent(this);
    auto* page = new QVBoxLayout(this);
    page->setSpacing(2);
    page->setContentsMargins(2, 3, 2, 3);
    page->addWidget(top.box);
    page->addWidget(values, 1);
    page->addWidget(bar.frame);
    projects::fixScaled(this, 240, 300);

    m_pPopMenu = new CPfrmPopupMenu(this);
    m_pPopMenu->hide();
    connect(m_returnpushBtn, &QPushButton::clicked, this, &CPShapeDataFrm::GoBack);
    connect(m_photoBtn, &QPushButton::clicked, this, &CPShapeDataFrm::ShowPhoto);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPShapeDataFrm::ShowPopMenu);
    connect(m_pPopMenu, &CPfrmPopupMenu::MenuClicked, this, &CPShapeDataFrm::PopMenuClicked);
}

void CPShapeDataFrm::slotBeforeShow()
{
    UpdateTitleBarPageName();
    LoadShape();
}

void CPShapeDataFrm::LoadShape()
{
    m_pProject = projects::currentProject();
    CPGpsLine& shape = Shape();
    shape.ReSet();
    // A page reopened for another object must not keep the previous one's id.
    shape.m_id = 0;
    // The id is tested first and the project second, so ReadShape runs only with a positive id and
    // an open project.
    const bool read = m_iSelDataId > 0 && m_pProject && ReadShape(*m_pProject, m_iSelDataId);
    // A failed read may have set the id already; zero makes SaveShape refuse to store the object.
    if (!read)
        shape.m_id = 0;
    m_namelineEdit->setText(shape.m_name);
    m_typeLineEdit->setText(datapages::featureTypeName(m_pProject, shape.m_featureTypeId));
    ShowStyleAndValues();
    datapages::updatePhotoButton(*m_photoBtn, m_pProject, shape.m_id);
    // Without a loaded object, neither save nor the menu with its delete entry can be reached.
    m_savepushBtn->setEnabled(read);
    m_menuBtn->setEnabled(read);
    if (!read) {
        qWarning() << "object" << m_iSelDataId << "could not be read";
        datapages::leaveAfterSwitch(this,
                                    tr("The data can not be read, it may have been deleted!"));
    }
}

// Checks run from cheap to costly: empty name, loaded object, duplicate name, then the store
// itself. A name typed as "  Road 1 " is stored as "Road 1", and one of blanks only is refused. A
// refusal keeps the page open with the typed text.
void CPShapeDataFrm::SaveShape()
{
    CPSound::Beep();
    CPGpsLine& shape = Shape();
    shape.m_name = m_namelineEdit->text().trimmed();
    if (shape.m_name.isEmpty()) {
        projects::showMessage(tr("Data name can not be null!"), {tr("OK")});
        return;
    }
    if (!m_pProject || shape.m_id < 1)
        return;
    if (SameNameExists(*m_pProject)) {
        projects::showMessage(tr("The same named data has already exists!"));
        return;
    }
    if (!StoreShape(*m_pProject)) {
        projects::showMessage(tr("The data was not saved!"));
        return;
    }
    if (CPGisRecordCtrl* ctrl = projects::recordCtrl())
        ShowShapeInMap(*ctrl);
    // Set only after the store succeeded, so a refused save reports no new name. It is set even if
    // the name is unchanged, since the old name isn't compared.
    m_bDataRenamed = true;
    m_strSelDataName = shape.m_name;
    g_MainFrm->GoBack(true);
}

void CPShapeDataFrm::GoBack()
{
    CPSound::Beep();
    SaveFormImage();
    g_MainFrm->GoBack(true);
}

void CPShapeDataFrm::ShowPopMenu()
{
    CPSound::Beep();
    // The menu is rebuilt on each opening because its last entry depends on a flag. Leaving that
    // entry out does not move the other two, so the PopupEntry values hold in both cases.
    m_pPopMenu->Clear();
    m_pPopMenu->AddMenu(tr("Delete"));
    m_pPopMenu->AddMenu(tr("Property"));
    if (m_bShowOnMapEntry)
        m_pPopMenu->AddMenu(tr("Show On Map"));
    m_pPopMenu->ShowOverPage();
}

void CPShapeDataFrm::PopMenuClicked(int iIndex)
{
    m_pPopMenu->hide();
    switch (iIndex) {
    case EntryDelete:
        DeleteShape();
        break;
    case EntryProperty:
        ShowProperty();
        break;
    case EntryShowOnMap:
        if (m_bShowOnMapEntry)
            ShowOnMap();
        break;
    default:
        break;
    }
}

void CPShapeDataFrm::DeleteShape()
{
    CPSound::Beep();
    if (projects::showMessage(DeleteQuestion(), {tr("OK"), tr("Cancel")}) != 0)
        return;
    const CPGpsLine& shape = Shape();
    // The database goes first: if it refuses, the map keeps the object. The id and type in memory
    // remain usable for the map afterwards.
    if (!m_pProject || !m_pProject->DelGisData(shape.m_id)) {
        projects::showMessage(DeleteFailedText());
        return;
    }
    if (CPGisRecordCtrl* ctrl = projects::recordCtrl())
        ctrl->DeleteGisdataInMap(shape.m_id, shape.m_featureTypeId);
    m_bDataDeleted = true;
    g_MainFrm->GoBack(true);
}

void CPShapeDataFrm::ShowProperty()
{
    const CPGpsLine& shape = Shape();
    // The source has to be set before the switch, as the property page is told only in this way
    // which object to show.
    CPfrmPropertyWords::SetPropertySource(PropertyKind(), shape.m_id, shape.m_featureTypeId);
    g_MainFrm->SwitchToView(datapages::AttributePage, CPPageMgr::SlideRight, false);
}

void CPShapeDataFrm::ShowOnMap()
{
    CPSound::Beep();
    // The object is put into the map before the view moves to its borders.
    if (CPGisRecordCtrl* ctrl = projects::recordCtrl())
        ShowShapeInMap(*ctrl);
    const MyRect& border = Shape().m_border;
    datapages::switchToMapAt(border.Left(), border.Right(), border.Top(), border.Bottom());
}

void CPShapeDataFrm::ShowPhoto()
{
    CPGpsLine& shape = Shape();
    // Passes on the name as typed, even if it isn't saved yet. It is neither trimmed nor checked
    // here; SaveShape reads the field again.
    shape.m_name = m_namelineEdit->text();
    CPFrmPhotoShow::SetPhotoSource(shape.m_id, shape.m_name, 0.0, 0.0);
    g_MainFrm->SwitchToView(datapages::PhotoPage, CPPageMgr::SlideRight, false);
}

void CPShapeDataFrm::keyPressEvent(QKeyEvent* event)
{
    if (m_pPopMenu)
        m_pPopMenu->hide();
    // Any key closes the popup, and accepting the event keeps it from going on to the parent
    // widget.
    event->accept();
}
