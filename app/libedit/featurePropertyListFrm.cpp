/*
 * Shows one level of attribute templates and works on the owner's vector through a pointer, so
 * adding and removing change that vector directly. Opening a level pushes it on a class-wide stack
 * and makes it current; going back pops it, so leaving a group's members returns to the list the
 * group stands in. Adding or changing a template hands it to page 199 with the ids of the level.
 * Row n of the widget stands for element n of the vector, which is why the rows are rebuilt before
 * each showing.
 */
#include "app/libedit/featurePropertyListFrm.h"

#include "app/libedit/LibEditLayout.h"
#include "app/libedit/modifyFeaturePropertyFrm.h"
#include "common/CPSound.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/Kinds.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/FlickCharm.h"
#include "platform/Text.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAttributeEditPage = 199;
constexpr int kIconSide = 24;

QString layoutText(const char* text)
{
    return QCoreApplication::translate("frmFeaturePropertyList", text);
}

} // namespace

// The base class is constructed first, so its resize factors can already be used in the
// initialisers below.
featurePropertyListFrm::featurePropertyListFrm(QWidget* parent)
    : CPFormBase(parent), m_flick(new FlickCharm(this)),
      m_label(libedit::heading(this, QStringLiteral("label"), 11, 23, GetResizeY())),
      m_list(new QListWidget(this)),
      m_backBtn(libedit::rowButton(this, QStringLiteral("backBtn"), GetResizeX(), GetResizeY())),
      m_deleteBtn(
          libedit::rowButton(this, QStringLiteral("deleteBtn"), GetResizeX(), GetResizeY())),
      m_addBtn(libedit::rowButton(this, QStringLiteral("addBtn"), GetResizeX(), GetResizeY()))
{
    setObjectName(QStringLiteral("frmFeaturePropertyList"));
    m_label->setAlignment(Qt::AlignCenter);
    m_list->setObjectName(QStringLiteral("propertyList"));
    m_list->setAlternatingRowColors(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setIconSize(QSize(static_cast<int>(kIconSide * GetResizeX()),
                              static_cast<int>(kIconSide * GetResizeY())));
    // Templates are deleted on page 199; this button stays an empty, idle place holder.
    m_deleteBtn->setEnabled(false);
    libedit::holdPlace(m_deleteBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(m_label);
    layout->addWidget(m_list);
    layout->addWidget(libedit::buttonRow(this, m_backBtn, m_deleteBtn, m_addBtn, GetResizeY()));
    setFormStyleSheet(QStringLiteral(":/STYLE/FeaturePropertyList.qss"));
    libedit::fixPageSize(this, GetResizeX(), GetResizeY());
    m_flick->activateOn(m_list);
    retranslate();

    connect(m_backBtn, &QPushButton::clicked, this, &featurePropertyListFrm::GoBack);
    connect(m_addBtn, &QPushButton::clicked, this, &featurePropertyListFrm::addProperty);
    connect(m_list, &QListWidget::itemActivated, this, &featurePropertyListFrm::modifyProperty);
}

featurePropertyListFrm::~featurePropertyListFrm() = default;

QString featurePropertyListFrm::GetTitleName()
{
    return tr("Features Property List");
}

void featurePropertyListFrm::retranslate()
{
    m_label->setText(layoutText("特征属性列表"));
    m_backBtn->setText(layoutText("返 回"));
    m_addBtn->setText(layoutText("添 加"));
}

void featurePropertyListFrm::slotBeforeShow()
{
    retranslate();
    UpdateTitleBarPageName();
    RefreshPropertyList();
}

QString featurePropertyListFrm::KindIconPath(unsigned kind)
{
    switch (kind) {
    case attrkind::Number:
        return QStringLiteral(":/images/common/NumEdit.PNG");
    case attrkind::Text:
        return QStringLiteral(":/images/common/textEdit.png");
    case attrkind::Menu:
        return QStringLiteral(":/images/common/MenuEdit.PNG");
    case attrkind::Group:
        return QStringLiteral(":/images/common/GroupEdit.PNG");
    default:
        return QString();
    }
}

void featurePropertyListFrm::RefreshPropertyList()
{
    // Cleared before the check for a level, so rows of an earlier level cannot stay on screen.
    m_list->clear();
    // Shown without a level only by mistake: an empty list then.
    if (!m_curPropertyList.list)
        return;
    const std::vector<AttributeItem*>& templates = *m_curPropertyList.list;
    QStringList titles;
    titles.reserve(static_cast<int>(templates.size()));
    for (const AttributeItem* item : templates)
        titles << platform::fromGb(item->GetTitle());
    // The rows have to exist before the icons are set, because item(row) gives null for a row that
    // is not there.
    m_list->addItems(titles);
    // One icon per kind, loaded once for the whole list.
    QIcon icons[4];
    for (int row = 0; row < static_cast<int>(templates.size()); ++row) {
        // A template of another kind keeps its title but gets no icon. The test also guards the
        // index below: the four slots fit because the kinds are taken as consecutive, with Number
        // at slot 0 and Group at slot 3.
        const unsigned kind = templates[static_cast<size_t>(row)]->GetAttributeType();
        if (kind < attrkind::Number || kind > attrkind::Group)
            continue;
        QIcon& icon = icons[kind - attrkind::Number];
        if (icon.isNull())
            icon = QIcon(QPixmap(KindIconPath(kind)));
        m_list->item(row)->setIcon(icon);
    }
}

// The vector is kept by address, not copied, so it has to stay alive and in place until its level
// is left. Call this before the page is shown, since slotBeforeShow fills the rows from the
// current level.
void featurePropertyListFrm::PushPropertyList(int featureId, std::vector<AttributeItem*>& list,
                                              bool inGroup, int groupId)
{
    m_curPropertyList.featureId = featureId;
    m_curPropertyList.groupId = groupId;
    m_curPropertyList.list = &list;
    m_curPropertyList.inGroup = inGroup;
    m_propertyListStack.push_back(m_curPropertyList);
}

// The template must belong to the current level: in a vector of another level its pointer would
// stay behind after the delete. Without a current level the template is only freed.
void featurePropertyListFrm::RemoveProperty(AttributeItem* item)
{
    if (!item)
        return;
    if (m_curPropertyList.list) {
        std::vector<AttributeItem*>& list = *m_curPropertyList.list;
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    delete item;
}

void featurePropertyListFrm::GoBack()
{
    CPSound::Beep();
    // The rows still show the old level while leaveLevel() already makes the outer one current. An
    // activation during the switch would then take, say, row 2 of a group's members for element 2
    // of the list around it.
    disconnect(m_list, &QListWidget::itemActivated, this, &featurePropertyListFrm::modifyProperty);
    leaveLevel();
    g_MainFrm->GoBack(true);
}

void featurePropertyListFrm::leaveLevel()
{
    // With a type's templates and one group open the stack holds two entries: the first call drops
    // the group and makes the templates current again, the second comes here and ends the editing.
    // This branch also keeps back() below from being called on an empty stack.
    if (m_propertyListStack.size() <= 1) {
        m_propertyListStack.clear();
        m_curPropertyList.featureId = 0;
        m_curPropertyList.groupId = 0;
        m_curPropertyList.list = nullptr;
        // Done only when the outermost level is left, so going from a group back to its type
        // resets nothing.
        resetIdleRecorders();
        return;
    }
    m_propertyListStack.pop_back();
    m_curPropertyList = m_propertyListStack.back();
}

// The templates may have changed, so recorders take their types' defaults again; a recorder
// collecting a feature keeps the values typed for it.
void featurePropertyListFrm::resetIdleRecorders()
{
    // Without a document or a record control there are no recorders to reset.
    CPGisRecordCtrl* ctrl = GetDoc() ? GetDoc()->GetRecordCtrl() : nullptr;
    if (!ctrl)
        return;
    if (CPPolygonRecorder* area = ctrl->GetPolygonRecorder(); area && !area->IsRecording())
        area->SetDefaultAttriValue();
    if (CPPointRecorder* point = ctrl->GetPointRecorder(); point && !point->IsRecording())
        point->SetDefaultAttriValue();
    if (CPLineRecorder* line = ctrl->GetLineRecorder(); line && !line->IsRecording())
        line->SetDefaultAttriValue();
}

// The edit context has to be set before the switch, because page 199 works on what it finds there.
void featurePropertyListFrm::openEditPage(bool isNew, AttributeItem* item)
{
    modifyFeaturePropertyFrm::SetEditProperty(isNew, m_curPropertyList.featureId, item,
                                              m_curPropertyList.groupId, m_curPropertyList.inGroup);
    g_MainFrm->SwitchToView(kAttributeEditPage, CPPageMgr::SlideRight, false);
}

void featurePropertyListFrm::modifyProperty(QListWidgetItem* item)
{
    if (!item || !m_curPropertyList.list)
        return;
    item->setSelected(true);
    // repaint() draws at once instead of waiting for the event loop, so the row is seen selected
    // before the page changes.
    m_list->repaint();
    CPSound::Beep();
    const int row = m_list->row(item);
    const std::vector<AttributeItem*>& templates = *m_curPropertyList.list;
    // row() gives -1 for an item that is not in this widget; the upper bound covers a vector that
    // has become shorter than the rows shown.
    if (row < 0 || row >= static_cast<int>(templates.size()))
        return;
    openEditPage(false, templates[static_cast<size_t>(row)]);
}

void featurePropertyListFrm::addProperty()
{
    CPSound::Beep();
    // The check comes before anything is allocated, so a refusal leaves the list as it was.
    if (!m_curPropertyList.list || !frameGlobal::checkSpace(false, true))
        return;
    auto* item = new AttributeItem(attrkind::Number);
    // The new template joins the list before it is edited, starting as a Number, so giving it up
    // later means taking it out again with RemoveProperty. push_back may move the elements but not
    // the vector itself, so the addresses kept on the stack stay valid.
    m_curPropertyList.list->push_back(item);
    openEditPage(true, item);
}
