/*
 * Edits the captions of a menu attribute on a working copy, m_menu, which a tree widget mirrors.
 * SetAttributeMenu supplies the menu before the page shows, and slotBeforeShow builds the tree
 * from it. Popup actions work on the item noted when the popup opened. Adding and renaming ask the
 * input page for a caption, which comes back through ReceviedStr to be checked and applied to node
 * and item alike. Saving passes the menu to the attribute page, while going back leaves without
 * handing it over.
 */
#include "app/libedit/modifyMenuPropertyFrm.h"

#include "app/libedit/LibEditLayout.h"
#include "app/libedit/modifyFeaturePropertyFrm.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/Text.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kAttributeEditPage = 199;
// The input page counts device bytes: room for 31 double-byte characters, so an over-long
// caption reaches the length check and its message instead of being cut silently.
constexpr int kCaptionInputBytes = 62;
constexpr unsigned kChineseKeyboards = 0x3f0000;
constexpr unsigned kOtherKeyboards = 0xf0000;
// The menu value text of a collected feature joins captions with ':'.
constexpr char kValueSeparator = ':';

// The context is a lookup key and must match the translation catalogue letter for letter, spelling
// included; when nothing is found, translate() returns the source text.
QString layoutText(const char* text)
{
    return QCoreApplication::translate("frmModifyMenuPropery", text);
}

} // namespace

modifyMenuPropertyFrm::modifyMenuPropertyFrm(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmModifyMenuPropery"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeMenuWidget"));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->header()->setVisible(false);
    m_backBtn = libedit::rowButton(this, QStringLiteral("backBtn"), rx, ry);
    m_menuBtn = libedit::rowButton(this, QStringLiteral("MenuBtn"), rx, ry);
    m_saveBtn = libedit::rowButton(this, QStringLiteral("saveBtn"), rx, ry);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(m_tree);
    layout->addWidget(libedit::buttonRow(this, m_backBtn, m_menuBtn, m_saveBtn, ry));
    m_popMenu = new CPfrmPopupMenu(this);
    m_popMenu->hide();
    setFormStyleSheet(QStringLiteral(":/STYLE/ModifyMenuProperty.qss"));
    // Set once here and not in retranslate(); CanAddMenu and ReceviedStr compare captions with it.
    m_newMenuText = tr("new menu");
    libedit::fixPageSize(this, rx, ry);
    retranslate();

    connect(m_backBtn, &QPushButton::clicked, this, &modifyMenuPropertyFrm::backBtnClicked);
    connect(m_menuBtn, &QPushButton::clicked, this, &modifyMenuPropertyFrm::ShowPopMenu);
    connect(m_saveBtn, &QPushButton::clicked, this, &modifyMenuPropertyFrm::saveBtnClicked);
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &modifyMenuPropertyFrm::popMenuClicked);
    connect(m_tree, &QTreeWidget::itemPressed, this, &modifyMenuPropertyFrm::onTreeItemPressed);
}

modifyMenuPropertyFrm::~modifyMenuPropertyFrm()
{
    m_popMenu->Clear();
}

QString modifyMenuPropertyFrm::GetTitleName()
{
    return tr("Modify Menu Property");
}

void modifyMenuPropertyFrm::retranslate()
{
    m_backBtn->setText(layoutText("返 回"));
    m_saveBtn->setText(layoutText("保 存"));
}

void modifyMenuPropertyFrm::slotBeforeShow()
{
    retranslate();
    UpdateTitleBarPageName();
    FillMenuTree();
}

// A key press that reaches the page closes the popup and goes no further, as the base class
// handler is not called.
void modifyMenuPropertyFrm::keyPressEvent(QKeyEvent*)
{
    m_popMenu->hide();
}

// The tree is not touched here, so the call has to come before slotBeforeShow for the new menu to
// appear.
void modifyMenuPropertyFrm::SetAttributeMenu(AttributeMenu& menu)
{
    m_menu = menu;
}

