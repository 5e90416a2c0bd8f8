/*
 * Builds the form for a new project and, on Create, checks the input and has the record controller
 * make the project. Widgets and connections are set up once in the constructor; slotBeforeShow
 * fills name, store and datum on its first call and the library combo on each call. Once the combo
 * is filled, its rows match m_libList one for one with the default library in front, so a combo
 * index is also a list index. CreatePro runs from the name check through the running collection
 * and the space check to CreateProject, then applies the library and datum choices and passes the
 * library row to the current project page.
 */
#include "app/projects/CPCreateProFrm.h"

#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/ProjectNames.h"
#include "app/projects/ProjectPageKit.h"
#include "common/CPSound.h"
#include "common/CPSystemFunc.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CSetCoord.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "platform/Clock.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kNameLength = 31;
// In unscaled layout units; resetRowHeight passes it through scaledY before use.
constexpr int kComboRowHeight = 23;
// Page ids for GetPageFromType and SwitchToView; they have to agree with the ids the page manager
// knows.
constexpr int kPageCurrentProject = 186;
constexpr int kPageSelectLib = 262;
constexpr int kPageCoordSetting = 232;

QLabel* rowLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    projects::fixScaled(label, 60, 20);
    return label;
}

QComboBox* rowCombo(const QString& name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    projects::fixScaledHeight(combo, 20);
    return combo;
}

QPushButton* smallButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    projects::fixScaled(button, 50, 20);
    return button;
}

void resetRowHeight(QComboBox* combo)
{
    CPFormBase::ReSetComboxItemHeight(projects::scaledY(kComboRowHeight), combo);
}

} // namespace

CPCreateProFrm::CPCreateProFrm(QWidget* parent) : CPFormBase(parent)
{
    // Has to come first: the widget pointers have no initial value until BuildLayout assigns them,
    // and the connections below use them.
    BuildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/ProjectCreate.qss"));
    connect(m_returnpushBtn, &QPushButton::clicked, this, &CPCreateProFrm::GoBack);
    connect(m_createBtn, &QPushButton::clicked, this, &CPCreateProFrm::CreatePro);
    connect(m_importLibBtn, &QPushButton::clicked, this, &CPCreateProFrm::ImportLib);
    connect(m_coordSetBtn, &QPushButton::clicked, this, &CPCreateProFrm::SetCoord);
    connect(m_describleEdit, &QTextEdit::selectionChanged, this, &CPCreateProFrm::ShowInputDialog);
    m_nameEdit->clear();
    m_nameEdit->setMaxLength(kNameLength);
    // Without a document m_defaultLib stays default constructed but is still appended, so the list
    // never starts out empty.
    if (CPDocument* doc = GetDoc())
        m_defaultLib = doc->GetFeatureLibMgr().GetDefaultFeatureLib();
    m_libList.append(m_defaultLib);
}

CPCreateProFrm::~CPCreateProFrm() = default;

