/*
 * Shows the names of the feature libraries and leads on to opening, creating or importing one.
 * refreshList fills m_libs from the library manager and the list widget from m_libs in the same
 * order, so a row number is an index into both. It runs before each showing and after a successful
 * import. Choosing a row stores the id and name of the library in libInfoFrmWords and switches to
 * the information page; creating and importing first ask frameGlobal::checkSpace.
 */
#include "app/libedit/CPLibListFrm.h"

#include "app/libedit/LibEditLayout.h"
#include "app/libedit/LibEditWords.h"
#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/FlickCharm.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kThisPage = 193;
constexpr int kNewLibPage = 194;
constexpr int kLibInfoPage = 195;

// Looks the text up under the fixed context "frmLibListClass", where the translations of the
// button and heading texts have to be filed.
QString layoutText(const char* text)
{
    return QCoreApplication::translate("frmLibListClass", text);
}

} // namespace

CPLibListFrm::CPLibListFrm(QWidget* parent)
    : CPFormBase(parent),
      m_label(libedit::heading(this, QStringLiteral("label"), 11, 30, GetResizeY())),
      m_libList(new QListWidget(this)),
      m_returnBtn(
          libedit::rowButton(this, QStringLiteral("returnBtn"), GetResizeX(), GetResizeY())),
      m_createBtn(
          libedit::rowButton(this, QStringLiteral("createBtn"), GetResizeX(), GetResizeY())),
      m_importBtn(
          libedit::rowButton(this, QStringLiteral("importBtn"), GetResizeX(), GetResizeY())),
      m_flick(new FlickCharm(this))
{
    setObjectName(QStringLiteral("frmLibListClass"));
    setFormStyleSheet(QStringLiteral(":/STYLE/LibList.qss"));
    libedit::fixPageSize(this, GetResizeX(), GetResizeY());

    m_libList->setObjectName(QStringLiteral("libList"));
    QFont listFont = m_libList->font();
    listFont.setPointSize(10);
    m_libList->setFont(listFont);
    m_libList->setAlternatingRowColors(true);
    // Scrolling by pixel instead of by whole row lets the list follow a flick smoothly.
    m_libList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_libList->setFocusPolicy(Qt::NoFocus);
    m_libList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flick->activateOn(m_libList);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(m_label);
    layout->addWidget(m_libList);
    layout->addWidget(
        libedit::buttonRow(this, m_returnBtn, m_createBtn, m_importBtn, GetResizeY()));
    // The labels and buttons have no text until this call; slotBeforeShow repeats it, so a
    // language changed in the meantime takes effect.
    retranslate();

    connect(m_returnBtn, &QPushButton::clicked, this, &CPLibListFrm::GoBack);
    connect(m_importBtn, &QPushButton::clicked, this, &CPLibListFrm::ImportLib);
    connect(m_createBtn, &QPushButton::clicked, this, &CPLibListFrm::CreateNewLib);
    connect(m_libList, &QListWidget::itemActivated, this, &CPLibListFrm::ShowLibFeatures);
}

CPLibListFrm::~CPLibListFrm() = default;

QString CPLibListFrm::GetTitleName()
{
    return tr("Features Library List");
}

void CPLibListFrm::retranslate()
{
    m_label->setText(layoutText("特征库列表"));
    m_returnBtn->setText(layoutText("返 回"));
    m_createBtn->setText(layoutText("新 建"));
    m_importBtn->setText(layoutText("导 入"));
}

void CPLibListFrm::slotBeforeShow()
{
    retranslate();
    refreshList();
    UpdateTitleBarPageName();
}

void CPLibListFrm::slotFinishShow()
{
    if (g_MainFrm)
        g_MainFrm->RemoveAllButNeededPages(kThisPage);
}

// Row i must stay m_libs[i], because ShowLibFeatures finds the library by row; sorting the widget
// alone would open the wrong one. Without a document both are empty.
void CPLibListFrm::refreshList()
{
    m_libs = GetDoc() ? GetDoc()->GetFeatureLibMgr().GetAllFeatureLib() : QVector<FeatureLibList>();
    QStringList names;
    names.reserve(m_libs.size());
    for (const FeatureLibList& lib : m_libs)
        names << lib.name;
    m_libList->clear();
    m_libList->addItems(names);
}

void CPLibListFrm::ShowLibFeatures(QListWidgetItem* item)
{
    if (!item)
        return;
    // repaint draws at once instead of waiting for the event loop, so the chosen row is seen
    // highlighted before the page changes.
    m_libList->setCurrentItem(item);
    m_libList->repaint();
    CPSound::Beep();
    const int row = m_libList->row(item);
    // row() gives -1 for an item that is not in the list, and the upper bound guards the access to
    // m_libs.
    if (row < 0 || row >= m_libs.size())
        return;
    // Set before the switch, so that the page being opened finds the selected library there.
    libInfoFrmWords::m_iSelLibId = m_libs.at(row).id;
    libInfoFrmWords::m_strSelLibName = m_libs.at(row).name;
    g_MainFrm->SwitchToView(kLibInfoPage, CPPageMgr::SlideRight, false);
}

void CPLibListFrm::CreateNewLib()
{
    CPSound::Beep();
    if (frameGlobal::checkSpace(false, true))
        g_MainFrm->SwitchToView(kNewLibPage, CPPageMgr::SlideRight, false);
}

void CPLibListFrm::GoBack()
{
    // Cut before the list is emptied, so that no activated row can open a library while the page
    // is being left.
    disconnect(m_libList, &QListWidget::itemActivated, this, &CPLibListFrm::ShowLibFeatures);
    m_libList->clear();
    g_MainFrm->GoBack(true);
}

bool CPLibListFrm::ImportLib()
{
    CPSound::Beep();
    if (!frameGlobal::checkSpace(false, true))
        return false;
    auto* dialog = new CPFileDialog();
    dialog->setAcceptMode(CPFileDialog::Import);
    dialog->setFilter(cpFeatureLibMgr::libFileSuffix);
    const bool accepted = g_MainFrm->ShowFileDialog(dialog) != 0;
    // The path is read before the dialog is released. deleteLater destroys it only once control is
    // back in the event loop, after any handlers still running on it.
    const QString path = accepted ? dialog->getSelectedFile() : QString();
    dialog->deleteLater();
    // Cancelling is not an error, so no message appears.
    if (!accepted)
        return false;
    return ImportLibFile(path);
}

bool CPLibListFrm::ImportLibFile(const QString& path)
{
    // The path stays Unicode: the manager opens it through the file-name encoding.
    const int result = path.isEmpty() || !GetDoc()
                           ? 0
                           : GetDoc()->GetFeatureLibMgr().loadFeatureLibToDate(
                                 QFile::encodeName(path).toStdString());
    if (result > 0) {
        // Reads the libraries again so that the imported one appears without leaving the page.
        refreshList();
        return true;
    }
    QString message;
    if (result == -2)
        message = tr("Failed! old kzw Version or DataError");
    else if (result == -1)
        message = tr("Failed!Name already exists .");
    else
        message = tr("Failed!");
    CPMsgDialog box(message);
    g_MainFrm->ShowMessageBox(&box);
    return false;
}
