/*
 * Shows the name and the number of features of the library chosen in the list, and leads to
 * editing, deleting or exporting it. The library comes from m_iSelLibId and m_strSelLibName, which
 * have to be set before the page is shown. An export runs inside the GUI thread: the library
 * manager writes a temporary file, the rates it reports go on as signals to a progress box, and
 * events handled in between let a cancel come through. The target is replaced only after the
 * writing has succeeded, and only then is success signalled.
 */
#include "app/libedit/libInfoFrm.h"

#include "app/collect/PageHandOver.h"
#include "app/libedit/LibEditLayout.h"
#include "app/libedit/LibExportPath.h"
#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPProgressDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/SaveFolders.h"
#include "projectdb/CPProject.h"
#include "projectdb/ListRecords.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

constexpr int kFeatureListPage = 196;
constexpr int kDataListPage = 189;

QString layoutText(const char* text)
{
    return QCoreApplication::translate("frmLibInfo", text);
}

QLabel* caption(QWidget* parent, const QString& objectName, float ry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFixedHeight(static_cast<int>(23 * ry));
    return label;
}

QPushButton* valueButton(QWidget* parent, const QString& objectName, float ry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    QFont font = button->font();
    font.setPointSize(16);
    button->setFont(font);
    button->setFixedHeight(static_cast<int>(40 * ry));
    return button;
}

} // namespace

// The captions and value buttons take m_group as their parent, so it has to be declared before
// them in the class: members are initialised in the order of declaration, whatever the order
// written here.
libInfoFrm::libInfoFrm(QWidget* parent)
    : CPFormBase(parent), m_group(new QGroupBox(this)),
      m_libNameCaption(caption(m_group, QStringLiteral("label"), GetResizeY())),
      m_libNameLabel(new QLabel(m_group)),
      m_featureCaption(caption(m_group, QStringLiteral("label_3"), GetResizeY())),
      m_featureNumber(valueButton(m_group, QStringLiteral("featureNumber"), GetResizeY())),
      m_gisDataCaption(caption(m_group, QStringLiteral("label_5"), GetResizeY())),
      m_gisDataNumber(valueButton(m_group, QStringLiteral("GisDataNumber"), GetResizeY())),
      m_backBtn(libedit::rowButton(this, QStringLiteral("backBtn"), GetResizeX(), GetResizeY())),
      m_menuBtn(libedit::rowButton(this, QStringLiteral("menuBtn"), GetResizeX(), GetResizeY())),
      m_editBtn(libedit::rowButton(this, QStringLiteral("editBtn"), GetResizeX(), GetResizeY())),
      m_popMenu(new CPfrmPopupMenu(this))
{
    setObjectName(QStringLiteral("frmLibInfo"));
    m_group->setObjectName(QStringLiteral("groupBox"));
    m_libNameLabel->setObjectName(QStringLiteral("LibNameLabel"));
    QFont nameFont = m_libNameLabel->font();
    nameFont.setPointSize(14);
    m_libNameLabel->setFont(nameFont);
    m_libNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_gisDataCaption->hide();
    m_gisDataNumber->hide();
    m_popMenu->hide();

    auto* grid = new QGridLayout(m_group);
    grid->addWidget(m_libNameCaption, 0, 0);
    grid->addWidget(m_libNameLabel, 0, 1);
    grid->addWidget(m_featureCaption, 1, 0);
    grid->addWidget(m_featureNumber, 1, 1);
    grid->addWidget(m_gisDataCaption, 2, 0);
    grid->addWidget(m_gisDataNumber, 2, 1);
    // The empty fourth row takes the spare height and keeps the rows above it together at the top.
    grid->setRowStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(m_group);
    layout->addWidget(libedit::buttonRow(this, m_backBtn, m_menuBtn, m_editBtn, GetResizeY()));
    setFormStyleSheet(QStringLiteral(":/STYLE/LibInfo.qss"));
    libedit::fixPageSize(this, GetResizeX(), GetResizeY());
    retranslate();

    connect(m_backBtn, &QPushButton::clicked, this, &libInfoFrm::backBtnClicked);
    connect(m_menuBtn, &QPushButton::clicked, this, &libInfoFrm::ShowPopMenu);
    connect(m_editBtn, &QPushButton::clicked, this, &libInfoFrm::editBtnClicked);
    // A click on the feature count opens the feature list, just as the edit button does.
    connect(m_featureNumber, &QPushButton::clicked, this, &libInfoFrm::editBtnClicked);
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &libInfoFrm::popMenuClicked);
}

libInfoFrm::~libInfoFrm() = default;

QString libInfoFrm::GetTitleName()
{
    return tr("View Feature Library Information");
}

void libInfoFrm::retranslate()
{
    m_libNameCaption->setText(layoutText("特征库名称:"));
    m_featureCaption->setText(layoutText("特征个数:"));
    m_gisDataCaption->setText(layoutText("GIS数据个数:"));
    m_backBtn->setText(layoutText("返 回"));
    m_editBtn->setText(layoutText("编 辑"));
}