void CPCreateProFrm::BuildLayout()
{
    setObjectName(QStringLiteral("frmCreateProjectClass"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* rows = new QVBoxLayout(group);
    rows->setSpacing(3);
    rows->setContentsMargins(3, 3, 3, 3);

    m_nameEdit = new CPMyLineEdit(group);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    projects::fixScaledHeight(m_nameEdit, 20);
    m_storeComb = rowCombo(QStringLiteral("storeComb"), group);
    m_libComb = rowCombo(QStringLiteral("libComb"), group);
    m_importLibBtn = smallButton(QStringLiteral("importLibBtn"), tr("导 入"), group);
    m_posSysComb = rowCombo(QStringLiteral("posSysComb"), group);
    m_coordSetBtn = smallButton(QStringLiteral("coordSetBtn"), tr("设 置"), group);

    // The button is optional: with nullptr the field takes the rest of the row. The layout gives
    // the widgets no new owner, as they already have the group for a parent.
    const auto addRow = [&](QLabel* label, QWidget* field, QWidget* button) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(label);
        row->addWidget(field);
        if (button)
            row->addWidget(button);
        rows->addLayout(row);
    };
    addRow(rowLabel(QStringLiteral("label"), tr("名称"), group), m_nameEdit, nullptr);
    addRow(rowLabel(QStringLiteral("label_5"), tr("存放"), group), m_storeComb, nullptr);
    addRow(rowLabel(QStringLiteral("label_2"), tr("特征库"), group), m_libComb, m_importLibBtn);
    addRow(rowLabel(QStringLiteral("label_3"), tr("坐标系统"), group), m_posSysComb, m_coordSetBtn);

    // Two columns by two rows: the edit spans both rows on the right, while the expanding spacer
    // under the label takes up the spare height and keeps the label at the top.
    auto* describe = new QGridLayout;
    describe->setHorizontalSpacing(0);
    describe->setVerticalSpacing(6);
    auto* describeLabel = new QLabel(tr("描述"), group);
    describeLabel->setObjectName(QStringLiteral("label_4"));
    // The same 60 units as rowLabel, so the description lines up with the rows above; only the
    // width is fixed here.
    describeLabel->setFixedWidth(projects::scaledX(60));
    m_describleEdit = new QTextEdit(group);
    m_describleEdit->setObjectName(QStringLiteral("describleEdit"));
    m_describleEdit->setFrameShape(QFrame::Box);
    m_describleEdit->setFrameShadow(QFrame::Plain);
    describe->addWidget(describeLabel, 0, 0);
    describe->addWidget(m_describleEdit, 0, 1, 2, 1);
    describe->addItem(new QSpacerItem(20, 88, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    rows->addLayout(describe);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QGridLayout(frame);
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_returnpushBtn = projects::bottomButton(QStringLiteral("returnpushBtn"), tr("返 回"), frame);
    m_createBtn = projects::bottomButton(QStringLiteral("createBtn"), tr("创 建"), frame);
    buttons->addWidget(m_returnpushBtn, 0, 0);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    buttons->addWidget(m_createBtn, 0, 2);
    frame->setFixedHeight(projects::scaledY(37));

    auto* page = new QGridLayout(this);
    page->setContentsMargins(3, 3, 3, 3);
    page->setHorizontalSpacing(1);
    page->setVerticalSpacing(6);
    page->addWidget(group, 0, 0);
    page->addWidget(frame, 2, 0);
    projects::fixScaled(this, 240, 300);
}

QString CPCreateProFrm::GetTitleName()
{
    return tr("New Project");
}

// Name, store and datum are filled only once, so a trip to the library or coordinate page does not
// overwrite what the user chose. The library combo is rebuilt each time because SetLibList may
// have replaced the list in between.
void CPCreateProFrm::slotBeforeShow()
{
    if (m_bFirstShow) {
        SetDefaultName();
        ShowPosSystem();
        InitStoreCombo();
        m_bFirstShow = false;
    }
    InitLibCombo();
    UpdateTitleBarPageName();
}

// Replaces the whole list, so libraries from an earlier selection are dropped. The combo does not
// follow until InitLibCombo runs at the next slotBeforeShow.
void CPCreateProFrm::SetLibList(QVector<FeatureLibList>& libs)
{
    m_libList = libs;
    m_libList.prepend(m_defaultLib);
}

// Fills the name only when it is empty. The text is a prefix plus the ISO date, which contains no
// path separators; the English form takes 8 + 10 = 18 characters and so fits into kNameLength.
// With no document the Chinese prefix is used.
void CPCreateProFrm::SetDefaultName()
{
    const CPDocument* doc = GetDoc();
    const bool english = doc && doc->getLanguageType() == 1;
    const QString prefix = english ? QStringLiteral("Project_") : QStringLiteral("项目_");
    // Converted to local time before the date is taken, since near midnight the UTC date can be a
    // day off from the user's.
    const QDate today = platform::Clock::nowUtc().toLocalTime().date();
    if (m_nameEdit->text().isEmpty())
        m_nameEdit->setText(prefix + today.toString(Qt::ISODate));
}

void CPCreateProFrm::ShowPosSystem()
{
    m_posSysComb->clear();
    CPDocument* doc = GetDoc();
    if (!doc)
        return;
    const CSetCoord* coord = doc->GetSettings().GetCoordParam();
    for (int i = 1; i <= coord->getDatumCount(); ++i)
        m_posSysComb->addItem(tr("Datum %1").arg(i));
    // The datum number is used directly as a row, and rows count from 0 while the labels count
    // from 1: number 0 selects "Datum 1", number 2 selects "Datum 3". CreatePro writes the row
    // back the same way.
    m_posSysComb->setCurrentIndex(coord->GetDatumNo());
    resetRowHeight(m_posSysComb);
}

// The row order matters: CreatePro reads row 1 as the card. That row is added only when a card is
// present, so without one the choice can only be the machine.
void CPCreateProFrm::InitStoreCombo()
{
    m_storeComb->clear();
    m_storeComb->addItem(tr("Machine"));
    if (g_SysFunc.hasSdCard())
        m_storeComb->addItem(tr("Sd Card"));
    m_storeComb->setCurrentIndex(0);
    resetRowHeight(m_storeComb);
}

void CPCreateProFrm::InitLibCombo()
{
    // Read before clear(), which resets the current index to -1.
    const int kept = m_libComb->currentIndex();
    m_libComb->clear();
    for (const FeatureLibList& lib : std::as_const(m_libList))
        m_libComb->addItem(lib.name);
    resetRowHeight(m_libComb);
    // The row number is kept, not the library: row 2 stays selected in a list of three, even if it
    // now holds another library, and falls back to 0 in a list of two. The first fill starts from
    // -1 and also ends at 0.
    m_libComb->setCurrentIndex(kept >= 0 && kept < m_libComb->count() ? kept : 0);
}

// Expects the name already trimmed. The checks go from the text itself to the known projects and
// then to the disk, and the first one that fails supplies the message. Without a manager only the
// text and the disk are checked.
QString CPCreateProFrm::NameProblem(const QString& name, bool onCard) const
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
    CPProjectMgr* manager = ctrl ? ctrl->GetProjectManager() : nullptr;
    // There is no project yet whose own entry could match, so -1 goes where the rename on the
    // current project page passes the project's index.
    if (manager && manager->CheckProjectExist(name, -1, FIND_PRJ_BY_NAME))
        return tr("The same named project has already exists!");
    // The folder the project would get: another project's, or anything already there.
    const QString folder = projects::projectFolderFor(projects::projectsRoot(onCard), name);
    // An empty folder path skips both folder checks. The manager and the disk are both asked,
    // because a folder can exist without belonging to a known project.
    if (!folder.isEmpty() &&
        ((manager && manager->CheckProjectExist(folder, -1, FIND_PRJ_BY_PATH)) ||
         QFileInfo::exists(folder)))
        return tr("The same named project dir has already exists!");
    return QString();
}

void CPCreateProFrm::CreatePro()
{
    CPSound::Beep();
    const QString name = m_nameEdit->text().trimmed();
    const QString remark = m_describleEdit->toPlainText();
    const bool onCard = m_storeComb->currentIndex() == 1;
    // Checked before anything is changed: a refused name leaves the form open and the collection
    // running.
    const QString problem = NameProblem(name, onCard);
    if (!problem.isEmpty()) {
        projects::showMessage(problem, {tr("OK")});
        return;
    }
    // A non-empty text means a collection is in progress, and the user must agree to end it.
    // Answer 0 is the first button, OK; with another answer the collection goes on and nothing is
    // created.
    const QString kept = projects::collectionOnLeaving();
    if (!kept.isEmpty()) {
        if (projects::showMessage(kept + QStringLiteral("\n\n") + tr("Create the new project?"),
                                  {tr("OK"), tr("Cancel")}) != 0)
            return;
        projects::stopCollection();
    }
    // Works on a copy, because SelectCurLib still needs m_libList in step with the combo rows. The
    // leading entry is left out when its id is 1, so with the default and two ticked libraries
    // CreateProject receives just the two.
    QVector<FeatureLibList> libs = m_libList;
    if (!libs.isEmpty() && libs.first().id == 1)
        libs.removeFirst();
    if (!frameGlobal::checkSpace(onCard, true))
        return;

    // Paired with restoreOverrideCursor below. The cursors form a stack, so a return added in
    // between would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    CPProject* created = ctrl ? ctrl->CreateProject(name, remark, libs, onCard) : nullptr;
    // A project that comes back under a different name is reported as a failure too. Success or
    // failure, the page then goes back.
    if (created && created->GetName() == name) {
        SelectCurLib();
        if (CPDocument* doc = GetDoc()) {
            doc->GetSettings().GetCoordParam()->SetDatumNo(m_posSysComb->currentIndex());
            // Saved after SetDatumNo so that the saved configuration includes the new number.
            doc->SaveConfig();
        }
        auto* current = qobject_cast<CPCurProSetFrm*>(
            g_MainFrm->getPageMgr().GetPageFromType(kPageCurrentProject));
        // Hands over the row, not an id; that page uses it at its next show and then forgets it.
        if (current)
            current->SetLibIndex(m_libComb->currentIndex());
    } else {
        projects::showMessage(tr("Failed to create project!"), {tr("OK")});
    }
    QGuiApplication::restoreOverrideCursor();
    g_MainFrm->GoBack(true);
}

// Runs after CreateProject and relies on the new project being the current one by then. The chosen
// library is looked up by name in the project's own library manager, and the id found there is
// used instead of the one in m_libList. If the name is not found, the current library stays as it
// is.
void CPCreateProFrm::SelectCurLib()
{
    const int index = m_libComb->currentIndex();
    CPGisRecordCtrl* ctrl = projects::recordCtrl();
    CPProject* project = ctrl ? ctrl->GetCurrentProject() : nullptr;
    if (!project || index < 0 || index >= m_libList.size())
        return;
    int id = 0;
    if (project->GetLibMgr().GetLibIdByName(id, m_libList.at(index).name))
        ctrl->SetCurLibID(id);
}

void CPCreateProFrm::GoBack()
{
    CPSound::Beep();
    SaveFormImage();
    m_nameEdit->clear();
    g_MainFrm->GoBack(true);
}

void CPCreateProFrm::ImportLib()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(kPageSelectLib, CPPageMgr::SlideRight, false);
}

void CPCreateProFrm::SetCoord()
{
    CPSound::Beep();
    g_MainFrm->SwitchToView(kPageCoordSetting, CPPageMgr::SlideRight, false);
}

// Runs on each selectionChanged of the description edit, so it may be called many times for one
// form.
void CPCreateProFrm::ShowInputDialog()
{
    CPInputDialog* input = g_MainFrm ? g_MainFrm->GetMyKeyBoard() : nullptr;
    CPDocument* doc = GetDoc();
    if (!input || !doc)
        return;
    input->SetInpuType(doc->GetSettings().GetLanguage() != 0 ? 0xF0000 : 0x3F0000);
    // UniqueConnection keeps repeated calls from stacking up connections, which would deliver the
    // edit several times per emit. The connection has to exist before the emit below.
    connect(this, &CPCreateProFrm::SendWidgetToInputPage, input,
            qOverload<QWidget*, QTextEdit*, const QString&>(&CPInputDialog::ReceviedEditWidget),
            Qt::UniqueConnection);
    emit SendWidgetToInputPage(this, m_describleEdit, m_describleEdit->toPlainText());
    g_MainFrm->ShowMyKeyboard();
}

// Takes the text for the given edit and replaces its whole content; a null edit is ignored.
void CPCreateProFrm::ReceviedStr(QTextEdit* edit, QString& text)
{
    if (edit)
        edit->setPlainText(text);
}