// The root itself is not shown; its children become the top-level items. A menu without a root
// adds none.
void modifyMenuPropertyFrm::FillMenuTree()
{
    if (TreeNode* root = m_menu.GetRoot()) {
        for (TreeNode* child = root->m_firstChild; child; child = child->m_nextSibling)
            AddNodeItems(child, nullptr);
    }
    m_tree->expandAll();
}

void modifyMenuPropertyFrm::AddNodeItems(TreeNode* node, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* item = CreateMenuItem(node, parent);
    for (TreeNode* child = node->m_firstChild; child; child = child->m_nextSibling)
        AddNodeItems(child, item);
}

// Items keep the node's id, never its address: the menu owns and may replace its nodes.
QTreeWidgetItem* modifyMenuPropertyFrm::CreateMenuItem(TreeNode* node, QTreeWidgetItem* parent)
{
    // The 0 is the item type, not a parent; the item joins the tree further down.
    auto* item = new QTreeWidgetItem(0);
    item->setText(0, platform::fromGb(node->m_value));
    item->setData(0, Qt::UserRole, node->m_id);
    if (parent)
        parent->addChild(item);
    else
        m_tree->addTopLevelItems({item});
    return item;
}

// Looks the node up afresh by the id stored in the item. The result is null for a null item, for
// data that does not read as a number and for an id the menu does not find.
TreeNode* modifyMenuPropertyFrm::nodeOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    bool ok = false;
    const int id = item->data(0, Qt::UserRole).toInt(&ok);
    TreeNode* node = nullptr;
    if (!ok || !m_menu.FindNode(m_menu.GetRoot(), id, node))
        return nullptr;
    return node;
}

// Counts the item itself, so a top-level item has depth 1, its child 2, and null gives 0.
int modifyMenuPropertyFrm::depthOf(const QTreeWidgetItem* item)
{
    int depth = 0;
    for (; item; item = item->parent())
        ++depth;
    return depth;
}

// Decides whether the popup offers a sibling of the current item. The count includes the item
// itself: 99 still allows one more, 100 does not. With nothing selected the answer is yes, and
// AddMenuItem checks the limit later.
bool modifyMenuPropertyFrm::CanAddMenu() const
{
    const QTreeWidgetItem* current = m_tree->currentItem();
    if (!current)
        return true;
    const int siblings =
        current->parent() ? current->parent()->childCount() : m_tree->topLevelItemCount();
    return siblings < kMaxSiblings && current->text(0) != m_newMenuText;
}

// A top-level item has depth 1, so with kMaxLevels at 1 the test is 1 < 1 and the child entry is
// not offered.
bool modifyMenuPropertyFrm::CanAddChildMenu() const
{
    const QTreeWidgetItem* current = m_tree->currentItem();
    return current && depthOf(current) < kMaxLevels;
}

// m_actions is filled in step with the popup, because the entries on offer depend on the tree.
// With one of two ordinary rows selected, the entries are delete all, delete, rename and add, so a
// click on index 2 means rename.
void modifyMenuPropertyFrm::ShowPopMenu()
{
    CPSound::Beep();
    // Noted now so that the chosen action, and a caption that arrives later, apply to this item
    // even if the current row has changed.
    m_curItem = m_tree->currentItem();
    m_popMenu->Clear();
    m_actions.clear();
    const auto add = [this](const char* text, Action code) {
        m_popMenu->AddMenu(tr(text));
        m_actions.push_back(code);
    };
    if (m_tree->topLevelItemCount() > 0)
        add("Delete All", DeleteAllAction);
    if (m_curItem) {
        add("Delete Menu", DeleteAction);
        add("Rename Menu", RenameAction);
    }
    if (CanAddChildMenu())
        add("Add Child Menu", AddChildAction);
    if (CanAddMenu())
        add("Add Menu", AddAction);
    m_popMenu->ShowOverPage();
}

