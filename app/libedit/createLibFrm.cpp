/*
 * Takes a typed name, creates an empty library under it and opens the feature list for that
 * library. The line edit's signal enables the create button while there is text; a click checks
 * the name, stores the new id in the hand-over word and switches the page. m_bCreated remembers
 * that switch, so when this page is shown again it leaves by itself instead of offering the form
 * once more.
 */
#include "app/libedit/createLibFrm.h"

#include "app/libedit/LibEditLayout.h"
#include "app/libedit/LibEditWords.h"
#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

constexpr int kFeatureListPage = 196;

const char* const kStyle =
    "QGroupBox \n{\nbackground-color:  rgba(206, 206, 206, 255); border-radius: 5px; border: 1px "
    "solid gray;}\nQPushButton \n{\nborder: 1px solid black;\nborder-radius:5px;background-color: "
    "qlineargradient(spread:pad, x1:0, y1:1, x2:0, y2:0, stop:0 rgba(195, 195, 195, 255), stop:1 "
    "rgba(255, 255, 255, 255));\n}\nQPushButton:pressed \n{\nbackground-color:qlineargradient("
    "spread:pad, x1:0, y1:1, x2:0, y2:0, stop:0 rgba(247, 192, 80, 255), stop:1 rgba(252, 222, "
    "187, 255));\n}\n\n";

// These texts are looked up under the context "frmCreateLib", while tr() uses the class name
// createLibFrm; a translation filed under one is not found under the other.
QString layoutText(const char* text)
{
    return QCoreApplication::translate("frmCreateLib", text);
}

} // namespace

createLibFrm::createLibFrm(QWidget* parent)
    : CPFormBase(parent),
      m_label(libedit::heading(this, QStringLiteral("label"), 11, 23, GetResizeY())),
      m_nameEdit(new CPMyLineEdit(this)),
      m_backBtn(libedit::rowButton(this, QStringLiteral("backBtn"), GetResizeX(), GetResizeY())),
      m_createBtn(libedit::rowButton(this, QStringLiteral("createBtn"), GetResizeX(), GetResizeY()))
{
    setObjectName(QStringLiteral("frmCreateLib"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    m_nameEdit->setObjectName(QStringLiteral("LibNameEdit"));
    m_nameEdit->setMaxLength(kMaxNameLength);
    m_nameEdit->setFixedHeight(static_cast<int>(25 * ry));
    m_createBtn->setEnabled(false);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setFixedSize(static_cast<int>(234 * rx), static_cast<int>(254 * ry));
    auto* grid = new QGridLayout(group);
    // Of the 254 design units of the box's height, 30 above and 150 below are margin, which leaves
    // 74 for the label and the edit row.
    grid->setContentsMargins(9, static_cast<int>(30 * ry), 9, static_cast<int>(150 * ry));
    grid->addWidget(m_label, 0, 0, 1, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addItem(new QSpacerItem(static_cast<int>(40 * rx), 20, QSizePolicy::Fixed), 1, 0);
    grid->addWidget(m_nameEdit, 1, 1, 1, 2);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_backBtn);
    buttons->addStretch();
    buttons->addWidget(m_createBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setStyleSheet(QString::fromLatin1(kStyle));
    libedit::fixPageSize(this, rx, ry);
    retranslate();

    connect(m_backBtn, &QPushButton::clicked, this, &createLibFrm::backBtnClicked);
    connect(m_createBtn, &QPushButton::clicked, this, &createLibFrm::createBtnClicked);
    // qOverload<>() picks the signal without arguments; the slot reads the text from the edit
    // itself.
    connect(m_nameEdit, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
            &createLibFrm::dealWithLineEdit);
}

createLibFrm::~createLibFrm() = default;

QString createLibFrm::GetTitleName()
{
    return tr("Creating Features Library");
}

void createLibFrm::retranslate()
{
    m_label->setText(layoutText("特征库名称:"));
    m_backBtn->setText(layoutText("返 回"));
    m_createBtn->setText(layoutText("创 建"));
}

// The texts are set again at each showing, so a translator installed since the last one takes
// effect.
void createLibFrm::slotBeforeShow()
{
    retranslate();
    UpdateTitleBarPageName();
}

void createLibFrm::slotFinishShow()
{
    // At a first opening nothing has been created yet, and the form stays for typing.
    if (!m_bCreated)
        return;
    m_nameEdit->clear();
    m_createBtn->setEnabled(false);
    m_bCreated = false;
    // The frame refuses to go back while this switch is finishing: leave right after it.
    QMetaObject::invokeMethod(
        this, [] { g_MainFrm->GoBack(true); }, Qt::QueuedConnection);
}

void createLibFrm::backBtnClicked()
{
    CPSound::Beep();
    m_nameEdit->clear();
    m_createBtn->setEnabled(false);
    m_bCreated = false;
    g_MainFrm->GoBack(true);
}

void createLibFrm::dealWithLineEdit()
{
    m_createBtn->setEnabled(!m_nameEdit->text().isEmpty());
}

// Returns true with the new library's id in m_iNewLibId. It fails without a document, for a name
// already taken, which also brings a message, and when createLib refuses. The typed text stays in
// the edit each time, so the user can change it and try again. An empty name is kept out by the
// disabled button, not here.
bool createLibFrm::CreateLibrary()
{
    if (!GetDoc())
        return false;
    cpFeatureLibMgr& libs = GetDoc()->GetFeatureLibMgr();
    const QString name = m_nameEdit->text();
    int existing = 0;
    if (libs.IfLibNameExists(name, existing)) {
        CPMsgDialog box(tr("LibName Exists!"));
        g_MainFrm->ShowMessageBox(&box);
        return false;
    }
    return libs.createLib(name, m_iNewLibId);
}

void createLibFrm::createBtnClicked()
{
    CPSound::Beep();
    if (!CreateLibrary()) {
        qDebug() << "save error";
        return;
    }
    // Disabled before the switch, so one typed name leads to one library even if the button is hit
    // twice.
    m_createBtn->setEnabled(false);
    m_bCreated = true;
    // The feature list reads this word when it opens, so it has to be written before SwitchToView.
    modifyLibFrmWords::m_iCurLibId = m_iNewLibId;
    g_MainFrm->SwitchToView(kFeatureListPage, CPPageMgr::SlideRight, false);
}