// The count is read again at each showing, so types added or removed in the feature list are
// included after coming back. Without a document it is 0.
void libInfoFrm::slotBeforeShow()
{
    retranslate();
    UpdateTitleBarPageName();
    m_libNameLabel->setText(m_strSelLibName);
    const int features =
        GetDoc() ? GetDoc()->GetFeatureLibMgr().getFeatureCountFromLibId(m_iSelLibId) : 0;
    m_featureNumber->setText(QString::number(features));
    m_gisDataNumber->setText(QString::number(collectedObjectCount()));
}

// Counts the objects collected in the open project with the feature types of this library. The
// types come from the project's own library manager, not from the document's. Without a project
// the result is 0.
int libInfoFrm::collectedObjectCount()
{
    CPGisRecordCtrl* ctrl = GetDoc() ? GetDoc()->GetRecordCtrl() : nullptr;
    CPProject* project = ctrl ? ctrl->GetCurrentProject() : nullptr;
    if (!project)
        return 0;
    QVector<int> kinds;
    const QVector<int> ids = project->GetLibMgr().getFeaturesIdFromLibId(m_iSelLibId, &kinds);
    // One list serves all the calls, so the total relies on GetNameList adding to it and not
    // clearing it.
    QList<GisDataBaseInfo> objects;
    // Types are asked kind by kind: kinds {3, 1, 3} are visited as index 1, then 0, then 2. A type
    // of a kind outside 1 to 3 is not counted.
    for (int kind = 1; kind <= 3; ++kind) {
        for (int i = 0; i < ids.size() && i < kinds.size(); ++i) {
            if (kinds.at(i) == kind)
                project->GetNameList(ids.at(i), objects, QString());
        }
    }
    return static_cast<int>(objects.size());
}

// Any key that reaches the page closes the menu, and the event is not passed on to the base class.
void libInfoFrm::keyPressEvent(QKeyEvent*)
{
    m_popMenu->hide();
}

void libInfoFrm::ShowPopMenu()
{
    CPSound::Beep();
    // Emptied first, or each opening would add both entries again. Their order matters:
    // popMenuClicked tells them apart by index, 0 for delete and 1 for export.
    m_popMenu->Clear();
    m_popMenu->AddMenu(tr("Delete Feature Lib"));
    m_popMenu->AddMenu(tr("Export KZW"));
    m_popMenu->ShowOverPage();
}

void libInfoFrm::popMenuClicked(int index)
{
    m_popMenu->hide();
    if (index == 0) {
        if (Delete()) {
            CPSound::Beep();
            // The library this page describes is gone after a successful delete, so the page is
            // left; after a refusal or a failure it stays.
            g_MainFrm->GoBack(true);
        }
    } else if (index == 1) {
        Export();
    }
}

// True only for the first button. The result is the button's index, so OK has to be added before
// Cancel.
bool libInfoFrm::confirmed(const QString& question)
{
    CPMsgDialog box(question);
    box.AddButton(tr("OK"));
    box.AddButton(tr("Cancel"));
    g_MainFrm->ShowMessageBox(&box);
    return box.Result() == 0;
}

void libInfoFrm::showMessage(const QString& text)
{
    CPMsgDialog box(text);
    g_MainFrm->ShowMessageBox(&box);
}

// Returns true only when the library has really been deleted. The default library is refused
// before the question is asked, so nobody confirms something that cannot be done.
bool libInfoFrm::Delete()
{
    CPSound::Beep();
    if (m_iSelLibId == modifyLibFrmWords::kDefaultLibId) {
        showMessage(tr("Can not Delete Default Feature Lib"));
        return false;
    }
    if (!confirmed(tr("Make sure you want to delete \n Feature Lib?")))
        return false;
    if (!GetDoc() || !GetDoc()->GetFeatureLibMgr().DelLib(m_iSelLibId)) {
        showMessage(tr("delete Feature Lib failed!"));
        return false;
    }
    // Only a library that is gone ends the collections in progress.
    resetRecorders();
    return true;
}

// The document is not tested here because Delete(), the caller, has already found it present.
void libInfoFrm::resetRecorders()
{
    CPGisRecordCtrl* ctrl = GetDoc()->GetRecordCtrl();
    if (!ctrl)
        return;
    ctrl->EndCollections();
}

bool libInfoFrm::Export()
{
    CPSound::Beep();
    if (!frameGlobal::checkSpace(true, true))
        return false;
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Save);
    dialog.setFilter(cpFeatureLibMgr::libFileSuffix);
    // A result of 0 ends the export before anything is written.
    if (g_MainFrm->ShowFileDialog(&dialog) == 0)
        return false;
    return ExportToFolder(dialog.getCurrentDir());
}