void modifyMenuPropertyFrm::popMenuClicked(int index)
{
    m_popMenu->hide();
    if (index < 0 || index >= static_cast<int>(m_actions.size()))
        return;
    const int code = m_actions[static_cast<size_t>(index)];
    switch (code) {
    case RenameAction:
        RenameMenuItem(m_curItem);
        break;
    case AddAction:
        // A sibling shares the parent of the noted item; null stands for the top level.
        AddMenuItem(m_curItem ? m_curItem->parent() : nullptr);
        break;
    case AddChildAction:
        AddMenuItem(m_curItem);
        break;
    case DeleteAction:
        DeleteMenuItem(m_curItem);
        break;
    case DeleteAllAction:
        DeleteAllMenuItems();
        break;
    default:
        break;
    }
    // addCaption reads this when the caption arrives, to tell a sibling from a child.
    m_lastAction = code;
}

void modifyMenuPropertyFrm::showMessage(const QString& text)
{
    CPMsgDialog box(text);
    g_MainFrm->ShowMessageBox(&box);
}

void modifyMenuPropertyFrm::RenameMenuItem(QTreeWidgetItem* item)
{
    if (item)
        askCaption(item, item->text(0));
}

// Checks level and number before the user has to type anything; the caption itself is checked in
// ReceviedStr. A parent at depth 1 is refused while kMaxLevels is 1.
void modifyMenuPropertyFrm::AddMenuItem(QTreeWidgetItem* parent)
{
    if (parent && depthOf(parent) >= kMaxLevels) {
        showMessage(tr("Menu levels can not exceed %1!").arg(kMaxLevels));
        return;
    }
    const int standing = parent ? parent->childCount() : m_tree->topLevelItemCount();
    if (standing >= kMaxSiblings) {
        showMessage(tr("The Number of submenus can not exceed %1!").arg(kMaxSiblings));
        return;
    }
    // The null item tells ReceviedStr that the caption is for a new node and not a rename.
    askCaption(nullptr, QString());
}

void modifyMenuPropertyFrm::askCaption(QTreeWidgetItem* item, const QString& text)
{
    CPInputDialog* input = g_MainFrm ? g_MainFrm->GetMyKeyBoard() : nullptr;
    if (!input)
        return;
    input->setMaxLength(kCaptionInputBytes);
    // Without a document the language counts as 0, which selects the Chinese keyboards.
    const int language = GetDoc() ? GetDoc()->GetSettings().GetLanguage() : 0;
    input->SetInpuType(language == 0 ? kChineseKeyboards : kOtherKeyboards);
    // UniqueConnection keeps a single link when an earlier request was never answered; a second
    // link would deliver the signal twice. ReceviedStr cuts the link again once text arrives.
    connect(
        this, &modifyMenuPropertyFrm::SendWidgetToInputPage, input,
        qOverload<QWidget*, QTreeWidgetItem*, const QString&>(&CPInputDialog::ReceviedEditWidget),
        Qt::UniqueConnection);
    emit SendWidgetToInputPage(this, item, text);
    g_MainFrm->ShowMyKeyboard();
}

// Compares the root's caption and those of its direct children as stored bytes, so upper and lower
// case differ.
bool modifyMenuPropertyFrm::captionTaken(const std::string& caption) const
{
    const TreeNode* root = m_menu.GetRoot();
    if (!root)
        return false;
    if (root->m_value == caption)
        return true;
    for (const TreeNode* child = root->m_firstChild; child; child = child->m_nextSibling) {
        if (child->m_value == caption)
            return true;
    }
    return false;
}

// Renames when item is set, otherwise adds a node. The text is trimmed in place, so the caller's
// string changes too. A caption that fails a check leaves both menu and tree as they were.
void modifyMenuPropertyFrm::ReceviedStr(QTreeWidgetItem* item, QString& text)
{
    if (CPInputDialog* input = g_MainFrm ? g_MainFrm->GetMyKeyBoard() : nullptr) {
        disconnect(this, &modifyMenuPropertyFrm::SendWidgetToInputPage, input,
                   qOverload<QWidget*, QTreeWidgetItem*, const QString&>(
                       &CPInputDialog::ReceviedEditWidget));
    }
    text = text.trimmed();
    if (text.isEmpty()) {
        showMessage(tr("Menu Name Can not be NULL!"));
        return;
    }
    // The placeholder caption is dropped without a message.
    if (text == m_newMenuText)
        return;
    const std::string caption = platform::toGbString(text);
    // The limit counts encoded bytes, not characters: 30 double-byte characters make 60 and pass,
    // a 31st makes 62 and is refused.
    if (platform::gbLength(text) > kMaxCaptionBytes) {
        showMessage(tr("The length of menu caption\n can not exceed %1!").arg(kMaxCaptionBytes));
        return;
    }
    // A separator inside a caption could not be told from the ones that join captions in a
    // collected value.
    if (text.contains(QLatin1Char(kValueSeparator))) {
        showMessage(tr("Menu Name Can not contain \":\"!"));
        return;
    }
    // Has to come before captionTaken, which would find the item's own caption and report it as a
    // duplicate.
    if (item && text == item->text(0)) {
        item->setText(0, text);
        return;
    }
    if (captionTaken(caption)) {
        showMessage(tr("Menu Name  Exist!"));
        return;
    }
    if (item) {
        // Node and item change together; if the id finds no node, the item keeps its old text as
        // well.
        if (TreeNode* node = nodeOf(item)) {
            node->m_value = caption;
            item->setText(0, text);
        }
        return;
    }
    addCaption(caption);
}

void modifyMenuPropertyFrm::addCaption(const std::string& caption)
{
    QTreeWidgetItem* parentItem = nullptr;
    TreeNode* parent = nullptr;
    if (m_lastAction == AddAction) {
        parentItem = m_curItem ? m_curItem->parent() : nullptr;
        // Without a parent item the new node goes under the root, which has no item of its own.
        parent = parentItem ? nodeOf(parentItem) : m_menu.GetRoot();
    } else if (m_lastAction == AddChildAction) {
        if (!m_curItem)
            return;
        parentItem = m_curItem;
        parent = nodeOf(m_curItem);
    }
    if (!parent)
        return;
    int id = 0;
    if (!m_menu.InsertNode(caption, id, parent->m_id, true))
        return;
    // The new node is found again by the id InsertNode filled in, so the item shows what the menu
    // stored.
    TreeNode* node = nullptr;
    if (!m_menu.FindNode(m_menu.GetRoot(), id, node))
        return;
    CreateMenuItem(node, parentItem);
    if (parentItem)
        parentItem->setExpanded(true);
}

void modifyMenuPropertyFrm::DeleteMenuItem(QTreeWidgetItem* item)
{
    const TreeNode* node = nodeOf(item);
    if (!node)
        return;
    m_menu.RemoveNode(node->m_id);
    // Otherwise m_curItem would point at the item deleted below, and a later addCaption would
    // follow it.
    if (m_curItem == item)
        m_curItem = nullptr;
    // The item takes its child items with it and leaves its parent or the tree.
    delete item;
}

void modifyMenuPropertyFrm::DeleteAllMenuItems()
{
    AttributeMenu::NodeList children;
    AttributeMenu::CollectChildren(m_menu.GetRoot(), children);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        m_menu.RemoveNode((*it)->m_id);
    // Dropped here because clear() deletes the items, including the one this points to.
    m_curItem = nullptr;
    m_tree->clear();
}

// A failed space check keeps the page open with its edits. The library is not written here: the
// attribute page takes the menu as its own working menu.
void modifyMenuPropertyFrm::saveBtnClicked()
{
    if (!frameGlobal::checkSpace(false, true))
        return;
    if (auto* page = qobject_cast<modifyFeaturePropertyFrm*>(
            g_MainFrm->getPageMgr().GetPageFromType(kAttributeEditPage)))
        page->SetAttributeMenu(m_menu);
    g_MainFrm->GoBack(true);
}

void modifyMenuPropertyFrm::backBtnClicked()
{
    g_MainFrm->GoBack(true);
}