// False means that the export did not start: no folder, no document, no consent to overwrite, or
// no temporary file. True means that it ran, even if it was cancelled or failed; that outcome is
// told through canceledOK, SaveKzxEnd or SaveKzxFailed.
bool libInfoFrm::ExportToFolder(const QString& folder)
{
    const QString target = libedit::exportTargetPath(folder, m_strSelLibName);
    if (target.isEmpty() || !GetDoc())
        return false;
    if (QFileInfo::exists(target) && !confirmed(tr("Directory Exists, Cover it?")))
        return false;
    // Written beside the target under a hidden name, so the old file stays until the new one is
    // complete, and a cancelled or failed export leaves nothing behind.
    QTemporaryFile part(platform::saveTemporaryTemplate(target));
    if (!part.open()) {
        showMessage(tr("Export Failed!"));
        return false;
    }
    // Closing keeps the file and its name, so the writer can open it by path; it is removed when
    // part goes out of scope, unless auto-removal is switched off.
    part.close();

    // The signal runs AcceptSaveKzx directly, so the progress box exists and is connected before
    // the first rate arrives. The connection lasts for this one export, which gives one box each
    // time.
    connect(this, &libInfoFrm::SaveKzxStart, this, &libInfoFrm::AcceptSaveKzx);
    emit SaveKzxStart(target);
    cpFeatureLibMgr& libs = GetDoc()->GetFeatureLibMgr();
    libs.SetProgressEventListener(this);
    const bool written = libs.SaveLibToKzw2ByLibId(
                             m_iSelLibId, QFile::encodeName(part.fileName()).toStdString()) == 1;
    disconnect(this, &libInfoFrm::SaveKzxStart, this, &libInfoFrm::AcceptSaveKzx);
    libs.FreeProgressEventListener();

    // Cancellation is tested before the writer's result, so a cancelled export is dropped even if
    // the file was completed. A status that still reads PROGRESS_CANCEL_REQUESTED does not count
    // as cancelled, and a complete file is then kept.
    if (GetProgressStatus() == PROGRESS_CANCELED) {
        part.remove();
        emit canceledOK();
    } else if (written && libedit::replaceWith(part.fileName(), target)) {
        // After the rename the temporary name no longer exists, so there is nothing left for the
        // destructor to remove.
        part.setAutoRemove(false);
        emit SaveKzxEnd();
    } else {
        part.remove();
        qWarning() << "library export failed:" << target;
        emit SaveKzxFailed(tr("Export Failed!"));
    }
    // Reset for the next export, which would otherwise find PROGRESS_CANCELED from this one and
    // throw its file away.
    CPProgressEvent::OnStatusChange(PROGRESS_NONE);
    return true;
}

void libInfoFrm::AcceptSaveKzx(const QString& path)
{
    qDebug() << "start...";
    // baseName() stops at the first dot, so a file called "roads.north.x" is announced as "roads".
    auto* box = new CPProgressDialog(QFileInfo(path).baseName());
    connect(this, &libInfoFrm::sendSaveRate, box, &CPProgressDialog::ReceviedSaveRate);
    connect(this, &libInfoFrm::SaveKzxEnd, box, &CPProgressDialog::ReceviedComplete);
    connect(this, &libInfoFrm::SaveKzxFailed, box, &CPProgressDialog::ReceviedFailed);
    // The box is given no folder of this export: its clean-up after a cancel removes nothing.
    connect(this, &libInfoFrm::canceledOK, box, &CPProgressDialog::startDelete);
    connect(box, &CPProgressDialog::SaveCanceled, this, &libInfoFrm::recivedCancel);
    g_MainFrm->ShowProgressBox(box);
}

void libInfoFrm::OnSaveRate(int percent)
{
    emit sendSaveRate(percent);
    // The writer holds the GUI thread, so without this the box would neither redraw nor receive a
    // click on cancel. It also means that other slots of this page can run in the middle of an
    // export.
    QCoreApplication::processEvents();
}

void libInfoFrm::OnStatusChange(ProGressStatus status)
{
    // The outcome is told once the file is in place (ExportToFolder), not when the writer ends.
    CPProgressEvent::OnStatusChange(status);
}

// Only notes the request; the temporary file is dropped in ExportToFolder once the status reads
// PROGRESS_CANCELED.
void libInfoFrm::recivedCancel()
{
    OnStatusChange(PROGRESS_CANCEL_REQUESTED);
}

void libInfoFrm::editBtnClicked()
{
    CPSound::Beep();
    // Written before the switch, since the feature list takes its library from this word.
    modifyLibFrmWords::m_iCurLibId = m_iSelLibId;
    g_MainFrm->SwitchToView(kFeatureListPage, CPPageMgr::SlideRight, false);
}

void libInfoFrm::ShowGisData()
{
    CPSound::Beep();
    // The mode and the library id go together and must both be set before the data list opens.
    CPDataListWords::m_iListMode = CPDataListWords::LibraryObjects;
    CPDataListWords::m_iLibId = m_iSelLibId;
    g_MainFrm->SwitchToView(kDataListPage, CPPageMgr::SlideRight, false);
}

void libInfoFrm::backBtnClicked()
{
    g_MainFrm->GoBack(true);
}
